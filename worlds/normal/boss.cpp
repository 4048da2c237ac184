/*
 * Scripts the boss's turns, the minions' raids and their attacks in the finale as clips whose
 * cue() acts at fixed frames. A clip rests at hold() until another one calls play() or
 * gotoAndPlay() on it, so a raid is a relay: NormalBoss stops at 79, BossBody throws, the minions
 * pass the play among themselves, and the last of them plays boss.boss on to the end of its turn.
 * Counters in root().w, such as mizo, zako and castle_lv, choose the branches. Frame numbers,
 * labels and instance paths depend on one another across the classes, so a change to one has to be
 * followed through the others.
 */
#include "worlds/normal/boss.h"

#include <algorithm>

#include "runtime/stage.h"

namespace velk {

namespace {

// Ends an attack of the finale: the hero's fight script takes the enemy's hit.
void enemyHit(NormalClip& c, Clip& world) { world.at("player.sentou").gotoAndPlay("enemy"); }

// Callers test the result for null before using it.
QuakeScript* quakeIn(Clip& world) { return world.atAs<QuakeScript>("boss.boss.zishin"); }

}  // namespace

// --- NormalBoss ------------------------------------------------------------------

NormalBoss::NormalBoss() : NormalClip(275, "normal.boss") {
  label("be", 1);
  label("taiki", 50);
  label("zako", 70);
  label("war", 100);
  label("kougeki_boss", 135);
  label("go_fire", 160);
  label("die", 190);
  label("kougeki_boss_red", 215);
  label("go_fire_red", 250);
  // The three children span the whole timeline, so the cues can reach them wherever a goto has
  // landed.
  place<BossBody>("boss", 1, 275);
  place<Flame>("fire", 1, 275);
  place<QuakeScript>("zishin", 1, 275);
}

void NormalBoss::cue(int frame) {
  auto r = root();
  auto endTurn = [&] {
    if (WorldLink* w = worldLink(*this)) w->end_F();
  };
  switch (frame) {
    case 1:
      registerOnce();
      hold();
      break;
    case 2:  // the sea check of every stomp
      // With sea at 1 the turn becomes the waiting turn from 50: the stomp at 15 and the count at
      // 49 are skipped, so mizo stays as it is.
      if (r.w.sea == 1) gotoAndPlay("taiki");
      break;
    case 15:  // the stomp
      sound("doshin");
      at("zishin").gotoAndPlay("on");
      parent()->play();  // the landscape plays on to its next hold
      break;
    case 49:
      endTurn();
      r.w.mizo += 1;
      // The label chosen here is where the next play() begins. mizo going from 2 to 3 rests on
      // "be" for another stomp; going from 3 to 4 rests on "zako", and the next turn is a raid.
      if (r.w.mizo < 4) gotoAndStop("be");
      else gotoAndStop("zako");
      break;
    case 59:  // a waiting turn
      endTurn();
      if (r.core.junban.size() < 4) gotoAndStop("taiki");
      else gotoAndStop("zako");
      break;
    case 79:  // a raid
      r.w.boss_turn = 1;
      at("boss").gotoAndPlay("zako");
      // Waits out the raid; the minion that finishes it plays this clip on to 83.
      hold();
      break;
    case 83:
      endTurn();
      // BossBody has already counted this raid. After the first and second, zako is 1 or 2 and the
      // boss returns to 70 for another; after the third it stays on 83, and the next play() lands
      // on 84, which ends a turn without a raid.
      if (r.w.zako < 3) gotoAndStop("zako");
      else hold();
      break;
    case 84:
      hold();
      endTurn();
      break;
    // --- the finale's fight
    case 111:
      sound("doshin");
      bgm(*this, "last");
      at("zishin").gotoAndPlay("on");
      break;
    case 113:
      hold();
      inWorld("player").play();
      break;
    case 133:
      inWorld("player").play();
      hold();
      break;
    case 141:
      // A draw of 0 jumps to 160, with the hit at 184 and the flame put out at 185. Otherwise the
      // clip plays on to the hit at 150 and the hold at 155. The red attack at 231 branches the
      // same way.
      fff = gameRandom(*this).below(4);
      if (fff == 0) gotoAndPlay("go_fire");
      break;
    case 150:
    case 184:
    case 240:
    case 274:
      enemyHit(*this, world());
      break;
    case 155:
    case 245:
      hold();
      break;
    case 185:
    case 275:
      at("fire").gotoAndPlay("finish");
      hold();
      break;
    case 194:
      stopAllSounds(*this);
      break;
    case 211:
      inWorld("player").play();
      hold();
      break;
    case 231:
      fff = gameRandom(*this).below(2);
      if (fff == 0) gotoAndPlay("go_fire_red");
      break;
    default: noCue();
  }
}

// --- BossBody --------------------------------------------------------------------

BossBody::BossBody() : NormalClip(49, "normal.boss.body") {
  label("zako", 2);
  place<SlimeShot>("slime", 5, 49);  // built anew for every throw
}

void BossBody::cue(int frame) {
  auto r = root();
  switch (frame) {
    case 1:
      hold();
      break;
    case 9:
      sound("slime");
      break;
    case 34:
      sound("slow");
      break;
    case 49:
      hold();
      inWorld("boss.velk").gotoAndPlay("on");
      // Counted at the end of the throw, so the slime placed at frame 5 still sees the number of
      // earlier raids.
      r.w.zako += 1;
      break;
    default: noCue();
  }
}

// --- SlimeShot -------------------------------------------------------------------

SlimeShot::SlimeShot() : NormalClip(3, "normal.boss.slime") {}

void SlimeShot::cue(int frame) {
  // zako 0, 1 and 2 show frames 1, 2 and 3; the clamp keeps a higher count on 3.
  if (frame == 1) gotoAndStop(std::clamp(root().w.zako + 1, 1, totalFrames()));
  else noCue();
}

// --- Flame -----------------------------------------------------------------------

Flame::Flame() : NormalClip(6, "normal.flame") {
  label("be", 3);
  label("finish", 5);
}

void Flame::cue(int frame) {
  switch (frame) {
    case 2:
      sound("fire");
      break;
    case 4:
      // Burns between 3 and 4 until another clip sends it to "finish", which lies beyond this
      // jump. The sound at 2 is outside the loop and so does not repeat.
      gotoAndPlay("be");
      break;
    case 5:
      sound("fire_off");
      break;
    case 6:
      hold();
      break;
    default: noCue();
  }
}

// --- QuakeScript -----------------------------------------------------------------

QuakeScript::QuakeScript() : NormalClip(10, "normal.boss.quake") {
  label("stay", 2);
  label("on", 3);
}

void QuakeScript::cue(int frame) {
  auto r = root();
  Clip& w = world();
  switch (frame) {
    case 1:
      registerOnce();
      // The usual strength: with fps_i at 30, k starts at 15 and the quake makes 14 moves, at k =
      // 15 down to 2.
      k_org = r.core.fps_i * 0.5;
      // The world's rest position, never where a screen has moved it to.
      x_org = r.round.all_x;
      y_org = r.core.kakushukuSlideY;
      gotoAndStop("stay");
      break;
    case 2:  // "stay"
      // Each return to "stay" puts the world back exactly and reloads k, so leftovers of one quake
      // don't reach the next.
      w.x = x_org;
      w.y = y_org;
      k = k_org;
      break;
    case 9:
      // The quake also breaks off when now_fps falls to 80% of fps_i or below, for instance 24 out
      // of 30.
      if (k > 1 && r.core.now_fps > r.core.fps_i * 0.8) {
        double i = r.w.zako < 3 ? k / 4 : k / 8;
        int tate = decorationRandom(*this).below(8) + 1;
        // Swings to the other side of the rest position each time, starting with the right. The
        // offsets are taken from x_org and y_org, not from the present place, so they can't add up
        // to a drift.
        w.x = w.x > x_org ? x_org - i : x_org + i;
        // With zako below 3 and k = 12, i is 3: tate 2 gives y_org + 1.5, tate 6 gives y_org -
        // 0.5.
        w.y = tate > 4 ? y_org - i / tate : y_org + i / tate;
        bool fastForward = stage() && CoreState::fastForwardRate(stage()->frameRate());
        // During fast forward k drops to 0, so the next pass through 9 ends the quake after this
        // single move.
        k = fastForward ? 0 : k - 1;
      } else {
        gotoAndStop("stay");
      }
      break;
    case 10:
      gotoAndPlay("on");
      break;
    default: noCue();
  }
}

// --- GroundMinion ----------------------------------------------------------------

GroundMinion::GroundMinion() : NormalClip(30, "normal.minion.ground") {
  label("stay", 2);
}

void GroundMinion::cue(int frame) {
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case 8:
      sound("zako");
      break;
    // The holds cut one timeline into raids: up to 17, up to 28, then up to 30. The last one does
    // not wake the boss; BlueMinion does that at its own frame 30.
    case 17:  // end of the first raid
    case 28:  // end of the second raid
      hold();
      inWorld("boss.boss").play();
      break;
    case 30:
      hold();
      break;
    default: noCue();
  }
}

