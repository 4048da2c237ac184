/*
 * Plays the devil's changes of form and the stomps the forms make. The outer clip shows a
 * different form on each stretch of its frames. The first three forms, played from rest, come to a
 * check where flags in the root choose between a stomp and ending the turn at once. In the second
 * and third, an inner body performs the stomp and reaches out to its form's quake and to the
 * world's scenery. The turn waits on these clips, so a path that drops its closing call can leave
 * it hanging.
 */
#include "worlds/secret/devil.h"

#include "worlds/secret/secret_root.h"
#include "round/round_util.h"
#include "worlds/secret/devil_experience.h"
#include "worlds/secret/experience_meter.h"
#include "worlds/secret/quakes_and_sparks.h"
#include "worlds/secret/secret_world.h"

namespace velk {

// --- Devil ---------------------------------------------------------------------------

Devil::Devil() : Clip(kFrames) {
  setLook("secret.devil");
  label("stay", kStay);
  label("lvl2", kLvl2);
  label("lvl3", kLvl3);
  label("lvl4", kLvl4);
  label("sentou_lvl4", kDuel4);
  label("sentou_lvl3", kDuel3);
  label("sentou_lvl2", kDuel2);
  label("sentou_lvl1", kDuel1);
  label("lvl1_be", kLvl1Be);
  label("kuma_chan", kKumaChan);
  label("taoreru", kTaoreru);

  // The forms share one name, so a path through "boss" finds the form of the moment. Each of the
  // first three ranges ends one frame before the next begins, which leaves no gap and no overlap.
  place<DevilForm1>("boss", 1, kForm2From - 1);
  place<DevilForm2>("boss", kForm2From, kForm3From - 1);
  place<DevilForm3>("boss", kForm3From, kForm4From - 1);
  place<DevilStillForm>("boss", kForm4From, kForm4To, At{}, std::string("secret.devil.form4"));
  place<DevilStillForm>("boss", kKumaChan, kKumaChanEnd, At{}, std::string("secret.devil.kuma_chan"));
  // A spark over each change of form; built afresh for each.
  place<DevilLevelSpark>("spark", kLvl2, kLvl2End);
  place<DevilLevelSpark>("spark", kLvl3, kLvl3End);
  place<DevilLevelSpark>("spark", kLvl4, kLvl4End);
  // Placed over all frames, unlike the forms, so the meter stays through every change.
  place<ExperienceMeter>("exp_meter", 1, kFrames, At{-37, 58, 2, 2});
  place<DevilPositionProbe>("pos", 1, kFrames);
}

void Devil::cue(int frame) {
  auto& r = secretRoot(*this);
  switch (frame) {
    case kStay:
      // Coming back to "stay" runs this cue again; the flag keeps the registration to one.
      registerOnce(*this, MC_shoki_);
      hold();
      break;
    case kLvl2End:
    case kLvl3End:
      // The new form shows: the parked turn goes on.
      r.boss_lvl_up_chu = false;
      // The flag is already down at the hand-over, so whatever worldNext sets going no longer sees
      // a change under way.
      worldNext(*this);
      hold();
      break;
    case kBlinkOn:
      r.se_F("tenmetsu_on");
      break;
    case kBlinkOff:
      r.se_F("tenmetsu_off");
      break;
    case kLvl4End:
      // The last change ends the turn, whether or not the step that fed the
      // devil has handed on yet.
      r.boss_lvl_up_chu = false;
      worldEnd(*this);
      hold();
      break;
    // These two poses only stop; they leave the turn alone.
    case kKumaChanEnd:
    case kTaoreruEnd:
      hold();
      break;
    default: noCue();
  }
}

// --- DevilForm1 ----------------------------------------------------------------------------

DevilForm1::DevilForm1() : Clip(kFrames) {
  setLook("secret.devil.form1");
  label("stay", kStay);
  label("doshin", kDoshin);
  place<SmallQuake>("zishin", 1, kFrames);
}

// Playing on from "stay" leads to kCheck. Either way out ends the turn once: at the check when no
// stomp flag is set, otherwise at kEnd after the stomp.
void DevilForm1::cue(int frame) {
  auto& r = secretRoot(*this);
  switch (frame) {
    case 1:
      registerOnce(*this, MC_shoki_);
      gotoAndStop("stay");
      break;
    case kCheck:
      if (r.anyStompFlag()) {
        gotoAndPlay("doshin");
      } else {
        worldEnd(*this);
        gotoAndStop("stay");
      }
      break;
    case kStomp:
      r.se_F("doshin");
      at("zishin").gotoAndPlay("on");
      // play() names no frame, so a corner goes on from wherever it last stopped. With only the LU
      // and LD flags set, p2 and p1 move and p3 stays as it is.
      if (r.dekoboko_LU) inWorld(*this, "p2.dekoboko").play();
      if (r.dekoboko_RU) inWorld(*this, "p3.dekoboko").play();
      if (r.dekoboko_LD) inWorld(*this, "p1.dekoboko").play();
      break;
    case kEnd:
      worldEnd(*this);
      gotoAndStop("stay");
      break;
    default: noCue();
  }
}

// --- DevilForm2 and its body -----------------------------------------------------------------

DevilForm2::DevilForm2() : Clip(kFrames) {
  setLook("secret.devil.form2");
  label("stay", kStay);
  label("doshin", kDoshin);
  place<DevilForm2Body>("body", 1, kFrames);
  place<SmallQuake>("zishin", 1, kFrames);
}

void DevilForm2::cue(int frame) {
  auto& r = secretRoot(*this);
  switch (frame) {
    case 1:
      registerOnce(*this, MC_shoki_);
      gotoAndStop("stay");
      break;
    case kCheck:
      // The flag goes up before the stomp, so this form stomps once; while it stays set, a later
      // check just ends the turn.
      if (!r.haikei_on) {
        r.haikei_on = true;
        // Stopped, not played: the form waits on "doshin", whose cue starts the body, until the
        // body's last frame sends it back.
        gotoAndStop("doshin");
      } else {
        worldEnd(*this);
        gotoAndStop("stay");
      }
      break;
    case kDoshin:
      at("body").gotoAndPlay("on");
      break;
    default: noCue();
  }
}

DevilForm2Body::DevilForm2Body() : Clip(kFrames) {
  setLook("secret.devil.form2.body");
  label("stay", kStay);
  label("on", kOn);
}

void DevilForm2Body::cue(int frame) {
  auto& r = secretRoot(*this);
  switch (frame) {
    case 1:
      registerOnce(*this, MC_shoki_);
      gotoAndStop("stay");
      break;
    case kStomp:
      r.se_F("doshin");
      if (Clip* form = parent()) form->at("zishin").gotoAndPlay("on");
      inWorld(*this, "haikei_mae").gotoAndPlay("on");
      inWorld(*this, "haikei_ushiro").gotoAndPlay("on");
      break;
    case kEnd:
      // The body ends the turn on behalf of its form, which is standing still on "doshin", and
      // then puts both back to rest for the next step.
      worldEnd(*this);
      if (Clip* form = parent()) form->gotoAndStop("stay");
      gotoAndStop("stay");
      break;
    default: noCue();
  }
}

// --- DevilForm3 and its body -----------------------------------------------------------------

DevilForm3::DevilForm3() : Clip(kFrames) {
  setLook("secret.devil.form3");
  label("stay", kStay);
  label("doshin", kDoshin);
  place<DevilForm3Body>("body", 1, kFrames);
  place<SmallQuake>("zishin", 1, kFrames);
}

void DevilForm3::cue(int frame) {
  auto& r = secretRoot(*this);
  switch (frame) {
    case 1:
      registerOnce(*this, MC_shoki_);
      gotoAndStop("stay");
      break;
    case kCheck:
      // The same once-only check as in the second form, with a flag of its own, so the stomp of
      // one form does not use up the other's.
      if (!r.haikei_aka) {
        r.haikei_aka = true;
        gotoAndStop("doshin");
      } else {
        worldEnd(*this);
        gotoAndStop("stay");
      }
      break;
    case kDoshin:
      at("body").gotoAndPlay("on");
      break;
    case kAgain:
      // A later step plays on from "doshin": it goes round through the check,
      // which now ends the turn.
      gotoAndPlay("stay");
      break;
    default: noCue();
  }
}

DevilForm3Body::DevilForm3Body() : Clip(kFrames) {
  setLook("secret.devil.form3.body");
  label("stay", kStay);
  label("on", kOn);
}

void DevilForm3Body::cue(int frame) {
  auto& r = secretRoot(*this);
  switch (frame) {
    case 1:
      registerOnce(*this, MC_shoki_);
      gotoAndStop("stay");
      break;
    case kStomp:
      r.se_F("doshin");
      if (Clip* form = parent()) form->at("zishin").gotoAndPlay("on");
      // Without a world the three scenery calls are left out together; the sound and the quake
      // have already started by then.
      if (auto* w = secretWorldOf(*this)) {
        w->gotoAndPlay("kazan_on");
        w->at("haikei_mae.kazan1").gotoAndPlay("on");
        w->at("haikei_mae.kazan2").gotoAndPlay("on");
      }
      break;
    case kEnd:
      // Unlike the second form's body, this one neither ends the turn nor sends its form back: the
      // form is left on "doshin" until something plays it on to kAgain.
      hold();
      break;
    default: noCue();
  }
}

// --- DevilStillForm ------------------------------------------------------------------------------

DevilStillForm::DevilStillForm(std::string look) : Clip(kFrames) {
  setLook(std::move(look));
  label("stay", kStay);
}

// Serves the fourth form and the "kuma_chan" pose, which have no stomp: played on from "stay", it
// checks no flag, runs to kEnd, ends the turn and rests again.
void DevilStillForm::cue(int frame) {
  switch (frame) {
    case 1:
      registerOnce(*this, MC_shoki_);
      gotoAndStop("stay");
      break;
    case kEnd:
      worldEnd(*this);
      gotoAndStop("stay");
      break;
    default: noCue();
  }
}

}  // namespace velk
