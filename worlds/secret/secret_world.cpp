/*
 * Holds the secret stage's shared state rules and the container that lays out and times its world.
 * Clips reach the state through secretRoot and one another through inWorld, so a cue in one clip
 * can read flags or start clips elsewhere in the tree. Terrain corners write their state back to
 * the root as they stop. SecretWorld places the parts it is given from back to front, then its own
 * timeline ends the volcano step, restores the background and brings the status displays in and
 * out around the duel.
 */
#include "worlds/secret/secret_world.h"

#include "core/game_texts.h"

#include <algorithm>

#include "worlds/secret/secret_root.h"
#include "round/hearts.h"
#include "round/round_util.h"
#include "worlds/secret/devil_status_panel.h"
#include "worlds/secret/mountains.h"

namespace velk {

// --- the state's corner accessors ----------------------------------------------------

bool& SecretWorldState::dekoboko(Corner c) {
  // RD leaves the switch and shares the final return, so every path yields a reference to a real
  // field. Callers write through that reference, as TerrainCorner::cue does with the matching
  // state string.
  switch (c) {
    case Corner::LU: return dekoboko_LU;
    case Corner::RU: return dekoboko_RU;
    case Corner::LD: return dekoboko_LD;
    case Corner::RD: break;
  }
  return dekoboko_RD;
}

std::string& SecretWorldState::dekoboko_ST(Corner c) {
  switch (c) {
    case Corner::LU: return dekoboko_LU_ST;
    case Corner::RU: return dekoboko_RU_ST;
    case Corner::LD: return dekoboko_LD_ST;
    case Corner::RD: break;
  }
  return dekoboko_RD_ST;
}

int SecretWorldState::bossHearts(int level) const {
  // The clamp lets callers pass a level just outside the range: 0 reads as level 1, which is 20
  // hearts after a reset, and anything above kDevilMaxLevel reads as that maximum.
  switch (std::clamp(level, 1, kDevilMaxLevel)) {
    case 1: return boss_heart_lvl1;
    case 2: return boss_heart_lvl2;
    case 3: return boss_heart_lvl3;
  }
  return boss_heart_lvl4;
}

namespace {

// The root of a secret-world clip that is under another root.
class DetachedSecretRoot : public DetachedRoundRoot, public SecretRoot {
 public:
  bool haikeiOn() const override { return haikei_on; }
};

}  // namespace

void SecretWorldState::secret_world_reset_F() {
  ike_doku_lvl = ike_kazan_lvl = ike_cyclops_lvl = 0;
  hurasuko = devil_up_i = boss_exp = 0;
  ike_doku = ike_hyouzan = false;
  yuki_doku = yuki_hyouzan = yuki_kazan = yuki_cyclops = false;
  hyouzan = takibi = takibi_go_ok = takibi_cyclops = false;
  onsen_kansei = gattai_3biki = yuki_LU = doku_hand_tanjou_chu = false;
  moon_ready = tsuno_kazan = tsuno_hyouzan = false;
  haikei_on = haikei_aka = false;
  lilliput_kougeki_ok = cyclops_kougeki_ok = bomboy_kougeki_ok = false;
  kazan_tsuno_ready = false;

  boss_lvl = 1;
  // Copied from boss_next_exp1, which this reset does not set, so that field must already hold its
  // value.
  boss_next_exp = boss_next_exp1;
  frame_i = 3;
  boss_heart_lvl1 = 20;
  boss_heart_lvl2 = 28;
  boss_heart_lvl3 = 36;
  boss_heart_lvl4 = 42;
  // LU, RU and LD start with their stomp flag on and RD with it off, while all four state strings
  // start at "FLAT". A flag added to the state needs a line in this function too, or it keeps its
  // value through a reset.
  dekoboko_LU = dekoboko_RU = dekoboko_LD = true;
  dekoboko_RD = false;
  dekoboko_LU_ST = dekoboko_RU_ST = dekoboko_LD_ST = dekoboko_RD_ST = "FLAT";
}

SecretRoot& secretRoot(Clip& c) {
  return rootView<SecretRoot, DetachedSecretRoot>(c, "secret world's state");
}

SecretWorldBase* secretWorldOf(Clip& c) { return secretRoot(c).clip().atAs<SecretWorldBase>("all"); }

Clip& inWorld(Clip& c, std::string_view path) {
  if (auto* w = secretWorldOf(c)) return w->at(path);
  return nullClip();
}

void worldEnd(Clip& c) {
  if (auto* w = secretWorldOf(c)) w->end_F();
}

void worldNext(Clip& c) {
  if (auto* w = secretWorldOf(c)) w->junbanNext();
}

void kougekiNext(Clip& c) {
  if (auto* w = secretWorldOf(c)) w->kougeki_next_F();
}

// --- TerrainCorner -------------------------------------------------------------------------

namespace {

const char* cornerLook(Corner c) {
  switch (c) {
    case Corner::LU: return "secret.corner.lu";
    case Corner::RU: return "secret.corner.ru";
    case Corner::LD: return "secret.corner.ld";
    case Corner::RD: break;
  }
  return "secret.corner.rd";
}

}  // namespace

// The length is never below kCycleEnd, since the stomp cycle needs frames 2 to 31: a request for
// 10 frames gives 31, one for 45 stays 45.
TerrainCorner::TerrainCorner(Corner corner, int totalFrames)
    : Clip(std::max(totalFrames, kCycleEnd)), corner_(corner) {
  setLook(cornerLook(corner));
  // LU and RU rise into a mound first; LD sinks into a hollow first.
  bool sinksFirst = corner == Corner::LD;
  label("flat", kFlat);
  label(sinksFirst ? "boko" : "deko", kFirst);
  label("flat2", kFlat2);
  label(sinksFirst ? "deko" : "boko", kSecond);
  label("flat3", kFlat3);
}

void TerrainCorner::cue(int frame) {
  auto& r = secretRoot(*this);
  bool sinksFirst = corner_ == Corner::LD;
  // A reference into the root, so the assignments below change the shared state. It changes only
  // on the frame where the corner stops; while the corner is still moving from 2 to 9, others read
  // the previous value.
  std::string& state = r.dekoboko_ST(corner_);
  switch (frame) {
    case 1:
      registerOnce(*this, MC_shoki_);
      gotoAndStop(kFlat);
      break;
    case kFirst:
      state = sinksFirst ? "BOKO" : "DEKO";
      hold();
      break;
    case kFlat2:
      state = "FLAT";
      hold();
      break;
    case kSecond:
      state = sinksFirst ? "DEKO" : "BOKO";
      hold();
      break;
    case kFlat3:
      state = "FLAT";
      hold();
      break;
    case kCycleEnd:
      // Plays on instead of stopping and leaves the state at "FLAT" from frame 30. For LU, stops
      // run DEKO at 9, FLAT at 16, BOKO at 23, FLAT at 30, then through 31 and 2 to DEKO at 9
      // again.
      gotoAndPlay(kFlat);  // round again: the next stomp makes the first change
      break;
    default: noCue();
  }
}

// --- RestingClip -----------------------------------------------------------------------------

RestingClip::RestingClip(Labels labels, std::string look) : Clip(static_cast<int>(labels.size()) + 1) {
  if (!look.empty()) setLook(std::move(look));
  // Frame 1 is kept for the first cue, so labels start at 2: {"stay", "on"} gives three frames
  // with "stay" on 2 and "on" on 3.
  int f = 2;
  for (auto& l : labels) label(std::move(l), f++);
}

void RestingClip::cue(int frame) {
  // The length check covers an empty label list, where frame 1 is the only frame and there is no
  // frame 2 to go to.
  if (frame == 1 && totalFrames() > 1) gotoAndStop(2);
  else hold();
}

// --- SecretHeroHearts ----------------------------------------------------------------------------

SecretHeroHearts::SecretHeroHearts() : Clip(1) {
  setLook("secret.hero_hearts");
  constexpr int kColumns = 14;
  constexpr double kStep = 16;
  // Integer division picks the row before the scaling, giving three rows of 14. Heart 15 has
  // column 0 and row 1, so it sits at (0, 16); heart 42 has column 13 and row 2, at (208, 32).
  for (int k = 1; k <= 42; ++k)
    place<HeartSlot>("heart" + std::to_string(k), 1, 1,
                     At{((k - 1) % kColumns) * kStep, ((k - 1) / kColumns) * kStep, 0.8, 0.8});
}

void SecretHeroHearts::cue(int frame) {
  if (frame != 1) return noCue();
  stopHearts(*this);
  secretRoot(*this).heart_set_himitsu_F();
}

// --- SecretWorld ------------------------------------------------------------------------------

namespace {

// Where things stand in the world (stage pixels, before the letterbox shift).
constexpr At kLU{110, 330}, kRU{370, 330}, kLD{110, 470}, kRD{370, 470};
constexpr At kCloud{240, 110}, kDevil{240, 215};

}  // namespace

World::EndingLines SecretWorld::endingLines(const std::string& ending) const {
  // The cast is needed because secretRoot takes a non-const clip; binding the result to a const
  // reference keeps this method to reading.
  const SecretRoot& r = secretRoot(const_cast<SecretWorld&>(*this));
  auto text = [&](const char* key) -> const std::string& { return gameText(key, r.lang_i); };
  EndingLines out;
  const std::string lvl = std::to_string(r.boss_lvl);
  // Only "bear_over" selects the bear's text. Every other ending name gets the devil's, with its
  // current level filled in.
  out.cause = ending == "bear_over" ? text("cause.bear") : fillText(text("cause.devil_killed"), {{"lvl", lvl}});
  out.route = fillText(text("route.devil"), {{"lvl", lvl}});
  out.had = text("board.had") + fillText(text("had.secret"), {{"heart", std::to_string(r.heart)},
                                                              {"full", std::to_string(r.heart_full)}});
  return out;
}

std::optional<Point> SecretWorld::elementSpot(int k) const {
  // Poison bottom left, iceberg top left, volcano top right, cloud in the
  // sky, egg bottom right: where each element is placed.
  static constexpr At spots[] = {kLD, kLU, kRU, kCloud, kRD};
  // Elements count from 1 while the table counts from 0, so 0 and 6 give no spot. The table must
  // agree with the element calls in the constructor, for example element 2 at kLU in both.
  if (k < 1 || k > 5) return std::nullopt;
  return Point{spots[k - 1].x, spots[k - 1].y};
}

SecretWorld::SecretWorld(SecretWorldParts parts) : SecretWorldBase(kFrames) {
  setLook("secret.world");
  label("kazan_on", kKazanOn);
  label("naosu", kNaosu);
  label("sameru", kSameru);
  label("st_up", kStUp);
  label("st_dis", kStDis);
  label("st_dis_stay", kStDisStay);

  const int last = kFrames;
  auto piece = [&](const std::string& name, At at = {}) {
    if (auto it = parts.pieces.find(name); it != parts.pieces.end() && it->second)
      placeWith(name, 1, last, at, it->second);
  };
  // Takes the 1-based element number, so k must stay within 1 to 5; an empty maker leaves that
  // slot unplaced.
  auto element = [&](int k, At at) {
    if (auto& make = parts.elements[k - 1]) placeWith(slotName(k), 1, last, at, make);
  };

  // Back to front: the sky and the mountains, the ground with its elements,
  // the devil, the creatures and the hero, the status displays.
  piece("sora");
  place<FarMountains>("haikei_ushiro", 1, last, At{0, 150}, parts.moon);
  piece("tsukikumo", kCloud);
  place<NearMountains>("haikei_mae", 1, last, At{0, 230});
  place<RestingClip>("hane", 1, last, At{}, RestingClip::Labels{"stay", "on"});
  element(2, kLU);
  element(3, kRU);
  element(1, kLD);
  element(5, kRD);
  piece("uzumaki", kLU);
  piece("kaen", kRU);
  piece("shimikomi", kLD);
  piece("doku_hand", kLD);
  piece("boss", kDevil);
  piece("lilliput", kRD);
  piece("cyclops", kRD);
  piece("bomboy", kRD);
  piece("kumo_kage", kCloud);
  element(4, kCloud);
  piece("inazuma", kCloud);
  piece("velk", At{240, 400});
  piece("yuusha", At{40, 420});
  piece("bakudan", At{240, 338});  // the bombs and arrows land on the hero
  piece("ya", At{240, 338});
  place<RestingClip>("zishin_s", 1, last, At{}, RestingClip::Labels{"stay", "on"});
  piece("kumachan_hana");
  for (const char* scene : {"anime_lilliput", "anime_cyclops", "anime_bomboy", "anime_sogeki", "anime_sogeki2",
                            "anime_yuusha_zako", "anime_saigo", "anime_akushu"})
    piece(scene);
  place<DevilStatusPanel>("boss_st", 1, last, At{262, 524, 0.9, 0.6});
  place<SecretHeroHearts>("yuusha_st", 1, last, At{18, 508});
  placeRoundParts();
}

void SecretWorld::cue(int frame) {
  auto& r = secretRoot(*this);
  // Frame 52 only carries the label; the fade runs over the eight frames after it. Frame 53 gives
  // (60 - 53) / 8 = 0.875, frame 56 gives 0.5 and frame 60 gives 0, where both displays are also
  // hidden. The early return keeps these frames from reaching noCue below.
  if (frame >= kStDis + 1 && frame <= kStDisStay) {
    // The status displays fade out; at "st_dis_stay" they are gone.
    double a = static_cast<double>(kStDisStay - frame) / (kStDisStay - kStDis);
    for (const char* display : {"boss_st", "yuusha_st"}) {
      Clip& d = at(display);
      d.alpha = a;
      if (frame == kStDisStay) d.visible = false;
    }
    if (frame == kStDisStay) hold();
    return;
  }
  switch (frame) {
    case 1:
      SecretWorldBase::cue(1);
      // Read after the base class's first cue, so it records the height the container has once
      // that set-up has run.
      rest_y = y;
      kobushi_hiraku = false;
      break;
    case kKazanEnd:
      hold();
      // Exactly one branch carries the turn on: with the horn ready, end_F is not called here,
      // because the corner's "tsuno_on" takes over that job.
      if (r.kazan_tsuno_ready) at("p3.dekoboko").gotoAndPlay("tsuno_on");  // the horn ends the turn
      else end_F();
      break;
    case kNaosuKazanOff:
      at("haikei_mae.kazan1").gotoAndPlay("off");
      at("haikei_mae.kazan2").gotoAndPlay("off");
      break;
    case kNaosuEnd:
    case kSameruEnd:
      hold();
      break;
    case kStUpPanel:
      at("boss_st").gotoAndPlay("on");
      break;
    case kStUpEnd:
      hold();
      at("yuusha").gotoAndPlay("boss_sen_kaishi");
      break;
    default: noCue();
  }
}

}  // namespace velk