// --- MinionGroup -----------------------------------------------------------------

MinionGroup::MinionGroup() : NormalClip(12, "normal.minions") {
  // With the holds at 4, 8 and 12, each play() of the group lets in one more minion: the lead,
  // then the blue, then the small one. The later two play the lead minion on when they reach their
  // frame 19.
  place<LeadMinion>("zako01", 2, 12);
  place<BlueMinion>("zako02", 5, 12);
  place<SmallMinion>("zako03", 9, 12);
}

void MinionGroup::cue(int frame) {
  switch (frame) {
    case 1:
    case 4:
    case 8:
    case 12:
      hold();
      break;
    default: noCue();
  }
}

// --- LeadMinion ------------------------------------------------------------------

LeadMinion::LeadMinion() : NormalClip(547, "normal.minion.lead") {
  label("ou", 167);
  label("die", 270);
  label("kougeki_full", 370);
  label("kougeki_full_f", 400);
  label("koutai", 440);
  label("kougeki_fusho", 490);
  label("kougeki_fusho_f", 515);
  label("full", 545);
  label("husho_ok", 546);
  label("husho_no", 547);
  place<LeadMinionBody>("zako", 1, 547);
  place<Flame>("fire", 1, 547);
  place<MinionPose>("sss", 1, 547);
  place<LeadMinionFaint>("hinshi", 1, 547);
}

