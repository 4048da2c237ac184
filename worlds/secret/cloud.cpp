/*
 * Runs the secret world's cloud on one long timeline: rain, snow, the hand with its two openings,
 * and the finale's attacks. A step of the round plays it to a check frame, which jumps to the
 * scene that fits the ground, and the scene's end passes. Where the cloud holds during the second
 * opening or a strike, the nested clips pass or ask for the next attack. The cloud, its hand and
 * its drift share kobushi_hiraku, and root flags record where rain and snow fell.
 */
#include "worlds/secret/cloud.h"

#include <map>
#include <string>
#include <vector>

#include "worlds/secret/secret_root.h"
#include "round/level_marker.h"
#include "runtime/stage.h"
#include "worlds/secret/devil_experience.h"
#include "worlds/secret/iceberg.h"
#include "worlds/secret/secret_world.h"
#include "worlds/secret/sky.h"
#include "worlds/secret/volcano.h"

namespace velk {

namespace {


// Null without a secret world, or when p4 is not a Cloud, so callers test the result.
Cloud* cloudOf(Clip& c) { return dynamic_cast<Cloud*>(secretWorldOf(c) ? secretWorldOf(c)->find("p4") : nullptr); }

// Drops draw from the decoration source, which leaves the game's own draws alone. A clip without a
// stage gets a per-thread source with a fixed seed.
Random& decoration(Clip& c) {
  thread_local Random none(1);
  return c.stage() ? c.stage()->decorationRandom() : none;
}

// The face frame the cloud shows at a frame of its own (gathering 2..5, back
// 4..1, the attacks 2, 3 and back).
const std::map<int, int>& faceSteps() {
  static const std::map<int, int> steps = [] {
    std::map<int, int> m;
    // Counts up from 2 over the listed frames: 146 shows face 2 and 163 shows face 5.
    auto gather = [&](std::initializer_list<int> fs) {
      int k = 2;
      for (int f : fs) m[f] = k++;
    };
    // Counts down from 4, so a scene ends on the plain face 1: 204 shows 4 and 221 shows 1.
    auto back = [&](std::initializer_list<int> fs) {
      int k = 4;
      for (int f : fs) m[f] = k--;
    };
    // Four scenes have a gathering and a way back: "yuki_LU" from 146, "ame_hyouzan" from 405,
    // "ame_kazan" from 509 and "yuki_kazan" from 599. The two scenes over the lower left corner
    // have no entry.
    gather({146, 152, 157, 163});
    back({204, 210, 215, 221});
    gather({405, 411, 418, 424});
    back({469, 475, 482, 488});
    gather({509, 514, 519, 524});
    back({567, 571, 575, 579});
    gather({599, 604, 609, 614});
    back({657, 661, 665, 669});
    for (auto [a, b] : {std::pair{771, 2}, {776, 3}, {800, 2}, {805, 1}, {830, 2}, {835, 3}, {860, 2}, {865, 1}})
      m[a] = b;
    return m;
  }();
  return steps;
}

// The scenes over the right corner, where the body is a face of its own.
constexpr int kRightFirst = Cloud::kAmeKazan, kRightLast = Cloud::kYukiDoku - 1;

// A corner's ground is one string, so it cannot be hollow and mound at once; with another value
// both tests fail.
bool hollow(SecretRoot& r, Corner c) { return r.dekoboko_ST(c) == "BOKO"; }
bool mound(SecretRoot& r, Corner c) { return r.dekoboko_ST(c) == "DEKO"; }

}  // namespace

// --- Cloud ---------------------------------------------------------------------------

Cloud::Cloud() : Clip(kFrames) {
  setLook("secret.cloud");
  label("stay", kStay);
  label("on", kOn);
  label("ame", kAme);
  label("joushou1", kJoushou1);
  label("yuki_LU", kYukiLU);
  label("joushou2", kJoushou2);
  label("toziru", kToziru);
  label("ame_hyouzan", kAmeHyouzan);
  label("ame_kazan", kAmeKazan);
  label("yuki_kazan", kYukiKazan);
  label("yuki_doku", kYukiDoku);
  label("kougeki_shiro", kKougekiShiro);
  label("kougeki_hai", kKougekiHai);
  label("kougeki", kKougeki);
  label("kougeki_off", kKougekiOff);
  label("kougeki_kuro", kKougekiKuro);
  label("senmetsu", kSenmetsu);
  label("senmetsu_kuro", kSenmetsuKuro);
  label("senmetsu_shiro", kSenmetsuShiro);
  label("senmetsu_hai", kSenmetsuHai);
  label("kuma_chan", kKumaChan);

  place<CloudDrift>("kumo_dummy", 1, kFrames);
  // The name kumo1 is used for three placements in a row, so the path resolves throughout, but the
  // clip behind it changes. CloudBody has a child face `ppp` and CloudFaceBody has none.
  place<CloudBody>("kumo1", 1, kRightFirst - 1);
  place<CloudFaceBody>("kumo1", kRightFirst, kRightLast);
  place<CloudBody>("kumo1", kRightLast + 1, kFrames);
  place<CloudHand>("kumo_hand", 1, kFrames, At{0, 40});
  place<MoonCloud>("tsukikumo", 1, kFrames, At{0, 30});

  // Rain and snow over the corner they fall on (the cloud stands top centre).
  place<RainCurtain>("ame", 40, 100, At{-130, 60}, false);
  place<RainCurtain>("ame", 430, 470, At{-130, -60}, false);
  place<RainCurtain>("ame", 530, 565, At{130, -60}, false);
  place<RainCurtain>("yuki", 165, 200, At{-130, -60}, true);
  place<RainCurtain>("yuki", 620, 650, At{130, -60}, true);
  place<RainCurtain>("yuki", 700, 735, At{-130, 60}, true);

  // Every rain runs through 110..132 and every snow through 222..253.
  place<DevilExperienceMarker>("d", 115, 115);
  place<DevilExperienceMarker>("d2", 118, 118);
  place<LevelMarker>("m4", 120, 120);
  place<DevilExperienceMarker>("d", 232, 232);
  place<LevelMarker>("m4", 240, 240);
  place<LevelMarker>("m4", 300, 300);  // the fist
  place<LevelMarker>("m4", 362, 362);  // the second opening

  place<LightningHolder>("kaminari", kKougeki, kKougeki + 7);
  // The cloud holds on 916, the last frame of this placement, so the strike stays in place and can
  // play on to its own end at 62.
  place<BlackCloudStrike>("kuro", kKougekiKuro, 916);
}

Clip& Cloud::face() {
  // Over the right corner the body is itself the face, so the frame decides which path is valid.
  int f = currentFrame();
  if (f >= kRightFirst && f <= kRightLast) return at("kumo1");
  return at("kumo1.ppp");
}

void Cloud::cue(int frame) {
  auto& r = secretRoot(*this);
  struct Shadow {
    Clip& cloud;
    // Looked up on each call, so frames without a shadow cue do not search for it.
    void gotoAndPlay(const char* l) { inWorld(cloud, "kumo_kage").gotoAndPlay(l); }
  } shadow{*this};
  // Face frames return here, before the switch. A frame listed in faceSteps must not also get a
  // case below, as that case would not be reached.
  if (auto it = faceSteps().find(frame); it != faceSteps().end()) {
    face().gotoAndStop(it->second);
    return;
  }
  // The shadow has the same labels for these scenes, so one name starts both together.
  auto rainOrSnow = [&](const char* label) {
    gotoAndPlay(label);
    shadow.gotoAndPlay(label);
  };
  // The cloud shows once it is placed: from its appearance on.
  if (frame >= kOn)
    if (Clip* body = child("kumo1")) body->visible = true;
  switch (frame) {
    case 1:
      kobushi_hiraku = false;
      gotoAndStop("stay");
      break;
    case kShadowOn:
      shadow.gotoAndPlay("on");
      break;
    case kOnEnd:
      handOnOrBearRound();
      hold();
      break;
    case kRainCheck:
      // The order is a priority: with hollows at LD and LU, only the rain over LD plays. RU also
      // needs ppp(3) at 1. When nothing fits, the frame before passes and the next step checks
      // again.
      if (hollow(r, Corner::LD)) rainOrSnow("ame");
      else if (hollow(r, Corner::LU)) rainOrSnow("ame_hyouzan");
      else if (hollow(r, Corner::RU) && r.ppp(3) == 1) rainOrSnow("ame_kazan");
      else stepBack();  // back onto the hand-on: no hollow yet
      break;
    case 72:
      inWorld(*this, "p1.dekoboko").gotoAndPlay("mizu");
      // Each of the six rain and snow scenes clears the flag of its own corner in the cue that
      // changes the ground, here LD.
      r.dekoboko_LD = false;
      break;
    case 78:
      shadow.gotoAndPlay("ame_kaeru");
      break;
    case 105:
      shadow.gotoAndPlay("joushou");
      break;
    case 117:
      shadow.gotoAndPlay("yuki");
      break;
    case kRainEnd:
      handOnOrBearRound();
      hold();
      break;
    case kSnowCheck:
      // Same order of corners as for rain, but RU does not depend on ppp(3) here; the two cases
      // are told apart at 634.
      if (mound(r, Corner::LD)) rainOrSnow("yuki_doku");
      else if (mound(r, Corner::LU)) rainOrSnow("yuki_LU");
      else if (mound(r, Corner::RU)) rainOrSnow("yuki_kazan");
      else stepBack();  // back onto the end of the rain: no mound yet
      break;
    case 183:
      inWorld(*this, "p2.dekoboko").gotoAndPlay("yuki_on");
      if (r.ppp(2) == 0) inWorld(*this, "p2").gotoAndPlay("koori_yuki");
      // Recorded whether or not p2 was sent on, so the snow is known even if the iceberg did not
      // react now.
      r.yuki_hyouzan = true;
      r.dekoboko_LU = false;
      break;
    case 199:
      shadow.gotoAndPlay("yuki_LU_kaeru");
      break;
    case 227:
      shadow.gotoAndPlay("joushou2");
      break;
    case 238:
      shadow.gotoAndPlay("hand_pre");
      break;
    case kHandFormed:  // also the end of every snow
    case kFist:
      handOnOrBearRound();
      hold();
      break;
    case 287:
      shadow.gotoAndPlay("hand_on");
      break;
    case kMoonCheck:
      // Stepping back passes the turn, so the cloud tries again at each later step. Once the moon
      // is ready this frame does nothing and the clip plays on.
      if (!r.moon_ready) stepBack();  // the fist waits for the moon
      break;
    case kOpen:
      // The cloud rests while the hand turns and the fist opens by themselves; the fist releases
      // the moon cloud at its frame 22. The flag parks the drift when it next reaches its frame 1.
      hold();
      kobushi_hiraku = true;
      at("kumo_hand.ppp").gotoAndPlay("kaiten");
      at("kumo_hand.ppp.kobushi").gotoAndPlay("hiraku");
      break;
    case kClosed:
      hold();
      // The turn back closes the fist on its way and clears kobushi_hiraku at its frame 40.
      at("kumo_hand.ppp").gotoAndPlay("gyaku_kaiten");
      break;
    case 359:
      // Parks the drift for the second opening, as kOpen does for the first.
      kobushi_hiraku = true;
      break;
    case kSecondOpen:
      // Nothing passes here: the fist passes for the cloud at its frame 77, after it has switched
      // the lightning on.
      hold();
      at("kumo_hand.ppp").gotoAndPlay("kaiten2");
      at("kumo_hand.ppp.kobushi").gotoAndPlay("hiraku2");
      break;
    case kSecondClose:
      // The hand ends this step, passing for the cloud at its frame 84 when the fist is closed.
      hold();
      at("kumo_hand.ppp").gotoAndPlay("gyaku_kaiten2");
      break;
    case kLast:
      pass();
      hold();
      break;
    case kIdle:
      stepBack();  // onto 392, which hands on
      break;
    case 446:
      inWorld(*this, "p2.dekoboko").gotoAndPlay("ame_on");
      r.ike_hyouzan = true;
      r.dekoboko_LU = false;
      break;
    case 463:
      shadow.gotoAndPlay("ame_hyouzan_kaeru");
      break;
    case 471:
      // Only an iceberg that stands in the world takes the extra step; an
      // unplaced one rests and later appears in the pond.
      if (r.m(2).reaches(1) && r.ppp(2) == 0) {
        Clip& ice = inWorld(*this, "p2");
        ice.play();
        // The cloud's own step is still running, so the iceberg's extra step must not hand the
        // turn on as well. The second cast serves a p2 of another class that offers the same flag.
        if (auto* i = dynamic_cast<Iceberg*>(&ice)) i->junban_nashi = true;
        else if (auto* s = dynamic_cast<SkipsNextHandOn*>(&ice)) s->junban_nashi = true;
      }
      break;
    // The rains over the iceberg and the volcano join the common way up here, which takes them
    // past the markers at 115 to 120 and on to the pass at kRainEnd.
    case 495:
    case 586:
      gotoAndPlay("joushou1");
      break;
    case 544:
      r.ike_kazan_lvl = 1;
      r.dekoboko_RU = false;
      if (r.ppp(3) == 1) inWorld(*this, "p3.dekoboko.mizu").gotoAndPlay("ame_nomi");
      break;
    case 560:
    case 650:
      shadow.gotoAndPlay("ame_kazan_kaeru");
      break;
    case 634:
      inWorld(*this, "p3.dekoboko.yuki").gotoAndPlay("on");
      r.yuki_kazan = true;
      r.dekoboko_RU = false;
      if (r.ppp(3) == 0) {
        Clip& volcano = inWorld(*this, "p3");
        volcano.gotoAndPlay("hi_dis_pre");
        // Marks the volcano's run as started by the cloud, through whichever of the two classes p3
        // offers. With neither, the volcano still plays but is not marked.
        if (auto* v = dynamic_cast<Volcano*>(&volcano)) v->kumo_chu = true;
        else if (auto* o = dynamic_cast<StartedByCloud*>(&volcano)) o->kumo_chu = true;
      }
      break;
    // The snows over the volcano and the lower left corner join the common way up, with its
    // markers at 232 and 240, and pass at kHandFormed.
    case 676:
    case 760:
      gotoAndPlay("joushou2");
      break;
    case 726:
      r.yuki_doku = true;
      r.dekoboko_LD = false;
      // Both branches start the snow and put p1 on a matching still frame; ppp(1) only selects the
      // labels.
      if (r.ppp(1) == 0) {
        inWorld(*this, "p1.dekoboko.yuki").gotoAndPlay("yuki_on_bin");
        inWorld(*this, "p1").gotoAndStop("bin_to_yuki");
      } else {
        inWorld(*this, "p1.dekoboko.yuki").gotoAndPlay("yuki_nomi");
        inWorld(*this, "p1").gotoAndStop("yuki_nomi");
      }
      break;
    case 734:
      shadow.gotoAndPlay("yuki_doku_kaeru");
      break;
    // The hit at 790 belongs to "kougeki_shiro", which strikes once. Those at 848 and 852 belong
    // to "kougeki_hai", which strikes twice.
    case 790:
    case 848:
    case 852:
      r.damage_F(1);
      break;
    case 796:
      shadow.gotoAndPlay("kougeki_shiro_kaeru");
      break;
    case 856:
      shadow.gotoAndPlay("kougeki_hai_kaeru");
      break;
    case 812:
    case 871:
      // Hold before asking for the next attack: if that call sends this cloud to a new scene, a
      // later hold would stop the scene at once.
      hold();
      if (auto* w = secretWorldOf(*this)) w->kougeki_next_F();
      break;
    case 879:
    case 916:
    case 929:
    case 940:
    case 952:
    case kKumaChanEnd:
      hold();
      break;
    default: noCue();
  }
}

void Cloud::handOnOrBearRound() {
  // Whatever the cloud's last step in that order does (rain, snow, the hand
  // or an idle check), its end is where the bear round begins.
  auto& r = secretRoot(*this);
  std::string order;
  for (auto& n : r.junban) order += (order.empty() ? "" : ",") + n;
  // The whole list must match, in order and length. For example "p5,p4,p3,p1" without p2 passes
  // the turn as usual.
  if (order == "p5,p4,p3,p1,p2") {
    r.kuma_chan = true;
    inWorld(*this, "lilliput").gotoAndPlay("hyouzan_go2");  // no hand-on: the bear round ends the turn
  } else {
    pass();
  }
}

// --- the drift and the body -------------------------------------------------------------

CloudDrift::CloudDrift() : Clip(kFrames) {
  setLook("secret.cloud.drift");
  visible = false;
}

bool CloudDrift::mayDrift(bool resuming) {
  auto& r = secretRoot(*this);
  auto* cloud = dynamic_cast<Cloud*>(parent());
  bool open = cloud && cloud->kobushi_hiraku;
  // The two tests differ at the edge so that a rate near the limit does not switch the drift on
  // and off. With fps_i at 30 the floor is 29: a running drift goes on at exactly 29, while a
  // parked one waits for more. A drift outside a Cloud counts the fist as closed.
  double floor = static_cast<double>(r.fps_i) - 1;
  if (resuming) return r.velkchu == 0 && r.now_fps > floor && !open;
  return !(open || r.now_fps < floor || r.velkchu == 1);
}

void CloudDrift::cue(int frame) {
  if (frame != 1) return noCue();
  // Asked once per loop, so a drift under way finishes its round before it parks. Once parked, it
  // asks on every frame until it may go on.
  if (mayDrift(false)) return;
  hold();
  onEnterFrame([this] {
    if (!mayDrift(true)) return;
    clearEnterFrame();
    play();
  });
}

CloudBody::CloudBody() : Clip(CloudDrift::kFrames) {
  setLook("secret.cloud.body");
  place<CloudFace>("ppp", 1, CloudDrift::kFrames);
  place<CloudSync>("douki", 1, CloudDrift::kFrames);
}

void CloudBody::cue(int frame) {
  if (frame != 1) return noCue();
  hold();  // its sync clip moves it
  // Hidden over the empty place until the cloud is placed.
  if (Clip* cloud = parent()) visible = cloud->currentFrame() >= Cloud::kOn;
}

CloudFaceBody::CloudFaceBody() : Clip(5) {
  setLook("secret.cloud.face_body");
}

void CloudFaceBody::cue(int frame) {
  if (frame == 1) hold();
  else noCue();
}

CloudFace::CloudFace() : Clip(5) {
  setLook("secret.cloud.face");
}

void CloudFace::cue(int frame) {
  if (frame == 1) hold();
  else noCue();
}

// Names the drift as the clip to follow. The drift is placed over the cloud's whole length, unlike
// kumo1, so a newly placed body finds it already under way.
Clip* CloudSync::source() { return cloudOf(*this) ? cloudOf(*this)->find("kumo_dummy") : nullptr; }

// --- the hand ---------------------------------------------------------------------------

CloudHand::CloudHand() : Clip(1) {
  setLook("secret.cloud.hand");
  place<CloudHandSpin>("ppp", 1, 1);
}

CloudHandSpin::CloudHandSpin() : Clip(kFrames) {
  setLook("secret.cloud.hand_spin");
  label("stay", kStay);
  label("kaiten", kKaiten);
  label("gyaku_kaiten", kGyakuKaiten);
  label("kaiten2", kKaiten2);
  label("gyaku_kaiten2", kGyakuKaiten2);
  place<CloudFist>("kobushi", 1, kFrames);
}

void CloudHandSpin::cue(int frame) {
  Cloud* cloud = nullptr;
  // Only the ends of the two turns back need the cloud, so other frames skip the search.
  if (frame == 40 || frame == 84) cloud = cloudOf(*this);
  switch (frame) {
    case 1:
    case 23:
    case 56:
      hold();
      break;
    case 29:
    case 68:
    case 74:
      at("kobushi").gotoAndPlay("toziru");
      break;
    case 40:
      // Lets a parked drift resume, provided the frame rate and velkchu allow it.
      if (cloud) cloud->kobushi_hiraku = false;
      gotoAndStop("stay");
      break;
    case 84:
      // Closed after the second opening: this ends the cloud's step.
      if (cloud) cloud->kobushi_hiraku = false;
      // The hand is back at "stay" before the pass, so a step started by that pass finds it at
      // rest.
      gotoAndStop("stay");
      if (cloud) cloud->pass();
      break;
    default: noCue();
  }
}

CloudFist::CloudFist() : Clip(kFrames) {
  setLook("secret.cloud.fist");
  label("stay", kStay);
  label("hiraku", kHiraku);
  label("toziru", kToziru);
  label("hiraku2", kHiraku2);
  place<FistGlow>("ppp", 1, kFrames);
}

void CloudFist::cue(int frame) {
  switch (frame) {
    case 1:
      hold();
      break;
    case 22:
      hold();
      if (Cloud* c = cloudOf(*this)) c->at("tsukikumo").gotoAndPlay("on");  // the moon cloud is released
      break;
    // End of the closing, for either opening; the fist is parked for its next use.
    case 48:
      gotoAndStop("stay");
      break;
    case 77:
      hold();
      inWorld(*this, "inazuma").gotoAndStop("on");
      if (Cloud* c = cloudOf(*this)) c->pass();  // the second opening's step ends with the lightning
      break;
    default: noCue();
  }
}

FistGlow::FistGlow() : Clip(2) {
  setLook("secret.cloud.fist_glow");
  label("off", 1);
  label("on", 2);
}

void FistGlow::cue(int frame) {
  if (frame == 1) hold();
  else noCue();
}

// --- rain and snow ------------------------------------------------------------------------

RainCurtain::RainCurtain(bool snow) : Clip(1) {
  setLook(snow ? "secret.cloud.snow" : "secret.cloud.rain");
  constexpr int kDrops = 7;
  for (int k = 0; k < kDrops; ++k)
    place<Drop>("d" + std::to_string(k + 1), 1, 1, At{-45.0 + 15 * k, (k % 3) * 12.0}, snow);
}

Drop::Drop(bool snow) : Clip(snow ? 15 : 14), loopAt_(snow ? 10 : 9) {
  setLook(snow ? "secret.cloud.snow_drop" : "secret.cloud.rain_drop");
  label("on", 2);
}

void Drop::cue(int frame) {
  if (frame == 1) {
    // A random start keeps the drops from falling in step. Rain has 14 frames, so it starts
    // somewhere from 1 to 9; snow has 15 and starts from 1 to 10. Both ranges end on loopAt_, so
    // no drop starts beyond the frame that sends it back to "on".
    gotoAndPlay(1 + decoration(*this).below(totalFrames() - 5));
  } else if (frame == loopAt_) {
    gotoAndPlay("on");
  } else {
    noCue();
  }
}

// --- the finale's strikes -------------------------------------------------------------------

LightningHolder::LightningHolder() : Clip(2) {
  setLook("secret.cloud.lightning");
  label("stay", 2);
  // The strike exists on frame 1 alone, so sending the holder to "stay" takes it out of the tree.
  place<LightningStrike>("strike", 1, 1);
}

void LightningHolder::cue(int frame) {
  if (frame == 1) hold();
  else noCue();
}

LightningStrike::LightningStrike() : Clip(kFrames) {
  setLook("secret.cloud.lightning_strike");
  label("on", 2);
}

void LightningStrike::cue(int frame) {
  auto& r = secretRoot(*this);
  struct Glow {
    Clip& strike;
    // The path leads from the world through cloud, hand, spin and fist to the FistGlow, which lies
    // on another branch than the strike.
    void gotoAndStop(const char* l) { inWorld(strike, "p4.kumo_hand.ppp.kobushi.ppp").gotoAndStop(l); }
  } glow{*this};
  switch (frame) {
    case 1:
      gotoAndPlay("on");
      break;
    case 4:
    case 12:
      glow.gotoAndStop("off");
      r.y_damage_off_F();
      break;
    case 10:
      glow.gotoAndStop("on");
      r.y_damage_on_F("shiro");
      break;
    // After the short flash from 10 to 12 the glow stays on from here to 38. The strike calls
    // damage_F(1) four times in all, at 16, 22, 28 and 35.
    case 16:
      glow.gotoAndStop("on");
      r.y_damage_on_F("shiro");
      r.damage_F(1);
      break;
    case 22:
    case 28:
    case 35:
      r.damage_F(1);
      break;
    case 37:
      if (auto* w = secretWorldOf(*this)) w->kougeki_next_F();
      break;
    case 38: {
      r.y_damage_off_F();
      glow.gotoAndStop("off");
      // The cloud and the holder are fetched before the holder moves. Once it stands at "stay"
      // this strike is no longer placed, so the last call goes through the saved reference and not
      // through this clip.
      Clip& cloud = inWorld(*this, "p4");
      Clip* holder = parent();
      hold();
      if (holder) holder->gotoAndStop("stay");  // this strike leaves with it
      cloud.gotoAndStop("kougeki_off");
      break;
    }
    default: noCue();
  }
}

BlackCloudStrike::BlackCloudStrike() : Clip(kFrames) {
  setLook("secret.cloud.black_strike");
  place<BlackCloudBlink>("kumo", 1, kFrames);
}

void BlackCloudStrike::cue(int frame) {
  auto& r = secretRoot(*this);
  switch (frame) {
    // The blink runs from 2 to its hold at 9, so it is over before the first hit at 50.
    case 37:
      at("kumo").gotoAndPlay("tenmetsu");
      break;
    // Three hits follow at 50, 52 and 54, and the damage look stays on until 62.
    case 50:
      r.y_damage_on_F("shiro");
      r.damage_F(1);
      break;
    case 52:
    case 54:
      r.damage_F(1);
      break;
    case 62:
      // Switched off before the next attack is asked for; done afterwards, it could cancel a look
      // that the new attack has just switched on.
      r.y_damage_off_F();
      if (auto* w = secretWorldOf(*this)) w->kougeki_next_F();
      hold();
      break;
    default: noCue();
  }
}

BlackCloudBlink::BlackCloudBlink() : Clip(9) {
  setLook("secret.cloud.black");
  label("tenmetsu", 2);
}

void BlackCloudBlink::cue(int frame) {
  if (frame == 1 || frame == 9) hold();
  else noCue();
}

}  // namespace velk
