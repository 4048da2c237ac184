// The collection's view of the root: the purse, the picture pools and the
// capsule draw with its picture book, the shared state they read and write,
// and the few operations they ask of the rest of the game (the frame rate,
// the share button, achievements, the score, where the world and the panel
// bar rest).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "collection/capsule_state.h"
#include "collection/coin_state.h"
#include "collection/pools.h"
#include "core/core_state.h"
#include "core/root_view.h"
#include "core/sound_state.h"

namespace velk {

class PictureClip;

class CollectionRoot : public virtual RootView,
                       public virtual CoreState,
                       public virtual SoundState,
                       public virtual CoinState,
                       public virtual PoolState,
                       public virtual CapsuleState {
 public:
  // --- what the collection asks of the rest of the game --------------------------
  // fps_org = fps_i = rate, and the stage runs at it.
  virtual void set_fps_org_F(unsigned rate) = 0;
  // The share button offered in a form ("hikaeme", "hakkiri"), withdrawn.
  virtual void tweet_on_F(const std::string& form) = 0;
  virtual void tweet_off_F() = 0;
  // An achievement earned (reported when possible).
  virtual void GameService_UnlockAchievement(const std::string& id) = 0;
  // Adds to the total score, stores it, shows it and sends it to the leaderboard.
  virtual void addScore(long long points) = 0;
  // Where the world `all` and the panel bar `panel` rest on the stage (all_x,
  // panel_x): where the capsule screen's close puts them back.
  virtual double worldRestX() const = 0;
  virtual double panelBarRestX() const = 0;

  // --- the purse ---------------------------------------------------------------------
  // An award of `amount` coins of a kind ("kidou", "new_order", "get",
  // "tweet"); the panel resumes `caller` when it closes (not for "tweet").
  // Does nothing while the reward panel is absent.
  void coin_get_F(unsigned amount, const std::string& kind, Clip& caller);
  // Adds a signed amount to the purse (never below 0), saves it and shows it
  // on the coin display.
  void coin_zou_F(int amount);

  // --- the picture pools ---------------------------------------------------------------
  // Unlocks a pool by its field name ("local_normal1Arr"): sets its flag,
  // appends its pictures to both unlocked lists and saves them. Does nothing
  // when the pool is already open.
  void kaihou_F(std::string_view poolField);
  // Counts one placed panel for the placement tiers.
  void kaihou_panel_F();

  // --- the capsule draw and the picture book --------------------------------------------
  // The count of picture n (0 when never drawn, or n out of range).
  int getCount(int n) const;
  // Opens the capsule screen (capsule draw).
  void gacha_on_F();
  // fps_org = fps_i = the secret rate while the capsule screen is open; back
  // to the current stage's rate when it closes.
  void gacha_fps_on_F();
  void gacha_fps_off_F();
  // wakimichi_nokori = how many side-path scenes are still unseen.
  void wakimichi_check_F();
  // The machine's close button: the world and the panel bar come back and
  // the capsule screen closes.
  void gacha_close_F();

  // A book picture's first look: "stay" when never drawn, else "on"; it
  // ignores taps unless it carries a working hint.
  void get_hantei_F(const std::string& name, PictureClip& clip);
  // The picture inside the capsule box: remembered and hidden.
  void G_panel_F(Clip& clip);
  // The grey filter, darkened by 100 x level on the 0..255 scale.
  void saido0_F(Clip& clip, double level);
  // A hint button's tap: the hint window shows that picture's hint.
  void hint_F(Clip& tapped);
  // The end of a pop-in: the capsule box closes, the book takes swipes and
  // the duplicate button again.
  void hamekomi_owari_F();

  // Puffs on top of the root at a root point.
  void dupli_basun(double x, double y);
  void dupli_basun1_2(double x, double y);
  void dupli_basun2_1(double x, double y);
  void dupli_basun2_2(double x, double y);

 protected:
  ~CollectionRoot() = default;
};

// A root of its own for clips under a root without the collection's view:
// its state is its own and the operations it is asked for do nothing.
class DetachedCollectionRoot : public virtual CollectionRoot {
 public:
  DetachedCollectionRoot();
  ~DetachedCollectionRoot();
  Clip& clip() override { return *clip_; }
  void set_fps_org_F(unsigned) override {}
  void tweet_on_F(const std::string&) override {}
  void tweet_off_F() override {}
  void GameService_UnlockAchievement(const std::string&) override {}
  void addScore(long long) override {}
  double worldRestX() const override { return 0; }
  double panelBarRestX() const override { return 0; }

 private:
  std::unique_ptr<Clip> clip_;
};

// The root of the tree `c` is in, as the collection's root.
CollectionRoot& collectionRoot(Clip& c);

}  // namespace velk