void LeadMinion::cue(int frame) {
  auto r = root();
  auto* body = dynamic_cast<LeadMinionBody*>(child("zako"));
  auto keepWing = [&] {
    if (!body) return;
    // Saved before the body steps on, since the body's cues at 2 to 4 restart the wing at wing_i +
    // 1: a wing at 43 goes on at 44.
    body->wing_i = body->at("wing").currentFrame();
    body->nextFrame();
  };
  auto shake = [&](double k) {
    if (QuakeScript* q = quakeIn(world())) {
      // "on" lies past the "stay" frame that reloads k, so a strength set here survives the jump
      // and lasts for this one quake. With fps_i at 30 the landing shakes with 9, the end of the
      // raid with 30.
      q->k = k;
      q->gotoAndPlay("on");
    }
  };
  switch (frame) {
    case 1:  // first raid
    case 2:  // second raid
      inWorld("boss.zako01").play();
      hold();
      break;
    case 3:  // third raid
      inWorld("boss.zako01").play();
      break;
    case 14:
      hold();
      // The blue minion goes on from 19 to 30, where castle_lv decides: above 1 it plays this clip
      // into the attack on the castle, otherwise it resumes the boss and the raid is over.
      inWorld("zako.zako02").play();
      break;
    // --- the attack on the castle
    case 21:
      // The wing sets the moment of take-off: this clip waits here until the wing reaches its
      // frame 11 and plays it on.
      at("zako.wing").play();
      hold();
      break;
    case 50:
      keepWing();
      break;
    case 56:
      keepWing();
      at("sss").nextFrame();
      break;
    case 66:
      keepWing();
      if (body) body->wing_stop = 1;
      break;
    case 72:
      shake(r.core.fps_i * 0.3);
      inWorld("p6.heitai").play();
      // At castle_lv 2 the clip skips from 72 to 167 and, at 169, on to "die". At 3 or 4 it first
      // goes through the exchanges at 95 to 165. At 5 it holds at 169 instead, and the thunder
      // from 170 follows.
      if (r.w.castle_lv == 2) gotoAndStop("ou");
      else hold();
      break;
    case 95:
    case 118:
    case 142:
    case 165:
      hold();
      inWorld("p6.heitai").play();
      break;
    case 96:
    case 166:
    case 316:
      at("fire").gotoAndPlay("finish");
      break;
    case 100:
    case 261:
    case 265:
      hold();
      break;
    case 163:
      // "finish" left the flame held on its last frame, so it has to start again from 1.
      at("fire").gotoAndPlay(1);
      break;
    case 169:
      if (r.w.castle_lv <= 4) gotoAndPlay("die");
      else hold();
      break;
    case 170:
      at("zako.sander").gotoAndPlay("on");
      break;
    case 203:
      at("zako").nextFrame();
      inWorld("p6.heitai.sander").play();
      break;
    case 227:
      // The body has come from 1 to 4 at frames 50, 56 and 66 and to 5 at 203; this step reaches
      // 6, whose cue records the wound.
      at("zako").nextFrame();
      at("sss").gotoAndStop(1);
      break;
    case 236:
      shake(r.core.fps_i * 0.3);
      break;
    case 260:
      hold();
      inWorld("p6.heitai").play();
      break;
    case 315:
      hold();
      inWorld("p6.shiro3.enjou").play();
      saveIroiro(*this, "waki_p20", true);
      break;
    case 322:
      at("zako").gotoAndStop("back_nomal");
      break;
    case 347:
      // The stepping by nextFrame() counts from body frame 1, so the body is set back there.
      at("zako").gotoAndStop(1);
      at("sss").gotoAndStop(1);
      break;
    case 356:  // end of the raid
      shake(r.core.fps_i);
      inWorld("boss.boss").play();
      hold();
      break;
    // --- the finale's attacks
    case 384:
    case 412:
    case 503:
    case 527:
      enemyHit(*this, world());
      break;
    case 385:
    case 436:
    case 463:
    case 504:
    case 544:
      hold();
      break;
    case 432:
    case 540:
      at("fire").gotoAndPlay("finish");
      break;
    case 443:
    case 450:
    case 456:
      if (auto* hearts = dynamic_cast<BattleHearts*>(&inWorld("player.sentou"))) {
        // A reference, so the loss is counted in the fight itself. One heart goes at each of the
        // three frames, but the last stays: from 3, e3 and e2 go off and 456 takes none.
        int& e_h = hearts->enemyHearts();
        if (e_h > 1) {
          inWorld("player.e" + std::to_string(e_h)).gotoAndStop("off");
          e_h -= 1;
        }
      }
      if (frame == 456) {
        inWorld("player.ousama.sander_s").gotoAndPlay("owari");
        inWorld("player").gotoAndPlay("danmatsuma");
      }
      break;
    default: noCue();
  }
}

