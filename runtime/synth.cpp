/*
 * Turns a JSON description of sounds into 16-bit stereo samples. Loading checks every field and
 * builds a SoundBank of voices and notes, with the problems gathered as text; the caller's bank is
 * replaced only when the whole document passes. Rendering then takes each SoundDef, sizes a float
 * buffer from its note lengths, adds the voices into it one by one and converts the sum to
 * integers. It relies on ranges the loader has checked, such as a tempo above zero. Noise is
 * seeded from the sound's name, so a definition renders the same way each time.
 */
#include "runtime/synth.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

#include "runtime/float_text.h"

#include <nlohmann/json.hpp>

namespace velk {

using nlohmann::json;

// Beats are the sum of a voice's note lengths, rests included. The loader accepts only music whose
// voices agree on this sum, so the longest voice stands for the loop; effects are timed in seconds
// and give 0.
double SoundDef::loopBeats() const {
  if (!music) return 0;
  double longest = 0;
  for (const auto& v : voices) {
    double sum = 0;
    for (const auto& n : v.notes) sum += n.length;
    longest = std::max(longest, sum);
  }
  return longest;
}

// --- loading ------------------------------------------------------------------

namespace {

// Carries the file name and the caller's error list through the parsing functions. The list is
// held by reference, so it must outlive the Reader.
struct Reader {
  std::string file;
  std::vector<std::string>& errors;

