// The round engine's view of the root: the state the panel bar, the slots,
// the turn sequencer, the hero status and the round end read and write, and
// the operations the round gives the root (round reset, status and hearts,
// level-up effects, score, end-of-round footer state, retry).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/core_state.h"
#include "core/root_view.h"
#include "core/sound_state.h"
#include "round/round_state.h"

namespace velk {

class GameServices;

class RoundRoot : public virtual RootView,
                  public virtual CoreState,
                  public virtual SoundState,
                  public virtual RoundState {
 public:
  // --- what the round asks of the rest of the game ------------------------------
  // The share button offered in a form ("hikaeme", "hakkiri"), withdrawn.
  virtual void tweet_on_F(const std::string& form) = 0;
  virtual void tweet_off_F() = 0;
  // Ends a skip.
  virtual void skip_off_F() = 0;
  // Pictures of a pool become drawable; the placed panels' pictures do.
  virtual void kaihou_F(std::string_view poolField) = 0;
  virtual void kaihou_panel_F() = 0;
  // Coins into the purse, with their effect at `caller`; the purse.
  virtual void coin_get_F(unsigned amount, const std::string& kind, Clip& caller) = 0;
  virtual unsigned purse() const = 0;
  // The game services (the leaderboard).
  virtual GameServices& gameServices() = 0;
  // The secret world's backdrop is on (its hero starts the finale walking).
  virtual bool haikeiOn() const = 0;

  // Round reset, run first by the normal and the secret stage set-ups (which
  // put the collection's coin display back to rest themselves).
  void shoki_settei_F();
  // Adds delta to the status field kind + "_i" ("lvl", "kougeki", "bougyo",
  // "coin") and shows it in the status panel's kind + "_txt"; a delta of 0
  // only refreshes the text. A "MAX" hero level stays "MAX".
  void st_set_F(const std::string& kind, int delta);
  // Refreshes all four status texts.
  void st_set_F();
  // Normal stage: hearts 1..6 to "no", 1..heart_full to "off", 1..heart to "on".
  void heart_set_F();
  // Secret stage: the world's status clip, hearts 1..heart_full "off", 1..heart "on".
  void heart_set_himitsu_F();
  // Secret stage: heart number `heart` goes "off", heart -= n, "damage".
  // Nothing with no heart left.
  void damage_F(int n);
  // The secret hero's flash: its `ppp` to "shiro" or "aka"; back to "stay".
  void y_damage_on_F(const std::string& colour);
  void y_damage_off_F();
  // A level-up (or bear) effect on top of everything at root coordinates.
  // Returns the effect (nullptr without a stage) so that a marker can caption it.
  Clip* dupli(double x, double y, const std::string& name);
  void dupli_bear(double x, double y, const std::string& name);
  // Adds to the total score, stores it, shows it and sends it to the leaderboard.
  void score_mugen_F(long long points);
  // The footer's end-of-round state.
  void omake_on_F();
  // The retry (the RetryButton's tap while "on" or "tenmetsu").
  void retry_F();


 protected:
  ~RoundRoot() = default;
};

// A root of its own for clips under a root without the round's view: its
// state is its own and the operations it is asked for do nothing.
class DetachedRoundRoot : public virtual RoundRoot {
 public:
  DetachedRoundRoot();
  ~DetachedRoundRoot();
  Clip& clip() override { return *clip_; }
  void tweet_on_F(const std::string&) override {}
  void tweet_off_F() override {}
  void skip_off_F() override {}
  void kaihou_F(std::string_view) override {}
  void kaihou_panel_F() override {}
  void coin_get_F(unsigned, const std::string&, Clip&) override {}
  unsigned purse() const override { return 0; }
  GameServices& gameServices() override { return *services_; }
  bool haikeiOn() const override { return false; }

 private:
  std::unique_ptr<Clip> clip_;
  std::unique_ptr<GameServices> services_;
};

// The root of the tree `c` is in, as the round's root.
RoundRoot& roundRoot(Clip& c);

}  // namespace velk
