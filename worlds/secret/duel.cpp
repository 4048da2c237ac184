/*
 * Runs the devil's side of the duel. DuelDevil's timeline puts up a form as its boss child, writes
 * that form's numbers into the battle script and sends the form to "kougeki_boss". The form plays
 * its attack and, at the hit, moves the script yuusha.sentou to "enemy". DuelForm handles the
 * frames that the forms share and passes the others to attackCue.
 */
#include "worlds/secret/duel.h"

#include <algorithm>

#include "worlds/secret/secret_root.h"
#include "round/round_util.h"
#include "runtime/stage.h"
#include "worlds/secret/secret_hero.h"
#include "worlds/secret/secret_world.h"

namespace velk {

namespace {

Clip& worldAt(Clip& c, std::string_view path) {
  if (auto* w = secretWorldOf(c)) return w->at(path);
  return nullClip();
}

}  // namespace

// --- DuelDevil -----------------------------------------------------------------------------------

DuelDevil::DuelDevil() {
  // Each form lives from the "lvl_down" before its stop frame.
  place<DevilForm4>("boss", kDuel4, kLvlDown4 - 1);
  place<DevilForm3Duel>("boss", kLvlDown4, kLvlDown3 - 1);
  place<DevilForm2Duel>("boss", kLvlDown3, kLvlDown2 - 1);
  place<DevilForm1Duel>("boss", kLvlDown2, kForm1Again);
}

void DuelDevil::setNumbers(int att_e, int att, int def) {
  if (auto* s = dynamic_cast<SecretBattleScript*>(&worldAt(*this, "yuusha.sentou"))) {
    s->att_e = att_e;
    s->att = att;
    s->def = def;
  }
}

void DuelDevil::formStrikes() { at("boss").gotoAndPlay("kougeki_boss"); }

void DuelDevil::cue(int frame) {
  auto& r = secretRoot(*this);
  // The numbers go in before the strike starts, so they are in place when the form reaches its hit
  // frame. From form 4 down to form 1 the first two shift by one each time: (5, 7), (4, 8), (3,
  // 9), (2, 10).
  auto formFrame = [&](int att_e, int att) {
    hold();
    setNumbers(att_e, att, 1);
    if (sentou_shoki) sentou_shoki = false;  // the duel starts here: the hero's turn first
    else formStrikes();
  };
  switch (frame) {
    case kDuel4:
      // This frame does not hold: form 4 stays up only while the timeline is kept stopped by
      // whoever jumped here. Played on, it reaches the "lvl_down" at 84.
      setNumbers(5, 7, 1);
      sentou_shoki = false;
      break;
    case kLvlDown4:
    case kLvlDown3:
    case kLvlDown2:
      r.se_F("lvl_down");
      break;
    case kDuel3:
      formFrame(4, 8);
      break;
    case kDuel2:
      formFrame(3, 9);
      break;
    case kDuel1:
      formFrame(2, 10);
      break;
    case kForm1Again:
      formStrikes();
      // Resting on 145 lets the next play() run up to 150 again, for one more strike.
      gotoAndStop("lvl1_be");
      break;
    default:
      Devil::cue(frame);
      break;
  }
}

// --- DuelForm -------------------------------------------------------------------------------------

namespace {

// "die" comes after the blast and after every frame of the form's own.
int dieFrame(int tail, const std::vector<int>& own) {
  // Form 1 has tail 3 and own frames up to 51: its blast ends at 23, so "die" is 52. Form 2 has
  // tail 22 and own frame 21: its blast ends at 42, so "die" is 43. The list serves only this sum,
  // so a late cue missing from it could overlap "die".
  int last = tail + 20;
  for (int f : own) last = std::max(last, f);
  return last + 1;
}

}  // namespace

DuelForm::DuelForm(std::string look, int tail, std::vector<int> ownCues)
    : Clip(dieFrame(tail, ownCues) + 5),
      energy_(tail),
      energyLoop_(tail + 11),
      energyOff_(tail + 12),
      energyOffEnd_(tail + 20),
      die_(dieFrame(tail, ownCues)),
      dieEnd_(die_ + 5) {
  setLook(std::move(look));
  label("stay", kStay);
  label("energy_dan", energy_);
  label("energy_dan_off", energyOff_);
  label("die", die_);
}

Clip& DuelForm::inWorld(std::string_view path) { return worldAt(*this, path); }

void DuelForm::strike() { inWorld("yuusha.sentou").gotoAndPlay("enemy"); }

// The shared frames are tested first, so an attack cue placed on one of them would never reach
// attackCue.
void DuelForm::cue(int frame) {
  if (frame == 1) {
    registerOnce(*this, MC_shoki_);
    gotoAndStop("stay");
  } else if (frame == energyLoop_) {
    gotoAndPlay("energy_dan");  // shaken while the blast lasts
  } else if (frame == energyOffEnd_) {
    gotoAndStop("stay");
  } else if (frame == dieEnd_) {
    hold();
  } else {
    attackCue(frame);
  }
}

// Form 1 keeps the blast at 3..14 and its end at 15..23, then its attack.
DevilForm1Duel::DevilForm1Duel() : DuelForm("secret.devil.duel1", 3, {46, 51}) {
  label("kougeki_boss", 24);
}

void DevilForm1Duel::attackCue(int frame) {
  if (frame == 46) strike();
  else if (frame == 51) hold();
  else noCue();
}

DevilForm2Duel::DevilForm2Duel() : DuelForm("secret.devil.duel2", 22, {21}) {
  label("kougeki_boss", 3);
  place<DevilForm2DuelBody>("body", 1, totalFrames());
}

void DevilForm2Duel::attackCue(int frame) {
  if (frame == 21) {
    // The blast starts on the next frame, 22, and without this hold the form would run into it.
    // The hit itself comes from the body, at its frame 57.
    hold();
    at("body").gotoAndPlay("kougeki");
  } else {
    noCue();
  }
}

DevilForm2DuelBody::DevilForm2DuelBody() : Clip(kFrames) {
  setLook("secret.devil.duel2.body");
  label("stay", 2);
  label("kougeki", 3);
}

void DevilForm2DuelBody::cue(int frame) {
  if (frame == 1) {
    gotoAndStop("stay");
  } else if (frame == 57) {
    worldAt(*this, "yuusha.sentou").gotoAndPlay("enemy");
  } else if (frame == kFrames) {
    hold();
  } else {
    noCue();
  }
}

DevilForm3Duel::DevilForm3Duel() : DuelForm("secret.devil.duel3", 36, {27, 32, 35}) { label("kougeki_boss", 3); }

void DevilForm3Duel::attackCue(int frame) {
  // A second swap undoes the first, so 27 and 32 belong together: a jump away between them would
  // leave the drawing order reversed.
  auto swap = [this] {
    if (auto* w = secretWorldOf(*this)) w->swapChildren(w->at("boss"), w->at("yuusha"));
  };
  if (frame == 27) {
    strike();
    swap();  // the devil in front of the hero
  } else if (frame == 32) {
    swap();
  } else if (frame == 35) {
    hold();
  } else {
    noCue();
  }
}

DevilForm4::DevilForm4()
    : DuelForm("secret.devil.duel4", 253, {kPick, 47, 52, 77, 118, 120, 132, 140, 168, 189, 195, 201, 237, 249, 252}) {
  label("kougeki_boss", 3);
  label("kougeki0", 25);
  label("kougeki1", 53);
  label("kougeki2", 78);
  label("kougeki3", 141);
  place<DevilFlame>("honoo", 55, 77);
  place<RestingClip>("yuusha", 141, 252, At{-200, 0}, RestingClip::Labels{"stay", "zubo"},
                     std::string("secret.devil.duel4.hero"));
}

void DevilForm4::cue(int frame) {
  if (frame == 1) list_ = {0, 1, 2, 3};
  DuelForm::cue(frame);
}

void DevilForm4::attackCue(int frame) {
  switch (frame) {
    case kPick: {
      // Attacks are drawn without replacement: from {0, 1, 2, 3}, index 2 gives "kougeki2" and
      // leaves {0, 1, 3}. A fifth pick finds the list empty and refills it. Without a stage the
      // first entry is taken.
      if (list_.empty()) list_ = {0, 1, 2, 3};
      int i = stage() ? stage()->random().below(static_cast<int>(list_.size())) : 0;
      int attack = list_[i];
      list_.erase(list_.begin() + i);
      gotoAndPlay("kougeki" + std::to_string(attack));
      break;
    }
    case 47:
      strike();
      break;
    // The next attack's label, or the blast in other forms, follows at once (here 53, 78 and 141),
    // so each attack has to stop on its last frame.
    case 52:
    case 77:
    case 140:
      hold();
      break;
    case 118:
    case 168:
      inWorld("yuusha").visible = false;
      break;
    case 120:
      inWorld("yuusha.sentou").gotoAndStop("enemy");  // the damage counts; the blinks wait for 132
      break;
    case 132:
      inWorld("yuusha").visible = true;
      inWorld("yuusha.sentou").play();
      break;
    case 189:
    case 195:
    case 201:
      secretRoot(*this).se_F("dageki");
      break;
    case 237:
      // at() reaches the hero figure placed inside this form; inWorld() reaches the world's own
      // hero, hidden since 168.
      at("yuusha").gotoAndStop("zubo");
      inWorld("yuusha.sentou").gotoAndStop("enemy");
      break;
    case 249:
      inWorld("yuusha").visible = true;
      break;
    case 252:
      hold();
      inWorld("yuusha").gotoAndPlay("boss_att");  // no blinks, no armour lost
      break;
    default: noCue();
  }
}

DevilFlame::DevilFlame() : Clip(20) {
  setLook("secret.devil.duel4.honoo");
}

void DevilFlame::cue(int frame) {
  if (frame == 13) worldAt(*this, "yuusha.sentou").gotoAndPlay("enemy");
  else if (frame == 20) hold();
  else noCue();
}

}  // namespace velk
