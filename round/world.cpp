/*
 * Keeps a round's turns in step between the sequencer, the elements and the boss. stepGiven offers
 * a step to the stage's ledger, a pass comes back through handOnFrom, and an accepted pass plays
 * the sequencer on. end_F closes the turn, makes the unplaced slots tappable again and, after the
 * last turn, starts the bar's finish. The ledger belongs to the stage, so without a stage no pass
 * moves the sequencer.
 */
#include "round/world.h"

#include "round/round_root.h"
#include "core/letterbox.h"
#include "round/game_over_board.h"
#include "round/round_end.h"
#include "round/round_util.h"
#include "round/turn_sequencer.h"
#include "runtime/stage.h"

namespace velk {

World::World(int totalFrames) : Clip(totalFrames), alive_(std::make_shared<World*>(this)) {}

World::~World() { *alive_ = nullptr; }

void World::placeRoundParts() {
  int last = totalFrames();
  place<TurnSequencer>("junban", 1, last);
  place<FinaleArrow>("yazirushi", 1, last);
  place<GameOverBoard>("game_over", 1, last);
}

void World::cue(int frame) {
  if (frame != 1) return noCue();
  auto& r = roundRoot(*this);
  letterboxShift(*this, r, ScreenEdge::Bottom);
  registerOnce(*this, MC_shoki_);
  hold();
  // x is read after the letterbox shift, so the recorded rest position includes it.
  r.all_x = x;
  kkk = 0;
  parked_ = false;
  lastStep_.clear();
  lastStepUid_ = 0;
  // The secret set-up drew the hearts before this world was built.
  if (dynamic_cast<SecretWorldBase*>(this)) r.heart_set_himitsu_F();
  if (Stage* s = stage()) {
    s->turns().reset();
    // The handler is held by the stage and may outlive this world, so it keeps a weak reference. A
    // captured `this` would dangle once the world is destroyed.
    std::weak_ptr<World*> self = alive_;
    s->setPassHandler([self, s](Clip& from) {
      auto alive = self.lock();
      World* w = alive ? *alive : nullptr;
      if (w && w->inTree()) {
        w->handOnFrom(describeClip(from));
      } else {
        s->diagnostics().report(DiagKind::NoWorld, describeClip(from) + " passes with no world");
      }
    });
  }
}

TurnSequencer* World::sequencer() { return dynamic_cast<TurnSequencer*>(child("junban")); }

// The clip is looked up by uid through the whole subtree rather than kept as a pointer, so one
// that has left the tree gives nullptr, not a stale address.
Clip* World::lastStepClip() const {
  if (!lastStepUid_) return nullptr;
  auto walk = [&](auto& self, const Clip& c) -> Clip* {
    for (auto& k : c.children()) {
      if (k->uid() == lastStepUid_) return k.get();
      if (Clip* f = self(self, *k)) return f;
    }
    return nullptr;
  };
  return walk(walk, *this);
}

std::string World::caller() const {
  if (stage() && stage()->runningCueClip()) {
    const Clip* c = stage()->runningCueClip();
    return describeClip(*c) + " (cue at frame " + std::to_string(stage()->runningCueFrame()) + ")";
  }
  return "a call outside any cue";
}

// --- turn accounting ---------------------------------------------------------------

void World::stepGiven(Clip& to) {
  lastStep_ = describeClip(to);
  lastStepUid_ = to.uid();
  if (stage()) stage()->turns().offerStep();
}

bool World::holdsAtBe() const {
  // Parking has already used up the step, so the ledger's count alone would let the sequencer run
  // past "be" during the devil's level-up.
  return parked_ || (stage() && stage()->turns().stepsWaiting() > 0);
}

bool World::takeStep(const std::string& who) {
  if (!stage()) return false;
  TurnLedger& t = stage()->turns();
  if (!t.inTurn()) return false;  // after end_F, before the next turn: nothing
  std::string detail = who;
  if (!lastStep_.empty()) detail += "; last step given to " + lastStep_;
  if (TurnSequencer* seq = sequencer()) detail += "; sequencer " + describeClip(*seq) + ", k " + std::to_string(seq->k);
  return t.handOn(detail);
}

void World::playSequencer() {
  if (TurnSequencer* seq = sequencer()) seq->play();
}

void World::junbanNext() { handOnFrom(caller()); }

void World::handOnFrom(const std::string& who) {
  if (takeStep(who)) playSequencer();
}

// Example: an element passes while boss_lvl_up_chu is set, so its step is taken, parked_ becomes
// true and the sequencer stays put. Once the flag is off, the next pass skips takeStep, plays the
// sequencer and unparks the turn.
void SecretWorldBase::handOnFrom(const std::string& who) {
  auto& r = roundRoot(*this);
  if (!stage() || !stage()->turns().inTurn()) return;  // the turn is over: nothing
  if (!r.boss_lvl_up_chu) {
    // A resume of a parked turn gives back no second step.
    if (parked_ || takeStep(who)) playSequencer();
    parked_ = false;
    r.boss_machi = false;
  } else {
    // The devil is levelling up: the turn waits until its level-up calls
    // junbanNext again. A park while parked is the devil parking once more.
    if (!parked_ && takeStep(who)) parked_ = true;
    r.boss_machi = true;
  }
}

void SecretWorldBase::kougeki_next_F() { at("yuusha").nextFrame(); }

// --- the container's operations ------------------------------------------------------

void World::end_F() {
  auto& r = roundRoot(*this);
  // A refused end returns before kkk is raised; counting one turn twice would finish the round a
  // placement early.
  if (stage() && !stage()->turns().endTurn(caller())) return;
  parked_ = false;
  r.boss_machi = false;
  if (TurnSequencer* seq = sequencer()) seq->gotoAndStop("stay");

  ++kkk;
  r.se_F("p_over");
  Clip& bar = r.clip().at("panel");
  for (int k = 1; k <= static_cast<int>(r.panel_i); ++k)
    if (r.ppp(k) == 1) bar.at(slotName(k)).gotoAndStop("on_stay");
  r.skip_off_F();
  if (dynamic_cast<SecretWorldBase*>(this)) r.velkchu = 0;
  // With panel_i 8 this holds from the eighth ended turn. The levels become "MAX" before the bar
  // plays "finish", so the reveal starts from the final values.
  if (kkk >= r.panel_i) {
    max_check();
    bar.gotoAndPlay("finish");
  } else {
    r.tweet_on_F("hikaeme");
  }
}

void World::max_check() {
  auto& r = roundRoot(*this);
  // With a maximum of 5, levels 5 and 6 become "MAX" and 4 stays a number. A level that is "MAX"
  // already is unchanged, so a repeated call does no harm.
  for (int k = 1; k <= static_cast<int>(r.panel_i); ++k)
    if (r.m(k).reaches(r.mmax(k))) r.m(k) = Level::Max();
}

void World::load_F(const std::string& name, const std::string& label) { at(name).gotoAndStop(label); }

void World::start_F(const std::string& name) { at(name).gotoAndStop("stay"); }

}  // namespace velk