  // Returns false so that a caller can record a problem and give up in one statement: `return
  // r.fail(...)`.
  bool fail(const std::string& where, const std::string& what) {
    errors.push_back(file + ": " + where + ": " + what);
    return false;
  }
};

// "C4", "F#5", "Bb3" (A4 = 440 Hz), or a frequency in Hz. Returns 0 on error.
double parsePitch(std::string_view s) {
  if (s.empty()) return 0;
  // A leading digit means a frequency. Zero is refused because 0 is the error value here.
  if (std::isdigit(static_cast<unsigned char>(s[0]))) {
    double hz = 0;
    if (!parseDouble(s, hz) || hz <= 0 || hz > 20000) return 0;
    return hz;
  }
  // Indexed by letter from A, but counted in semitones above C, since octave numbers change at C:
  // A is 9, B is 11, C is 0.
  static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  if (letter < 'A' || letter > 'G') return 0;
  int semi = semis[letter - 'A'];
  size_t i = 1;
  // Only a lower-case b in second place is a flat, while the note letter may have either case:
  // "bb3" is B flat.
  if (i < s.size() && s[i] == '#') ++semi, ++i;
  else if (i < s.size() && s[i] == 'b') --semi, ++i;
  int octave = 0;
  auto [p, ec] = std::from_chars(s.data() + i, s.data() + s.size(), octave);
  // The octave must use up the rest of the text, so "C4x" fails, as does "C" with no digits.
  if (ec != std::errc() || p != s.data() + s.size() || octave < 0 || octave > 9) return 0;
  // A4 gives (4 + 1) * 12 + 9 = 69, hence exactly 440 Hz. A flat may cross the octave: Cb4 gives
  // 59, the same as B3.
  int midi = (octave + 1) * 12 + semi;  // C4 = 60
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Notes are separated by white space, as in "C4:1 r:0.5 C4>G4:2": a pitch, a rest and a glide.
// Parsing stops at the first bad note, which the message names by its position counted from 1.
bool parseNotes(Reader& r, const std::string& where, std::string_view text, std::vector<SynthNote>& out) {
  std::istringstream in{std::string(text)};
  std::string tok;
  int index = 0;
  while (in >> tok) {
    ++index;
    std::string at = where + ", note " + std::to_string(index) + " \"" + tok + "\"";
    auto colon = tok.find(':');
    if (colon == std::string::npos) return r.fail(at, "expected PITCH:LENGTH");
    std::string_view pitch(tok.data(), colon);
    std::string_view len(tok.data() + colon + 1, tok.size() - colon - 1);
    SynthNote n;
    // Written as !(x > 0) so that a NaN is refused too.
    if (!parseDouble(len, n.length) || !(n.length > 0) || n.length > 64)
      return r.fail(at, "length \"" + std::string(len) + "\" is not a number between 0 and 64");
    // A rest gets no pitch here; renderVoice() sounds only notes whose `from` is above 0 and
    // otherwise just lets the time pass.
    if (pitch != "r") {
      auto arrow = pitch.find('>');
      std::string_view a = pitch.substr(0, arrow);
      // Without an arrow both ends are the same pitch, so a steady note is a glide that goes
      // nowhere. With "C4>" the second part is empty and is reported as unknown.
      std::string_view b = arrow == std::string_view::npos ? a : pitch.substr(arrow + 1);
      n.from = parsePitch(a);
      n.to = parsePitch(b);
      if (n.from == 0) return r.fail(at, "unknown pitch \"" + std::string(a) + "\"");
      if (n.to == 0) return r.fail(at, "unknown pitch \"" + std::string(b) + "\"");
    }
    out.push_back(n);
  }
  if (out.empty()) return r.fail(where, "\"notes\" has no notes");
  return true;
}

// A missing key is no error: `out` keeps the value it came with, which is how defaults work.
// Callers that require a field must check for it themselves. Both limits are allowed values.
bool readNumber(Reader& r, const std::string& where, const json& obj, const char* key, double lo, double hi,
                double& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  if (!it->is_number())
    return r.fail(where, std::string("\"") + key + "\" must be a number");
  double v = it->get<double>();
  if (!(v >= lo && v <= hi)) {
    std::ostringstream m;
    m << "\"" << key << "\" is " << v << ", outside " << lo << " to " << hi;
    return r.fail(where, m.str());
  }
  out = v;
  return true;
}

bool readVoice(Reader& r, const std::string& where, const json& v, bool music, SynthVoice& out) {
  if (!v.is_object()) return r.fail(where, "a voice must be an object");
  // "start" belongs to effects and "gate" to music. The two lists need equal lengths: otherwise
  // the choice below would decay to a pointer and std::begin() would not compile.
  static const char* effectKeys[] = {"wave", "notes", "volume", "pan", "duty", "envelope", "start"};
  static const char* musicKeys[] = {"wave", "notes", "volume", "pan", "duty", "envelope", "gate"};
  for (auto it = v.begin(); it != v.end(); ++it) {
    const auto& keys = music ? musicKeys : effectKeys;
    if (std::find_if(std::begin(keys), std::end(keys), [&](const char* k) { return it.key() == k; }) ==
        std::end(keys))
      return r.fail(where, "unknown field \"" + it.key() + "\"");
  }
  auto w = v.find("wave");
  if (w == v.end() || !w->is_string()) return r.fail(where, "missing \"wave\"");
  static const std::pair<const char*, Wave> waves[] = {
      {"sine", Wave::Sine}, {"square", Wave::Square}, {"triangle", Wave::Triangle},
      {"saw", Wave::Saw},   {"noise", Wave::Noise}};
  auto found = std::find_if(std::begin(waves), std::end(waves),
                            [&](auto& p) { return w->get<std::string>() == p.first; });
  if (found == std::end(waves))
    return r.fail(where, "unknown wave \"" + w->get<std::string>() +
                             "\" (sine, square, triangle, saw or noise)");
  out.wave = found->second;

  // Both "start" and "gate" can be read for either kind, because the one that does not belong was
  // already refused as unknown.
  if (!readNumber(r, where, v, "volume", 0, 1, out.volume)) return false;
  if (!readNumber(r, where, v, "pan", -1, 1, out.pan)) return false;
  if (!readNumber(r, where, v, "duty", 0.05, 0.95, out.duty)) return false;
  if (!readNumber(r, where, v, "start", 0, 10, out.start)) return false;
  if (!readNumber(r, where, v, "gate", 0.05, 1, out.gate)) return false;

  if (auto e = v.find("envelope"); e != v.end()) {
    std::string at = where + ", envelope";
    if (!e->is_object()) return r.fail(at, "must be an object");
    // Unknown names are refused so that a misspelt field is reported instead of silently leaving
    // its default.
    for (auto it = e->begin(); it != e->end(); ++it)
      if (it.key() != "attack" && it.key() != "decay" && it.key() != "sustain" && it.key() != "release")
        return r.fail(at, "unknown field \"" + it.key() + "\"");
    if (!readNumber(r, at, *e, "attack", 0, 10, out.envelope.attack) ||
        !readNumber(r, at, *e, "decay", 0, 10, out.envelope.decay) ||
        !readNumber(r, at, *e, "sustain", 0, 1, out.envelope.sustain) ||
        !readNumber(r, at, *e, "release", 0, 10, out.envelope.release))
      return false;
  }

  auto n = v.find("notes");
  if (n == v.end() || !n->is_string()) return r.fail(where, "missing \"notes\" (a text of PITCH:LENGTH)");
  return parseNotes(r, where, n->get<std::string>(), out.notes);
}

// An effect is written either as a single voice object or as an object holding nothing but a
// "voices" list. Both end up as a list of voices in `out`.
bool readEffect(Reader& r, const std::string& name, const json& e, SoundDef& out) {
  std::string where = "effect \"" + name + "\"";
  out = SoundDef{name, false, 0, {}};
  if (!e.is_object()) return r.fail(where, "must be an object");
  if (auto vs = e.find("voices"); vs != e.end()) {
    if (e.size() != 1) return r.fail(where, "has \"voices\" and other fields; put them in the voices");
    if (!vs->is_array() || vs->empty()) return r.fail(where, "\"voices\" must be a list of voices");
    for (size_t i = 0; i < vs->size(); ++i) {
      SynthVoice v;
      if (!readVoice(r, where + ", voice " + std::to_string(i + 1), (*vs)[i], false, v)) return false;
      out.voices.push_back(std::move(v));
    }
    return true;
  }
  SynthVoice v;
  if (!readVoice(r, where, e, false, v)) return false;
  out.voices.push_back(std::move(v));
  return true;
}

bool readMusic(Reader& r, const std::string& name, const json& m, SoundDef& out) {
  std::string where = "music \"" + name + "\"";
  out = SoundDef{name, true, 0, {}};
  if (!m.is_object()) return r.fail(where, "must be an object");
  for (auto it = m.begin(); it != m.end(); ++it)
    if (it.key() != "tempo" && it.key() != "voices") return r.fail(where, "unknown field \"" + it.key() + "\"");
  // Checked apart because readNumber() accepts a missing key, and the tempo of 0 set above would
  // then be divided by in renderSound().
  if (!m.contains("tempo")) return r.fail(where, "missing \"tempo\"");
  if (!readNumber(r, where, m, "tempo", 20, 400, out.tempo)) return false;
  auto vs = m.find("voices");
  if (vs == m.end() || !vs->is_array() || vs->empty()) return r.fail(where, "missing \"voices\" (a list)");
  // Negative until voice 1 has set the length. Later voices must match it, or a shorter one would
  // fall silent before the loop comes round; the small tolerance allows for rounding in sums of
  // fractions.
  double beats = -1;
  for (size_t i = 0; i < vs->size(); ++i) {
    std::string at = where + ", voice " + std::to_string(i + 1);
    SynthVoice v;
    if (!readVoice(r, at, (*vs)[i], true, v)) return false;
    double sum = 0;
    for (const auto& n : v.notes) sum += n.length;
    if (beats < 0) beats = sum;
    else if (std::abs(sum - beats) > 1e-6) {
      std::ostringstream msg;
      msg << "spans " << sum << " beats but voice 1 spans " << beats << "; every voice must span the loop";
      return r.fail(at, msg.str());
    }
    out.voices.push_back(std::move(v));
  }
  return true;
}

}  // namespace

// One bad sound does not stop the others from being checked, so a single load reports the first
// problem of each. Broken JSON or an unknown top-level member ends the load at once.
bool loadSoundBankText(std::string_view fileName, std::string_view text, SoundBank& bank,
                       std::vector<std::string>& errors) {
  Reader r{std::string(fileName), errors};
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    return r.fail("not valid JSON", e.what());
  }
  if (!doc.is_object()) return r.fail("top level", "must be an object with \"effects\" and \"music\"");
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "effects" && it.key() != "music")
      return r.fail("top level", "unknown member \"" + it.key() + "\"");

