// The platform services' part of the root's state: the game services and
// the pending achievements, the share button and the message, the device
// and the web addresses.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/device_info.h"
#include "platform/game_services.h"
#include "platform/gaming_client.h"
#include "platform/links.h"
#include "platform/web_settings.h"

namespace velk {

class GameRoot;
class ScreenShooter;
class GameServicesAdapter;

struct PlatformState {
  PlatformState();
  ~PlatformState();
  PlatformState(const PlatformState&) = delete;
  PlatformState& operator=(const PlatformState&) = delete;

  // --- game services -----------------------------------------------------------
  static constexpr int Command_GameServices_None = 0;
  static constexpr int Command_GameServices_ShowAchievement = 1;
  static constexpr int Command_GameServices_ShowLeaderBoard = 2;
  static constexpr int NumMax_flag = 32;

  std::unique_ptr<IGamingClient> gc;
  int GameServices_reserveCommand = Command_GameServices_None;
  int GameServices_reserveUnlockAchivement = -1;
  bool GameServices_SendedUnlockAchivement = false;

  // Creates gc over the platform's game services unless it exists.
  void GameService_Init();
  bool GameService_IsSignIn() const;
  // Signs in unless signed in; `completion` replaces the usual sign-in
  // completion.
  void GameService_SignIn(std::function<void()> completion = {});
  // Reports the lowest pending achievement when signed in and nothing is in
  // flight; each confirmed report goes on to the next.
  void GameService_UnlockAchievementDone();
  void GameService_ShowAchievement();
  void GameService_ShowLeaderboard();
  void GameService_SendLeaderboardScore(long long score);
  void GameServices_ShowGooglePlayBtn();
  static int GameServices_GetAchievementIndex(const std::string& id);
  static std::string GameServices_GetAchievementCode(int index);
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

  // The platform's game services behind gc. Without one set, the phone's
  // (which reports nothing where it is not supported). Setting one makes gc
  // anew over it.
  void setGamesAdapter(GameServicesAdapter* adapter);
  GameServicesAdapter& gamesAdapter();
  bool usesGamesAdapter(const GameServicesAdapter* a) const { return adapter_ == a; }
  // The services the rest of the game calls (GameRoot::gameServices()
  // defaults to these).
  GameServices& ownGameServices() { return *ownServices_; }

  // --- score panel and sharing ------------------------------------------------
  std::string tweet_joutai = "off";
  std::string SnsHashtag_AppName = "#RIZERIR";
  std::string SnsHashtag_Tamsu = "#たむすべり";
  std::string SnsHashtag_Tamsu_en = "#Tamsu";
  std::string storeURL_android;  // set from the web settings

  // Hands the message and the screenshot to the sharing service, then
  // SNS_Complete() at once.
  void SNS_SendTwitter(const std::string& message);
  // The whole stage drawn into a 480 × 800 PNG over opaque white.
  std::vector<uint8_t> ScreenShot();
  // The daily share reward: the first share of a day gives the coin roulette.
  void SNS_Complete();
  // Who draws the screenshot (the front end's); without one there is no
  // picture.
  void setScreenShooter(ScreenShooter* s) { shooter_ = s; }

  // --- device information and links ------------------------------------------
  static constexpr int DeviceType_iPhone = 0;
  static constexpr int DeviceType_Android = 1;
  static constexpr int DeviceType_Unknown = 2;
  static constexpr const char* AndroidParam_OSVer = "ro.build.version.release";
  static constexpr const char* AndroidParam_ProductModel = "ro.product.mode";

  DeviceDescription device = hostDevice();
  WebSettings web;

  int GetDeviceType() const;
  std::string GetOsName() const;
  std::string GetDeviceName() const;
  std::string GetDeviceInfoForAndroid(const std::string& name) const;
  static std::string GetApplicationVersion();

  std::string Url_Inquiry() const { return web.portalHost + "/inquiry/game/form.php"; }
  std::string Url_Agreement_Debug() const { return web.agreementDebugHost + "/rizerir/kiyaku"; }
  std::string Url_Agreement_Real() const { return web.agreementRealHost + "/rizerir/kiyaku"; }
  std::string Url_Reivew() const { return web.storePage + "&hl=ja"; }
  std::string MakeURL_Inquiry(const std::string& address) const;
  static std::string MakeURL_Real(const std::string& address) { return "https://" + address; }
  std::string GetUrl_Agreement() const;

  void OpenWeb_tamsu();
  void OpenWeb_pelinor();
  void OpenWeb_quorvith();
  void OpenWeb_review();
  void OpenWeb_agreement();
  // The inquiry form as a self-submitting POST page opened in the browser.
  void OpenInquiryForm();
  // The inquiry form's fields, in order.
  std::vector<std::pair<std::string, std::string>> inquiryFields() const;
  ExternalLinks& ownLinks() { return *ownLinks_; }

 private:
  GameRoot& self();
  const GameRoot& self() const;
  void onSignInComplete();
  // The stored total score to the leaderboard (nothing while it is 0).
  void sendStoredScore();
  void onSignInError();
  void onAchievementReported(bool confirmed);
  void openView(int command);
  void openUrl(const std::string& url);
  // An event from gc, run as an external event of the stage.
  std::function<void(const GameClinetEvent&)> onGameThread(std::function<void(const GameClinetEvent&)> fn);

  std::unique_ptr<GameServices> ownServices_;
  std::unique_ptr<ExternalLinks> ownLinks_;
  GameServicesAdapter* adapter_ = nullptr;
  ScreenShooter* shooter_ = nullptr;
};

}  // namespace velk
