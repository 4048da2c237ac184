// GameRoot: the root clip. Its timeline holds the start-up, the title and the
// three stages; its fields are the subsystems' state structs combined.
//
// Root timeline:
//   1 start-up cue (stage sizing, letterbox offsets, services)
//   2 initialisation cue (stores opened); rests here while the splash plays
//   3 "title"          rests here
//   4 "retry"          normal-stage set-up; 5 the normal stage rests here
//   6 "retry_himitsu"  secret-stage set-up; 7 the secret stage rests here
//   8 "retry_kyouzon"  coexistence entry;   9 the coexistence stage rests here
// The world `all`, the panel bar `panel` and the start arrow `yazirushi` are
// present on the rest frames only, so every stage label rebuilds them fresh.
// Everything that works across stage changes spans every frame.
#pragma once

#include <memory>
#include <string>

#include "collection/capsule_state.h"
#include "collection/coin_state.h"
#include "collection/collection_root.h"
#include "collection/pools.h"
#include "core/core_root.h"
#include "core/core_state.h"
#include "core/game_env.h"
#include "core/sound_state.h"
#include "online/online_root.h"
#include "platform/platform_root.h"
#include "platform/platform_state.h"
#include "round/round_root.h"
#include "runtime/clip.h"
#include "worlds/normal/finale/finale_root.h"
#include "worlds/normal/normal_world_state.h"
#include "worlds/secret/secret_root.h"

namespace velk {

class Curtain;
class SignUpService;
class GameServices;
class ExternalLinks;
class Sharing;

// The state parts are virtual bases, shared with the subsystems' views of
// the root (SecretRoot, ...), which the root implements.
class GameRoot : public Clip,
                 public virtual CoreState,
                 public virtual SoundState,
                 public virtual CoinState,
                 public virtual PoolState,
                 public virtual CapsuleState,
                 public virtual RoundState,
                 public virtual NormalWorldState,
                 public virtual FinaleState,
                 public virtual SecretWorldState,
                 public virtual PlatformState,
                 public virtual RoundRoot,
                 public virtual SecretRoot,
                 public virtual FinaleRoot,
                 public virtual OnlineRoot,
                 public virtual PlatformRoot,
                 public virtual CollectionRoot,
                 public virtual CoreRoot {
 public:
  static constexpr int kStartUpFrame = 1, kInitFrame = 2, kTitleFrame = 3;
  static constexpr int kRetryFrame = 4, kNormalFrame = 5;
  static constexpr int kRetryHimitsuFrame = 6, kSecretFrame = 7;
  static constexpr int kRetryKyouzonFrame = 8, kCoexistenceFrame = 9;
  static constexpr int kFrames = 9;

  explicit GameRoot(GameEnv env = {});
  ~GameRoot() override;

  const GameEnv& env() const override { return env_; }
  Clip& clip() override { return *this; }
  using RootView::clip;

  // --- what the subsystems' views ask of the game ----------------------------
  void kaihou_F(std::string_view poolField) override { CollectionRoot::kaihou_F(poolField); }
  void kaihou_panel_F() override { CollectionRoot::kaihou_panel_F(); }
  void coin_get_F(unsigned amount, const std::string& kind, Clip& caller) override {
    CollectionRoot::coin_get_F(amount, kind, caller);
  }
  unsigned purse() const override { return local_G_coin_i; }
  bool haikeiOn() const override { return haikei_on; }
  std::string applicationVersion() override;
  bool atTitleFrame() const override { return currentFrame() == kTitleFrame; }

  // --- what the collection's view asks of the game (CollectionRoot) -------------
  void addScore(long long points) override { score_mugen_F(points); }
  double worldRestX() const override { return all_x; }
  double panelBarRestX() const override { return panel_x; }

  // --- what the platform services' view asks of the game (PlatformRoot) -------
  unsigned picturesCollected() const override { return local_G_get_i; }
  bool pandaEnding() const override { return panda_ok; }
  void hideOrderNumbers() override;

  // --- what core's clips ask of the game (CoreRoot; game/core_operations.cpp) --
  void openSecretStage() override;
  void barUnplacedSlots() override;
  void retryRound() override { retry_F(); }
  void showRoundEnd() override { omake_on_F(); }
  void openCapsuleScreen() override { gacha_on_F(); }
  void openWebPage(WebPage page) override;
  void openUrl(const std::string& url) override;
  void showLeaderboard() override;
  void showAchievements() override;
  void quitGame() override;

  // --- platform services (do-nothing ones unless the front end hands others) --
  SignUpService& signUp() override { return *signUp_; }
  GameServices& gameServices() override { return *gameServices_; }
  ExternalLinks& links() { return *links_; }
  Sharing& sharing() override { return *sharing_; }
  void setSignUp(SignUpService* s);
  void setGameServices(GameServices* s);
  void setLinks(ExternalLinks* s);
  void setSharing(Sharing* s);

  // Builds the stages' worlds (makeWorld) with the game's own: the normal
  // world and the secret world. Run by the constructor; tests may replace it.
  void installStageWorlds();

  // --- start-up and stages -------------------------------------------------
  void click_title_F();
  void GameStart();
  // Ends a skip: the skip button goes to "off", the rate returns to fps_org.
  void skip_off_F() override;
  // The player's language becomes `lang` (a language code): the looks' and
  // text fields' texts follow it at once, and every clip that shows a "ja"
  // or "en" frame turns to the one for it.
  void set_lang_F(const std::string& lang) override;
  // fps_org = fps_i = rate, and the stage runs at it.
  void set_fps_org_F(unsigned rate) override;
  // Fills missing store keys with defaults and loads the in-memory copies.
  void shoki_all_F() override;
  // Reloads the in-memory copies from the store (after a data download).
  void load_copies_F() override;
  // Writes the purse into the coin display.
  void showPurse();

  // --- the back key and app focus ----------------------------------------
  void back_key_F();
  void deactivate_F();
  void activate_F();

  // --- stage set-ups -------------------------------------------------------
  void normal_setup_F();
  void secret_setup_F();
  void coexistence_entry_F();

  // --- operations of later subsystems the stages call ---------------------
  // (The round reset, hero status, hearts, score and end-of-round state are
  // the round engine's: RoundState.)
  // The share button (score panel): offered in a form, withdrawn.
  void tweet_on_F(const std::string& form) override;
  void tweet_off_F() override;
  void GameService_UnlockAchievement(const std::string& id) override;

 protected:
  void cue(int frame) override;

 private:
  void startUp();
  void initialise();
  void titleCue();

  GameEnv env_;
  std::unique_ptr<Store> iroiro_, gacha_;
  SignUpService* signUp_;
  GameServices* gameServices_;
  ExternalLinks* links_;
  Sharing* sharing_;
};

// The root of the tree a clip is in, as the game's root.
GameRoot& gameRoot(Clip& c);

}  // namespace velk
