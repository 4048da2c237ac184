/*
 * Runs the swamp of slot 1 as frame timelines: the bottle and its snow, the blood or poison pool,
 * the soak that stains the orb, and the hand. PoisonCorner keeps the ground's shape in
 * dekoboko_LD_ST and the water in ike_doku_lvl, and PoisonSwamp reads both at kChoice. BottleBreak
 * or FlaskBreak opens a pool in the corner, PoisonSoak carries it to the orb's face, and later the
 * corner brings up the hand. The clips meet through jumps to named labels and through the root's
 * state, and they arrange among themselves which one hands a step on.
 */
#include "worlds/secret/poison_swamp.h"

#include <cmath>

#include "worlds/secret/secret_root.h"
#include "round/level_marker.h"
#include "runtime/stage.h"
#include "worlds/secret/devil_experience.h"
#include "worlds/secret/secret_world.h"
#include "worlds/secret/volcano.h"

namespace velk {

namespace {

// A maxed level counts as above any n, whatever its number: above(l, 2) holds for 3 and for max,
// not for 2.
bool above(const Level& l, int n) { return l.max || l.n > n; }
// Without a stage the middle value 0.5 is used, which gives SmokePiece scale 1.0 and frame 3.
double decoration(Clip& c) { return c.stage() ? c.stage()->decorationRandom().next() : 0.5; }

}  // namespace

// --- PoisonSwamp -----------------------------------------------------------------------------

PoisonSwamp::PoisonSwamp() : Clip(kFrames) {
  setLook("secret.poison");
  label("stay", 2);
  label("on", 3);
  label("bin_nomi", 12);
  label("yuki_nomi", 22);
  label("bin_to_yuki", 32);
  label("on_boko", 42);
  label("hanbun", 67);
  label("on_mizu", 86);
  label("on_mizu_shizumu", 107);
  label("on_flat", 150);
  label("bin_ware", kBinWare);
  label("hurasuko_ware", kHurasukoWare);
  label("senmetsu_lvl1_flat", 190);
  label("senmetsu_lvl1_boko", 211);
  place<PoisonCorner>("dekoboko", 1, kFrames);
  place<BottleBreak>("ware", kBinWare, kBloodIdle);
  place<FlaskBreak>("ware", kHurasukoWare, kHandIdle);
}

void PoisonSwamp::cue(int frame) {
  auto& r = secretRoot(*this);
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case kChoice:
      r.dekoboko_LD = false;
      // Ground without water is sorted by shape. On a mound the swamp stops, because the bottle's
      // landing in `yuki` (its frame 60, or 79 on snow) hands the step on; on hollow or flat
      // ground the swamp plays its own run.
      if (r.ike_doku_lvl == 0) {
        if (r.dekoboko_LD_ST == "DEKO") {
          if (r.yuki_doku) {
            at("dekoboko.yuki").gotoAndPlay("bin_on_yuki");
            gotoAndStop("bin_to_yuki");
          } else {
            at("dekoboko.yuki").gotoAndPlay("bin_nomi");
            gotoAndStop("bin_nomi");
          }
        } else if (r.dekoboko_LD_ST == "BOKO") {
          gotoAndPlay("on_boko");
        } else {
          gotoAndPlay("on_flat");
        }
      } else {
        // With water in the hollow the run depends on slot 5: ppp(5) at 0 takes "on_mizu",
        // anything else the sinking run.
        gotoAndPlay(r.ppp(5) == 0 ? "on_mizu" : "on_mizu_shizumu");
      }
      break;
    case kBinNomiIdle:
    case kBinToYukiIdle:
    case kBokoIdle:
    case kHanbunIdle:
    case kMizuIdle:
    case kSunkIdle:
    case kBloodIdle:
      idle();
      break;
    case kOnSnow:
      at("dekoboko.yuki").gotoAndPlay("bin_on_yuki");
      gotoAndStop("bin_to_yuki");
      break;
    case kHanbunGone:
      r.m(1) = Level{0};  // the bottle is gone
      hold();
      break;
    case kSunk:
      r.m(1) = Level{0};
      break;
    case kShot:
      hold();
      if (above(r.m(1), 0)) inWorld(*this, "anime_sogeki").gotoAndPlay("on");  // the bottle is shot
      else pass();  // nothing left to shoot: the step still ends
      break;
    case kBloodSoak:
      inWorld(*this, "shimikomi").gotoAndPlay("on0");
      inWorld(*this, "velk.velk").gotoAndPlay("chi");
      break;
    case kBloodRest:
      hold();  // the soak hands this step on
      break;
    case kHandBirth:
      // The hand-on comes from far down this chain: the corner reaches kHandUp and shows
      // `doku_hand`, whose `tanjou` passes on its last frame.
      at("dekoboko").gotoAndPlay("hand_tanjou_on");
      hold();
      break;
    case kHandOn:
      pass();
      hold();
      break;
    case kHandIdle:
      stepBack();  // back onto the hand-on: the hand stays for the rest of the round
      break;
    case kSenmetsuFlatEnd:
    case kSenmetsuBokoEnd:
      hold();
      break;
    default: noCue();
  }
}

