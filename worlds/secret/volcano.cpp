/*
 * Runs the volcano on the upper right corner and the fire attacks that come from it. Volcano
 * sequences the scene: it picks a branch by the corner's shape, then rests while its corner,
 * crater water, horn or fire cat play, and these end the step themselves or wake the next clip.
 * The clips share their progress through the secret root, chiefly dekoboko_RU_ST, ike_kazan_lvl,
 * the takibi flags and level 3. FlameBoy attacks through a chain of links that start one another
 * by name. Lava and bubbles are decoration and wait for full frame rate.
 */
#include "worlds/secret/volcano.h"

#include <cctype>
#include <cmath>

#include "worlds/secret/secret_root.h"
#include "round/level_marker.h"
#include "round/round_util.h"
#include "runtime/stage.h"
#include "worlds/secret/devil_experience.h"
#include "worlds/secret/secret_world.h"
#include "worlds/secret/small_clips.h"

namespace velk {

namespace {

// A level at max passes for whatever n is asked; its number is not looked at then.
bool atLeast(const Level& l, int n) { return l.max || l.n >= n; }
// Off stage there are no dice, so the middle value 0.5 stands in and a bubble piece still gets a
// usable scale.
double decoration(Clip& c) { return c.stage() ? c.stage()->decorationRandom().next() : 0.5; }
bool calm(SecretRoot& r) { return r.fullRate() && r.velkchu == 0; }

// The outer entrance of the horn, holding the door that opens.
class HornEntranceFrame : public Clip {
 public:
  // Horn places this frame under the name deiriguchi as well, so the door's path repeats it:
  // FlameBoy reaches the door as p3.tsuno.deiriguchi.deiriguchi.
  HornEntranceFrame() : Clip(1) {
    setLook("secret.volcano.horn.entrance_frame");
    place<HornEntrance>("deiriguchi", 1, 1);
  }
};

// A holder of a looping flame (`F11` of the flame boy).
class FlameHolder : public Clip {
 public:
  FlameHolder() : Clip(1) {
    setLook("secret.volcano.flame_holder");
    place<LoopingFlame>("hi", 1, 1);
  }
};

}  // namespace

// --- Volcano ---------------------------------------------------------------------------------

Volcano::Volcano() : Clip(kFrames) {
  setLook("secret.volcano");
  label("stay", 2);
  label("on", 3);
  label("on_flat", 12);
  label("kuma_chan", 48);
  label("senmetsu_lvl1_flat", 61);
  label("on_deko_yuki", 78);
  label("hi_dis_pre", kHiDis);
  label("on_deko", 121);
  label("senmetsu_lvl1_deko", 171);
  label("senmetsu_lvl2_flat", 180);
  label("senmetsu_lvl2_deko", 199);
  label("on_boko", kOnBoko);
  label("kougeki", kKougeki);
  label("senmetsu", kSenmetsu);
  place<VolcanoCorner>("dekoboko", 1, kFrames);
  place<Horn>("tsuno", 1, kFrames, At{0, -40});
  // One name serves two stretches, each running from a cue that sets r.takibi to the idle frame
  // where the fire goes on burning.
  place<Bonfire>("takibi", kTakibi, kTakibiIdle);
  place<Bonfire>("takibi", kInvite, kInviteIdle);
  // The fires feed the devil and raise the volcano.
  place<DevilExperienceMarker>("m3", 38, 38);
  place<DevilExperienceMarker>("m3", 145, 145);
  place<DevilExperienceMarker>("m3", 217, 217);
  place<DevilExperienceMarker>("d", 108, 108);  // the snow puts the fire out
}

void Volcano::cue(int frame) {
  auto& r = secretRoot(*this);
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      kumo_chu = false;
      break;
    case kChoice:
      // The corner is settled before its shape is read, so the devil's stomps cannot change the
      // ground under the branch chosen below. Snow matters just on a mound: "DEKO" with yuki_kazan
      // plays "on_deko_yuki", while "BOKO" plays "on_boko" with or without snow. Other states
      // count as flat.
      r.dekoboko_RU = false;
      if (r.dekoboko_RU_ST == "DEKO") gotoAndPlay(r.yuki_kazan ? "on_deko_yuki" : "on_deko");
      else if (r.dekoboko_RU_ST == "BOKO") gotoAndPlay("on_boko");
      else gotoAndPlay("on_flat");
      break;
    case kFlatOn:
    case kDekoOn:
      pass();
      hold();
      break;
    case kTakibi:
      r.takibi = true;  // it burns as a bonfire
      break;
    case kTakibiIdle:
    case kInviteIdle:
    case kFireIdle:
      idle();
      break;
    case kKumaChanEnd:
    case kSenmetsu1FlatEnd:
    case kSenmetsu1DekoEnd:
    case kSenmetsu2FlatEnd:
    case kSenmetsu2DekoEnd:
    case kFireRest:  // the crater water or the corner hands this step on
      hold();
      break;
    case kPutOut:  // snow puts the fire out
      at("dekoboko.yuki").gotoAndPlay("off");
      // Takes back what kChoice settled: the stomps may move the corner again, and level 3 returns
      // to Level{0} because the fire is gone.
      r.dekoboko_RU = true;
      r.m(3) = Level{0};
      break;
    case kPutOutIdle:
      // kumo_chu swallows a single pass(). When it is set, this step clears it and does not hand
      // on, so the next time round hands on as usual. CraterWater treats the flag the same way
      // when the hot spring is ready.
      if (!kumo_chu) pass();
      else kumo_chu = false;
      stepBack();
      break;
    case kInvite:
      r.takibi = true;
      r.takibi_go_ok = true;  // the bonfire invites the Cyclops
      break;
    case kCyclops:
      // At level 2 or more, or at max, the Cyclops is sent to the fire, his attack flag is dropped
      // and this clip waits for him. At level 1 the clip simply plays on.
      if (atLeast(r.m(5), 2)) {
        r.takibi_cyclops = true;
        r.cyclops_kougeki_ok = false;
        inWorld(*this, "cyclops").gotoAndPlay("takibi_go");
        hold();  // the Cyclops hands on when seated
      } else {
        play();
      }
      break;
    case kFire:
      // Exactly 1 means rain water stands in the crater, and the water clip then leads on to the
      // hot spring. Other values, 0 included, burn on the corner itself, and this branch also
      // marks the volcano ready for its horn.
      if (r.ike_kazan_lvl == 1) {
        at("dekoboko.mizu").gotoAndPlay("hi_on_ame");  // fire on rain water
      } else {
        at("dekoboko").gotoAndPlay("fire_on");
        r.kazan_tsuno_ready = true;
      }
      break;
    case kKougeki:
      hold();
      at("tsuno.fire_cat").gotoAndPlay("on");
      break;
    case kSenmetsuEnd:
      at("tsuno").gotoAndPlay("senmetsu");
      hold();
      break;
    default: noCue();
  }
}