// --- LeadMinionBody --------------------------------------------------------------

LeadMinionBody::LeadMinionBody() : NormalClip(11, "normal.minion.lead.body") {
  label("back_nomal", 11);
  place<MinionWing>("wing", 1, 11);
  place<MinionThunder>("sander", 1, 11);
}

void LeadMinionBody::cue(int frame) {
  auto r = root();
  switch (frame) {
    case 1:
      hold();
      break;
    case 2:
    case 3:
    case 4:  // the wing flaps on without a jump
      hold();
      at("wing").gotoAndPlay(wing_i + 1);
      break;
    case 5:
      at("sander").gotoAndStop("off");
      at("wing").gotoAndPlay("be");
      break;
    case 6:  // the lead minion is wounded
      r.w.zako01_husho = 1;
      break;
    case 11:
      at("wing").gotoAndPlay("be");
      break;
    default: noCue();
  }
}

// --- MinionWing ------------------------------------------------------------------

MinionWing::MinionWing() : NormalClip(64, "normal.minion.lead.wing") {
  label("be", 38);
  label("sss", 52);
}

void MinionWing::cue(int frame) {
  switch (frame) {
    case 1:
    case 64:
      hold();
      break;
    case 11:  // the lead minion takes off
      // The grandparent is the LeadMinion holding at 21; the direct parent is just its body.
      if (parent() && parent()->parent()) parent()->parent()->play();
      break;
    case 42: {
      auto* body = dynamic_cast<LeadMinionBody*>(parent());
      // "sss" lies past the loop, so the wing runs out to its hold at 64. The test sits inside the
      // loop and takes effect on the next pass through 42.
      if (body && body->wing_stop == 1) gotoAndPlay("sss");  // stop flapping
      else play();
      break;
    }
    case 49:
    case 50:
    // The body can restart the wing at wing_i + 1, beyond the jump at 49, so 50 and 51 lead back
    // too.
    case 51:  // flapping loop
      gotoAndPlay("be");
      break;
    default: noCue();
  }
}

// --- MinionThunder ---------------------------------------------------------------

MinionThunder::MinionThunder() : NormalClip(19, "normal.minion.thunder") {
  label("on", 6);
  label("off", 12);
}

