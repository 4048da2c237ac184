#include "worlds/normal/castle.h"

#include "worlds/normal/boss.h"

namespace velk {

// --- CastleElement ---------------------------------------------------------------

CastleElement::CastleElement() : NormalClip(45, "normal.castle") {
  label("stay", 2);
  label("on", 3);
  // The soldiers and the keep with its fire exist from the second storey on:
  // the third raid may set them going whatever the castle's height.
  place<Soldiers>("heitai", 18, 45);
  place<CastleKeep>("shiro3", 18, 45);
  marker("m6", 22);  // second storey
  marker("m6", 33);  // third storey
}

void CastleElement::cue(int frame) {
  auto r = root();
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 17:  // first storey, end of the appearance
    case 27:  // second storey
    case 39:  // third storey
      r.w.castle_lv += 1;
      pass();
      hold();
      break;
    case 29:
      if (r.w.houkai == 1) idle();  // final state of a burnt castle
      break;
    case 40:
    case 41:
      hold();
      at("shiro3").play();
      break;
    case 43:
      if (r.w.saishu_ok == 1 && r.w.tosenbo == 0) {
        at("heitai").gotoAndPlay("saishu");
        hold();
      } else if (r.w.saishu_ok == 1 && r.w.tosenbo == 1) {
        at("heitai").gotoAndPlay("saishu_toosenbo");
        hold();
      } else {
        idle();
      }
      break;
    case 45:  // final state
      idle();
      break;
    default: noCue();
  }
}

// --- CastleKeep ------------------------------------------------------------------

CastleKeep::CastleKeep() : NormalClip(26, "normal.castle.keep") {
  label("houkai", 24);
  place<CastleFire>("enjou", 1, 26);
  marker("m6", 4);   // fourth storey
  marker("m6", 13);  // fifth storey
}

void CastleKeep::cue(int frame) {
  auto r = root();
  switch (frame) {
    case 1:
      hold();
      break;
    case 8:   // fourth storey
    case 18:  // fifth storey
      r.w.castle_lv += 1;
      pass();
      hold();
      break;
    case 24:  // "houkai"
      inWorld("zako.zako01").play();
      break;
    case 26:
      idle();
      break;
    default: noCue();
  }
}

// --- CastleFire ------------------------------------------------------------------

CastleFire::CastleFire() : NormalClip(46, "normal.castle.fire") {}

void CastleFire::cue(int frame) {
  auto r = root();
  switch (frame) {
    case 1:
      hold();
      break;
    case 46:
      r.m(6) = Level{0};
      r.w.houkai = 1;
      parent()->gotoAndStop("houkai");
      hold();
      break;
    default: noCue();
  }
}

// --- Soldiers --------------------------------------------------------------------

Soldiers::Soldiers() : NormalClip(470, "normal.castle.soldiers") {
  label("ou", 61);
  label("t2", 170);
  label("die", 272);
  label("saishu", 300);
  label("saishu_toosenbo", 350);
  place<SoldiersThunderSword>("sander", 1, 470);
  place<CastleHall>("hall", 61, 269);
  place<CastleKing>("ousama", 61, 269);
}

void Soldiers::cue(int frame) {
  auto r = root();
  auto lead = [&]() -> Clip& { return inWorld("zako.zako01"); };
  switch (frame) {
    case 1:
      hold();
      break;
    case 7:
      if (r.w.castle_lv == 2) gotoAndPlay("ou");
      break;
    case 44:
    case 110:
      lead().play();
      sound("kougeki");
      break;
    case 46:
    case 112:
      hold();
      break;
    case 47:
      sound("fire");
      break;
    case 60:
    case 169:
      lead().play();
      break;
    case 109:
      if (r.w.castle_lv == 2) {
        gotoAndPlay("t2");
        at("ousama").play();  // the king calls the thunder for the waiting minion
      }
      break;
    case 113:
    case 133:
      sound("dageki");
      break;
    case 132:
    case 150:
      lead().play();
      sound("kougeki");
      hold();
      break;
    case 189:
      if (r.w.castle_lv <= 4) gotoAndStop("die");
      break;
    case 190:
      hold();
      at("ousama").play();  // the castle's thunder resumes the minion held at its 169th frame
      break;
    case 227:
      r.w.saishu_ok = 1;
      lead().play();
      break;
    case 269:  // end of the raid
      hold();
      inWorld("boss.boss").play();
      break;
    case 340:
      // The plain sortie brings out the orb too, as the sortie through the
      // blocked path does; without it no order could win the stage.
      r.w.orb_ok = true;
      pass();
      hold();
      break;
    case 418:
      inWorld("p2").gotoAndPlay("lvl2");
      r.w.orb_ok = true;
      break;
    case 470:
      pass();
      hold();
      break;
    default: noCue();
  }
}

// --- CastleKing ------------------------------------------------------------------

CastleKing::CastleKing() : NormalClip(31, "normal.castle.king") {}

void CastleKing::cue(int frame) {
  switch (frame) {
    case 28:
      hold();
      break;
    case 30:
      inWorld("zako.zako01").play();
      sound("sander");
      hold();
      break;
    case 31:
      sound("sander_off");
      hold();
      break;
    default: noCue();
  }
}

// --- CastleHall ------------------------------------------------------------------

CastleHall::CastleHall() : NormalClip(2, "normal.castle.hall") {}

void CastleHall::cue(int frame) {
  switch (frame) {
    case 1:
      hold();
      break;
    case 2:
      inWorld("zako.zako01").play();
      break;
    default: noCue();
  }
}

}  // namespace velk
