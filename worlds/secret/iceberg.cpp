/*
 * Runs the iceberg of slot 2 as frame timelines: constructors name frames and place children on
 * frame ranges, and cue() does the game work when the playhead reaches a listed frame.
 * IcebergCorner records the ground's shape in the root's dekoboko_LU_ST, and Iceberg reads it at
 * kChoice to pick a branch. An attack passes from Iceberg to IceCat to Whirlpool, which moves the
 * fight on through kougekiNext. IcebergTrip brings the creatures to IcebergTip, whose gathering or
 * bear run ends the turn. A clip that starts another usually holds and leaves the hand-on to it.
 */
#include "worlds/secret/iceberg.h"

#include "worlds/secret/secret_root.h"
#include "round/level_marker.h"
#include "runtime/stage.h"
#include "worlds/secret/devil_experience.h"
#include "worlds/secret/secret_world.h"
#include "worlds/secret/small_clips.h"

namespace velk {

// --- Iceberg -----------------------------------------------------------------------------------

Iceberg::Iceberg() : Clip(kFrames) {
  setLook("secret.iceberg");
  label("stay", 2);
  label("on", kOn);
  label("on_boko", kShard);
  label("koori_yuki", 23);
  label("on_ike_stay", kOnIkeStay);
  label("on_flat", 73);
  label("on_ike", 106);
  label("chu_boss", 140);
  label("on_deko", 152);
  label("on_deko_yuki", 160);
  label("lvl2", kLvl2);
  label("tenmetsu", kTenmetsu);
  label("dodai_on", kDodai);
  label("kougeki", kKougeki);
  label("senmetsu", 263);
  label("senmetsu_tsuno", 288);
  label("senmetsu_lvl1_boko_mizu", 301);
  label("senmetsu_nankyoku", 322);
  label("senmetsu_lvl2", 342);
  label("senmetsu_lvl1_deko", 358);
  label("senmetsu_lvl1_flat", 374);
  place<IcebergCorner>("dekoboko", 1, kFrames);
  place<IcebergTip>("hyouzan", 1, kFrames, At{0, -50});
  place<IceCat>("ice_cat", 1, kFrames, At{30, -20});
  // The iceberg rises (feeding the devil); the horn forms.
  place<DevilExperienceMarker>("m2", 59, 59);
  // Markers can share the name "m2" because their single frames (50, 59, 115, 176, 180, 185) never
  // coincide. A jump past one skips it: entering at "on_ike_stay", frame 60, leaves out the marker
  // at 59.
  place<DevilExperienceMarker>("m2", 180, 180);
  place<LevelMarker>("m2", 176, 176);  // the snow lifts it
  place<LevelMarker>("m2", 185, 185);  // risen on its snow: the top
  place<LevelMarker>("m2", 50, 50);    // snow piles up on it
  place<LevelMarker>("m2", 115, 115);  // it floats on rain water
  place<DevilExperienceMarker>("d", 45, 45);    // snow piles on the iceberg
  place<DevilExperienceMarker>("d2", 222, 222);  // the horn
  place<RisingMark>("agaru", kLvl2, kLvl2On, At{24, -40});
}

void Iceberg::cue(int frame) {
  auto& r = secretRoot(*this);
  switch (frame) {
    case 1:
      junban_nashi = false;
      gotoAndStop("stay");
      break;
    case kUnplacedStop:
      // Not placed yet (the cloud's rain played it on): it waits for its panel.
      junban_nashi = false;
      hold();
      break;
    case kChoice:
      r.dekoboko_LU = false;
      if (r.dekoboko_LU_ST == "DEKO") gotoAndPlay(r.yuki_hyouzan ? "on_deko_yuki" : "on_deko");
      else if (r.dekoboko_LU_ST == "BOKO") {
        // Floating ice plays through to its idle at 139. A dry hollow stops at 20 instead, where
        // kShard starts the shard, whose frame 21 hands the step on.
        if (r.ike_hyouzan) gotoAndPlay("on_ike");
        else gotoAndStop("on_boko");
      } else gotoAndPlay("on_flat");
      break;
    case kShard:
      at("dekoboko.koori").gotoAndPlay("on");
      hold();
      break;
    case kBokoOn:
    case kFlatOn:
    case kLvl2On:
      // After 21 and 104 the following frame steps back, so a later play() hands on again. Nothing
      // does so after 189: the next play() runs on to the horn at 218.
      pass();
      hold();
      break;
    case kBokoBack:
    case kFlatBack:
      stepBack();  // onto the hand-on, which hands on again
      break;
    case kKooriYukiEnd:
    case kChuBossEnd:
    case 287:
    case 300:
    case 321:
    case 341:
    case 357:
    case 373:
    case 389:
      hold();
      break;
    case kPeak:
      r.hyouzan = true;  // the peak has risen
      r.save_F(r.S_iroiro, "waki_p51", StoreValue(true));
      break;
    case kPeakIdle:
      // The flag is spent on one arrival, so the following visit hands on again; stepping back to
      // 71 lets the next play() reach this cue.
      if (junban_nashi) junban_nashi = false;
      else pass();
      stepBack();
      break;
    case kIkeIdle:
    case kChuBossIdle:
    case kHornIdle:
    case kDodaiIdle:  // risen onto its base: it stays there, and never runs on into its attack
      idle();
      break;
    case kDekoCheck:
      // Without snow the mound idles at 171. With snow it runs into 172 and holds there while the
      // corner blinks, until the corner's frame 52 sends it to "lvl2".
      if (!r.yuki_hyouzan) idle();
      break;
    case kSnowBlink:
      hold();
      at("dekoboko").gotoAndPlay("yuki_tenmetsu");
      break;
    case kHorn:
      r.tsuno_hyouzan = true;  // the horn has formed
      break;
    case kBlinkLoop:
      gotoAndPlay("tenmetsu");
      break;
    case kDodai:
      play();  // it rises onto its base
      break;
    case kRise:
      r.m(2).raise();
      break;
    case kDodaiEnd:
      hold();
      inWorld(*this, "p3.tsuno").play();  // the volcano's horn finishes the devil's step
      break;
    case kKougeki:
      hold();
      at("ice_cat").gotoAndPlay("on");
      break;
    case 279:
    case 292:
    case 380:
      at("dekoboko").gotoAndPlay("senmetsu");
      break;
    case 312:
    case 332:
      at("dekoboko").gotoAndPlay("senmetsu_mizu");
      break;
    case 364:
      if (r.yuki_hyouzan) at("dekoboko").gotoAndPlay("senmetsu");
      break;
    default: noCue();
  }
}

// --- IcebergCorner -------------------------------------------------------------------------------

IcebergCorner::IcebergCorner() : Clip(kFrames) {
  setLook("secret.iceberg.corner");
  label("stay", kStay);
  label("yuki_on", kYukiOn);
  label("yuki_tenmetsu", kBlink);
  label("deko_flat", kDekoFlat);
  label("ame_on", kAmeOn);
  label("senmetsu_mizu", kSenmetsuMizu);
  label("boko_flat", kBokoFlat);
  label("senmetsu", kSenmetsu);
  place<IceShard>("koori", 1, kFrames);
}

// Repeated play() calls walk the shape round a ring: flat at 6, DEKO at 15, through 16 and 54 to
// FLAT at 74, BOKO at 85, then through 86 and 106 to FLAT at 123 and back to 6.
void IcebergCorner::cue(int frame) {
  auto& r = secretRoot(*this);
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case kStay:
    case kBlinkEnd:
    case kAmeEnd:
    case kSenmetsuMizuEnd:
    case kSenmetsuEnd:
      // Needed even at "stay": kBokoFlatEnd enters it with gotoAndPlay, and without a stop the
      // corner would run on to 15 and become a mound.
      hold();
      break;
    case kDeko:
      hold();
      r.dekoboko_LU_ST = "DEKO";
      break;
    case kToDekoFlat:
      gotoAndPlay("deko_flat");
      break;
    case kYukiOn:
      r.se_F("seisei");
      break;
    case kSnowLies:
      hold();
      r.dekoboko_LU = false;
      break;
    case kLvl2:
      if (parent()) parent()->gotoAndPlay("lvl2");
      break;
    case kFlat:
      hold();
      r.dekoboko_LU_ST = "FLAT";
      break;
    case kBoko:
      hold();
      r.dekoboko_LU_ST = "BOKO";
      break;
    case kToBokoFlat:
      gotoAndPlay("boko_flat");
      break;
    case kAmeOn:
      r.se_F("seisei");
      // ppp(2) is 0 when the iceberg stands in its slot; it is then parked at frame 60 while the
      // hollow fills. Otherwise it is left alone.
      if (r.ppp(2) == 0 && parent()) parent()->gotoAndStop("on_ike_stay");
      break;
    case kBokoFlatEnd:
      r.dekoboko_LU_ST = "FLAT";
      gotoAndPlay("stay");
      break;
    default: noCue();
  }
}

