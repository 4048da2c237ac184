// Core's view of the root: the state the footer, the curtain, the dialogs,
// the title and the splash read and write, and the operations they ask of
// the rest of the game (the round, the collection, the platform services).
#pragma once

#include <memory>
#include <string>

#include "core/core_state.h"
#include "core/root_view.h"
#include "core/sound_state.h"

namespace velk {

// The pages the game opens in the browser.
enum class WebPage { review, agreement, pelinor, tamsu, quorvith };

class CoreRoot : public virtual RootView, public virtual CoreState, public virtual SoundState {
 public:
  // --- the stages -------------------------------------------------------------
  // The stage runs at `rate`, which becomes fps_org and fps_i.
  virtual void set_fps_org_F(unsigned rate) = 0;
  // Ends a skip: the skip button goes to "off", the rate returns to fps_org.
  virtual void skip_off_F() = 0;
  // The first normal clear's reveal (the stage switch's smoke): while nothing
  // has been cleared, the clear bonus and the secret stage opened; the normal
  // pools' pictures become drawable.
  virtual void openSecretStage() = 0;
  // The stage switch leaves a stage: its unplaced slots are barred.
  virtual void barUnplacedSlots() = 0;
  // A new round of the stage being played (the retry button).
  virtual void retryRound() = 0;
  // The footer's end-of-round state (the coexistence stage opens on it).
  virtual void showRoundEnd() = 0;
  // The player's language becomes `lang` (a language code).
  virtual void set_lang_F(const std::string& lang) = 0;

  // --- coins and the capsule draw ---------------------------------------------
  // Coins into the purse, with their effect at `caller` (the daily gift).
  virtual void coin_get_F(unsigned amount, const std::string& kind, Clip& caller) = 0;
  // Opens the capsule screen.
  virtual void openCapsuleScreen() = 0;

  // --- the share button ---------------------------------------------------------
  // Offered in a form ("hikaeme", "hakkiri"), withdrawn.
  virtual void tweet_on_F(const std::string& form) = 0;
  virtual void tweet_off_F() = 0;

  // --- the platform's services ------------------------------------------------
  virtual void openWebPage(WebPage page) = 0;
  // The address of a store page, opened in the browser.
  virtual void openUrl(const std::string& url) = 0;
  virtual void showLeaderboard() = 0;
  virtual void showAchievements() = 0;
  // The game's version as the title shows it.
  virtual std::string applicationVersion() = 0;
  // Quits the app (the exit dialog's OK).
  virtual void quitGame() = 0;

 protected:
  ~CoreRoot() = default;
};

// A root of its own for clips under a root without core's view: its state is
// its own and the operations it is asked for do nothing.
class DetachedCoreRoot : public virtual CoreRoot {
 public:
  DetachedCoreRoot();
  ~DetachedCoreRoot();
  Clip& clip() override { return *clip_; }
  void set_fps_org_F(unsigned) override {}
  void skip_off_F() override {}
  void openSecretStage() override {}
  void barUnplacedSlots() override {}
  void retryRound() override {}
  void showRoundEnd() override {}
  void set_lang_F(const std::string&) override {}
  void coin_get_F(unsigned, const std::string&, Clip&) override {}
  void openCapsuleScreen() override {}
  void tweet_on_F(const std::string&) override {}
  void tweet_off_F() override {}
  void openWebPage(WebPage) override {}
  void openUrl(const std::string&) override {}
  void showLeaderboard() override {}
  void showAchievements() override {}
  std::string applicationVersion() override { return {}; }
  void quitGame() override {}

 private:
  std::unique_ptr<Clip> clip_;
};

// The root of the tree `c` is in, as core's root.
CoreRoot& coreRoot(Clip& c);
// The same when the root has the view; nothing (and no report) otherwise.
CoreRoot* coreRootIf(Clip& c);

}  // namespace velk