// --- PoisonCorner ------------------------------------------------------------------------------

PoisonCorner::PoisonCorner() : Clip(kFrames) {
  setLook("secret.poison.corner");
  label("stay", 2);
  label("mizu", kMizu);
  label("chi_no_ike", kChiNoIke);
  label("senmetsu_chi", kSenmetsuChi);
  label("doku_ike", kDokuIke);
  label("hand_tanjou_on", kHandTanjou);
  label("senmetsu", kSenmetsu);
  label("flat", kFlat);
  label("kuma_chan", kKumaChan);
  label("deko_flat", kDekoFlat);
  label("koori_on", kKooriOn);
  label("koori_off", kKooriOff);
  place<BottleSnow>("yuki", 1, kFrames);
  // The pools smoke and bubble until the hand has risen.
  place<PoisonSmoke>("kemuri1", kChiNoIke, kHandUp, At{-20, -6});
  place<PoisonSmoke>("kemuri2", kChiNoIke, kHandUp, At{18, -10});
  place<BubbleEmitter>("awa", kChiNoIke, kHandUp, At{0, 4}, 50, true);
  place<LevelMarker>("m1", 50, 50);  // the blood pool
  place<LevelMarker>("m1", 85, 85);  // the poison pool
  place<DevilExperienceMarker>("d2", 27, 27);  // rain fills the hollow
}

void PoisonCorner::cue(int frame) {
  auto& r = secretRoot(*this);
  // Slot 1 reads 0 when the swamp's panel is in place; without it the corner still fills but
  // leaves the swamp alone.
  bool placed = r.ppp(1) == 0;
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case kBoko:
      hold();
      r.dekoboko_LD_ST = "BOKO";
      break;
    case kToFlat:
      gotoAndPlay("flat");
      break;
    case kMizu:
      r.se_F("seisei");
      r.dekoboko_LD = false;
      // From now on kChoice takes the water branch. A placed swamp is stopped at "hanbun" while
      // the water rises, and kMizuEnd plays it on.
      r.ike_doku_lvl = 1;
      if (placed && parent()) parent()->gotoAndStop("hanbun");
      break;
    case kMizuEnd:
      hold();
      if (placed && parent()) parent()->play();
      break;
    case kChiEnd:
    case kDokuEnd:
      pass();
      hold();
      break;
    case kSenmetsuChiEnd:
      hold();
      // The soak and the orb are swept along at level 3 or above, or at max; at level 2 the pool
      // goes alone.
      if (above(r.m(1), 2)) {
        inWorld(*this, "shimikomi").gotoAndPlay("senmetsu_chi");
        inWorld(*this, "velk.velk").gotoAndPlay("senmetsu_chi");
      }
      break;
    case kDokuSoak:
      // Poison starts the soak but hands on from kDokuEnd itself, so the soak is told to skip its
      // own pass() once. Without the flag the step would be handed on twice.
      if (auto* soak = dynamic_cast<PoisonSoak*>(&inWorld(*this, "shimikomi"))) soak->junban_nashi = true;
      inWorld(*this, "shimikomi").gotoAndPlay("on");
      inWorld(*this, "velk.velk").gotoAndPlay("doku");
      break;
    case kHandUp:
      inWorld(*this, "doku_hand").gotoAndStop("on");
      hold();
      break;
    case kSenmetsuSound:
      r.se_F("senmetsu");
      break;
    case kSenmetsuEnd:
      hold();
      // Last link of the hand's sweep: PoisonHand's kEnd starts this run, and the soak and the
      // orb's stains go after the pool.
      inWorld(*this, "shimikomi").gotoAndPlay("senmetsu");
      inWorld(*this, "velk.velk").gotoAndPlay("senmetsu");
      break;
    case kFlatEnd:
      hold();
      r.dekoboko_LD_ST = "FLAT";
      break;
    case kDeko:
      hold();
      r.dekoboko_LD_ST = "DEKO";
      break;
    case kToDekoFlat:
      gotoAndPlay("deko_flat");
      break;
    case kKumaChanEnd:
    case kBearNoseEnd:
    case kTailEnd:
    case kKooriOnEnd:
    case kKooriOffEnd:
      hold();
      break;
    case kDekoFlatEnd:
      gotoAndStop("stay");
      r.dekoboko_LD_ST = "FLAT";
      break;
    default: noCue();
  }
}

// --- BottleSnow --------------------------------------------------------------------------------