// --- IceShard ------------------------------------------------------------------------------------

IceShard::IceShard() : Clip(kFrames) {
  setLook("secret.iceberg.shard");
  label("stay", 2);
  label("on", 3);
  label("kougeki", 22);
  label("be", 23);
  label("senmetsu_lvl1_boko", 72);
  place<RestingClip>("uu", 1, kFrames, At{}, RestingClip::Labels{"stay", "off"},
                     std::string("secret.iceberg.shard_ice"));
  // The hit lives on frames 23 to 50, so it reads spins before frame 71 counts the pass.
  place<IceShardHit>("atari", 23, 50);
  place<SpinningShards>("kakera", 22, 71);
  place<DevilExperienceMarker>("d", 12, 12);  // the shard freezes in the hollow
}

// Counting from spins = 0, an attack makes three passes: 71 raises the count to 1, then 2, and in
// the third pass 51 sends the ice to "off" and 62 returns to "stay" before 71 comes round. That
// makes three hits of one point each.
void IceShard::cue(int frame) {
  switch (frame) {
    case 1:
      spins = 0;
      gotoAndStop("stay");
      break;
    case 21:
      pass();
      hold();
      break;
    case 51:
      if (spins > 1) at("uu").gotoAndPlay("off");
      break;
    case 62:
      if (spins > 1) gotoAndStop("stay");
      break;
    case 71:
      ++spins;
      gotoAndPlay("be");
      break;
    case 86:
      hold();
      break;
    default: noCue();
  }
}