// --- VolcanoCorner -----------------------------------------------------------------------------

VolcanoCorner::VolcanoCorner() : Clip(kFrames) {
  setLook("secret.volcano.corner");
  label("stay", 2);
  label("onsen_kansei", kOnsen);
  label("fire_on", kFireOn);
  label("tsuno_on", kTsunoOn);
  label("non", kNon);
  label("senmetsu_yougan", kSenmetsuYougan);
  label("boko_flat", kBokoFlat);
  place<CraterWater>("mizu", 1, kFrames);
  place<SnowCover>("yuki", 1, kFrames);
  // The pillar appears two frames into the fire run and goes with its end; the lava's span reaches
  // to kHornUp, so it is still there while the horn comes up.
  place<FlamePillar>("hashira", kFireOn + 2, kFireEnd);
  place<LavaFlow>("yougan", kFireOn, kHornUp);
  place<LevelMarker>("m3", 112, 112);  // the horn grows
  place<DevilExperienceMarker>("d", 52, 52);   // the Cyclops bathes
  place<SteamPuff>("yuge", kOnsen + 1, kOnsenEnd, At{0, -16});
  place<DevilExperienceMarker>("d2", 75, 75);  // the fire burns on dry ground
}

void VolcanoCorner::cue(int frame) {
  auto& r = secretRoot(*this);
  switch (frame) {
    case 1:
      registerOnce(*this, MC_shoki_);
      gotoAndStop("stay");
      break;
    // Each shape is recorded at the frame where the corner comes to rest on it. Volcano's choice
    // of branch reads this string, so a new resting frame has to record its shape too.
    case kDeko:
      hold();
      r.dekoboko_RU_ST = "DEKO";
      break;
    case kFlat:
      hold();
      r.dekoboko_RU_ST = "FLAT";
      break;
    case kBoko:
      hold();
      r.dekoboko_RU_ST = "BOKO";
      break;
    case kToBokoFlat:
      gotoAndPlay("boko_flat");
      break;
    case kOnsenEnd:
      hold();
      pass();
      r.save_F(r.S_iroiro, "waki_p58", StoreValue(true));
      break;
    case kFireEnd:
      pass();
      hold();
      break;
    // The corner stops and the horn takes over; the horn later sends this clip to "non" at its
    // kHide cue.
    case kHornUp:
      hold();
      inWorld(*this, "p3.tsuno").gotoAndPlay("on");
      break;
    case kSenmetsuYouganEnd:
      hold();
      break;
    // The run out of a hollow ends on the resting frame, so the state is set here. Left at "BOKO",
    // it would make the next choice play "on_boko" on flat ground.
    case kBokoFlatEnd:
      gotoAndStop("stay");
      r.dekoboko_RU_ST = "FLAT";
      break;
    default: noCue();
  }
}

