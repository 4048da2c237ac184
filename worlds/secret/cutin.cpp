/*
 * Drives full-screen scenes frame by frame: a shared base handles registration, the skip button,
 * the closing sound and the stop, and passes the frame to the scene's own cue in between. Where an
 * inner figure needs longer than the scene, the scene holds and the figure resumes it through its
 * parent, with a plain play or from "owari"; without that call the scene stands still. Effects
 * outside the scene go through the world or the root. Frame numbers in the constructors,
 * placements and cues depend on each other and have to be moved together.
 */
#include "worlds/secret/cutin.h"

#include <functional>

#include "worlds/secret/secret_root.h"
#include "round/round_util.h"
#include "worlds/secret/secret_world.h"

namespace velk {

namespace {

// The player's own button while a scene plays: nothing to do in the secret
// world, kept so that the scenes read like their tables.
void velk_b_off_F() {}
void velk_b_on_F() {}

}  // namespace

// --- the shared pattern -------------------------------------------------------------------

CutInScene::CutInScene(std::string look, Pattern p) : Clip(p.frames), p_(p) {
  setLook(std::move(look));
  label("stay", kStay);
  label("on", kOn);
  label("owari", p.owari);
  place<CutInSkipButton>("skip_b", 1, p.frames, At{400, 740});
}

// Falls back to a null clip when the scene has no world, so that callers can chain a call on the
// result without testing it.
Clip& CutInScene::inWorld(std::string_view path) {
  if (auto* w = secretWorldOf(*this)) return w->at(path);
  return nullClip();
}

// Order matters: frame 1 returns before sceneCue, so a scene's own table never sees it. At the
// closing frame the button goes dead before the scene's cue runs, and at the end frame the scene's
// cue runs before the stop.
void CutInScene::cue(int frame) {
  auto& r = secretRoot(*this);
  if (frame == 1) {
    registerOnce(*this, MC_shoki_);
    gotoAndStop("stay");
    return;
  }
  if (frame == kArm) {
    at("skip_b").listen([this] {
      // The button lets go first, so a second tap cannot start the ending again.
      at("skip_b").stopListening();
      skip();
    });
    velk_b_off_F();
  }
  // In every pattern "owari" lies before this frame, so the closing runs after a skip as well as
  // after a full play: 28 before 41 for the Lilliputians, 120 before 132 for the handshake.
  if (frame == p_.closing) {
    at("skip_b").stopListening();
    r.se_F("anime_owari");
  }
  sceneCue(frame);
  if (frame == p_.end) {
    hold();
    // Only the three hatchings set handsOn; the other scenes stop here without passing.
    if (p_.handsOn) pass();
    velk_b_on_F();
  }
}

CutInSkipButton::CutInSkipButton() : Clip(1) {
  setLook("secret.cutin.skip");
  setHitArea(Rect{-40, -20, 80, 40});
}

// Frames 1 and 2 are the rest, so a dance of length 14 runs from 3 to 16.
CutInDancer::CutInDancer(std::string look, std::string dance, int length, bool leads)
    : Clip(2 + length), leads_(leads) {
  setLook(std::move(look));
  label("stay", 2);
  label(std::move(dance), 3);
}

void CutInDancer::cue(int frame) {
  if (frame == 1) {
    gotoAndStop("stay");
  } else if (frame == totalFrames()) {
    hold();
    // A scene needs exactly one leader: with none it would stay held, and a second would throw it
    // back to "owari".
    if (leads_ && parent()) parent()->gotoAndPlay("owari");
  } else {
    noCue();
  }
}

CutInBlink::CutInBlink(std::string look) : Clip(12) {
  setLook(std::move(look));
  label("tenmetsu", 2);
}

void CutInBlink::cue(int frame) {
  if (frame == 1 || frame == 12) hold();
  else noCue();
}

// --- the hatchings ------------------------------------------------------------------------

LilliputCutIn::LilliputCutIn() : CutInScene("secret.cutin.lilliput", {56, 28, 41, 56, true}) {
  // The lengths 18, 16 and 14 make up for the starts at 21, 23 and 25: from frame 3 the dancers
  // need 17, 15 and 13 steps to their last frame, so all three finish together while the scene
  // waits at 27.
  for (int k = 1; k <= 3; ++k)
    place<CutInDancer>("lp" + std::to_string(k), 1, 27, At{120.0 * k, 420}, std::string("secret.cutin.lilliput.dancer"),
                       std::string("on"), 20 - 2 * k, k == 3);
}

void LilliputCutIn::sceneCue(int frame) {
  switch (frame) {
    case 21: at("lp1").gotoAndPlay("on"); break;
    case 23: at("lp2").gotoAndPlay("on"); break;
    case 25: at("lp3").gotoAndPlay("on"); break;
    case 27: hold(); break;  // lp3 leads into the ending
  }
}

CyclopsCutIn::CyclopsCutIn() : CutInScene("secret.cutin.cyclops", {61, 27, 43, 61, true}) {
  // Two banzai, a sideways spin, the rocks dropped.
  place<CutInDancer>("c1", 1, 26, At{170, 430}, std::string("secret.cutin.cyclops.dancer"), std::string("banzai"), 36,
                     true);
  // Both dances start at 22 and this one is two frames shorter, so c2 is at rest before c1 leads
  // into the ending.
  place<CutInDancer>("c2", 1, 26, At{310, 430}, std::string("secret.cutin.cyclops.dancer"), std::string("zidanda"), 34,
                     false);
}

void CyclopsCutIn::sceneCue(int frame) {
  if (frame == 22) {
    at("c1").gotoAndPlay("banzai");
    at("c2").gotoAndPlay("zidanda");
  } else if (frame == 26) {
    hold();
  }
}

BombBoyCutIn::BombBoyCutIn() : CutInScene("secret.cutin.bomboy", {180, 159, 163, 180, true}) {
  place<BombBoyCutInStage>("all", 1, 158, At{240, 420});
}

void BombBoyCutIn::sceneCue(int frame) {
  switch (frame) {
    case 17:
      at("all.b1").gotoAndPlay("tenmetsu");
      at("all.b2").gotoAndPlay("tenmetsu");
      inWorld("bomboy").gotoAndStop("tousekiki_on");
      break;
    case 28:
      at("all").gotoAndPlay("on");  // land, blink, load and fire
      break;
    // The scene must already be waiting when the stage calls, or the call is spent on a running
    // scene and the stop is not released. The stage goes from 3 to 26 in 23 steps, starting at the
    // scene's 28, while the scene needs only 18 to reach 46; the later stops leave a similar
    // margin.
    case 46:
    case 64:
    case 158:
      hold();
      break;
  }
}

BombBoyCutInStage::BombBoyCutInStage() : Clip(kFrames) {
  setLook("secret.cutin.bomboy.stage");
  label("stay", 2);
  label("on", 3);
  place<CutInBlink>("b1", 1, kFrames, At{-70, 0}, std::string("secret.cutin.bomboy.boy"));
  place<CutInBlink>("b2", 1, kFrames, At{70, 0}, std::string("secret.cutin.bomboy.boy"));
}

void BombBoyCutInStage::cue(int frame) {
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 26:
    case 50:
      if (parent()) parent()->play();
      break;
    case kFrames:
      hold();
      if (parent()) parent()->gotoAndPlay("owari");
      break;
    default: noCue();
  }
}