IceShardHit::IceShardHit() : Clip(13) {
  setLook("secret.iceberg.shard_hit");
}

void IceShardHit::cue(int frame) {
  auto& r = secretRoot(*this);
  if (frame == 6) {
    r.y_damage_on_F("shiro");
    r.damage_F(1);
    return;
  }
  if (frame != 13) return noCue();
  hold();
  r.y_damage_off_F();
  auto* shard = dynamic_cast<IceShard*>(parent());
  // spins is still 0 during the first pass, so the later hits cost hearts too but do not move the
  // fight on again.
  if (shard && shard->spins == 0) kougekiNext(*this);  // once per attack
}

// --- IcebergTip, IcebergTrip ------------------------------------------------------------------------

const char* IcebergTip::arrival(const SecretRoot& r) {
  // The egg's bear round always has the Cyclops at the bonfire; the cloud's
  // may not, and it is a bear round all the same.
  return r.takibi_cyclops || r.kuma_chan ? "lilliput" : "lilliput2";
}

IcebergTip::IcebergTip() : Clip(kFrames) {
  setLook("secret.iceberg.tip");
  label("stay", 2);
  label("cyclops", 3);
  label("lilliput2", 21);
  label("lilliput", 85);
}

// Three separate runs share this timeline: 3 to 20, 21 to 84 with a wait at 49, and 85 to 227 with
// a wait at 114. Two frames before each wait the bomb boy is sent off, and his arrival plays the
// clip on.
void IcebergTip::cue(int frame) {
  auto& r = secretRoot(*this);
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 9:
      inWorld(*this, "lilliput").gotoAndPlay("hyouzan_go2");
      break;
    case 20:
    case 49:
    case 114:
      hold();
      break;
    case 47:
      inWorld(*this, "bomboy").gotoAndPlay("hyouzan_go2");
      break;
    case 84:
      hold();
      r.m(2) = Level{0};  // the three creatures have gathered on the iceberg
      worldEnd(*this);
      break;
    case 112:
      inWorld(*this, "bomboy").gotoAndPlay("hyouzan_go");
      break;
    case 143:
      r.save_F(r.S_iroiro, "waki_p52", StoreValue(true));
      break;
    case 154:
      inWorld(*this, "lilliput").gotoAndPlay("kuma_chan");
      break;
    case 166:
      inWorld(*this, "p4").gotoAndPlay("kuma_chan");
      break;
    case 178:
      inWorld(*this, "p1.dekoboko").gotoAndPlay("kuma_chan");
      break;
    case 190:
      inWorld(*this, "cyclops").gotoAndPlay("kuma_chan");
      inWorld(*this, "p3").gotoAndPlay("kuma_chan");
      break;
    case 202:
      inWorld(*this, "bomboy.t2").gotoAndPlay("kuma_chan");
      break;
    case 214:
      inWorld(*this, "boss").gotoAndPlay("kuma_chan");
      break;
    case 227:
      worldEnd(*this);  // everything has turned into bears
      hold();
      break;
    default: noCue();
  }
}

IcebergTrip::IcebergTrip() : Clip(kFrames) {
  setLook("secret.iceberg.trip");
  label("on", 2);
}

