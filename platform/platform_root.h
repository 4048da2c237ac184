// The platform services' view of the root: the state the game-services
// client, the share and its score panel, the games views, the sign-in button
// and the inquiry screen read and write; the root's platform operations; and
// the few facts and operations they ask of the rest of the game.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/core_state.h"
#include "core/game_env.h"
#include "core/root_view.h"
#include "core/sound_state.h"
#include "platform/platform_state.h"

namespace velk {

class ExternalLinks;
class GameServices;
class Sharing;

class PlatformRoot : public virtual RootView,
                     public virtual CoreState,
                     public virtual SoundState,
                     public virtual PlatformState {
 public:
  // --- what the platform services ask of the rest of the game ----------------
  // What the front end handed the game (the data folder, open-URL).
  virtual const GameEnv& env() const = 0;
  // Where a share goes.
  virtual Sharing& sharing() = 0;
  // Coins into the purse, with their effect at `caller` (the daily share reward).
  virtual void coin_get_F(unsigned amount, const std::string& kind, Clip& caller) = 0;
  // Earned: reported through the game services the game uses.
  virtual void GameService_UnlockAchievement(const std::string& id) = 0;
  // The share message's facts kept elsewhere: the pictures collected
  // (local_G_get_i) and the normal round's panda ending (panda_ok).
  virtual unsigned picturesCollected() const = 0;
  virtual bool pandaEnding() const = 0;
  // A share at the round's end: the panel bar's order numbers are hidden from
  // the screenshot and its order-reveal button offered.
  virtual void hideOrderNumbers() = 0;

  // --- game services -----------------------------------------------------------
  // Signs in unless signed in; `completion` replaces the usual sign-in
  // completion.
  void GameService_SignIn(std::function<void()> completion = {});
  // Reports the lowest pending achievement when signed in and nothing is in
  // flight; each confirmed report goes on to the next.
  void GameService_UnlockAchievementDone();
  void GameService_ShowAchievement();
  void GameService_ShowLeaderboard();
  void GameServices_ShowGooglePlayBtn();
  // Earning: the pending bit is set and flushed, then reported if possible.
  // An id that is not one of the game's achievements changes nothing.
  void GameService_EarnAchievement(const std::string& id);
  // Pending bits as one set (bit i = achievement i), read from the store.
  uint64_t pendingAchievements() const;
  // The sign-up (or the check of the stored id) succeeded: the pending
  // achievements are reported. Services that remember an earlier sign-in
  // (the desktop's) sign in again first; the sign-in's completion reports them.
  void GameService_SignUpComplete();
  // The back key while a view of the game services is open closes it; false
  // when none is open.
  bool GameServices_BackKey();
  // The services the rest of the game calls (GameRoot::gameServices()
  // defaults to these).
  GameServices& ownGameServices();

  // --- sharing -------------------------------------------------------------------
  // Hands the message and the screenshot to the sharing service, then
  // SNS_Complete() at once.
  void SNS_SendTwitter(const std::string& message);
  // The whole stage drawn into a 480 × 800 PNG over opaque white.
  std::vector<uint8_t> ScreenShot();
  // The daily share reward: the first share of a day gives the coin roulette.
  void SNS_Complete();

  // --- links -----------------------------------------------------------------------
  void OpenWeb_tamsu();
  void OpenWeb_pelinor();
  void OpenWeb_quorvith();
  void OpenWeb_review();
  void OpenWeb_agreement();
  // The inquiry form as a self-submitting POST page opened in the browser.
  void OpenInquiryForm();
  // The inquiry form's fields, in order.
  std::vector<std::pair<std::string, std::string>> inquiryFields() const;
  ExternalLinks& ownLinks();

 protected:
  ~PlatformRoot() = default;

 private:
  void onSignInComplete();
  // The stored total score to the leaderboard (nothing while it is 0).
  void sendStoredScore();
  void onSignInError();
  void onAchievementReported(bool confirmed);
  void openView(int command);
  void openPage(const std::string& url);
  // An event from gc, run as an external event of the stage.
  std::function<void(const GameClinetEvent&)> onGameThread(std::function<void(const GameClinetEvent&)> fn);
};

// A root of its own for clips under a root without the platform view: its
// state is its own, it shares nothing and the operations it is asked for do
// nothing.
class DetachedPlatformRoot : public virtual PlatformRoot {
 public:
  DetachedPlatformRoot();
  ~DetachedPlatformRoot();
  Clip& clip() override { return *clip_; }
  const GameEnv& env() const override { return env_; }
  Sharing& sharing() override { return *sharing_; }
  void coin_get_F(unsigned, const std::string&, Clip&) override {}
  void GameService_UnlockAchievement(const std::string&) override {}
  unsigned picturesCollected() const override { return 0; }
  bool pandaEnding() const override { return false; }
  void hideOrderNumbers() override {}

 private:
  std::unique_ptr<Clip> clip_;
  GameEnv env_;
  std::unique_ptr<Sharing> sharing_;
};

// The root of the tree `c` is in, as the platform services' root.
PlatformRoot& platformRoot(Clip& c);

}  // namespace velk