// --- CraterWater, SnowCover ------------------------------------------------------------------------

CraterWater::CraterWater() : Clip(kFrames) {
  setLook("secret.volcano.crater_water");
  label("stay", 2);
  label("ame_nomi", 3);
  label("hi_on_ame", 15);
  label("onsen", 36);
  label("cyclops_on", 99);
  place<FirstSteamPuff>("yuge0", 36, 99);
  place<BubbleEmitter>("awa", 36, 99, At{}, 15, false);
  // The rain run covers frames 3 to 14 and meets all three of these markers. Fire on rain water
  // starts at 15, past them, so it does not count the rain a second time.
  place<DevilExperienceMarker>("d2", 8, 8);  // rain water stands in the crater
  place<DevilExperienceMarker>("d3", 10, 10);
  place<DevilExperienceMarker>("d4", 12, 12);
  place<DevilExperienceMarker>("d", 80, 80);  // the hot spring steams
}

void CraterWater::cue(int frame) {
  auto& r = secretRoot(*this);
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 7:
    case 23:
    case 71:
      r.se_F("seisei");
      break;
    case 14:
    case 99:
      hold();
      break;
    case 35:
      gotoAndPlay("onsen");
      break;
    case kOnsenReady: {
      hold();
      r.ike_kazan_lvl = 2;  // the hot spring is ready
      // Volcano is only resting at this point, so the pass() has to come from here unless kumo_chu
      // swallows it. If p3 is not a Volcano, the cast gives null and the step is handed on.
      auto* v = dynamic_cast<Volcano*>(&inWorld(*this, "p3"));
      if (v && v->kumo_chu) v->kumo_chu = false;
      else pass();
      break;
    }
    default: noCue();
  }
}

SnowCover::SnowCover() : Clip(kFrames) {
  setLook("secret.volcano.snow");
  label("stay", 2);
  label("on", 3);
  label("off", 22);
}

void SnowCover::cue(int frame) {
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 7:
      secretRoot(*this).se_F("seisei");
      break;
    case 21:
    case 30:
      hold();
      break;
    default: noCue();
  }
}

// --- Horn ----------------------------------------------------------------------------------------

Horn::Horn() : Clip(kFrames) {
  setLook("secret.volcano.horn");
  label("stay", 2);
  label("on", kOn);
  label("chu_boss", kChuBoss);
  label("senmetsu", kSenmetsu);
  label("senmetsu_tsuno", kSenmetsuTsuno);
  place<HornEntranceFrame>("deiriguchi", 1, kFrames);
  place<FireCat>("fire_cat", 1, kFrames);
  placeWith("h1", 1, kFrames, At{-8, 0}, [] { return std::make_unique<Splash>("secret.volcano.horn.h1"); });
  placeWith("h2", 1, kFrames, At{8, 0}, [] { return std::make_unique<Splash>("secret.volcano.horn.h2"); });
  placeWith("kage", 1, kFrames, At{0, 20}, [] { return std::make_unique<Picture>("secret.volcano.horn.kage"); });
  place<LevelMarker>("m3", 90, 90);  // the horn answered by the iceberg's
}

