// Sound clips: the effects player "s_se" and the music player "s_bgm" (root
// children on every root frame), and the footer's sound settings: the
// SoundButton "f_sound" with its panel and the effects and music switches.
//
// Every sound name is a label on its player. A player finds the sound state
// (switches, audio backend) as a base of its root clip.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/sound_state.h"
#include "runtime/clip.h"
#include "runtime/synth.h"

namespace velk {

// The effects the game plays, in the order of the effects player's labels.
inline constexpr std::array<std::string_view, 52> kEffectNames = {
    "anime_owari", "bakudan",     "bakuhatsu",  "bokan",        "braboo",       "bukubuku",   "chakuchi",
    "chiyu",       "coin_get",    "coin_in",    "daburi_off",   "daburi_on",    "dageki",     "damage",
    "damage2",     "doshin",      "egg_go",     "f_push",       "fire",         "fire_off",   "gacha1",
    "gacha2",      "gameover",    "velk_switch", "hakai",       "inn",          "key_open",   "kougeki",
    "kougeki_miss", "lv_up",      "lvl_down",   "mahou",        "meter_stop",   "meter_up",   "new_order",
    "p_over",      "p_push",      "pay",        "sander",       "sander_off",   "seisei",     "senmetsu",
    "shutsugen",   "skip",        "slime",      "slow",         "sousai",       "sp_get",     "takara_open",
    "tenmetsu_off", "tenmetsu_on", "zako"};

// The music player's labels. "OFF" is silence: it stops every sound.
inline constexpr std::array<std::string_view, 6> kMusicNames = {"lvl0", "game_start", "last",
                                                                "zako", "congratulation", "OFF"};

// The sound state of the tree a clip is in (a base of its root), or nullptr.
SoundState* soundStateOf(Clip& c);

// "s_se": frame 1 rests; each effect has a label and a rest frame after it.
// The label's cue starts the sound and moves onto the rest frame, so the
// same effect can be played again at once.
class EffectsPlayer : public Clip {
 public:
  EffectsPlayer();
  // se_F's way in: plays from the label. Every effect asked for in one drain
  // sounds, even when a later request moves the player on before the earlier
  // label's cue has run.
  void request(std::string_view name);
  // Forgets effects asked for whose cue has not run yet (stop-all).
  void dropRequests() { pending_.clear(); }
  static int labelFrame(size_t index) { return 2 + 2 * static_cast<int>(index); }

 protected:
  void cue(int frame) override;

 private:
  std::vector<std::string> pending_;
  uint64_t requestEntry_ = 0;  // the frame entry the last request made (or found)
};

// "s_bgm": its first cue goes to "lvl0"; each music label's cue starts that
// music (when music is on) and stops on the rest frame after it; "OFF" stops
// every sound.
class MusicPlayer : public Clip {
 public:
  MusicPlayer();
  static int labelFrame(size_t index) { return 2 + 2 * static_cast<int>(index); }

 protected:
  void cue(int frame) override;
};

// The effects switch, frames "ON" (1) and "OFF" (2), with the buttons
// `se_off_btn` (on "ON") and `se_on_btn` (on "OFF").
class EffectsToggle : public Clip {
 public:
  EffectsToggle();

 protected:
  void cue(int frame) override;
};

// The music switch, frames "ON" (1) and "OFF" (2), with the buttons
// `bgm_off_btn` (on "ON") and `bgm_on_btn` (on "OFF").
class MusicToggle : public Clip {
 public:
  MusicToggle();

 protected:
  void cue(int frame) override;
};

// The settings panel `bgm_se`: the switches `se_toggle` and `bgm_toggle`,
// and beside them the play settings (core/play_settings.h).
class SoundSettingsPanel : public Clip {
 public:
  SoundSettingsPanel();
};

// The face of the footer's sound button (`sound_face`): "on" (1) with both
// switches on, "half" (2) with one of them off, "mute" (3) with both off.
class SoundFace : public Clip {
 public:
  SoundFace();
  static const char* faceFor(bool se, bool bgm);

 protected:
  void cue(int frame) override;
};

// The footer's sound button `f_sound`: "stay" (1) listens on `sound_btn`;
// "on" (2) opens the panel `bgm_se`, and its 7th frame listens on
// `sound_on_btn`, which closes it.
class SoundButton : public Clip {
 public:
  SoundButton();
  static constexpr int kOpenFrame = 7;
  // Closes the open panel ("f_push"; back to "stay"): a tap on
  // `sound_on_btn`, or the back key while the panel is open.
  void close_F();

 protected:
  void cue(int frame) override;
};

// Mismatches between the players' names and the sound data: a name a player
// plays without data, or data under a name no player plays. `file` names the
// data in the messages.
std::vector<std::string> checkSoundNames(const SoundBank& bank, std::string_view file);

// The game's sound data file.
std::filesystem::path defaultSoundFile();
// Loads the sound data and checks it against the players' names. On failure
// the bank is untouched and `errors` says why.
bool loadGameSounds(const std::filesystem::path& file, SoundBank& bank, std::vector<std::string>& errors);

}  // namespace velk
