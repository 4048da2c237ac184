/*
 * Runs the timelines of three groups of creatures and of the eggs, bombs and arrows that belong to
 * them. Cue handlers react to the frame just reached: they rest, jump to a label, or start another
 * clip by its path. Control often runs upwards, with a child that reaches a set frame moving its
 * resting parent on, so clip names, frame spans and labels have to stay in step. State on the
 * secret root picks branches, such as the ground under the Cyclops, and the attacks end in
 * damage_F and kougeki_next_F.
 */
#include "worlds/secret/creatures.h"

#include "worlds/secret/secret_root.h"
#include "round/level_marker.h"
#include "runtime/stage.h"
#include "worlds/secret/devil_experience.h"
#include "worlds/secret/iceberg.h"
#include "worlds/secret/secret_world.h"

namespace velk {

namespace {


// Does nothing when the clip has no secret world around it. An attack should reach this once,
// which is why the arrow attack chooses between two callers by cyclops_kougeki_ok.
void heroOnward(Clip& c) {
  if (auto* w = secretWorldOf(c)) w->kougeki_next_F();
}

Picture* picture(const std::string& look) { return new Picture(look); }

}  // namespace

// --- the Lilliputians ----------------------------------------------------------------------

Lilliputians::Lilliputians() : Clip(kFrames) {
  setLook("secret.lilliput");
  label("stay", kStay);
  label("on", kOn);
  label("hyouzan_go", kHyouzanGo);
  label("hyouzan_go2", kHyouzanGo2);
  label("kougeki", kKougeki);
  label("senmetsu", kSenmetsu);
  label("kuma_chan", kKumaChan);
  // The seats stand 30 apart around the middle: k = 1 gives x = -30, k = 2 gives 0 and k = 3 gives
  // 30.
  for (int k = 1; k <= 3; ++k)
    place<LilliputSeat>("lp" + std::to_string(k), 1, kFrames, At{-30.0 + 30 * (k - 1), 0});
  placeWith("l1", 1, kFrames, At{-30, -20}, [] { return std::unique_ptr<Clip>(picture("secret.lilliput.l")); });
  // This name begins with a full-width letter, unlike l1 and l3, so it is a different string from
  // plain ASCII l2.
  placeWith("ｌ2", 1, kFrames, At{0, -20}, [] { return std::unique_ptr<Clip>(picture("secret.lilliput.l")); });
  placeWith("l3", 1, kFrames, At{30, -20}, [] { return std::unique_ptr<Clip>(picture("secret.lilliput.l")); });
  place<DevilExperienceMarker>("d", 36, 36);  // they hatch
  place<DevilExperienceMarker>("d2", 40, 40);
  // Both walks share one name but their spans do not overlap, so a path to "walk" means whichever
  // belongs to the current segment.
  place<LilliputWalk>("walk", kHyouzanGo + 3, kHyouzanGo2 - 1);
  place<LilliputWalk>("walk", kHyouzanGo2 + 2, kKougeki - 1);
}

// The figures are woken in the order middle, left, right at 35, 37 and 39, which makes lp3 the
// last to get up. The volleys start three frames apart at 90, 93 and 96.
void Lilliputians::cue(int frame) {
  auto& r = secretRoot(*this);
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 35:
      at("lp2.ppp").gotoAndPlay("baund");
      break;
    case 37:
      at("lp1.ppp").gotoAndPlay("baund");
      break;
    case 39:
      at("lp3.ppp").gotoAndPlay("baund");
      break;
    case 90:
      // With the flag set the hero is moved on here, and ArrowHit skips its own call at the end of
      // the hits.
      if (r.cyclops_kougeki_ok) heroOnward(*this);  // the Cyclops attacks beside the arrows
      inWorld(*this, "ya.y1").gotoAndPlay("on");
      break;
    case 93:
      inWorld(*this, "ya.y2").gotoAndPlay("on");
      break;
    case 96:
      inWorld(*this, "ya.y3").gotoAndPlay("on");
      break;
    case 41:
    case 63:
    case 83:
    case 113:
    case 127:
    case kFrames:
      hold();
      break;
    default: noCue();
  }
}

