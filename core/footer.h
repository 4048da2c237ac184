// The footer (root instance `footer`): the bar at the bottom of the screen
// with the stage switch, skip, sound settings, retry and the other menu, the
// how-to overlay, the smoke of the stage switch's reveal, and the screens it
// hosts (capsule draw, data transfer and its receiving side, inquiry), which
// the game hands it.
//
// Buttons that stand for one state of their clip (`secret_btn`, `skip_btn`,
// `retry_btn`, …) span exactly that state's frames: their handlers end with
// the state, and two buttons on the same spot never shadow each other. They
// have no cues, so their clip may address them on the frame that builds them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/how_to.h"
#include "core/other_menu.h"
#include "core/screen_state.h"
#include "runtime/clip.h"

namespace velk {

class Footer : public Clip {
 public:
  // A screen the footer hosts: a child `name` over the whole footer, placed
  // after the footer's own parts (on top of them), in the order given.
  struct HostedScreen {
    std::string name;
    std::function<std::unique_ptr<Clip>()> make;
  };
  explicit Footer(std::vector<HostedScreen> hosted = {});
  // Where the footer row's buttons sit (their centres, in stage pixels).
  static constexpr double kRowY = 756;
  static constexpr double kModeX = 48, kSkipX = 144, kSoundX = 240, kRetryX = 336, kMenuX = 432;

 protected:
  void cue(int frame) override;
};

// The stage switch `f_mode_change`.
//   1 first cue: "secret" once the normal stage has been cleared, else rests
//     (nothing offered);
//   2 "kaihou" … 46: the reveal after the first normal clear (17 "tenmetsu_on";
//     33 the smoke, the clear bonus, the secret stage opened; 45 smoke off);
//   46 "secret": offers the secret stage (`secret_btn`, the badge `new_badge`);
//   47 "push_secret"; 48 "secret_pre"; 60 "normal_pre"; 61 "push_normal";
//   87 "normal": offers the normal stage (`normal_btn`).
class ModeButton : public Clip {
 public:
  ModeButton();
  static constexpr int kKaihou = 2, kSecret = 46, kPushSecret = 47, kSecretPre = 48;
  static constexpr int kNormalPre = 60, kPushNormal = 61, kNormal = 87;

 protected:
  void cue(int frame) override;

 private:
  void reveal();
  // A tap on `secret_btn` or `normal_btn`: leave for the other stage.
  void switchStage(bool toSecret);
};

// The "new" badge on the stage switch: blinks while the secret stage has
// been opened and not yet entered ("himitsu_ari" = 1), else shows nothing.
// 1 first cue; 2 "tenmetsu" … 24 back to "tenmetsu".
class NewModeBadge : public Clip {
 public:
  NewModeBadge();

 protected:
  void cue(int frame) override;
};

// The smoke `kemuri` over the stage switch: "stay" (2, nothing) and "on"
// (3, a puff that plays once).
class Smoke : public Clip {
 public:
  Smoke();

 protected:
  void cue(int frame) override;
};

// The skip button `f_skip`: 1 first cue; 2 "off"; 6 "on" (`skip_btn`, the
// blinking mark `skip_mark`); 12 "on_push" (`skip_push_btn`, the mark
// `skip_mark_se`). Skipping runs the stage at fps_fff (fps_hayaokuri when
// "いつも早送り" pressed it); fps_i is untouched.
class SkipButton : public Clip {
 public:
  SkipButton();
  static constexpr int kOff = 2, kOn = 6, kOnPush = 12;
  // Skips while the skip is offered ("on"): a tap on `skip_btn`, or the
  // "いつも早送り" setting pressing it for the player (silently).
  void press(bool byPlayer);

 protected:
  void cue(int frame) override;

 private:
  bool releasedByHand_ = false;
};

// A blinking skip mark: at its 11th frame it stops blinking when the game
// runs at its full rate.
class SkipMark : public Clip {
 public:
  SkipMark();

 protected:
  void cue(int frame) override;
};

// A skip mark that blinks in and plays "skip" at its 11th frame, where it
// stays.
class SkipMarkWithSound : public Clip {
 public:
  SkipMarkWithSound();

 protected:
  void cue(int frame) override;
};

// The retry button `retry`: 1 first cue; 4 "on"; 9 "tenmetsu" (blinking);
// 17 "off" (goes on to 18 "off_stay"). `retry_btn` spans "on" to "tenmetsu".
class RetryButton : public Clip {
 public:
  RetryButton();
  static constexpr int kOn = 4, kTenmetsu = 9, kOff = 17, kOffStay = 18;

 protected:
  void cue(int frame) override;
};

// A blinking glow (the retry button's "tenmetsu"): loops by itself.
class Blinker : public Clip {
 public:
  explicit Blinker(std::string look);
};

}  // namespace velk
