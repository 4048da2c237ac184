/*
 * Plays the dungeon visit as one timeline that branches on the root's state: the panda, the level
 * of element 2, `tosenbo` and the orb. Both openings meet at "gouryuu", and the later checks lead
 * either to the last item and the end at 216, or back out to the end at 242. The placed pieces set
 * their own look from the same state on their first frame.
 */
#include "worlds/normal/finale/dungeon_visit.h"

namespace velk {

namespace {

bool allMax(const FinaleRoot& r) {
  for (int k = 1; k <= 8; ++k)
    if (!r.m(k).max) return false;
  return true;
}

bool pandaPath(const FinaleRoot& r) { return r.panda_kao_ok && r.m(2).max; }

}  // namespace

DungeonVisit::DungeonVisit() : FinaleClip(242, "finale.dungeon") {
  label("panda", 62);
  label("gouryuu", 100);
  label("kaihuku_skip", 158);
  label("hikikaesu", 217);
  label("kaeru", 225);
  place<DungeonBackdrop>("kabe", 1, 242);
  place<DungeonDoor>("tobira", 1, 242);
  place<OrbChest>("takara2", 1, 242);
  place<FinalItem>("last_danjon", 1, 242);
}

void DungeonVisit::setLeadMinionPose() {
  FinaleRoot& r = root();
  // The levels matter only for a wounded minion: `zako01_husho` at 0 gives "full" even when some
  // element is below its maximum.
  const char* pose = r.zako01_husho == 0 ? "full" : allMax(r) ? "husho_ok" : "husho_no";
  inWorld("zako.zako01").gotoAndStop(pose);
}

void DungeonVisit::checkPanda() {
  // Only ever sets the flag; a failed check leaves an earlier true in place.
  if (pandaPath(root())) root().panda_ok = true;
}

void DungeonVisit::cue(int frame) {
  FinaleRoot& r = root();
  switch (frame) {
    case 1:
      registerOnce();
      break;
    case 47:
      if (pandaPath(r)) gotoAndPlay("panda");
      break;
    case 48:
      r.st_set_F("coin", 10);
      sound("takara_open");
      break;
    case 61:
      // Jumps over the panda stretch, which starts at the next frame and itself runs on into
      // "gouryuu".
      gotoAndPlay("gouryuu");
      break;
    case 62:  // the panda path
      route("panda_path");
      r.bougyo_i = 5;
      // The panel shows 999 while the stored value is 5, so the text must not be derived from
      // `bougyo_i`.
      statusText("bougyo_txt", "999");
      sound("takara_open");
      r.save_F(r.S_iroiro, "waki_p40", true);
      break;
    case 116:
      if (r.m(2) == 1) gotoAndPlay("kaeru");  // the stairs are too short
      break;
    case 131:
      // With `tosenbo` at 0 the spring at 151 is missed either way: the orb leads on to 158, no
      // orb leads out at 225. Any other value plays on to the spring.
      if (r.tosenbo == 0) gotoAndPlay(r.orb_ok ? "kaihuku_skip" : "kaeru");
      break;
    case 135:
      sound("mahou");
      break;
    case 147:
      sound("seisei");
      break;
    case 151:  // the spring
      r.heart = 5;
      r.heart_set_F();
      break;
    case 157:
      // Without the orb the hero is healed but turns back here, before the key sound at 171 and
      // the item at 194.
      if (!r.orb_ok) gotoAndPlay("hikikaesu");
      break;
    case 171:
      sound("key_open");
      break;
    case 194:  // the last item
      at("takara2").gotoAndStop("open");
      sound("sp_get");
      r.item_last = 1;
      showItem(3);
      break;
    case 209:
    case 235:
      setLeadMinionPose();
      break;
    case 213:
    case 241:
      checkPanda();
      break;
    case 214:
    case 240:
      sound("inn");
      break;
    case 216:
    case 242:
      hold();
      hero().play();
      break;
    default: noCue();
  }
}

// --- the dungeon's pieces --------------------------------------------------------------

DungeonBackdrop::DungeonBackdrop() : FinaleClip(5, "finale.dungeon.kabe") {
  label("kabe1", 2);
  label("kabe2_orb_ari", 3);
  label("kabe2_orb_nashi", 4);
  label("kabeMAX", 5);
}

void DungeonBackdrop::cue(int frame) {
  if (frame != 1) return noCue();
  FinaleRoot& r = root();
  const Level& m2 = r.m(2);
  // Level 2 has two walls, chosen by the orb; other levels build the label from their text, as in
  // "kabe1" or "kabeMAX".
  std::string look = m2 == 2 ? (r.orb_ok ? "kabe2_orb_ari" : "kabe2_orb_nashi") : "kabe" + m2.text();
  if (frameOf(look) != 0)
    gotoAndStop(look);
  else
    hold();  // stairs at a level with no wall of its own
}

DungeonDoor::DungeonDoor() : FinaleClip(1, "finale.dungeon.tobira") {}

void DungeonDoor::cue(int frame) {
  if (frame != 1) return noCue();
  if (!root().orb_ok) visible = false;
}

OrbChest::OrbChest() : FinaleClip(2, "finale.dungeon.takara2") {
  label("open", 2);
}

void OrbChest::cue(int frame) {
  if (frame != 1) return noCue();
  hold();
  if (!root().orb_ok) visible = false;
}

FinalItem::FinalItem() : FinaleClip(1, "finale.dungeon.last_danjon") {}

void FinalItem::cue(int frame) {
  if (frame != 1) return noCue();
  // Acts only under the name that DungeonVisit places it with.
  if (name() == "last_danjon") visible = true;
}

}  // namespace velk