LilliputSeat::LilliputSeat() : Clip(1) {
  setLook("secret.lilliput.seat");
  place<Lilliput>("ppp", 1, 1);
}

Lilliput::Lilliput() : Clip(kFrames) {
  setLook("secret.lilliput.figure");
  label("stay", kStay);
  label("baund", kBaund);
  place<LilliputFace>("kao", 1, kFrames, At{0, -10});
}

// Waking is a relay: "baund" runs to kWake and rests, the face plays "mezame", and the face's last
// step calls play() on this figure, which then continues to kUp.
void Lilliput::cue(int frame) {
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case kWake:
      hold();
      at("kao").gotoAndPlay("mezame");
      break;
    case kUp:
      hold();
      // The instance name sits on the seat, so the parent is checked. Only lp3 starts the
      // animation, otherwise it would be started three times.
      if (parent() && parent()->name() == "lp3") inWorld(*this, "anime_lilliput").gotoAndPlay("on");
      break;
    default: noCue();
  }
}

LilliputFace::LilliputFace() : Clip(kFrames) {
  setLook("secret.lilliput.face");
  label("mezame", kMezame);
}

void LilliputFace::cue(int frame) {
  if (frame == 1) {
    // Frames count from 1, hence the offset added to the draw; without a stage the face settles on
    // look 1.
    int look = stage() ? 1 + stage()->decorationRandom().below(kLooks) : 1;
    gotoAndStop(look);
  } else if (frame == kAwake) {
    hold();
    // Resumes the figure that rests at kWake; without this call it would not reach kUp.
    if (parent()) parent()->play();
  } else {
    noCue();
  }
}

LilliputWalk::LilliputWalk() : Clip(kFrames) {
  setLook("secret.lilliput.walk");
}

void LilliputWalk::cue(int frame) {
  if (frame != kFrames) return noCue();
  hold();
  // The iceberg's entry point is not fixed: arrival() works it out from the root's state at the
  // moment the walk ends.
  inWorld(*this, "p2.hyouzan").gotoAndPlay(IcebergTip::arrival(secretRoot(*this)));
}

// --- the Cyclops -----------------------------------------------------------------------------

Cyclops::Cyclops() : Clip(kFrames) {
  setLook("secret.cyclops");
  label("stay", kStay);
  label("on", kOn);
  label("on_flat", kOnFlat);
  label("on_deko", kOnDeko);
  label("on_boko", kOnBoko);
  label("on_boko_mizu", kOnBokoMizu);
  label("lvl_up", kLvlUp);
  label("tanjou", kTanjou);
  label("iwa_on", kIwaOn);
  label("hurasuko", kHurasuko);
  label("hurasuko_non", kHurasukoNon);
  label("hurasuko_stay", kHurasukoStay);
  label("onsen_go", kOnsenGo);
  label("takibi_go", kTakibiGo);
  label("kuma_chan", kKumaChan);
  label("hyouzan_go", kHyouzanGo);
  label("kougeki", kKougeki);
  label("senmetsu", kSenmetsu);
  placeWith("ikNode_1", 1, kFrames, At{}, [] { return std::unique_ptr<Clip>(picture("secret.cyclops.node")); });
  // The two eggs fall through the landing and the level-up until the hatching.
  place<FallingEgg>("t1", kOnFlat, kTanjou, At{-12, -40}, 16, 73, 87);
  // The three numbers are the egg's own frames for level-up, hatching and end. The span from
  // on_flat to tanjou keeps the eggs placed while t1 moves the Cyclops from one label to the next.
  place<FallingEgg>("t2", kOnFlat, kTanjou, At{12, -40}, 16, 73, 87);
  place<DevilExperienceMarker>("d", kLvlUp + 2, kLvlUp + 2);
  place<LevelMarker>("m5", kLvlUp + 3, kLvlUp + 3);
  place<DevilExperienceMarker>("d2", kLvlUp + 5, kLvlUp + 5);
  place<DevilExperienceMarker>("d5", kLvlUp + 7, kLvlUp + 7);
  // These births and the rock below are placed on a single frame, which works because the Cyclops
  // is stopped there while the child plays and then passes control on.
  place<CyclopsBirth>("c1", kTanjou, kTanjou, At{-10, 0});
  place<CyclopsBirth>("c2", kTanjou, kTanjou, At{10, 0});
  place<CyclopsRock>("iwa", kIwaOn, kIwaOn, At{0, -30});
  place<DevilExperienceMarker>("d3", 178, 178);  // the flask is shot
  place<DevilExperienceMarker>("d4", 320, 320);  // seated at the bonfire
}

