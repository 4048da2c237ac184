#include "worlds/secret/experience_meter.h"

#include <algorithm>
#include <cmath>

#include "worlds/secret/secret_root.h"
#include "round/round_util.h"
#include "worlds/secret/devil.h"
#include "worlds/secret/secret_world.h"

namespace velk {

namespace {

constexpr int kPointsPerLevel = 5;

ExperienceMeter* meterOf(SecretRoot& r) { return r.clip().atAs<ExperienceMeter>("all.boss.exp_meter"); }

// From the burst of the meter to the end of the devil's last change: that
// change ends the turn, so nothing else may send it on.
bool lastChangeUnderway(SecretRoot& r) {
  Clip* devil = r.clip().find("all.boss");
  Clip* meter = r.clip().find("all.boss.exp_meter");
  bool bursting = meter && meter->currentFrame() >= ExperienceMeter::kBakuhatu &&
                  meter->currentFrame() < ExperienceMeter::kDevilLvl4;
  bool changing = devil && devil->currentFrame() >= Devil::kLvl4 && devil->currentFrame() < Devil::kLvl4End;
  return bursting || changing;
}

}  // namespace

// --- ExperienceMeter --------------------------------------------------------------------

ExperienceMeter::ExperienceMeter() : Clip(kFrames) {
  setLook("secret.exp_meter");
  label("stay", kStay);
  label("on", kOn);
  label("off", kOff);
  label("bakuhatu", kBakuhatu);
  place<MeterGauge>("meter", 1, 1);
  place<MeterGauge>("meter", kGaugeFrom, kGaugeTo);
}

void ExperienceMeter::cue(int frame) {
  auto& r = secretRoot(*this);
  switch (frame) {
    case 1: {
      registerOnce(*this, MC_shoki_);
      auto* beta = atAs<MeterBar>("meter.beta");
      r.boss_meter_W = beta ? beta->width() : MeterBar::kWidth;
      r.boss_memory1 = r.boss_meter_W / kPointsPerLevel;
      r.boss_memory_speed = std::floor(r.boss_memory1 / std::max(r.frame_i, 1) * 100) / 100;
      lvl_up_ok = false;
      gotoAndStop("stay");
      break;
    }
    case kPlayOn:
      play();
      break;
    case kOpen:
      hold();
      at("meter").gotoAndStop("on");
      break;
    case kClosed:
      if (lvl_up_ok) {
        lvl_up_ok = false;
        // Levels 2 and 3 come through here; the last one comes with the burst.
        if (r.boss_lvl < 3) {
          r.boss_lvl += 1;
          r.boss_next_exp = r.boss_lvl == 2 ? SecretWorldState::boss_next_exp2 : SecretWorldState::boss_next_exp3;
          r.clip().at("all.boss").gotoAndPlay(r.boss_lvl == 2 ? "lvl2" : "lvl3");
        }
      }
      gotoAndStop("stay");
      break;
    case kDevilLvl4:
      r.clip().at("all.boss").gotoAndPlay("lvl4");
      break;
    case kBurst:
      if (r.boss_lvl < SecretWorldState::kDevilMaxLevel) r.boss_lvl += 1;
      hold();
      break;
    default: noCue();
  }
}

MeterBar::MeterBar() : Clip(1) {
  setLook("secret.exp_meter.beta");
}

// --- MeterGauge ----------------------------------------------------------------------------

MeterGauge::MeterGauge() : Clip(kFrames) {
  setLook("secret.exp_meter.gauge");
  label("stay", kStay);
  label("on", kOn);
  place<MeterBar>("beta", 1, kFrames);
  place<ExperienceBand>("obi", 1, kFrames);
}

void MeterGauge::cue(int frame) {
  switch (frame) {
    case kReset:
      k = 0;
      break;
    case kOn:
      secretRoot(*this).se_F("meter_up");
      onEnterFrame([this] { slide(); });
      break;
    default: noCue();
  }
}

void MeterGauge::slide() {
  auto& r = secretRoot(*this);
  if (k < r.frame_i) {
    k += 1;
    // A devil at its last level keeps a full band.
    if (r.boss_lvl < SecretWorldState::kDevilMaxLevel) {
      obi_x += r.boss_memory_speed;
      at("obi").x = obi_x;
    }
    return;
  }
  stopSliding();
}

void MeterGauge::stopSliding() {
  auto& r = secretRoot(*this);
  r.se_F("meter_stop");
  Clip& band = at("obi");
  if (auto* b = dynamic_cast<ExperienceBand*>(&band)) b->shown_exp = r.boss_exp;
  if (r.boss_exp >= r.boss_next_exp && r.boss_lvl < 3) {
    band.x = (r.boss_exp - (r.boss_lvl - 1) * kPointsPerLevel) * r.boss_memory1;  // full
    band.gotoAndPlay("lvl_up");
  } else if (r.boss_exp >= r.boss_next_exp && r.boss_lvl == 3) {
    band.x = ExperienceBand::kBurstX;
    band.gotoAndStop("on");
    r.clip().at("all.boss.exp_meter").gotoAndPlay("bakuhatu");  // the gauge goes with the burst
  } else {
    band.gotoAndPlay("on");
  }
  clearEnterFrame();
  gotoAndStop("stay");
}

// --- ExperienceBand ------------------------------------------------------------------------

ExperienceBand::ExperienceBand() : Clip(kFrames) {
  setLook("secret.exp_meter.band");
  label("stay", kStay);
  label("on", kOn);
  label("lvl_up", kLvlUp);
  label("be", kBe);
  place<BandColour>("ppp", 1, kFrames);
}

void ExperienceBand::cue(int frame) {
  auto& r = secretRoot(*this);
  switch (frame) {
    case 1:
      // A devil at its last level shows a full band.
      now_memory = r.boss_lvl >= SecretWorldState::kDevilMaxLevel
                       ? kPointsPerLevel
                       : r.boss_exp - 1 - (r.boss_lvl - 1) * kPointsPerLevel;
      x = now_memory * r.boss_memory1;
      shown_exp = r.boss_exp;
      if (auto* gauge = dynamic_cast<MeterGauge*>(parent())) gauge->obi_x = x;
      gotoAndStop("stay");
      break;
    case kOnEnd:
      if (r.boss_exp > shown_exp) {
        // A point came in after this slide: the meter, opened again by it,
        // slides once more, and that slide's ending (or level-up) decides.
        gotoAndStop("stay");
        break;
      }
      if (!lastChangeUnderway(r)) {
        // A point without a level-up: with no spark left in flight the
        // devil's part is over, and a parked turn goes on. During the last
        // change the turn stays parked: that change ends it.
        if (r.devil_up_i == 0) r.boss_lvl_up_chu = false;
        if (r.boss_machi)
          if (auto* w = secretWorldOf(*this)) w->junbanNext();
      }
      r.clip().at("all.boss.exp_meter").gotoAndPlay("off");
      gotoAndStop("stay");
      break;
    case kBlinkReset:
      blink = 0;
      blinkMax = 3;
      break;
    case kBlink:
      if (blink < blinkMax) {
        blink += 1;
        gotoAndPlay("be");
      } else if (r.boss_machi) {
        // The step has handed on and the turn waits: the level-up may come.
        if (auto* meter = meterOf(r)) {
          meter->lvl_up_ok = true;
          meter->gotoAndPlay("off");
        }
        hold();
      } else {
        gotoAndPlay("be");  // keep blinking until the step hands on
      }
      break;
    default: noCue();
  }
}

// --- BandColour ---------------------------------------------------------------------------------

BandColour::BandColour() : Clip(4) {
  setLook("secret.exp_meter.band_colour");
}

void BandColour::cue(int frame) {
  if (frame != 1) return noCue();
  gotoAndStop(std::clamp(secretRoot(*this).boss_lvl, 1, 4));
}

}  // namespace velk
