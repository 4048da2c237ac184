// The platform services' part of the root's state: the game services and
// the pending achievements, the share button and the message, the device
// and the web addresses. The operations that reach the rest of the root are
// the platform view's (platform/platform_root.h).
#pragma once

#include <memory>
#include <string>

#include "platform/device_info.h"
#include "platform/game_services.h"
#include "platform/gaming_client.h"
#include "platform/links.h"
#include "platform/web_settings.h"

namespace velk {

class PlatformRoot;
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
  void GameService_SendLeaderboardScore(long long score);
  static int GameServices_GetAchievementIndex(const std::string& id);
  static std::string GameServices_GetAchievementCode(int index);

  // The platform's game services behind gc. Without one set, the phone's
  // (which reports nothing where it is not supported). Setting one makes gc
  // anew over it.
  void setGamesAdapter(GameServicesAdapter* adapter);
  GameServicesAdapter& gamesAdapter();
  bool usesGamesAdapter(const GameServicesAdapter* a) const { return adapter_ == a; }

  // --- score panel and sharing ------------------------------------------------
  std::string tweet_joutai = "off";
  std::string SnsHashtag_AppName = "#RIZERIR";
  std::string SnsHashtag_Tamsu = "#たむすべり";
  std::string SnsHashtag_Tamsu_en = "#Tamsu";
  std::string storeURL_android;  // set from the web settings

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

 private:
  friend class PlatformRoot;
  // Made by the view when first asked for (they call its operations).
  std::unique_ptr<GameServices> ownServices_;
  std::unique_ptr<ExternalLinks> ownLinks_;
  GameServicesAdapter* adapter_ = nullptr;
  ScreenShooter* shooter_ = nullptr;
};

}  // namespace velk