void Cyclops::cue(int frame) {
  auto& r = secretRoot(*this);
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 11:
      // The ground's state picks the landing. On flat ground the clip stops instead of playing,
      // and egg t1 sends it to "lvl_up" when the egg reaches its own frame 16.
      if (r.dekoboko_RD_ST == "DEKO") gotoAndPlay("on_deko");
      else if (r.dekoboko_RD_ST == "BOKO") gotoAndPlay(r.ike_cyclops_lvl == 0 ? "on_boko" : "on_boko_mizu");
      else gotoAndStop("on_flat");
      break;
    case 135:
      inWorld(*this, "haikei_mae").gotoAndStop("non_hurasuko");  // it takes the flask
      break;
    case 176:
      inWorld(*this, "anime_sogeki2").gotoAndPlay("on");
      break;
    case 269:
      inWorld(*this, "p3.dekoboko.mizu").gotoAndStop("cyclops_on");
      r.ike_kazan_lvl = 3;
      break;
    case 280:
      inWorld(*this, "p3.dekoboko").gotoAndPlay("onsen_kansei");  // the hot spring hands on
      hold();
      break;
    case 331:
      pass();
      r.save_F(r.S_iroiro, "waki_p59", true);
      hold();
      break;
    case 431:
      inWorld(*this, "p2.hyouzan").gotoAndPlay("cyclops");
      hold();
      break;
    case 488:
      // One attack calls damage_F(1) twice, at 488 and 498. The hero is moved on at 500, while the
      // damage display stays up until 507.
      r.y_damage_on_F("aka");
      r.damage_F(1);
      break;
    case 498:
      r.damage_F(1);
      break;
    case 500:
      heroOnward(*this);
      break;
    case 507:
      hold();
      r.y_damage_off_F();
      break;
    case 23:
    case 34:
    case 60:
    case 183:
    case 340:
    case 541:
      hold();
      break;
    default: noCue();
  }
}

CyclopsBirth::CyclopsBirth() : Clip(kFrames) {
  setLook("secret.cyclops.birth");
  label("on", 1);
}

void CyclopsBirth::cue(int frame) {
  if (frame != kFrames) return noCue();
  hold();
  // Two births play side by side, but only c1 advances the Cyclops, so the jump happens once.
  if (name() == "c1" && parent()) parent()->gotoAndStop("iwa_on");
}

CyclopsRock::CyclopsRock() : Clip(kFrames) {
  setLook("secret.cyclops.rock");
  label("on", kOn);
}

void CyclopsRock::cue(int frame) {
  if (frame == 1) {
    gotoAndPlay("on");
  } else if (frame == kFrames) {
    hold();
    inWorld(*this, "anime_cyclops").gotoAndPlay("on");
  } else {
    noCue();
  }
}

// --- falling eggs and the launcher ------------------------------------------------------------

FallingEgg::FallingEgg(int lvlUp, int hatch, int end) : Clip(end), lvlUp_(lvlUp), hatch_(hatch), end_(end) {
  setLook("secret.falling_egg");
  label("on", 1);
  place<LauncherPiece>("hassha", hatch_, end_);
}

// Eggs come in pairs, and only the one named here drives the parent; renaming b1 or t1 would leave
// the parent waiting.
bool FallingEgg::first() const { return name() == "b1" || name() == "t1"; }

