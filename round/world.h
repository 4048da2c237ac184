// The world container (root instance `all`): the base of the normal and the
// secret world. It owns the turn accounting of a round: the turn sequencer
// hands each clip it plays a step, every step hands the turn on exactly once
// with junbanNext, and the boss's turn ends with end_F.
//
// A derived world places its elements p1..pN, the boss `boss` and whatever
// else it shows, then calls placeRoundParts() (the sequencer, the finale
// arrow and the ending board). Its cue(1) must call World::cue(1).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "runtime/clip.h"

namespace velk {

class TurnSequencer;

class World : public Clip {
 public:
  explicit World(int totalFrames = 1);
  ~World() override;

  unsigned kkk = 0;  // turns ended in this round

  // --- the world container's operations -------------------------------------
  // A turn is over (the boss, or the world's own timeline). Ends the turn for
  // good: the sequencer goes to "stay" and boss_machi is cleared; a second
  // end_F in one turn is reported and changes nothing.
  void end_F();
  // A step is done. The clip whose cue is running is named in diagnostics.
  void junbanNext();
  // Every level at or above its maximum becomes "MAX".
  void max_check();
  // The child `name` goes to `label` and stops.
  void load_F(const std::string& name, const std::string& label);
  // The child `name` goes to "stay" and stops.
  void start_F(const std::string& name);

  // --- turn accounting (the sequencer's side) --------------------------------
  // The sequencer gives a step to `to` (an element's appearance or its next
  // development step).
  void stepGiven(Clip& to);
  // Whether the sequencer must wait at "be": a step it gave has not handed
  // on yet, or the turn is parked.
  bool holdsAtBe() const;
  bool parked() const { return parked_; }
  // The clip the sequencer gave the last step to, described for diagnostics
  // ("" before the first).
  const std::string& lastStep() const { return lastStep_; }
  Clip* lastStepClip() const;
  TurnSequencer* sequencer();

  // Where element k is drawn, in the world's coordinates: its level-up badge
  // pops up there. nullopt: at the marker itself.
  virtual std::optional<Point> elementSpot(int) const { return std::nullopt; }
  // The family of the element names on the badges ("normal", "secret").
  virtual const char* elementFamily() const { return "normal"; }

  // What the ending board says about the round that led to `ending` (its
  // label): why it ended, the way the hero took, what the hero had. Each a
  // line of the player's language, or "".
  struct EndingLines {
    std::string cause, route, had;
  };
  virtual EndingLines endingLines(const std::string&) const { return {}; }

 protected:
  void cue(int frame) override;
  // The sequencer `junban`, the finale arrow `yazirushi` and the ending board
  // `game_over`, spanning the whole timeline, on top of what is placed so far.
  void placeRoundParts();
  // Where a pass lands; `who` describes the clip that hands on.
  virtual void handOnFrom(const std::string& who);
  // A hand-on that the ledger accepts; false for a pass after the turn's end
  // (ignored) or one with no step waiting (reported).
  bool takeStep(const std::string& who);
  void playSequencer();
  std::string caller() const;

  bool parked_ = false;

 private:
  std::shared_ptr<World*> alive_;
  std::string lastStep_;
  uint64_t lastStepUid_ = 0;
  bool MC_shoki_ = false;
};

// The secret world's container: junbanNext parks the turn while the devil is
// levelling up (boss_lvl_up_chu) and the devil's second junbanNext resumes it;
// end_F also clears velkchu; kougeki_next_F moves the hero on one frame.
class SecretWorldBase : public World {
 public:
  explicit SecretWorldBase(int totalFrames = 1) : World(totalFrames) {}
  void kougeki_next_F();

 protected:
  void handOnFrom(const std::string& who) override;
};

}  // namespace velk