// --- the shots --------------------------------------------------------------------------------

BottleShotCutIn::BottleShotCutIn() : CutInScene("secret.cutin.sogeki", {80, 60, 72, 80, false}) {}

// Frame 72 lies past "owari" (60), so the bottle breaks whether or not the scene is skipped. The
// flask and the minion scenes place their changes to the world the same way.
void BottleShotCutIn::sceneCue(int frame) {
  if (frame == 72) inWorld("p1").gotoAndStop("bin_ware");
}

FlaskShotCutIn::FlaskShotCutIn() : CutInScene("secret.cutin.sogeki2", {77, 50, 57, 77, false}) {}

void FlaskShotCutIn::sceneCue(int frame) {
  if (frame == 57) {
    inWorld("p1").gotoAndStop("hurasuko_ware");
    inWorld("cyclops").gotoAndStop("hurasuko_non");
  } else if (frame == 63) {
    inWorld("cyclops").gotoAndStop("hurasuko_stay");
  }
}

// --- the finale's scenes ------------------------------------------------------------------------

MinionKickCutIn::MinionKickCutIn() : CutInScene("secret.cutin.yuusha_zako", {103, 80, 91, 103, false}) {}

void MinionKickCutIn::sceneCue(int frame) {
  if (frame == 97) inWorld("yuusha").gotoAndPlay("senmetsu");
}

FinalBlowCutIn::FinalBlowCutIn()
    : CutInScene("secret.cutin.saigo", {219, 200, 210, 219, false}) {
  // The strike starts by itself when the scene reaches 120 and has 68 frames, more than the 50
  // placed here, so the scene gets to 169 first and waits there for the rest.
  place<MutualStrike>("sousai", 120, 169, At{240, 400});
}