void FallingEgg::cue(int frame) {
  Clip* p = parent();
  if (frame == lvlUp_) {
    if (first() && p) p->gotoAndPlay("lvl_up");
  } else if (frame == hatch_) {
    hold();
    // The parent is stopped on "tanjou", so whatever is placed there has to move it on.
    if (first() && p) p->gotoAndStop("tanjou");  // hatched
  } else if (frame == end_) {
    hold();
  } else {
    noCue();
  }
}

LauncherPiece::LauncherPiece() : Clip(kFrames) {
  setLook("secret.launcher");
  label("on", 1);
}

void LauncherPiece::cue(int frame) {
  if (frame != kFrames) return noCue();
  hold();
  Clip* egg = parent();
  // Every egg carries a launcher piece, but only b1's has an effect: it moves the egg's parent,
  // two levels up, to "tousekiki". The Cyclops's eggs t1 and t2 fall through this test.
  if (egg && egg->name() == "b1" && egg->parent()) egg->parent()->gotoAndPlay("tousekiki");
}

// --- the BombBoy --------------------------------------------------------------------------------

BombBoy::BombBoy() : Clip(kFrames) {
  setLook("secret.bomboy");
  label("stay", kStay);
  label("on", kOn);
  label("lvl_up", kLvlUp);
  label("tanjou", kTanjou);
  label("tousekiki", kTousekiki);
  label("tousekiki_on", kTousekikiOn);
  label("hyouzan_go", kHyouzanGo);
  label("hyouzan_go2", kHyouzanGo2);
  label("kougeki", kKougeki);
  label("senmetsu", kSenmetsu);
  place<BombBoyFigure>("t1", 1, kFrames, At{-14, 0});
  place<BombBoyFigure>("t2", 1, kFrames, At{14, 0});
  place<FallingEgg>("b1", kOn, kTanjou, At{-12, -40}, 14, 71, 85);
  place<FallingEgg>("b2", kOn, kTanjou, At{12, -40}, 14, 71, 85);
  place<DevilExperienceMarker>("d", kLvlUp + 1, kLvlUp + 1);
  place<LevelMarker>("m5", kLvlUp + 2, kLvlUp + 2);
  place<DevilExperienceMarker>("d2", kLvlUp + 3, kLvlUp + 3);
}

void BombBoy::cue(int frame) {
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 39:
      hold();
      inWorld(*this, "anime_bomboy").gotoAndPlay("on");
      break;
    case 42:
      at("t1").gotoAndStop("on");
      at("t2").gotoAndStop("on");
      break;
    case 56:
      hold();
      // Only t1 is sent, because its arrival calls play() on the iceberg and a second walker would
      // repeat that call.
      at("t1").gotoAndPlay("hyouzan_go");
      break;
    case 70:
      hold();
      at("t1").gotoAndPlay("hyouzan_go2");
      break;
    case 87:
      // The throws are five frames apart, 87 and 92, and each pairs a figure's "go" with its
      // bomb's label.
      at("t1").gotoAndStop("go");
      inWorld(*this, "bakudan").gotoAndPlay("b1_go");
      break;
    case 92:
      at("t2").gotoAndStop("go");
      inWorld(*this, "bakudan").gotoAndPlay("b2_go");
      break;
    case 108:
      hold();
      heroOnward(*this);
      break;
    case 12:
    case 16:
    case 17:
    case 128:
      hold();
      break;
    default: noCue();
  }
}

BombBoyFigure::BombBoyFigure() : Clip(kFrames) {
  setLook("secret.bomboy.figure");
  label("stay", kStay);
  label("on", kOn);
  label("go", kGo);
  label("hyouzan_go", kHyouzanGo);
  label("hyouzan_go2", kHyouzanGo2);
  label("kuma_chan", kKumaChan);
}

void BombBoyFigure::cue(int frame) {
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 20:
    case 36:
      hold();
      inWorld(*this, "p2.hyouzan").play();  // arrived: the gathering on the iceberg goes on
      break;
    case kFrames:
      hold();
      break;
    default: noCue();
  }
}

// --- bombs ------------------------------------------------------------------------------------