void Horn::cue(int frame) {
  auto& r = secretRoot(*this);
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case kHide:
      inWorld(*this, "p3.dekoboko").gotoAndStop("non");
      break;
    case kSameru:
      if (auto* w = secretWorldOf(*this)) w->gotoAndPlay("sameru");
      break;
    case kCheck:
      // Without the iceberg's horn the step ends here. With it the clip plays on, calls the
      // iceberg, waits at kDodai to be played on, and leaves worldEnd to kEnd, so one run ends the
      // step once.
      if (!r.tsuno_hyouzan) {
        worldEnd(*this);  // the horn ends the devil's level-3 step
        hold();
      }
      break;
    case kIceberg:
      inWorld(*this, "p2").gotoAndPlay("tenmetsu");  // the iceberg's horn answers
      break;
    case kDodai:
      inWorld(*this, "p2").gotoAndStop("dodai_on");  // the iceberg plays the horn on when it has risen
      hold();
      break;
    case kEnd:
      hold();
      // Raised before worldEnd, so that whatever worldEnd sets going already finds the flag up.
      // The shorter ending at kCheck leaves it alone.
      r.boss_machi = true;
      worldEnd(*this);  // the devil's step is over
      break;
    case kChuBossEnd:
    case kSenmetsuEnd:
      hold();
      break;
    default: noCue();
  }
}

HornEntrance::HornEntrance() : Clip(18) {
  setLook("secret.volcano.horn.entrance");
  label("stay", 2);
  label("on", 3);
  label("off", 11);
}

void HornEntrance::cue(int frame) {
  if (frame == 1) gotoAndStop("stay");
  else if (frame == 10 || frame == 18) hold();
  else noCue();
}

FireCat::FireCat() : Clip(kFrames) {
  setLook("secret.volcano.fire_cat");
  label("stay", 2);
  label("on", 3);
}

void FireCat::cue(int frame) {
  auto& r = secretRoot(*this);
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    // Four hits of one point follow, at 12, 16, 20 and 24. The attack is handed on at 28, while
    // the cat still plays to its last frame.
    case 10:
      r.y_damage_on_F("aka");
      break;
    case 12:
    case 16:
    case 20:
    case 24:
      r.damage_F(1);
      break;
    case 28:
      kougekiNext(*this);
      break;
    case 30:
      r.y_damage_off_F();
      break;
    case kFrames:
      hold();
      break;
    default: noCue();
  }
}

// --- FlameBoy and its links --------------------------------------------------------------------------

FlameBoy::FlameBoy() : Clip(kFrames) {
  setLook("secret.volcano.flame_boy");
  label("stay", 2);
  label("on_tsuno", 10);
  label("on_lvl1_flat", 57);
  label("on_lvl1_deko", 70);
  label("on_yougan", 84);
  label("on_takibi", 99);
  // Links stand 22 apart: f12, the end of the shorter chains, lies at 264 and f15 at 330. Keep the
  // names as "f" plus a number, since a link finds its successor by counting up its own name.
  for (int n = 1; n <= 15; ++n) place<FlameLink>("f" + std::to_string(n), 1, kFrames, At{n * 22.0, 0});
  place<FlameHolder>("F11", 1, kFrames);
}

void FlameBoy::cue(int frame) {
  auto& r = secretRoot(*this);
  auto door = [&]() -> Clip& { return inWorld(*this, "p3.tsuno.deiriguchi.deiriguchi"); };
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 10:
      door().gotoAndPlay("on");
      break;
    case 20:
      r.y_damage_on_F("aka");
      r.damage_F(1);
      break;
    case 28:
    case 36:
    case 44:
    case 140:
      r.damage_F(1);
      break;
    case 50:
      inWorld(*this, "yuusha.ppp").gotoAndStop("stay");
      break;
    case 55:
      kougekiNext(*this);
      break;
    case 56:
      door().gotoAndPlay("off");
      hold();
      break;
    // The chain's last link is named one frame before the first link starts, because each link
    // compares its own name with it. This clip then holds until that last link plays it on.
    case 61:
    case 85:
      saigo_no_name = "f12";
      break;
    case 62:
    case 75:
      hold();
      at("f1").gotoAndPlay("on");
      break;
    case 69:
    case 82:
    case 98:
    case 151:
      inWorld(*this, "yuusha.ppp").gotoAndStop("stay");
      hold();
      break;
    case 74:
      saigo_no_name = "f15";
      break;
    case 86:
      hold();
      at("f2").gotoAndPlay("on_yougan");  // a lava chain from the second link
      break;
    case 122:
      r.y_damage_on_F("aka");
      r.damage_F(1);
      break;
    case 143:
      r.damage_F(1);
      kougekiNext(*this);
      break;
    default: noCue();
  }
}

