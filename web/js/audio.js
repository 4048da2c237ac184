// --- sound: every sound rendered once into an AudioBuffer -------------------
var VA = {
  ctx: null, buffers: [], voices: [], music: null, musicGain: 0.6, effectsGain: 1.0, maxVoices: 8,
  ensure: function () {
    if (!VA.ctx) {
      var C = window.AudioContext || window.webkitAudioContext;
      if (!C) return null;
      VA.ctx = new C({ sampleRate: 44100 });
    }
    return VA.ctx;
  },
  // Browsers start an AudioContext suspended until a user gesture; a hidden
  // page is silent until it shows again.
  unlocked: false, hidden: false,
  gesture: function () { VA.unlocked = true; VA.resume(); },
  resume: function () { if (VA.ctx && VA.unlocked && !VA.hidden && VA.ctx.state !== 'running') VA.ctx.resume(); },
  setHidden: function (h) {
    VA.hidden = h;
    if (h) { if (VA.ctx && VA.ctx.state === 'running') VA.ctx.suspend(); } else VA.resume();
  },
  add: function (ptr, frames, loop) {
    var ctx = VA.ensure();
    if (!ctx) return -1;
    var b = ctx.createBuffer(2, Math.max(1, frames), 44100);
    var l = b.getChannelData(0), r = b.getChannelData(1), s = HEAP16, i = ptr >> 1;
    for (var f = 0; f < frames; ++f, i += 2) { l[f] = s[i] / 32768; r[f] = s[i + 1] / 32768; }
    VA.buffers.push({ buffer: b, loop: !!loop });
    return VA.buffers.length - 1;
  },
  start: function (id, gain, loop) {
    var ctx = VA.ctx;
    if (!ctx || id < 0) return null;
    var src = ctx.createBufferSource(), g = ctx.createGain();
    src.buffer = VA.buffers[id].buffer;
    src.loop = loop;
    g.gain.value = gain;
    src.connect(g).connect(ctx.destination);
    src.start();
    return src;
  },
  effect: function (id) {
    if (!VA.ctx || VA.ctx.state !== 'running') return;  // no burst of old effects on the first tap
    var src = VA.start(id, VA.effectsGain, false);
    if (!src) return;
    VA.voices = VA.voices.filter(function (v) { return !v.ended; });
    if (VA.voices.length >= VA.maxVoices) { var old = VA.voices.shift(); try { old.src.stop(); } catch (e) {} }
    var v = { src: src, ended: false };
    src.onended = function () { v.ended = true; };
    VA.voices.push(v);
  },
  startMusic: function (id) { VA.stopMusic(); VA.music = VA.start(id, VA.musicGain, true); },
  stopMusic: function () { if (VA.music) { try { VA.music.stop(); } catch (e) {} VA.music = null; } },
  stopAll: function () {
    VA.stopMusic();
    VA.voices.forEach(function (v) { try { v.src.stop(); } catch (e) {} });
    VA.voices = [];
  },
};

