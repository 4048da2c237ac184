#include "core/footer.h"

#include <string>

#include "core/core_root.h"
#include "core/curtain.h"
#include "core/letterbox.h"
#include "core/sound.h"
#include "core/ui_parts.h"
#include "runtime/stage.h"

namespace velk {

namespace {

// The footer row's buttons: 88 × 76 around their centre.
const Rect kRowButton{-44, -38, 88, 76};

// A clip made only of its look (a puff, a glow), ignoring touches.
void lookOnly(Clip& c) {
  c.mouseEnabled = false;
  c.mouseChildren = false;
}

// The footer's buttons that start a transition of their own take no tap while
// another one is under way: it would cut the running segment short (its
// remaining cues never run), or be undone by it when a segment held by the
// start-up gift's panel resumes.
bool curtainResting(CoreRoot& r) {
  auto* maku = r.clip().findAs<Curtain>("maku");
  return !maku || maku->resting();
}

class SmokePuff : public Clip {
 public:
  SmokePuff() : Clip(12) {
    setLook("footer.kemuri.puff");
    lookOnly(*this);
  }

 protected:
  void cue(int frame) override {
    if (frame == 12) hold();
    else noCue();
  }
};

}  // namespace

// --- Footer -------------------------------------------------------------------------

Footer::Footer(std::vector<HostedScreen> hosted) : Clip(1) {
  setLook("footer");
  place<ModeButton>("f_mode_change", 1, 1, At{kModeX, kRowY});
  place<SkipButton>("f_skip", 1, 1, At{kSkipX, kRowY});
  // The sound button's box has its corner at its origin; its settings panel
  // opens above it. Its face is the footer's.
  place<SoundFace>("sound_face", 1, 1, At{kSoundX, kRowY});
  place<SoundButton>("f_sound", 1, 1, At{kSoundX - 32, kRowY - 32});
  place<RetryButton>("retry", 1, 1, At{kRetryX, kRowY});
  place<OtherMenuButton>("sonota", 1, 1, At{kMenuX, kRowY});
  place<Smoke>("kemuri", 1, 1, At{kModeX, kRowY});
  place<HowToPanel>("how_to", 1, 1);
  for (HostedScreen& screen : hosted) placeWith(std::move(screen.name), 1, 1, At{}, std::move(screen.make));
}

void Footer::cue(int frame) {
  if (frame == 1) letterboxShift(*this, coreRoot(*this), ScreenEdge::Bottom);
  else noCue();
}

// --- ModeButton -------------------------------------------------------------------------

ModeButton::ModeButton() : Clip(kNormal) {
  setLook("footer.mode");
  label("kaihou", kKaihou);
  label("secret", kSecret);
  label("push_secret", kPushSecret);
  label("secret_pre", kSecretPre);
  label("normal_pre", kNormalPre);
  label("push_normal", kPushNormal);
  label("normal", kNormal);
  setHitArea(kRowButton);
  place<Button>("secret_btn", kSecret, kSecret, At{}, std::string(), kRowButton);
  place<NewModeBadge>("new_badge", kSecret, kSecret, At{30, -34});
  place<Button>("normal_btn", kNormal, kNormal, At{}, std::string(), kRowButton);
}

void ModeButton::cue(int frame) {
  auto& r = coreRoot(*this);
  switch (frame) {
    case 1:
      if (r.cong_lvl() != 0) gotoAndStop("secret");
      else hold();  // the secret stage is not offered yet
      break;
    case 17:
      r.se_F("tenmetsu_on");
      break;
    case 33:
      reveal();
      break;
    case 45:
      r.clip().at("footer.kemuri").gotoAndStop("stay");
      break;
    case kSecret:
      at("secret_btn").listen([this] { switchStage(true); });
      hold();
      break;
    case kNormal:
      at("normal_btn").listen([this] { switchStage(false); });
      hold();
      break;
    default: noCue();
  }
}

void ModeButton::reveal() {
  auto& r = coreRoot(*this);
  r.clip().at("footer.kemuri").gotoAndStop("on");
  r.openSecretStage();
}

void ModeButton::switchStage(bool toSecret) {
  auto& r = coreRoot(*this);
  // Each button leads out of the stage it is offered in, and only there (on
  // the title the curtain would lead into the normal stage either way).
  if (toSecret ? r.mode_i != GameMode::tsuujou : (r.mode_i != GameMode::himitsu && r.mode_i != GameMode::kyouzon)) return;
  if (!curtainResting(r)) return;
  r.se_F("f_push");
  r.bgm_off_F();
  at(toSecret ? "secret_btn" : "normal_btn").stopListening();
  gotoAndStop(toSecret ? "push_secret" : "push_normal");
  r.clip().at("maku").gotoAndPlay("on");
  r.clip().at("footer.retry").gotoAndStop("off");
  // A skip in progress ends with the stage it was pressed in.
  r.skip_off_F();
  if (toSecret) r.save_F(r.S_iroiro, "himitsu_ari", int64_t{0});
  r.tweet_off_F();
  r.barUnplacedSlots();
}

// --- NewModeBadge ---------------------------------------------------------------------------

NewModeBadge::NewModeBadge() : Clip(24) {
  setLook("footer.mode.badge");
  label("tenmetsu", 2);
  lookOnly(*this);
}

void NewModeBadge::cue(int frame) {
  auto& r = coreRoot(*this);
  switch (frame) {
    case 1:
      if (r.S_iroiro && r.S_iroiro->getInt("himitsu_ari") == 1) gotoAndPlay("tenmetsu");
      else hold();
      break;
    case 24:
      gotoAndPlay("tenmetsu");
      break;
    default: noCue();
  }
}

// --- Smoke -------------------------------------------------------------------------------------

Smoke::Smoke() : Clip(3) {
  label("stay", 2);
  label("on", 3);
  lookOnly(*this);
  place<SmokePuff>("puff", 3, 3);
}

void Smoke::cue(int frame) {
  if (frame == 1) gotoAndStop("stay");
  else noCue();
}

// --- SkipButton ------------------------------------------------------------------------------

SkipButton::SkipButton() : Clip(kOnPush) {
  setLook("footer.skip");
  label("off", kOff);
  label("on", kOn);
  label("on_push", kOnPush);
  setHitArea(kRowButton);
  place<Button>("skip_btn", kOn, kOn, At{}, std::string(), kRowButton);
  place<SkipMark>("skip_mark", kOn, kOn, At{0, -60});
  place<Button>("skip_push_btn", kOnPush, kOnPush, At{}, std::string(), kRowButton);
  place<SkipMarkWithSound>("skip_mark_se", kOnPush, kOnPush, At{0, -60});
}

void SkipButton::press(bool byPlayer) {
  if (currentFrame() != kOn) return;
  if (byPlayer) coreRoot(*this).se_F("f_push");
  stage()->setFrameRate(byPlayer ? CoreState::fps_fff : CoreState::fps_hayaokuri);
  at("skip_btn").stopListening();
  gotoAndStop("on_push");
}

void SkipButton::cue(int frame) {
  switch (frame) {
    case 1:
      hold();
      break;
    case kOn:
      at("skip_btn").listen([this] { press(true); });
      // "いつも早送り": a new offer of skip is pressed for the player at once;
      // a skip the player has just released by hand stays released.
      if (coreRoot(*this).itsumo_hayaokuri && !releasedByHand_) press(false);
      releasedByHand_ = false;
      break;
    case kOnPush:
      at("skip_push_btn").listen([this] {
        auto& root = coreRoot(*this);
        root.se_F("f_push");
        stage()->setFrameRate(root.fps_org);
        at("skip_push_btn").stopListening();
        releasedByHand_ = true;
        gotoAndStop("on");
      });
      break;
    default: noCue();
  }
}

// --- skip marks --------------------------------------------------------------------------------

SkipMark::SkipMark() : Clip(20) {
  setLook("footer.skip.mark");
  lookOnly(*this);
}

void SkipMark::cue(int frame) {
  if (frame != 11) return noCue();
  if (coreRoot(*this).fullRate()) hold();
}

SkipMarkWithSound::SkipMarkWithSound() : Clip(11) {
  setLook("footer.skip.mark_se");
  lookOnly(*this);
}

void SkipMarkWithSound::cue(int frame) {
  if (frame != 11) return noCue();
  coreRoot(*this).se_F("skip");
  hold();
}

// --- RetryButton ------------------------------------------------------------------------------

RetryButton::RetryButton() : Clip(kOffStay) {
  setLook("footer.retry");
  label("on", kOn);
  label("tenmetsu", kTenmetsu);
  label("off", kOff);
  label("off_stay", kOffStay);
  setHitArea(kRowButton);
  place<Button>("retry_btn", kOn, kTenmetsu, At{}, std::string(), kRowButton);
  place<Blinker>("tenmetsu_mc", kTenmetsu, kTenmetsu, At{}, std::string("footer.retry.glow"));
}

void RetryButton::cue(int frame) {
  switch (frame) {
    case 1:
      hold();
      break;
    case kOn:
    case kTenmetsu:
      at("retry_btn").listen([this] {
        auto& r = coreRoot(*this);
        // A retry belongs to a stage; on the title there is none to repeat.
        if (r.mode_i == GameMode::title || !curtainResting(r)) return;
        r.retryRound();
        gotoAndStop("off");
      });
      break;
    case kOff:
      // `retry_btn` has ended with "tenmetsu": nothing listens any more.
      gotoAndStop("off_stay");
      break;
    default: noCue();
  }
}

Blinker::Blinker(std::string look) : Clip(16) {
  setLook(std::move(look));
  lookOnly(*this);
}

}  // namespace velk