FlameLink::FlameLink() : Clip(kFrames) {
  setLook("secret.volcano.flame_link");
  label("stay", 2);
  label("on", 3);
  label("on_yougan", 18);
  place<FlamePiece>("ppp", 1, kFrames);
  place<LoopingFlame>("hi", 1, kFrames);
}

// A plain link starts at 3 and lights the next at 11; the last one hits once at 13 and lets the
// boy play on. A lava link starts at 18 and lights the next at 28; the last one hits at 28 and 36
// and releases the boy at 36. The last link must not look for a successor: after f15 none is
// placed.
void FlameLink::cue(int frame) {
  auto& r = secretRoot(*this);
  auto* boy = dynamic_cast<FlameBoy*>(parent());
  bool last = boy && boy->saigo_no_name == name();
  std::string next = "f" + std::to_string(nameIndexOf(name()) + 1);
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 11:
      if (!last && parent()) parent()->at(next).gotoAndPlay("on");
      break;
    case 13:
    case 28:
      if (last) {
        r.y_damage_on_F("aka");
        r.damage_F(1);
        kougekiNext(*this);
        if (frame == 13 && parent()) parent()->play();
      } else if (frame == 28 && parent()) {
        parent()->at(next).gotoAndPlay("on_yougan");
      }
      break;
    case 36:
      if (last) {
        r.damage_F(1);
        if (parent()) parent()->play();
      }
      break;
    case 17:
    case 40:
      hold();
      break;
    default: noCue();
  }
}

int FlameLink::nameIndexOf(const std::string& n) { return nameIndex(n); }

FlamePiece::FlamePiece() : Clip(15) {
  setLook("secret.volcano.flame_piece");
  for (int n = 1; n <= 15; ++n) label(std::to_string(n), n);
}

void FlamePiece::cue(int frame) {
  if (frame != 1) return noCue();
  auto digits = [](const std::string& s) {
    std::string d;
    for (size_t i = 1; i < s.size(); ++i)
      if (std::isdigit(static_cast<unsigned char>(s[i]))) d += s[i];
    return d;
  };
  // The picture number comes from the nearest name that has digits after its first character: the
  // piece's own, its parent's, then its grandparent's. A piece "ppp" inside "f7" has none itself,
  // takes "7" from the link and stops on frame 7. Without a matching label it stays on frame 1.
  std::string d = digits(name());
  if (d.empty() && parent()) d = digits(parent()->name());
  if (d.empty() && parent() && parent()->parent()) d = digits(parent()->parent()->name());
  if (!d.empty() && frameOf(d) > 0) gotoAndStop(d);
  else hold();
}

LoopingFlame::LoopingFlame() : Clip(17) {
  setLook("secret.volcano.flame_loop");
  label("be", 2);
  label("be2", 10);
}

void LoopingFlame::cue(int frame) {
  // Case decides: inside "F11" the flame loops frames 10 to 17, inside a link such as "f7" frames
  // 2 to 9.
  bool big = parent() && !parent()->name().empty() && parent()->name()[0] == 'F';
  switch (frame) {
    case 1:
      gotoAndPlay(big ? "be2" : "be");
      break;
    case 9:
      gotoAndPlay("be");
      break;
    case 17:
      gotoAndPlay("be2");
      break;
    default: noCue();
  }
}

// --- ambient pieces -----------------------------------------------------------------------------------

LavaFlow::LavaFlow() : Clip(kFrames) {
  setLook("secret.volcano.lava");
}

void LavaFlow::cue(int frame) {
  auto& r = secretRoot(*this);
  if (frame == kFrames) {
    gotoAndPlay(1);
    return;
  }
  if (frame != 1) return noCue();
  // Tested at the start of a loop, so a flow under way finishes first. With fps_i at 30, a rate of
  // 28.9 holds the lava and 29 lets it run. The waiting handler removes itself before playing, or
  // it would go on calling play() each frame.
  if (r.now_fps < static_cast<double>(r.fps_i) - 1 || r.velkchu == 1) {
    hold();
    onEnterFrame([this] {
      auto& g = secretRoot(*this);
      if (g.velkchu == 0 && g.fullRate()) {
        clearEnterFrame();
        play();
      }
    });
  }
}