void IcebergTrip::cue(int frame) {
  if (frame == 1) {
    gotoAndPlay("on");
    return;
  }
  if (frame != kFrames) return noCue();
  hold();
  // The label is chosen on arrival, not when the walk begins, so a bear round started meanwhile
  // counts.
  inWorld(*this, "p2.hyouzan").gotoAndPlay(IcebergTip::arrival(secretRoot(*this)));
}

// --- IceCat, Whirlpool, WhirlArc ----------------------------------------------------------------------

IceCat::IceCat() : Clip(kFrames) {
  setLook("secret.iceberg.ice_cat");
  label("stay", 2);
  label("on", 3);
}

void IceCat::cue(int frame) {
  if (frame == 1) {
    gotoAndStop("stay");
    return;
  }
  if (frame != kFrames) return noCue();
  hold();
  inWorld(*this, "uzumaki").gotoAndPlay("on");
}

Whirlpool::Whirlpool() : Clip(kFrames) {
  setLook("secret.iceberg.whirlpool");
  label("stay", 2);
  label("on", 3);
  label("on_tsuno", 60);
  label("on_lvl2", 67);
  label("on_lvl1_deko", 78);
  label("on_lvl1_flat", 92);
  using K = WhirlArc::Kind;
  // The names carry meaning, because WhirlArc compares them to find the first and last arc. With n
  // = 3 they are uzu_saisho, uzu2 and uzu_saigo, at x 26, 52 and 78. Keep n at 2 or more: a lone
  // arc would be first but not last, and the last one does the closing work.
  auto arcs = [&](int first, int last, K kind, int n) {
    for (int i = 1; i <= n; ++i) {
      std::string name = i == 1 ? "uzu_saisho" : i == n ? "uzu_saigo" : "uzu" + std::to_string(i);
      place<WhirlArc>(name, first, last, At{i * 26.0, i * 8.0}, kind);
    }
  };
  arcs(3, 59, K::Plain, 2);
  // The whirlpool stops on the last frame of this range, which keeps the arcs in place: a Mound
  // arc hits at its own frame 27, although this stretch is just seven frames long.
  arcs(60, 66, K::Mound, 3);
  arcs(67, 77, K::Flat, 3);
  arcs(78, 91, K::Mound, 2);
  arcs(92, 101, K::Flat, 2);
}

// In the "on" run the whirlpool itself deals four points, at 42, 47, 53 and 59, and its Plain arcs
// deal none. In the other runs it waits while the arcs hit: 3, 3, 2 and 2 points.
void Whirlpool::cue(int frame) {
  auto& r = secretRoot(*this);
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 41:
      inWorld(*this, "p2.ice_cat").gotoAndStop("stay");
      break;
    case 42:
    case 47:
    case 53:
      r.damage_F(1);
      break;
    case 58:
      kougekiNext(*this);
      break;
    case 59:
      r.damage_F(1);
      hold();
      break;
    case 66:
    case 77:
    case 91:
    case 101:
      hold();
      break;
    default: noCue();
  }
}

WhirlArc::WhirlArc(Kind kind) : Clip(kind == Kind::Plain ? 45 : kind == Kind::Flat ? 32 : 36), kind_(kind) {
  setLook("secret.iceberg.whirl_arc");
  place<RestingClip>("uuu", 1, totalFrames(), At{}, RestingClip::Labels{"k1", "k2", "k3"},
                     std::string("secret.iceberg.whirl_ice"));
}

// The kinds run one script on different timings: a Plain arc changes its ice at 14 and 21 and acts
// at 33. The last arc's final frame turns y_damage off for the whole group, whose arcs start
// together.
void WhirlArc::cue(int frame) {
  auto& r = secretRoot(*this);
  bool first = name() == "uzu_saisho", last = name() == "uzu_saigo";
  int k2 = 0, k3 = 0, hit = 0, end = totalFrames();
  switch (kind_) {
    case Kind::Plain: k2 = 14, k3 = 21, hit = 33; break;
    case Kind::Flat: k2 = 8, k3 = 13, hit = 23; break;
    case Kind::Mound: k2 = 13, k3 = 17, hit = 27; break;
  }
  if (frame == k2) at("uuu").gotoAndStop("k2");
  else if (frame == k3) at("uuu").gotoAndStop("k3");
  else if (frame == hit) {
    if (kind_ == Kind::Plain) {
      if (first) r.y_damage_on_F("shiro");
    } else {
      if (kind_ == Kind::Flat || last) r.y_damage_on_F("shiro");
      r.damage_F(1);
      if (last) kougekiNext(*this);
    }
  } else if (frame == end) {
    if (last) r.y_damage_off_F();
    hold();
  } else {
    noCue();
  }
}

}  // namespace velk
