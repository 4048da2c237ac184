/*
 * Lets a caller drive a round from outside and tell whether it still moves, by reading the stage's
 * clip tree, the turn ledger and the root's round state. Clips are looked up by path on each call,
 * and a missing one counts as absent. StallWatch::observe, run once per tick, looks for a playing
 * clip, then hashes the round's progress and, when nothing plays and the round is not waiting, its
 * motion; stallReport confirms the stillness and roundSituation supplies the text.
 */
#include "game/round_driver.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <string_view>

#include "game/game_root.h"
#include "round/game_over_board.h"
#include "round/panel_bar.h"
#include "round/round_util.h"
#include "round/turn_sequencer.h"
#include "round/world.h"
#include "runtime/stage.h"

namespace velk {

namespace {

GameRoot* rootOf(Stage& stage) { return dynamic_cast<GameRoot*>(stage.root()); }

Clip* slotButton(Stage& stage, int k) {
  Clip* root = stage.root();
  return root ? root->find("panel." + slotName(k) + ".p_btn") : nullptr;
}

// The clips that carry a round: the world, the bar, the falling panel, the
// curtain, the coin panel and the run-time effects on the root.
bool isRoundPart(std::string_view n) {
  using namespace std::literals;
  // An empty name admits the run-time effects. Other named children of the root, coin_all for one,
  // have no say in whether the round moves.
  return n.empty() || n == "all"sv || n == "panel"sv || n == "touka"sv || n == "maku"sv || n == "coin_get_panel"sv;
}

template <class Fn>
void forRoundClips(Clip& root, Fn&& fn) {
  auto walk = [&](auto& self, Clip& c) -> void {
    fn(c);
    for (auto& k : c.children()) self(self, *k);
  };
  for (auto& c : root.children())
    if (isRoundPart(c->name())) walk(walk, *c);
}

// As forRoundClips, stopping at the first clip for which fn returns true.
template <class Fn>
bool forRoundClipsUntil(Clip& root, Fn&& fn) {
  auto walk = [&](auto& self, Clip& c) -> bool {
    if (fn(c)) return true;
    for (auto& k : c.children())
      if (self(self, *k)) return true;
    return false;
  };
  for (auto& c : root.children())
    if (isRoundPart(c->name()) && walk(walk, *c)) return true;
  return false;
}

bool anySlotTappable(Stage& stage, const GameRoot& r) {
  for (int k = 1; k <= static_cast<int>(r.panel_i); ++k)
    if (slotTappable(stage, k)) return true;
  return false;
}

// The result depends on the order of the inputs, so two values trading places change the hash.
// Unsigned overflow simply wraps.
uint64_t mix(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001b3ULL; }
// Keeps steps of 1/64 and drops the rest: 10.5 and 10.51 both become 672, so a smaller drift can
// pass as no motion. The signed cast comes first because coordinates may be negative.
uint64_t mixReal(uint64_t h, double d) { return mix(h, static_cast<uint64_t>(static_cast<int64_t>(d * 64))); }

}  // namespace

bool slotTappable(Stage& stage, int k) {
  Clip* b = slotButton(stage, k);
  return b && stage.tappable(*b);
}

bool tapSlot(Stage& stage, int k) { return stage.tapPath("panel." + slotName(k) + ".p_btn"); }

std::string endingOf(const GameRoot& root) {
  // The true ending has led on into the coexistence stage.
  if (root.mode_i == GameMode::kyouzon) return "true_end";
  auto* board = dynamic_cast<GameOverBoard*>(root.find("all.game_over"));
  // No board and a board without an ending both give the empty string, which roundEnded reads as
  // still running.
  if (!board || !board->showsEnding()) return "";
  return std::string(board->currentLabel());
}

bool roundEnded(const GameRoot& root) { return !endingOf(root).empty(); }

std::string roundSituation(Stage& stage) {
  GameRoot* r = rootOf(stage);
  if (!r) return "no game root";
  TurnLedger& t = stage.turns();
  std::string s = "turn " + std::to_string(t.turn()) + (t.inTurn() ? " (in progress)" : " (not in a turn)") +
                  ", steps waiting " + std::to_string(t.stepsWaiting());
  auto* world = dynamic_cast<World*>(r->find("all"));
  if (world) {
    s += ", turns ended " + std::to_string(world->kkk);
    if (world->parked()) s += ", parked for the devil";
    if (TurnSequencer* seq = world->sequencer()) s += "; sequencer " + describeClip(*seq) + ", k " + std::to_string(seq->k);
    if (!world->lastStep().empty()) {
      s += "; last step given to " + world->lastStep();
      if (Clip* c = world->lastStepClip()) s += ", now " + describeClip(*c);
    }
    if (Clip* boss = world->find("boss.boss")) s += "; boss " + describeClip(*boss);
  } else {
    s += "; no world container";
  }
  if (Clip* bar = r->find("panel")) s += "; panel bar " + describeClip(*bar);
  s += "; placed:";
  for (auto& n : r->junban) s += " " + n;
  std::string playing;
  int shown = 0;
  if (Clip* all = r->find("all")) {
    auto walk = [&](auto& self, Clip& c) -> void {
      // A one-frame clip may be flagged as playing but cannot advance, so it is left out. The list
      // stops at eight entries to keep the report short.
      if (c.playing() && c.totalFrames() > 1 && shown < 8) {
        playing += " " + describeClip(c) + ";";
        ++shown;
      }
      for (auto& k : c.children()) self(self, *k);
    };
    walk(walk, *all);
  }
  s += playing.empty() ? "; nothing playing in the world" : "; playing in the world:" + playing;
  return s;
}

std::optional<std::string> stallReport(Stage& stage) {
  GameRoot* r = rootOf(stage);
  if (!r || !r->find("panel") || !r->find("all")) return std::nullopt;  // not in a round
  if (roundEnded(*r) || anySlotTappable(stage, *r) || stage.queuedCues() > 0) return std::nullopt;
  bool moving = false;
  forRoundClips(*r, [&](Clip& c) { moving = moving || (c.playing() && c.totalFrames() > 1); });
  // Hooks can move a clip whose timeline rests. Unnamed effects are not asked about here, which is
  // why observe also compares motion between ticks.
  for (const char* part : {"all", "panel", "touka", "maku", "coin_get_panel"})
    if (Clip* c = r->find(part)) moving = moving || stage.hooksUnder(*c);
  if (moving) return std::nullopt;
  return "the round stalls: nothing plays and no slot can be tapped; " + roundSituation(stage);
}

std::optional<std::string> StallWatch::observe(Stage& stage) {
  if (stage.root() != rootClip_) {
    rootClip_ = stage.root();
    root_ = rootOf(stage);
  }
  GameRoot* r = root_;
  if (!r) return std::nullopt;
  uint64_t now = stage.tickCount();
  // The idle clock starts at the first observed tick, so ticks that ran before the watch began do
  // not count.
  if (!started_) {
    started_ = true;
    lastProgressTick_ = now;
  }

  // A clip of the round playing on its timeline: the round moves by itself,
  // so it cannot stall now. Most ticks end here.
  bool busy = false;
  // The walk stops at the first playing clip, so busy keeps the value from the last clip visited.
  forRoundClipsUntil(*r, [&](Clip& c) { return busy = c.playing() && c.totalFrames() > 1; });

  auto progressNow = [&] {
    TurnLedger& t = stage.turns();
    uint64_t progress = mix(mix(mix(0xcbf29ce484222325ULL, t.turn()), t.stepsWaiting()), t.inTurn());
    progress = mix(progress, r->junban.size());
    progress = mix(progress, std::hash<std::string_view>{}(toText(r->mode_i)));
    // The uid goes in beside the frame so that a clip rebuilt on the same frame still counts as
    // progress.
    for (const char* path : {"panel", "all.junban", "all.boss.boss", "all.game_over", "all.player", "all.yuusha", "maku"})
      if (Clip* c = r->find(path)) progress = mix(mix(progress, c->uid()), static_cast<uint64_t>(c->currentFrame()));
    if (auto* world = dynamic_cast<World*>(r->find("all"))) progress = mix(mix(progress, world->kkk), world->parked());
    return progress;
  };
  auto waitingForPlayer = [&] { return roundEnded(*r) || anySlotTappable(stage, *r) || !r->find("panel"); };

  // Progress of the round itself, looked at every few ticks: a round that
  // makes none for idleTicks is caught within that many ticks more.
  constexpr uint64_t kProgressEvery = 16;
  bool waiting = !busy && waitingForPlayer();
  // While a clip plays, progress is sampled only on multiples of 16: a step made at tick 33 is
  // noticed at tick 48, and the idle clock restarts from 48.
  if (!busy || now % kProgressEvery == 0) {
    uint64_t progress = progressNow();
    // Waiting for the player restarts the clock too, so a slow player is not reported as a stall.
    if (progress != lastProgress_ || waiting || (busy && waitingForPlayer())) lastProgressTick_ = now;
    lastProgress_ = progress;
  }

  // Forgetting the motion makes the next quiet stretch record a fresh baseline instead of
  // comparing with a hash from before the round moved.
  if (busy || waiting) {
    quiet_ = 0;
    motionKnown_ = false;
  } else {
    // Anything in the round moving, by timeline or by a per-frame callback.
    uint64_t motion = 0xcbf29ce484222325ULL;
    forRoundClips(*r, [&](Clip& c) {
      motion = mix(motion, c.uid());
      motion = mix(motion, static_cast<uint64_t>(c.currentFrame()));
      motion = mixReal(mixReal(mixReal(mixReal(motion, c.x), c.y), c.scaleX), c.alpha);
    });
    // The first quiet tick only records a baseline. With quietTicks_ at 40, the 40 matching ticks
    // after it raise quiet_ to 40, so the report comes on the 41st; any change of motion, queued
    // cue or hook in a named part sets the count back to 0.
    quiet_ = (stallReport(stage) && motionKnown_ && motion == lastMotion_) ? quiet_ + 1 : 0;
    lastMotion_ = motion;
    motionKnown_ = true;
  }
  // Clamped before narrowing, so a very long idle stretch cannot turn negative.
  int idle = static_cast<int>(std::min<uint64_t>(now - lastProgressTick_, INT_MAX));
  if (quiet_ >= quietTicks_)
    return "the round stalls: nothing has moved for " + std::to_string(quiet_) + " ticks and no slot can be tapped; " +
           roundSituation(stage);
  // This limit applies even while busy, so it catches a clip that loops forever without the round
  // advancing.
  if (idle >= idleTicks_)
    return "the round makes no progress: " + std::to_string(idle) + " ticks without a step, an end of turn or an ending; " +
           roundSituation(stage);
  return std::nullopt;
}

nlohmann::json roundFields(Stage& stage, uint64_t ticks) {
  nlohmann::json j;
  GameRoot* r = rootOf(stage);
  if (!r) return j;
  std::string order;
  for (auto& n : r->junban) order += n;
  j["order"] = order;
  // Made an object up front so that a bar with no slots yields {} rather than null. Values are
  // numbers, or the text "MAX" for a level at its maximum.
  nlohmann::json levels = nlohmann::json::object();
  for (int k = 1; k <= static_cast<int>(r->panel_i); ++k) {
    const Level& lv = r->m(k);
    if (lv.max)
      levels["m" + std::to_string(k)] = "MAX";
    else
      levels["m" + std::to_string(k)] = lv.n;
  }
  j["levels"] = levels;
  j["ending"] = endingOf(*r);
  j["score"] = r->round_ten;
  j["new_order"] = r->round_new_order;
  j["ticks"] = ticks;
  return j;
}

}  // namespace velk