Bonfire::Bonfire() : Clip(24) {
  setLook("secret.volcano.bonfire");
}

void Bonfire::cue(int frame) {
  if (frame == 24) gotoAndPlay(1);
  else noCue();
}

FlamePillar::FlamePillar() : Clip(28) {
  setLook("secret.volcano.flame_pillar");
  label("on", 2);
  label("stay", 28);
}

void FlamePillar::cue(int frame) {
  switch (frame) {
    case 1:
      gotoAndPlay("on");
      break;
    case 17:
    case 28:
      hold();
      break;
    case 27:
      gotoAndStop("stay");
      break;
    default: noCue();
  }
}

BubblePiece::BubblePiece(Kind kind) : Clip(endFrame(kind)), kind_(kind) {
  setLook(kind == Kind::Bubble  ? "secret.bubble"
          : kind == Kind::Steam ? "secret.steam"
                                : "secret.sparkle");
  label("stay", 2);
  label("on", 3);
}

void BubblePiece::cue(int frame) {
  if (frame == 1) {
    gotoAndStop("stay");
  } else if (frame == 2) {
    // Resting on "stay" is what makes a piece available. Its last frame sends it back here, so it
    // enters the emitter's list again after each run.
    if (auto* e = dynamic_cast<BubbleEmitter*>(parent())) e->addPiece(*this);
  } else if (frame == 8) {
    // Rounded down to whole hundredths: a roll of 0 gives 0.85, 0.5 gives 1.2 and one just under 1
    // gives 1.54.
    scaleX = scaleY = std::floor(decoration(*this) * 70 + 85) / 100;
  } else if (frame == endFrame(kind_)) {
    gotoAndStop("stay");
  } else {
    noCue();
  }
}

FirstSteamPuff::FirstSteamPuff() : Clip(31) {
  setLook("secret.steam");
}

void FirstSteamPuff::cue(int frame) {
  if (frame == 8) scaleX = scaleY = std::floor(decoration(*this) * 70 + 85) / 100;
  else if (frame == 31) hold();
  else noCue();
}

BubbleEmitter::BubbleEmitter(int odds, bool pausesForHand) : Clip(kFrames), k(odds), pausesForHand_(pausesForHand) {
  setLook("secret.bubbles");
  label("on", 2);
  place<BubblePiece>("a1", 1, kFrames, At{-10, 0}, BubblePiece::Kind::Bubble);
  place<BubblePiece>("a2", 1, kFrames, At{0, -4}, BubblePiece::Kind::Bubble);
  place<BubblePiece>("a3", 1, kFrames, At{10, 2}, BubblePiece::Kind::Bubble);
  place<BubblePiece>("yuge", 1, kFrames, At{0, -12}, BubblePiece::Kind::Steam);
  place<BubblePiece>("kira", 1, kFrames, At{6, -6}, BubblePiece::Kind::Sparkle);
}

// A piece already listed is not added again, so each has one entry and an equal chance of being
// picked.
void BubbleEmitter::addPiece(Clip& piece) {
  ClipHandle h = piece.handle();
  for (auto& e : list)
    if (e == h) return;
  list.push_back(h);
}

void BubbleEmitter::cue(int frame) {
  if (frame == 1) {
    gotoAndPlay("on");
    return;
  }
  if (frame != kFrames) return noCue();
  hold();
  onEnterFrame([this] {
    auto& r = secretRoot(*this);
    // The list keeps handles, not pointers, so pieces that have gone can be dropped before one is
    // picked.
    std::erase_if(list, [](const ClipHandle& h) { return !h; });
    // One frame in k on average gets past this roll; the crater's emitter uses 15. Even then
    // nothing rises if no piece is free, the scene is not calm, or a pausing emitter finds the
    // hand being born.
    if (!stage() || stage()->decorationRandom().below(k) != 0) return;
    if (list.empty() || !calm(r)) return;
    if (pausesForHand_ && r.doku_hand_tanjou_chu) return;
    size_t i = static_cast<size_t>(stage()->decorationRandom().below(static_cast<int>(list.size())));
    Clip* piece = list[i].get();
    // Taken off the list before it plays, so a rising piece cannot be started again until it is
    // back at rest and has added itself.
    list.erase(list.begin() + static_cast<long>(i));
    if (piece) piece->gotoAndPlay("on");
  });
}

}  // namespace velk