void MinionThunder::cue(int frame) {
  switch (frame) {
    case 1:
      hold();
      break;
    case 5:
      k = 5;
      gotoAndPlay("on");
      break;
    case 19:
      // Starting from k = 5, the clip returns to "off" five times and holds when it reaches 19 for
      // the sixth time.
      if (k > 0) {
        k -= 1;
        gotoAndPlay("off");  // flicker
      } else {
        hold();
      }
      break;
    default: noCue();
  }
}

// --- MinionPose, LeadMinionFaint -----------------------------------------------------

MinionPose::MinionPose() : NormalClip(3, "normal.minion.lead.sss") {}

void MinionPose::cue(int frame) {
  if (frame == 1) hold();
  else noCue();
}

LeadMinionFaint::LeadMinionFaint() : NormalClip(1, "normal.minion.lead.hinshi") {
  place<MinionThunder>("sander", 1, 1);
}

// --- BlueMinion ------------------------------------------------------------------

BlueMinion::BlueMinion() : NormalClip(78, "normal.minion.blue") {
  label("hurimuku", 31);
  label("kougeki", 45);
  label("kougeki_ushiro", 59);
}

void BlueMinion::cue(int frame) {
  auto r = root();
  switch (frame) {
    case 1:
      sound("zako");
      break;
    case 19:
      hold();
      inWorld("zako.zako01").play();
      break;
    case 30:
      if (r.w.castle_lv > 1) inWorld("zako.zako01").play();  // the castle is attacked
      else inWorld("boss.boss").play();                      // end of the third raid
      hold();
      break;
    case 44:  // end of "hurimuku"
    case 58:
    case 78:
      hold();
      break;
    // In both attacks the hit falls one frame before the hold: 57 then 58, 77 then 78.
    case 57:
    case 77:
      enemyHit(*this, world());
      break;
    default: noCue();
  }
}

// --- SmallMinion -----------------------------------------------------------------

SmallMinion::SmallMinion() : NormalClip(39, "normal.minion.small") {
  label("kougeki", 20);
}

void SmallMinion::cue(int frame) {
  switch (frame) {
    case 1:
      sound("zako");
      break;
    case 19:
      hold();
      inWorld("zako.zako01").play();
      break;
    case 38:
      enemyHit(*this, world());
      break;
    case 39:
      hold();
      break;
    default: noCue();
  }
}

// --- thunder swords --------------------------------------------------------------

ThunderSword::ThunderSword() : NormalClip(4, "normal.thunder_sword") {
  label("be", 3);
}

void ThunderSword::cue(int frame) {
  switch (frame) {
    case 2:
      sound("sander");
      break;
    case 4:
      gotoAndPlay("be");
      break;
    default: noCue();
  }
}

SoldiersThunderSword::SoldiersThunderSword() {}

void SoldiersThunderSword::cue(int frame) {
  // The base class leaves frame 1 alone and would play on; holding here makes the sword wait for a
  // play(), after which sound and loop are the base's.
  if (frame == 1) hold();
  else ThunderSword::cue(frame);
}

ThunderSwordEnd::ThunderSwordEnd() : NormalClip(14, "normal.thunder_sword.end") {
  label("be", 3);
  label("owari", 7);  // past the loop: on to the hold at 14
}

void ThunderSwordEnd::cue(int frame) {
  switch (frame) {
    case 6:
      // Loops over 3 to 6 until another clip jumps to "owari", the way to 14 and the parent's next
      // step.
      gotoAndPlay("be");
      break;
    case 14:
      hold();
      if (parent()) parent()->nextFrame();
      break;
    default: noCue();
  }
}

// --- Blast, BlastSpin ------------------------------------------------------------

Blast::Blast() : NormalClip(18, "normal.blast") {}

void Blast::cue(int frame) {
  switch (frame) {
    case 1:
      registerOnce();
      break;
    case 18:
      hold();
      // A parent can hold while the blast runs and is played on when it ends.
      if (parent()) parent()->play();
      break;
    default: noCue();
  }
}

BlastSpin::BlastSpin() : NormalClip(1, "normal.blast.spin") {
  place<Blast>("bakuhatsu", 1, 1);
}

void BlastSpin::cue(int frame) {
  if (frame != 1) return noCue();
  onEnterFrame([this] {
    // Looked up afresh on each call and tested, so the handler does nothing while the blast is
    // absent.
    if (Clip* b = child("bakuhatsu")) b->rotation += 2;
  });
}

}  // namespace velk