void FinalBlowCutIn::sceneCue(int frame) {
  auto& r = secretRoot(*this);
  auto hearts = [this](const std::function<void(Clip&)>& f) {
    f(inWorld("boss_st.ppp.heart1"));
    f(inWorld("yuusha_st.heart1"));
  };
  if (frame == 169) {
    hold();  // the mutual strike plays it on
  } else if (frame >= 170 && frame <= 181) {
    // Hidden at 170, shown at 171, and so on in turn; 181 leaves the hearts visible before they go
    // "off" at 182.
    bool shown = frame == 181 || (frame - 170) % 2 == 1;
    hearts([shown](Clip& h) { h.visible = shown; });
    if (frame == 170) r.se_F("tenmetsu_on");
    if (frame == 181) r.se_F("tenmetsu_off");
  } else if (frame == 182) {
    hearts([](Clip& h) { h.gotoAndStop("off"); });
    r.se_F("damage2");
  } else if (frame == 187) {
    if (auto* w = secretWorldOf(*this)) w->gotoAndPlay("st_dis");
  } else if (frame == 198) {
    inWorld("boss").gotoAndStop("taoreru");
    inWorld("yuusha").gotoAndStop("taoreru");
  } else if (frame == pattern().end) {
    inWorld("yuusha").gotoAndPlay("ousama");  // the king's scene
  }
}

// The jump to 200 can pass over the strike's silence and the cues at 187 and 198, so their results
// are set here directly. The displays are stopped at "st_dis_stay" instead of playing "st_dis".
void FinalBlowCutIn::skip() {
  auto& r = secretRoot(*this);
  r.bgm_F("OFF");
  if (auto* w = secretWorldOf(*this)) w->gotoAndStop("st_dis_stay");
  inWorld("boss").gotoAndStop("taoreru");
  inWorld("yuusha").gotoAndStop("taoreru");
  gotoAndPlay("owari");
}

MutualStrike::MutualStrike() : Clip(kFrames) {
  setLook("secret.cutin.saigo.sousai");
}

void MutualStrike::cue(int frame) {
  auto& r = secretRoot(*this);
  if (frame == 17) {
    r.bgm_F("OFF");
    r.se_F("sousai");
  } else if (frame == kFrames) {
    hold();
    if (parent()) parent()->play();
  } else {
    noCue();
  }
}

HandshakeCutIn::HandshakeCutIn() : CutInScene("secret.cutin.akushu", {146, 120, 132, 146, false}) {
  // The grinning devil leaves at "owari", so that a skip takes its grin along.
  place<HandshakeDevil>("boss", 1, 119, At{320, 420});
  place<HandshakeDevil>("boss", 120, 146, At{320, 420});
  place<HandshakeHero>("yuusha", 1, 146, At{160, 420});
}

void HandshakeCutIn::sceneCue(int frame) {
  switch (frame) {
    case 44:
      at("yuusha").gotoAndPlay("on");
      break;
    // Each grin holds the scene for its own length: 16 steps for the devil (3 to 19), 7 for the
    // hero (5 to 12).
    case 83:
      at("boss").gotoAndPlay("niyari");
      hold();
      break;
    case 112:
      hold();
      at("yuusha").gotoAndPlay("niyari");
      break;
    case 132:
      // Set by label, since a skip can leave the hero at rest or in the middle of its grin.
      at("yuusha").gotoAndStop("akushu_pre");  // no skip from here on
      break;
    case 146:
      // The scene stops on this frame, but the hero plays on alone from 14 to 62 and starts the
      // curtain there, so it has to stay placed up to the scene's last frame.
      at("yuusha").gotoAndPlay("akushu");
      secretRoot(*this).clip().at("footer.retry").gotoAndPlay("off");
      break;
  }
}

HandshakeDevil::HandshakeDevil() : Clip(kFrames) {
  setLook("secret.cutin.akushu.devil");
  label("stay", 2);
  label("niyari", 3);
}

void HandshakeDevil::cue(int frame) {
  if (frame == 1) {
    gotoAndStop("stay");
  } else if (frame == kFrames) {
    hold();
    if (parent()) parent()->play();
  } else {
    noCue();
  }
}

HandshakeHero::HandshakeHero() : Clip(kFrames) {
  setLook("secret.cutin.akushu.hero");
  label("stay", 2);
  label("on", 3);
  label("niyari", 5);
  label("akushu_pre", 13);
  label("akushu", 14);
}

void HandshakeHero::cue(int frame) {
  auto& r = secretRoot(*this);
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 4:
      hold();
      break;
    case 12:
      hold();
      if (parent()) parent()->play();
      break;
    case 49:
      r.skip_off_F();
      break;
    case kFrames:
      hold();
      r.clip().at("maku").gotoAndPlay("new_world_on");
      break;
    default: noCue();
  }
}

}  // namespace velk