Bombs::Bombs() : Clip(kFrames) {
  setLook("secret.bakudan");
  label("stay", kStay);
  label("b1_go", kB1Go);
  label("b2_go", kB2Go);
  // Both spans run to the last frame, so b1 stays in place when the jump to "b2_go" brings in b2.
  place<BombArcShot>("b1", kB1Go, kFrames);
  place<BombArcShot>("b2", kB2Go, kFrames);
}

void Bombs::cue(int frame) {
  auto& r = secretRoot(*this);
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 32:
    case 36:
    case 40:
      // Three hits of 1 make 3 for the whole throw. The damage display is switched on by b1 at the
      // end of its arc and off at the last frame here.
      r.damage_F(1);
      break;
    case kFrames:
      hold();
      r.y_damage_off_F();
      break;
    default: noCue();
  }
}

BombArcShot::BombArcShot() : Clip(kFrames) {
  setLook("secret.bakudan.arc");
  place<BombBlink>("bbb", 1, kFrames);
}

void BombArcShot::cue(int frame) {
  if (frame == 16) {
    at("bbb").gotoAndPlay("tenmetsu");
  } else if (frame == kFrames) {
    hold();
    if (name() == "b1") secretRoot(*this).y_damage_on_F("aka");
  } else {
    noCue();
  }
}

BombBlink::BombBlink() : Clip(8) {
  setLook("secret.bakudan.bomb");
  label("tenmetsu", 2);
}

void BombBlink::cue(int frame) {
  // Rests on 1 until "tenmetsu" is played, then runs from 2 to 8 once and rests again.
  if (frame == 1 || frame == 8) hold();
  else noCue();
}

// --- arrows ---------------------------------------------------------------------------------

Arrows::Arrows() : Clip(1) {
  setLook("secret.ya");
  for (int k = 1; k <= 3; ++k) place<ArrowVolley>("y" + std::to_string(k), 1, 1, At{-30.0 + 30 * (k - 1), 0});
  place<ArrowHit>("sasari", 1, 1);
}

ArrowVolley::ArrowVolley() : Clip(kFrames) {
  setLook("secret.ya.volley");
  label("stay", kStay);
  label("on", kOn);
  // Arrows enter two frames apart and volleys start three apart, giving offsets 3, 5, 7, then 6,
  // 8, 10, then 9, 11, 13. No two coincide, so the nine landings come one by one.
  place<Arrow>("a1", 3, kFrames);
  place<Arrow>("a2", 5, kFrames, At{0, 6});
  place<Arrow>("a3", 7, kFrames, At{0, 12});
}

void ArrowVolley::cue(int frame) {
  if (frame == 1) gotoAndStop("stay");
  else if (frame == kFrames) hold();
  else noCue();
}

Arrow::Arrow() : Clip(kFrames) {
  setLook("secret.ya.arrow");
}

void Arrow::cue(int frame) {
  if (frame != kFrames) return noCue();
  hold();
  Clip* volley = parent();
  // Climbs from arrow to volley to the common holder, whose "sasari" counts landings by its frame
  // number.
  if (Clip* ya = volley ? volley->parent() : nullptr) ya->at("sasari").nextFrame();
}

ArrowHit::ArrowHit() : Clip(kFrames) {
  setLook("secret.ya.hit");
  label("stay", kStay);
}

// The frame serves as a hit counter: the first landing shows 3 and eight more bring it to 11,
// where the single damage call is made and the clip plays on by itself. Changing the number of
// arrows means changing the 11 as well.
void ArrowHit::cue(int frame) {
  auto& r = secretRoot(*this);
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 3:
      r.y_damage_on_F("shiro");
      break;
    case 11:
      r.damage_F(1);
      play();
      break;
    case kFrames:
      // Skipped when the Cyclops attacks too, as the Lilliputians already moved the hero on at
      // their frame 90.
      if (!r.cyclops_kougeki_ok) heroOnward(*this);
      r.y_damage_off_F();
      // Going back to "stay" resets the count for the next attack.
      gotoAndStop("stay");
      break;
    default: noCue();
  }
}

}  // namespace velk
