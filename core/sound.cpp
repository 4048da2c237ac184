/*
 * Plays effects and music by moving two player clips to labelled frames, whose cues call the audio
 * backend. Game code asks through the sound state, which checks the switches and finds the players
 * under the root; the switches change that same state and save it. The footer's face polls the
 * state, while its button opens and closes the panel of switches. Each player moves on to a rest
 * frame after its label, so asking for the same name again enters the label anew. The sound data
 * is checked against the players' name lists when it is loaded.
 */
#include "core/sound.h"

#include <algorithm>

#include "core/play_settings.h"
#include "runtime/audio.h"

namespace velk {

// A cross-cast from the root clip to another of its bases; a root without sound state gives
// nullptr, which callers must check.
SoundState* soundStateOf(Clip& c) { return dynamic_cast<SoundState*>(&c.rootClip()); }

namespace {

AudioBackend* audioOf(Clip& c) {
  SoundState* s = soundStateOf(c);
  return s ? s->audio : nullptr;
}

// A tap target without cues or look of its own.
class HitBox : public Clip {
 public:
  HitBox(double w, double h) : Clip(1) {
    setHitArea({0, 0, w, h});
  }
};


// The name whose label is on `frame`, or "" for the rest frames.
template <size_t N>
std::string_view nameAt(const std::array<std::string_view, N>& names, int frame) {
  // Labels sit on even frames from 2 and rest frames on the odd ones after them: frame 6 gives
  // index (6 - 2) / 2 = 2, frame 7 gives "". Testing for less than 2 first keeps the unsigned
  // index from wrapping.
  if (frame < 2 || frame % 2 != 0) return {};
  size_t i = static_cast<size_t>(frame - 2) / 2;
  return i < N ? names[i] : std::string_view{};
}

}  // namespace

// --- the sound state's operations ----------------------------------------------

void SoundState::se_F(const std::string& name) {
  if (!se_on || !soundRoot_) return;
  if (auto* p = soundRoot_->atAs<EffectsPlayer>("s_se")) p->request(name);
}

void SoundState::bgm_F(const std::string& name) {
  // Recorded even while music is off, so that the music switch can start the right piece when it
  // is turned on.
  now_bgm = name;
  if (!bgm_on || !soundRoot_) return;
  if (auto* p = soundRoot_->atAs<MusicPlayer>("s_bgm")) p->gotoAndStop(name);
}

void SoundState::bgm_off_F() {
  if (!soundRoot_) return;
  if (auto* p = soundRoot_->atAs<MusicPlayer>("s_bgm")) p->gotoAndStop("OFF");
}

void SoundState::stop_all_sounds_F() {
  if (audio) audio->stopAll();
  // An effect may be asked for with its cue still to run; unless it is dropped here, it would
  // start after the stop.
  if (soundRoot_)
    if (auto* p = dynamic_cast<EffectsPlayer*>(soundRoot_->child("s_se"))) p->dropRequests();
}

void SoundState::sound_settings_loaded_F() {
  // Music may already be playing when the loaded settings turn it off. With music on there is
  // nothing to do.
  if (!bgm_on && audio) audio->stopMusic();
}

// --- EffectsPlayer ------------------------------------------------------------

EffectsPlayer::EffectsPlayer() : Clip(1 + 2 * static_cast<int>(kEffectNames.size())) {
  label("stay", 1);
  for (size_t i = 0; i < kEffectNames.size(); ++i) label(std::string(kEffectNames[i]), labelFrame(i));
}

void EffectsPlayer::request(std::string_view name) {
  int f = frameOf(name);
  if (f <= 1) {
    gotoAndStop(name);  // reported as an unknown label
    return;
  }
  // The name is queued before the move, and the entry count is read after it. The cue compares
  // that count to tell a requested entry from a direct jump to the label.
  pending_.emplace_back(name);
  gotoAndStop(f);
  requestEntry_ = entries();
}

void EffectsPlayer::cue(int frame) {
  if (frame == 1) {
    hold();
    return;
  }
  std::string_view own = nameAt(kEffectNames, frame);
  if (own.empty()) return noCue();
  // Takes the whole queue, not just this frame's name. If "fire" and then "skip" are requested
  // before a cue runs, the player stands on "skip" and this one cue plays both.
  std::vector<std::string> batch = std::move(pending_);
  pending_.clear();
  // After a request the name is already in the batch, or was dropped on purpose by stop-all, so
  // the frame's own name is added only for a direct jump.
  if (entries() != requestEntry_) batch.emplace_back(own);  // played from the label directly
  AudioBackend* audio = audioOf(*this);
  // Looks back only at the names before the current one, so {skip, fire, skip} starts skip and
  // fire once each, in the order of their first request.
  for (auto it = batch.begin(); it != batch.end(); ++it) {
    // One start per effect and moment: the same effect twice at once is only louder.
    if (std::find(batch.begin(), it, *it) != it) continue;
    if (audio) audio->playEffect(*it);
  }
  nextFrame();  // rest after the label, so the next request enters it again
}

// --- MusicPlayer ----------------------------------------------------------------

MusicPlayer::MusicPlayer() : Clip(1 + 2 * static_cast<int>(kMusicNames.size())) {
  for (size_t i = 0; i < kMusicNames.size(); ++i) label(std::string(kMusicNames[i]), labelFrame(i));
}

void MusicPlayer::cue(int frame) {
  // The resting first frame is just the way in: the player goes straight to "lvl0", so that piece
  // starts without a request if music is on.
  if (frame == 1) {
    gotoAndStop("lvl0");
    return;
  }
  std::string_view name = nameAt(kMusicNames, frame);
  if (name.empty()) return noCue();
  SoundState* s = soundStateOf(*this);
  AudioBackend* audio = s ? s->audio : nullptr;
  if (name == "OFF") {
    if (audio) audio->stopAll();
  } else if (audio && s->bgm_on) {
    // `audio` is non-null only when `s` is, so `s` can be read here. With music off the player
    // still moves on to the rest frame, silently.
    audio->startMusic(name);
  }
  nextFrame();
}

// --- the switches ---------------------------------------------------------------

EffectsToggle::EffectsToggle() : Clip(2) {
  label("ON", 1);
  label("OFF", 2);
  setLook("sound.se_toggle");
  place<HitBox>("se_off_btn", 1, 1, {}, 196.0, 56.0);
  place<HitBox>("se_on_btn", 2, 2, {}, 196.0, 56.0);
}

void EffectsToggle::cue(int frame) {
  SoundState* s = soundStateOf(*this);
  if (!s) return;
  switch (frame) {
    case 1:
      hold();
      at("se_off_btn").listen([this, s] {
        // Asked for while effects are still on, since se_F ignores requests once `se_on` is false.
        s->se_F("f_push");
        s->se_on = false;
        // `saveSetting` may be unset; the switch then works for this run but is not stored.
        if (s->saveSetting) s->saveSetting("se_on", false);
        at("se_off_btn").stopListening();
        gotoAndStop("OFF");
      });
      // The clip starts on "ON", so a setting that is off is corrected here.
      if (!s->se_on) gotoAndStop("OFF");
      break;
    case 2:
      hold();
      at("se_on_btn").listen([this, s] {
        s->se_F("f_push");  // silent: effects are still off
        s->se_on = true;
        if (s->saveSetting) s->saveSetting("se_on", true);
        at("se_on_btn").stopListening();
        gotoAndStop("ON");
      });
      break;
    default: noCue();
  }
}

MusicToggle::MusicToggle() : Clip(2) {
  label("ON", 1);
  label("OFF", 2);
  setLook("sound.bgm_toggle");
  place<HitBox>("bgm_off_btn", 1, 1, {}, 196.0, 56.0);
  place<HitBox>("bgm_on_btn", 2, 2, {}, 196.0, 56.0);
}

void MusicToggle::cue(int frame) {
  SoundState* s = soundStateOf(*this);
  if (!s) return;
  switch (frame) {
    case 1:
      hold();
      at("bgm_off_btn").listen([this, s] {
        s->se_F("f_push");
        s->bgm_on = false;
        if (s->saveSetting) s->saveSetting("bgm_on", false);
        s->bgm_off_F();
        at("bgm_off_btn").stopListening();
        gotoAndStop("OFF");
      });
      if (!s->bgm_on) gotoAndStop("OFF");
      break;
    case 2:
      hold();
      at("bgm_on_btn").listen([this, s] {
        s->se_F("f_push");
        s->bgm_on = true;
        if (s->saveSetting) s->saveSetting("bgm_on", true);
        // `bgm_on` has to be true by now, or bgm_F would only note the name. It starts the piece
        // last asked for, including one asked for while music was off.
        s->bgm_F(s->now_bgm);
        at("bgm_on_btn").stopListening();
        gotoAndStop("ON");
      });
      break;
    default: noCue();
  }
}

// --- the sound button and its panel ---------------------------------------------

SoundSettingsPanel::SoundSettingsPanel() : Clip(1) {
  setLook("sound.panel");
  // Rows are 68 apart and the tap areas 56 high, which leaves a gap of 12 between neighbours.
  place<EffectsToggle>("se_toggle", 1, 1, {.x = 12, .y = 40});
  place<MusicToggle>("bgm_toggle", 1, 1, {.x = 12, .y = 108});
  place<AlwaysSkipToggle>("hayaokuri_toggle", 1, 1, {.x = 12, .y = 176});
  place<LanguageToggle>("lang_toggle", 1, 1, {.x = 12, .y = 244});
}

SoundFace::SoundFace() : Clip(3) {
  label("on", 1);
  label("half", 2);
  label("mute", 3);
  setLook("footer.sound");
  mouseEnabled = false;
}

// Reads as "on" if both, else "half" if either, else "mute": effects on with music off gives
// "half".
const char* SoundFace::faceFor(bool se, bool bgm) { return se && bgm ? "on" : se || bgm ? "half" : "mute"; }

void SoundFace::cue(int frame) {
  if (frame != 1) return noCue();
  hold();
  // Follows the switches (and the silence while the app is in the background).
  onEnterFrame([this] {
    if (SoundState* s = soundStateOf(*this)) {
      std::string_view face = faceFor(s->se_on, s->bgm_on);
      // Moves only when the face differs, so the clip does not enter its frame again on each tick.
      // Polling spares the switches from having to notify the face.
      if (currentLabel() != face) gotoAndStop(std::string(face));
    }
  });
}

SoundButton::SoundButton() : Clip(kOpenFrame) {
  label("stay", 1);
  label("on", 2);
  // Frames 1 to 7 keep this button, while the panel and its closing button join from frame 2.
  place<HitBox>("sound_btn", 1, kOpenFrame, {}, 64.0, 64.0);
  // The panel opens above the button (the footer is at the bottom of the stage).
  place<SoundSettingsPanel>("bgm_se", 2, kOpenFrame, {.x = -16, .y = -190 - 136});
  place<HitBox>("sound_on_btn", 2, kOpenFrame, {}, 64.0, 64.0);
}

void SoundButton::close_F() {
  // With the panel closed, a call from the back key makes no sound and moves nothing.
  if (currentLabel() != "on") return;
  if (SoundState* s = soundStateOf(*this)) s->se_F("f_push");
  if (Clip* b = find("sound_on_btn")) b->stopListening();
  gotoAndStop("stay");
}

void SoundButton::cue(int frame) {
  SoundState* s = soundStateOf(*this);
  switch (frame) {
    case 1:
      hold();
      at("sound_btn").listen([this, s] {
        if (s) s->se_F("f_push");
        at("sound_btn").stopListening();
        // Plays from frame 2 up to frame 7, whose cue holds and attaches the closing tap.
        gotoAndPlay("on");
      });
      break;
    case kOpenFrame:
      hold();
      at("sound_on_btn").listen([this] { close_F(); });
      break;
    default: noCue();
  }
}

// --- sound data -------------------------------------------------------------------

std::vector<std::string> checkSoundNames(const SoundBank& bank, std::string_view file) {
  std::vector<std::string> errors;
  std::string f(file);
  for (auto name : kEffectNames)
    if (!bank.effects.count(std::string(name)))
      errors.push_back(f + ": effect \"" + std::string(name) + "\" has no sound data");
  // "OFF" is a label without a sound, so it is exempt here, and data stored under it is reported
  // below.
  for (auto name : kMusicNames)
    if (name != "OFF" && !bank.music.count(std::string(name)))
      errors.push_back(f + ": music \"" + std::string(name) + "\" has no sound data");
  for (const auto& [name, def] : bank.effects)
    if (std::find(kEffectNames.begin(), kEffectNames.end(), name) == kEffectNames.end())
      errors.push_back(f + ": effect \"" + name + "\" is not played by the effects player");
  for (const auto& [name, def] : bank.music) {
    if (name == "OFF")
      errors.push_back(f + ": music \"OFF\" is the silence and takes no sound data");
    else if (std::find(kMusicNames.begin(), kMusicNames.end(), name) == kMusicNames.end())
      errors.push_back(f + ": music \"" + name + "\" is not played by the music player");
  }
  return errors;
}

std::filesystem::path defaultSoundFile() { return std::filesystem::path(VELK_ASSET_DIR) / "sounds" / "sounds.json"; }

bool loadGameSounds(const std::filesystem::path& file, SoundBank& bank, std::vector<std::string>& errors) {
  // Loads into a local bank and moves it over only after both steps succeed, so a failure leaves
  // the caller's bank as it was. Mismatches are appended to `errors`, after any messages already
  // there.
  SoundBank loaded;
  if (!loadSoundBank(file, loaded, errors)) return false;
  auto mismatches = checkSoundNames(loaded, file.string());
  if (!mismatches.empty()) {
    errors.insert(errors.end(), mismatches.begin(), mismatches.end());
    return false;
  }
  bank = std::move(loaded);
  return true;
}

}  // namespace velk
