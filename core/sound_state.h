// Sound: the root's sound settings and the play operations. The effects
// player "s_se" and the music player "s_bgm" are children of the root; every
// sound name is a label on one of them (core/sound.h).
#pragma once

#include <functional>
#include <string>

namespace velk {

class AudioBackend;
class Clip;

struct SoundState {
  bool se_on = true;    // effects on (stored as "se_on")
  bool bgm_on = true;   // music on (stored as "bgm_on")
  // The music that is playing, or would be playing if music were on.
  std::string now_bgm = "lvl0";

  // If effects are on, the effects player plays from the label `name`;
  // otherwise nothing.
  void se_F(const std::string& name);
  // If music is on, the music player plays from the label `name`; in every
  // case now_bgm becomes `name`, so the music can be restarted later.
  void bgm_F(const std::string& name);
  // The music player plays "OFF", which stops every sound, effects included;
  // now_bgm is kept. The music switch, the stage switch and the deactivation
  // use it.
  void bgm_off_F();
  // Stops every playing sound at once (the retry and the deactivation),
  // including effects asked for in this drain that have not started yet.
  void stop_all_sounds_F();
  // Call right after se_on / bgm_on have been loaded from the save store: the
  // music player started "lvl0" on its first cue, before the stored setting
  // was known, so with music off it is silenced here (now_bgm is kept).
  void sound_settings_loaded_F();

  // The clip whose children "s_se" and "s_bgm" are the players. GameRoot sets
  // it to itself in its constructor; tests set it to their own root clip.
  // The players and switches find this state as their root clip's base.
  Clip* soundRoot_ = nullptr;
  // Where the sounds are heard (the SDL mixer in the game, a recording in
  // tests and the simulator); null plays nothing. Not owned.
  AudioBackend* audio = nullptr;
  // Writes a sound switch ("se_on" / "bgm_on") to the save store. GameRoot
  // wires it to save_F on "iroiro"; unset, the switches are not stored.
  std::function<void(const std::string& key, bool value)> saveSetting;
};

}  // namespace velk