BottleSnow::BottleSnow() : Clip(kFrames) {
  setLook("secret.poison.bottle_snow");
  label("stay", 2);
  label("yuki_nomi", 3);
  label("yuki_on_bin", 22);
  label("bin_nomi", 37);
  label("bin_on_yuki", 61);
  label("senmetsu_bin_nomi", 80);
  label("senmetsu_bin_on_yuki", 91);
}

// Each label owns one stretch: snow settles at 21 or 36 and freezes the corner, and the bottle
// lands at 60 or 79 and hands on. Sweeping a bottle on snow thaws the corner at 104; sweeping a
// lone bottle, 80 to 90, has no ice to undo.
void BottleSnow::cue(int frame) {
  auto& r = secretRoot(*this);
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 14:
    case 29:
      r.se_F("seisei");
      break;
    case 21:
    case 36:  // the snow settles: the corner freezes
      if (parent()) parent()->gotoAndPlay("koori_on");
      hold();
      break;
    case 60:
    case 79:  // the bottle has landed
      hold();
      pass();
      break;
    case 90:
    case 112:
      hold();
      break;
    case 104:
      if (parent()) parent()->gotoAndPlay("koori_off");
      break;
    default: noCue();
  }
}

// --- BottleBreak, FlaskBreak ---------------------------------------------------------------------

BottleBreak::BottleBreak() : Clip(30) {
  setLook("secret.poison.bottle_break");
}

void BottleBreak::cue(int frame) {
  if (frame != 30) return noCue();
  hold();
  inWorld(*this, "p1.dekoboko").gotoAndPlay("chi_no_ike");  // a blood pool
}

FlaskBreak::FlaskBreak() : Clip(36) {
  setLook("secret.poison.flask_break");
}

void FlaskBreak::cue(int frame) {
  if (frame != 36) return noCue();
  auto& r = secretRoot(*this);
  hold();
  // So 1 and 2 become 3, while 3, 4 and max stay.
  if (!above(r.m(1), 2)) r.m(1) = Level{3};  // never lowers it
  inWorld(*this, "p1.dekoboko").gotoAndPlay("doku_ike");  // a poison pool
}

// --- PoisonSoak ----------------------------------------------------------------------------------

PoisonSoak::PoisonSoak() : Clip(kFrames) {
  setLook("secret.poison.soak");
  label("stay", 2);
  label("on0", kOn0);
  label("on", kOn);
  label("kougeki_chi_no_ike", 37);
  label("kougeki_doku_no_ike", 79);
  label("senmetsu_chi", 106);
  label("senmetsu", 117);
  place<DevilExperienceMarker>("m1", 10, 10);  // the blood reaches the orb
  place<DevilExperienceMarker>("d", 25, 25);   // the stain spreads
}

// Blood attacks from 37 to 63 and costs one point, at 48; poison attacks from 79 to 105 and costs
// two, at 85 and 90. In both the stain blinks until the last damage, and y_damage is switched off
// five frames later.
void PoisonSoak::cue(int frame) {
  auto& r = secretRoot(*this);
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case kEnd:
      hold();
      // Clearing the flag here limits it to one soak, so a later one hands on as usual.
      if (junban_nashi) junban_nashi = false;  // the poison pool's corner hands on
      else pass();
      break;
    case 37:
      inWorld(*this, "velk.velk.velk_chi").gotoAndPlay("tenmetsu");
      r.y_damage_on_F("aka");
      break;
    case 48:
      inWorld(*this, "velk.velk.velk_chi").gotoAndStop("stay");
      r.damage_F(1);
      break;
    case 53:
    case 95:
      r.y_damage_off_F();
      break;
    case 63:
    case 105:
      kougekiNext(*this);
      hold();
      break;
    case 78:
    case 116:
    case 126:
      hold();
      break;
    case 79:
      inWorld(*this, "velk.velk.velk_doku").gotoAndPlay("tenmetsu");
      r.y_damage_on_F("aka");
      break;
    case 85:
      r.damage_F(1);
      break;
    case 90:
      r.damage_F(1);
      inWorld(*this, "velk.velk.velk_doku").gotoAndStop("stay");
      break;
    case 108:
    case 118:
      r.se_F("senmetsu");
      break;
    default: noCue();
  }
}

// --- PoisonHand ----------------------------------------------------------------------------------

PoisonHand::PoisonHand() : Clip(kFrames) {
  setLook("secret.poison.hand");
  label("stay", 2);
  label("on", kOn);
  label("kougeki", kKougeki);
  label("senmetsu", kSenmetsu);
  place<PoisonHandBirth>("tanjou", 1, kFrames);
  // The attack clip exists from kKougeki to kRest, and the hold at kRest keeps it there while it
  // plays through its own frames.
  place<PoisonHandAttack>("kougeki", kKougeki, kRest);
}

