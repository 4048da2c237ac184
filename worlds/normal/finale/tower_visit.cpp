/*
 * Takes the hero up the tower floor by floor to its chest, then hands him the key and plays him
 * on. The scene counts floors in fff and rests on "f2" while its children pass control around: the
 * climber starts the curtain, the curtain changes the floor and plays the climber on. On the top
 * floor the climber opens the chest, which builds the armour scene and sends the tower to "out". A
 * one-storey tower skips the climb.
 */
#include "worlds/normal/finale/tower_visit.h"

#include <algorithm>

namespace velk {

namespace {

// Null when the clip sits under something other than a tower scene; callers check before using it.
TowerVisit* sceneOf(Clip& c) { return dynamic_cast<TowerVisit*>(c.parent()); }

// The hero has reached the chest's floor.
bool topFloor(FinaleRoot& r, int fff) { return r.m(8) == fff || fff == 4; }

}  // namespace

TowerVisit::TowerVisit() : FinaleClip(70, "finale.tower") {
  label("go_f2", 40);
  label("f2", 51);
  label("out", 52);
  // The five children end at 51, so the jump to "out" at 52 removes them together.
  place<TowerBackdrop>("haikei", 1, 51);
  place<TowerStairs>("kaidan", 1, 51);
  place<TowerChest>("takara", 1, 51);
  place<TowerClimber>("ppp", 1, 51);
  place<TowerCurtain>("maku", 1, 51);
}

void TowerVisit::cue(int frame) {
  FinaleRoot& r = root();
  switch (frame) {
    case 1:
      registerOnce();
      break;
    case 2:
      fff = 1;
      break;
    case 7:
      // In a higher tower the chest stays hidden until the curtain brings the hero to its floor.
      if (!(r.m(8) == 1)) at("takara").visible = false;
      break;
    case 25:
      if (!(r.m(8) == 1)) gotoAndPlay("go_f2");
      break;
    case 34:  // a one-storey tower: the chest stands on the ground floor
      at("takara").gotoAndPlay("open_box");
      hold();
      break;
    case 49:
      sound("inn");
      break;
    case 50:
      hold();
      at("maku").gotoAndPlay("on");
      break;
    case 55:
      r.item_key = 1;
      showItem(1);
      break;
    case 70:
      hold();
      hero().play();
      break;
    default: noCue();
  }
}

// --- TowerBackdrop -------------------------------------------------------------------

TowerBackdrop::TowerBackdrop() : FinaleClip(4, "finale.tower.haikei") {}

void TowerBackdrop::cue(int frame) {
  if (frame == 1) hold();
  else noCue();
}

// --- TowerCurtain --------------------------------------------------------------------

TowerCurtain::TowerCurtain() : FinaleClip(10, "finale.tower.maku") {
  label("on", 2);
}

void TowerCurtain::cue(int frame) {
  TowerVisit* scene = sceneOf(*this);
  switch (frame) {
    case 1:
      hold();
      break;
    case 6: {  // the next floor
      if (!scene) break;
      FinaleRoot& r = root();
      // Stopping on 51 keeps the children alive, this curtain among them; one frame further would
      // remove them.
      scene->gotoAndStop("f2");
      // With level 3 the count goes 1, 2, 3 and the chest appears after the second curtain. At 4
      // the climb ends whatever the level, which covers MAX.
      scene->fff += 1;
      // Floors 2 and 3 use stair frames 2 and 3; the fourth reaches frame 4, which returns to 2.
      scene->at("kaidan").nextFrame();
      scene->at("haikei").gotoAndStop(std::clamp(scene->fff, 1, 4));
      if (topFloor(r, scene->fff)) {
        scene->at("takara").visible = true;
        // There is no floor above, so the stairs up go.
        scene->at("kaidan.nobori").visible = false;
      }
      scene->at("ppp").play();
      break;
    }
    case 10:
      gotoAndStop(1);
      break;
    default: noCue();
  }
}

// --- TowerClimber --------------------------------------------------------------------

TowerClimber::TowerClimber() : FinaleClip(81, "finale.tower.ppp") {
  label("left", 2);
  label("takara", 70);
}

void TowerClimber::cue(int frame) {
  TowerVisit* scene = sceneOf(*this);
  switch (frame) {
    case 1:
      hold();
      break;
    case 21:
    case 51:
      // Tested at both halves of the walk. With level 2 the hero turns to the chest at 21, with
      // level 3 at 51, and on a fourth floor at 21 again after the loop.
      if (scene && topFloor(root(), scene->fff)) gotoAndPlay("takara");
      break;
    case 30:
    case 60:  // up to the next floor
      hold();
      sound("inn");
      if (scene) scene->at("maku").gotoAndPlay("on");
      break;
    case 61:
      // Reached when the curtain plays the climber on from 60; the walk starts over for the next
      // floor.
      gotoAndPlay("left");
      break;
    case 81:
      if (scene) scene->at("takara").gotoAndPlay("open_box");
      hold();
      break;
    default: noCue();
  }
}

// --- TowerChest ----------------------------------------------------------------------

TowerChest::TowerChest() : FinaleClip(19, "finale.tower.takara") {
  label("open_box", 2);
  // Built at the chest's 4 and ended at 19, it gets 16 of its 22 frames. Its second frame sets the
  // defence, so the span must not shrink below that.
  place<ArmourScene>("yoroi", 4, 19);
}

void TowerChest::cue(int frame) {
  switch (frame) {
    case 1:
      hold();
      break;
    case 2:
      sound("takara_open");
      break;
    case 3:
      root().st_set_F("coin", 10);
      break;
    case 19:
      // The scene leaves this chest's span, which ends the armour scene too:
      // only the chest sends the scene out.
      if (Clip* scene = parent()) scene->gotoAndPlay("out");
      break;
    default: noCue();
  }
}

// --- TowerStairs ---------------------------------------------------------------------

TowerStairs::TowerStairs() : FinaleClip(4, "finale.tower.kaidan") {
  placeWith("nobori", 1, 4, At{}, [] { return std::make_unique<Picture>("finale.tower.kaidan.nobori"); });
  placeWith("kudari", 1, 4, At{}, [] { return std::make_unique<Picture>("finale.tower.kaidan.kudari"); });
}

void TowerStairs::cue(int frame) {
  switch (frame) {
    case 1:
      hold();
      // A one-storey tower has no stairs; the name test limits this to the clip placed as
      // "kaidan".
      if (name() == "kaidan" && root().m(8) == 1) visible = false;
      break;
    case 4:
      gotoAndStop(2);
      break;
    default: noCue();
  }
}

// --- Armour --------------------------------------------------------------------------

Armour::Armour() : FinaleClip(4, "finale.tower.armour") {
  label("max", 4);
}

void Armour::cue(int frame) {
  switch (frame) {
    case 1: {
      const Level& m8 = root().m(8);
      if (m8.max)
        gotoAndStop("max");
      else
        gotoAndStop(std::clamp(m8.n, 1, 4));
      break;
    }
    case 4:  // the legendary armour
      root().densetsu_yoroi = true;
      break;
    default: noCue();
  }
}

// --- ArmourScene ---------------------------------------------------------------------

ArmourScene::ArmourScene() : FinaleClip(22, "finale.tower.armour_scene") {
  place<Armour>("armour", 1, 22);
}

void ArmourScene::cue(int frame) {
  FinaleRoot& r = root();
  switch (frame) {
    case 2: {
      const Level& m8 = r.m(8);
      // Replaces the defence instead of adding to it: tower level 2 gives 2, MAX gives 4. The 0
      // passed below leaves that number as it is.
      r.bougyo_i = m8.max ? 4 : m8.n;
      r.st_set_F("bougyo", 0);
      break;
    }
    case 22:
      if (Clip* chest = parent())
        if (Clip* scene = chest->parent()) scene->gotoAndPlay("out");
      hold();
      break;
    default: noCue();
  }
}

}  // namespace velk