  // Filled on the side, so a failed load leaves the caller's bank as it was.
  SoundBank fresh;
  bool ok = true;
  for (const char* part : {"effects", "music"}) {
    auto sect = doc.find(part);
    if (sect == doc.end() || !sect->is_object()) {
      ok = r.fail("top level", std::string("missing \"") + part + "\" (an object of named sounds)");
      continue;
    }
    for (auto it = sect->begin(); it != sect->end(); ++it) {
      SoundDef def;
      bool music = std::string_view(part) == "music";
      if (music ? readMusic(r, it.key(), it.value(), def) : readEffect(r, it.key(), it.value(), def))
        (music ? fresh.music : fresh.effects)[it.key()] = std::move(def);
      else
        ok = false;
    }
  }
  if (!ok) return false;
  bank = std::move(fresh);
  return true;
}

bool loadSoundBank(const std::filesystem::path& file, SoundBank& bank, std::vector<std::string>& errors) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    errors.push_back(file.string() + ": cannot be read");
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return loadSoundBankText(file.string(), ss.str(), bank, errors);
}

// --- rendering ----------------------------------------------------------------

namespace {

// Band-limiting correction for the steps of square and saw waves.
double polyBlep(double t, double dt) {
  // Just after a step, t / dt runs from 0 to 1 and the correction from -1 to 0. A saw at phase 0
  // becomes -1 + 1 = 0, the middle of its jump.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  // In the last sample before the step the correction rises from 0 to 1, meeting the jump from the
  // other side.
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// A linear congruential generator that wraps at 32 bits; the same seed gives the same noise.
struct Noise {
  uint32_t state;
  double next() {  // uniform in [-1, 1)
    state = state * 1664525u + 1013904223u;
    // The low 8 bits are dropped, as they vary least randomly in such a generator. The remaining
    // 24 bits divided by 2^23 lie in [0, 2), then shift down by 1.
    return (state >> 8) / double(1 << 23) - 1.0;
  }
};

// Hashes the name's bytes, read as unsigned so the result does not depend on the platform's char.
// The last step makes the seed odd, hence never 0.
uint32_t seedOf(const std::string& name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h | 1;
}

// Envelope level at time t of a note held for `held` seconds.
double envelopeAt(const Envelope& e, double t, double held) {
  auto heldLevel = [&](double u) {
    // At least 1 ms of attack avoids a division by zero and softens the click of a sudden start.
    double attack = std::max(e.attack, 0.001);
    if (u < attack) return u / attack;
    u -= attack;
    // With sustain 0.5 and decay 0.2, the level 0.1 s into the decay is 0.75. A decay of 0 never
    // gets here, so nothing is divided by it.
    if (u < e.decay) return 1.0 - (1.0 - e.sustain) * (u / e.decay);
    return e.sustain;
  };
  if (t < held) return heldLevel(t);
  double release = std::max(e.release, 0.002);
  double u = t - held;
  if (u >= release) return 0.0;
  // The fade starts from the level actually reached: a note held 0.05 s with an attack of 0.1 s
  // fades from 0.5, without jumping to the sustain level.
  return heldLevel(held) * (1.0 - u / release);
}

// Adds one voice to the stereo float buffer; samples past its end wrap to the
// start when `wrap` is set (music loops).
void renderVoice(const SynthVoice& v, double secondsPerUnit, bool music, uint32_t seed, std::vector<float>& buf,
                 bool wrap) {
  const size_t frames = buf.size() / 2;
  // Equal-power panning: pan -1 to 1 becomes an angle from 0 to a quarter turn. The centre gives a
  // gain of 1 on both sides, a hard left gives about 1.41 and 0, and the squares always sum to 2.
  const double angle = (v.pan + 1.0) * std::numbers::pi / 4.0;
  const double gl = std::cos(angle) * std::numbers::sqrt2, gr = std::sin(angle) * std::numbers::sqrt2;
  Noise noise{seed};
  double t0 = music ? 0.0 : v.start;
  for (const auto& n : v.notes) {
    const double length = n.length * secondsPerUnit;
    if (n.from > 0) {
      // The gate shortens only the sounding part of a music note. At tempo 120 a one-beat note
      // lasts 0.5 s, and a gate of 0.8 holds it for 0.4 s.
      const double held = music ? length * v.gate : length;
      // The tail after the held part uses the same minimum release as envelopeAt(), so the fade is
      // not cut short. It may overlap the next note.
      const double total = held + std::max(v.envelope.release, 0.002);
      // Rounded from the running time in seconds, so rounding errors do not add up from note to
      // note.
      const size_t first = static_cast<size_t>(std::llround(t0 * kAudioRate));
      const size_t count = static_cast<size_t>(total * kAudioRate);
      // holdPhase starts full so that a noise note draws a value on its first sample.
      double phase = 0, hold = 0, holdPhase = 1;
      const double ratio = n.to / n.from;
      for (size_t i = 0; i < count; ++i) {
        double t = double(i) / kAudioRate;
        // The glide moves by equal ratios in equal times: from 220 to 880 Hz it passes 440
        // halfway. The limit of 1 keeps the final pitch during the release.
        double f = n.from * std::pow(ratio, std::min(t / held, 1.0));
        double dt = f / kAudioRate;
        double s = 0;
        switch (v.wave) {
          case Wave::Sine: s = std::sin(2 * std::numbers::pi * phase); break;
          case Wave::Triangle: s = 1.0 - 4.0 * std::abs(phase - 0.5); break;
          case Wave::Saw: s = 2.0 * phase - 1.0 - polyBlep(phase, dt); break;
          case Wave::Square: {
            // p2 is the phase measured from the falling edge at `duty`, as `phase` is from the
            // rising edge at 0, so each step gets its own correction.
            double p2 = phase + (1.0 - v.duty);
            p2 -= std::floor(p2);
            s = (phase < v.duty ? 1.0 : -1.0) + polyBlep(phase, dt) - polyBlep(p2, dt);
            break;
          }
          case Wave::Noise:
            // The pitch sets how often a new random value is drawn; between draws the last one is
            // held, so lower pitches sound coarser.
            holdPhase += dt;
            if (holdPhase >= 1.0) {
              holdPhase -= std::floor(holdPhase);
              hold = noise.next();
            }
            s = hold;
            break;
        }
        phase += dt;
        phase -= std::floor(phase);
        double a = s * v.volume * envelopeAt(v.envelope, t, held);
        size_t at = first + i;
        if (at >= frames) {
          // Effects stop at the end of the buffer. In music a tail that runs past the loop's end
          // is added to its beginning, so the repeat sounds continuous.
          if (!wrap) break;
          at %= frames;
        }
        buf[at * 2] += static_cast<float>(a * gl);
        buf[at * 2 + 1] += static_cast<float>(a * gr);
      }
    }
    // Moves on by the full written length, not the held part, so neither gate nor release shifts
    // the following notes.
    t0 += length;
  }
}

}  // namespace

Pcm renderSound(const SoundDef& def) {
  Pcm out;
  out.loop = def.music;
  // Note lengths are beats in music and seconds in effects. Tempo 120 makes a beat 0.5 s.
  double secondsPerUnit = def.music ? 60.0 / def.tempo : 1.0;
  size_t frames = 0;
  if (def.music) {
    // Exactly the loop's length with no room for the last release, which wraps round; extra frames
    // would put a gap in every repeat.
    frames = static_cast<size_t>(std::llround(def.loopBeats() * secondsPerUnit * kAudioRate));
  } else {
    double end = 0;
    for (const auto& v : def.voices) {
      double len = v.start;
      for (const auto& n : v.notes) len += n.length;
      // An effect lasts until its latest voice has faded out, counting the voice's start delay and
      // the same minimum release as in rendering.
      end = std::max(end, len + std::max(v.envelope.release, 0.002));
    }
    frames = static_cast<size_t>(std::ceil(end * kAudioRate));
  }
  // Mixed in floats because several voices together may pass full scale; the sum is limited only
  // in the final conversion.
  std::vector<float> buf(frames * 2, 0.0f);
  // Each voice gets its own offset from this seed, so two noise voices in one sound do not play
  // identical noise.
  uint32_t seed = seedOf(def.name);
  for (size_t i = 0; i < def.voices.size(); ++i)
    renderVoice(def.voices[i], secondsPerUnit, def.music, seed + static_cast<uint32_t>(i) * 7919u, buf, def.music);
  out.samples.resize(buf.size());
  for (size_t i = 0; i < buf.size(); ++i)
    out.samples[i] = static_cast<int16_t>(std::lround(std::clamp(buf[i], -1.0f, 1.0f) * 32767.0f));
  return out;
}

// Effects and music stay in separate maps, so the same name may be used once in each.
RenderedSounds renderAll(const SoundBank& bank) {
  RenderedSounds out;
  for (const auto& [name, def] : bank.effects) out.effects.emplace(name, renderSound(def));
  for (const auto& [name, def] : bank.music) out.music.emplace(name, renderSound(def));
  return out;
}

}  // namespace velk