void PoisonHand::cue(int frame) {
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case kOn:
      at("tanjou").gotoAndPlay("on");
      break;
    case kRest:
      hold();
      break;
    case kEnd:
      hold();
      inWorld(*this, "p1.dekoboko").gotoAndPlay("senmetsu");  // the hand has swept
      break;
    default: noCue();
  }
}

PoisonHandBirth::PoisonHandBirth() : Clip(kFrames) {
  setLook("secret.poison.hand_birth");
  label("stay", 2);
  label("on", 3);
  place<LevelMarker>("m1", 30, 30);  // the hand: the top level
  place<DevilExperienceMarker>("d", 40, 40);
}

void PoisonHandBirth::cue(int frame) {
  auto& r = secretRoot(*this);
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 11:
      // While this is set the smoke's frame callback returns at once, so no new puff starts during
      // the birth; the last frame clears it.
      r.doku_hand_tanjou_chu = true;
      break;
    case kFrames:
      pass();
      hold();
      r.doku_hand_tanjou_chu = false;
      break;
    default: noCue();
  }
}

PoisonHandAttack::PoisonHandAttack() : Clip(kFrames) {
  setLook("secret.poison.hand_attack");
  label("on", 2);
}

void PoisonHandAttack::cue(int frame) {
  auto& r = secretRoot(*this);
  switch (frame) {
    case 1:
      gotoAndPlay("on");
      break;
    case 24:
    case 25:
    case 26:
    case 27:
      r.damage_F(1);
      break;
    case 47:
      kougekiNext(*this);
      break;
    case 49:
      hold();
      break;
    default: noCue();
  }
}

// --- PoisonSmoke -----------------------------------------------------------------------------------

PoisonSmoke::PoisonSmoke() : Clip(kFrames) {
  setLook("secret.poison.smoke");
  label("stay", kStay);
  label("on", kOn);
  place<SmokePiece>("k1", kOn, kEnd - 1, At{-6, 0});
  place<SmokePiece>("k2", kOn + 6, kEnd - 1, At{6, -8});
}

void PoisonSmoke::cue(int frame) {
  switch (frame) {
    case 1:
      k_org = 150;
      gotoAndStop("stay");
      break;
    case kStay:
      // A resting smoke rolls once a frame, with about a 1 in 150 chance of a puff. A winning roll
      // is dropped if the frame rate is not full or velkchu is not 0. The callback is removed
      // before the puff plays, and kEnd returns to kStay, whose cue installs it anew.
      onEnterFrame([this] {
        auto& r = secretRoot(*this);
        if (r.doku_hand_tanjou_chu || !stage()) return;
        if (stage()->decorationRandom().below(k_org) != 0) return;
        if (!r.fullRate() || r.velkchu != 0) return;
        clearEnterFrame();
        gotoAndPlay("on");
      });
      break;
    case kEnd:
      gotoAndStop("stay");
      break;
    default: noCue();
  }
}

SmokePiece::SmokePiece() : Clip(5) {
  setLook("secret.poison.smoke_piece");
}

void SmokePiece::cue(int frame) {
  if (frame != 1) return noCue();
  double s = 0.7 + decoration(*this) * 0.6;
  scaleX = scaleY = s;
  // The remainder is taken before 1 is added, so the frame lies in 1 to 5: a value of 0.9 gives 4
  // % 5 + 1 = 5.
  gotoAndStop(1 + static_cast<int>(decoration(*this) * totalFrames()) % totalFrames());
}

// --- the orb's stains ------------------------------------------------------------------------------

PoisonStainedFace::PoisonStainedFace() : Clip(5) {
  setLook("secret.velk_face");
  label("stay", 1);
  label("chi", 2);
  label("doku", 3);
  label("senmetsu_chi", 4);
  label("senmetsu", 5);
  // Both stains live on all five frames, so PoisonSoak can reach them whatever face is showing.
  place<PoisonStain>("velk_chi", 1, 5, At{}, std::string("secret.velk_chi"));
  place<PoisonStain>("velk_doku", 1, 5, At{}, std::string("secret.velk_doku"));
}

// Every frame is a still picture, so even gotoAndPlay, as the swamp and the corner use it, stays
// on the chosen stain.
void PoisonStainedFace::cue(int frame) { hold(); }

PoisonStain::PoisonStain(std::string look) : Clip(8) {
  setLook(std::move(look));
  label("stay", 2);
  label("tenmetsu", 3);
}

void PoisonStain::cue(int frame) {
  // Blinking loops over 3 to 8 until a gotoAndStop("stay") from outside, which the soak sends when
  // the last damage lands.
  if (frame == 1) gotoAndStop("stay");
  else if (frame == 8) gotoAndPlay("tenmetsu");
  else noCue();
}

}  // namespace velk
