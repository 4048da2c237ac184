// The root's platform operations: game services with the pending
// achievements, the share, device information and the web links.
#include "platform/platform_state.h"

#include <bit>
#include <fstream>

#include "online/online_state.h"
#include "online/server_config.h"
#include "platform/games_views.h"
#include "platform/google_play_game_services.h"
#include "platform/html.h"
#include "platform/links.h"
#include "platform/platform_root.h"
#include "platform/screen_shot.h"
#include "platform/sharing.h"
#include "runtime/looks.h"
#include "runtime/stage.h"

#ifndef VELK_APP_VERSION
#define VELK_APP_VERSION "1.0.0"
#endif

namespace velk {

namespace {

constexpr const char* kPendingLow = "achievement_save1";
constexpr const char* kPendingHigh = "achievement_save2";

// What the rest of the game calls, run by the root's own operations.
class RootGameServices : public GameServices {
 public:
  explicit RootGameServices(PlatformRoot& p) : p_(p) {}
  void unlockAchievement(const std::string& id) override { p_.GameService_EarnAchievement(id); }
  void showAchievements() override { p_.GameService_ShowAchievement(); }
  void showLeaderboard() override { p_.GameService_ShowLeaderboard(); }
  void sendLeaderboardScore(long long score) override { p_.GameService_SendLeaderboardScore(score); }

 private:
  PlatformRoot& p_;
};

class RootLinks : public ExternalLinks {
 public:
  explicit RootLinks(PlatformRoot& p) : p_(p) {}
  void OpenWeb_pelinor() override { p_.OpenWeb_pelinor(); }
  void OpenWeb_tamsu() override { p_.OpenWeb_tamsu(); }
  void OpenWeb_quorvith() override { p_.OpenWeb_quorvith(); }
  void OpenWeb_review() override { p_.OpenWeb_review(); }
  void OpenWeb_agreement() override { p_.OpenWeb_agreement(); }
  std::string GetApplicationVersion() override { return PlatformState::GetApplicationVersion(); }

 private:
  PlatformRoot& p_;
};

// A note in the stage's diagnostics (nothing without a stage).
void trace(PlatformRoot& r, const std::string& what) {
  if (Stage* s = r.clip().stage()) s->diagnostics().trace(what);
}

uint32_t pendingWord(const Store* s, const char* key) {
  return s ? static_cast<uint32_t>(static_cast<uint64_t>(s->getInt(key, 0)) & 0xffffffffu) : 0;
}

}  // namespace

PlatformState::PlatformState() { storeURL_android = "https://" + web.storePage; }

PlatformState::~PlatformState() = default;

// --- the view and its stand-in --------------------------------------------------------

DetachedPlatformRoot::DetachedPlatformRoot()
    : clip_(std::make_unique<Clip>(1)), sharing_(std::make_unique<NoSharing>()) {}
DetachedPlatformRoot::~DetachedPlatformRoot() = default;

PlatformRoot& platformRoot(Clip& c) {
  return rootView<PlatformRoot, DetachedPlatformRoot>(c, "platform services' state");
}

GameServices& PlatformRoot::ownGameServices() {
  if (!ownServices_) ownServices_ = std::make_unique<RootGameServices>(*this);
  return *ownServices_;
}

ExternalLinks& PlatformRoot::ownLinks() {
  if (!ownLinks_) ownLinks_ = std::make_unique<RootLinks>(*this);
  return *ownLinks_;
}

// --- game services --------------------------------------------------------------------

GameServicesAdapter& PlatformState::gamesAdapter() {
  return adapter_ ? *adapter_ : GooglePlayGameServices::getInstance();
}

void PlatformState::setGamesAdapter(GameServicesAdapter* adapter) {
  adapter_ = adapter;
  gc.reset();
  GameServices_SendedUnlockAchivement = false;
  GameServices_reserveCommand = Command_GameServices_None;
  GameService_Init();
}

void PlatformState::GameService_Init() {
  if (!gc) gc = std::make_unique<GameServicesClient>(gamesAdapter());
}

bool PlatformState::GameService_IsSignIn() const { return gc && gc->authenticated(); }

std::function<void(const GameClinetEvent&)> PlatformRoot::onGameThread(
    std::function<void(const GameClinetEvent&)> fn) {
  return [this, fn = std::move(fn)](const GameClinetEvent& e) {
    if (Stage* s = clip().stage()) s->external([&] { fn(e); });
    else fn(e);
  };
}

void PlatformRoot::GameService_SignIn(std::function<void()> completion) {
  if (!gc || GameService_IsSignIn()) return;
  if (completion) {
    gc->addEventListener("signInComplete", onGameThread([this, completion](const GameClinetEvent&) {
      gc->removeEventListener("signInComplete");
      gc->removeEventListener("signInError");
      completion();
    }));
  } else {
    gc->addEventListener("signInComplete", onGameThread([this](const GameClinetEvent&) { onSignInComplete(); }));
  }
  gc->addEventListener("signInError", onGameThread([this](const GameClinetEvent&) { onSignInError(); }));
  gc->signin();
}

void PlatformRoot::onSignInComplete() {
  gc->removeEventListener("signInComplete");
  gc->removeEventListener("signInError");
  GameServices_ShowGooglePlayBtn();
  int reserved = GameServices_reserveCommand;
  GameServices_reserveCommand = Command_GameServices_None;
  if (reserved == Command_GameServices_ShowAchievement) gc->showAchievements();
  else if (reserved == Command_GameServices_ShowLeaderBoard) gc->showLeaderboards(leaderboard_total_score);
  // What was earned or scored while signed out goes up now.
  GameService_UnlockAchievementDone();
  sendStoredScore();
}

void PlatformRoot::sendStoredScore() {
  const Store* s = S_iroiro;
  int64_t score = s ? s->getInt("score_i", 0) : 0;
  if (score > 0) GameService_SendLeaderboardScore(score);
}

void PlatformRoot::GameService_SignUpComplete() {
  if (GameService_IsSignIn()) {
    GameService_UnlockAchievementDone();
    return;
  }
  if (gc && gamesAdapter().isSupported() && gamesAdapter().signInRemembered()) GameService_SignIn();
}

bool PlatformRoot::GameServices_BackKey() { return closeGamesView(*this); }

void PlatformRoot::onSignInError() {
  gc->removeEventListener("signInComplete");
  gc->removeEventListener("signInError");
  if (GameServices_reserveCommand == Command_GameServices_None) return;
  GameServices_reserveCommand = Command_GameServices_None;
  PlatformRoot& r = *this;
  if (Clip* dialog = r.clip().find("error_dialog")) {
    dialog->gotoAndStop("on");
    if (auto* t = r.clip().findAs<TextField>("error_dialog.error_txt")) t->text = ErrorMessage_Network;
  }
}

int PlatformState::GameServices_GetAchievementIndex(const std::string& id) {
  for (size_t i = 0; i < achievementArr.size(); ++i)
    if (id == achievementArr[i]) return static_cast<int>(i);
  return -1;
}

std::string PlatformState::GameServices_GetAchievementCode(int index) {
  if (index < 0 || index >= static_cast<int>(achievementArr.size())) return "";
  return achievementArr[static_cast<size_t>(index)];
}

uint64_t PlatformRoot::pendingAchievements() const {
  const Store* s = S_iroiro;
  return static_cast<uint64_t>(pendingWord(s, kPendingLow)) | (static_cast<uint64_t>(pendingWord(s, kPendingHigh)) << 32);
}

void PlatformRoot::GameService_EarnAchievement(const std::string& id) {
  PlatformRoot& r = *this;
  int index = GameServices_GetAchievementIndex(id);
  if (index < 0) {
    trace(r, "achievement \"" + id + "\" is not one of the game's; nothing recorded");
    return;
  }
  const char* key = index < NumMax_flag ? kPendingLow : kPendingHigh;
  uint32_t bits = pendingWord(r.S_iroiro, key) | (1u << (index % NumMax_flag));
  r.save_F(r.S_iroiro, key, int64_t{bits});
  GameService_UnlockAchievementDone();
}

void PlatformRoot::GameService_UnlockAchievementDone() {
  PlatformRoot& r = *this;
  if (!GameService_IsSignIn() || GameServices_SendedUnlockAchivement) return;
  uint32_t low = pendingWord(r.S_iroiro, kPendingLow), high = pendingWord(r.S_iroiro, kPendingHigh);
  if (low == 0 && high == 0) return;
  int index = low != 0 ? std::countr_zero(low) : std::countr_zero(high) + NumMax_flag;
  std::string code = GameServices_GetAchievementCode(index);
  if (code.empty()) {
    // A bit beyond the game's achievements (damaged or foreign data): drop it.
    const char* key = index < NumMax_flag ? kPendingLow : kPendingHigh;
    uint32_t bits = (index < NumMax_flag ? low : high) & ~(1u << (index % NumMax_flag));
    r.set_unflushed_F(r.S_iroiro, key, int64_t{bits});
    trace(r, "pending achievement bit " + std::to_string(index) + " names no achievement; dropped");
    GameService_UnlockAchievementDone();
    return;
  }
  GameServices_reserveUnlockAchivement = index;
  GameServices_SendedUnlockAchivement = true;
  gc->addEventListener("achievementsComplete",
                       onGameThread([this](const GameClinetEvent&) { onAchievementReported(true); }));
  gc->addEventListener("achievementsError",
                       onGameThread([this](const GameClinetEvent&) { onAchievementReported(false); }));
  gc->submitAchievement(code, 0);
}

void PlatformRoot::onAchievementReported(bool confirmed) {
  PlatformRoot& r = *this;
  gc->removeEventListener("achievementsComplete");
  gc->removeEventListener("achievementsError");
  GameServices_SendedUnlockAchivement = false;
  if (!confirmed) return;
  int index = GameServices_reserveUnlockAchivement;
  if (index >= 0) {
    const char* key = index < NumMax_flag ? kPendingLow : kPendingHigh;
    uint32_t bits = pendingWord(r.S_iroiro, key) & ~(1u << (index % NumMax_flag));
    r.set_unflushed_F(r.S_iroiro, key, int64_t{bits});  // written with the store's next flush
  }
  GameService_UnlockAchievementDone();
}

void PlatformRoot::openView(int command) {
  if (!gc) return;
  if (!gc->authenticated()) {
    GameServices_reserveCommand = command;
    GameService_SignIn();
    return;
  }
  if (command == Command_GameServices_ShowAchievement) gc->showAchievements();
  else gc->showLeaderboards(leaderboard_total_score);
}

void PlatformRoot::GameService_ShowAchievement() { openView(Command_GameServices_ShowAchievement); }
void PlatformRoot::GameService_ShowLeaderboard() { openView(Command_GameServices_ShowLeaderBoard); }

void PlatformState::GameService_SendLeaderboardScore(long long score) {
  if (GameService_IsSignIn()) gc->submitLeaderboard(leaderboard_total_score, static_cast<double>(score));
}

void PlatformRoot::GameServices_ShowGooglePlayBtn() {
  if (Clip* btn = clip().child("GooglePlay_btn")) btn->gotoAndStop(GameService_IsSignIn() ? "out" : "on");
}

// --- sharing --------------------------------------------------------------------------

std::vector<uint8_t> PlatformRoot::ScreenShot() {
  PlatformRoot& r = *this;
  return shooter_ ? shooter_->shoot(r.clip()) : std::vector<uint8_t>{};
}

void PlatformRoot::SNS_SendTwitter(const std::string& message) {
  PlatformRoot& r = *this;
  std::vector<uint8_t> png = ScreenShot();
  if (png.empty()) trace(r, "share: the screenshot could not be drawn");
  r.sharing().share(message, png);
  SNS_Complete();
}

void PlatformRoot::SNS_Complete() {
  PlatformRoot& r = *this;
  if (!r.clip().stage() || !r.S_iroiro) return;
  std::string today = r.clip().stage()->clock().localDateText();
  if (r.S_iroiro->getText("tweet_day") != today) {
    r.coin_get_F(1, "tweet", r.clip());
    r.save_F(r.S_iroiro, "tweet_day", today);
  }
}

// --- device information ---------------------------------------------------------------

int PlatformState::GetDeviceType() const {
  if (device.manufacturer.find("Android") != std::string::npos) return DeviceType_Android;
  if (device.manufacturer.find("iOS") != std::string::npos) return DeviceType_iPhone;
  return DeviceType_Unknown;
}

std::string PlatformState::GetOsName() const {
  switch (GetDeviceType()) {
    case DeviceType_Android:
      return "Android" + GetDeviceInfoForAndroid(AndroidParam_OSVer);
    case DeviceType_iPhone:
      return std::string(device.os.find("x86") != std::string::npos ? "iossimulator" : "ios") + iosVersion(device.os);
    default:
      return "unknown";
  }
}

std::string PlatformState::GetDeviceName() const {
  switch (GetDeviceType()) {
    case DeviceType_Android:
      return GetDeviceInfoForAndroid(AndroidParam_ProductModel);
    case DeviceType_iPhone: {
      size_t sp = device.os.find_last_of(' ');
      return sp == std::string::npos ? device.os : device.os.substr(sp + 1);
    }
    default:
      return "unknown";
  }
}

std::string PlatformState::GetDeviceInfoForAndroid(const std::string& name) const {
  if (GetDeviceType() != DeviceType_Android) return "";
  std::optional<std::string> text = readBuildProperties(device.buildProperties);
  return text ? buildPropertyValue(*text, name) : "";
}

std::string PlatformState::GetApplicationVersion() { return VELK_APP_VERSION; }

// --- addresses and links ----------------------------------------------------------------

std::string PlatformState::MakeURL_Inquiry(const std::string& address) const {
  switch (web.connectType) {
    case ConnectType_Develop:
    case ConnectType_Staging: return "http://" + address;
    case ConnectType_Real: return "https://" + address;
    default: return "";
  }
}

std::string PlatformState::GetUrl_Agreement() const {
  switch (web.connectType) {
    case ConnectType_Develop: return "http://" + web.developPrefix + Url_Agreement_Debug();
    case ConnectType_Staging: return "http://" + web.stagingPrefix + Url_Agreement_Debug();
    case ConnectType_Real: return "https://" + Url_Agreement_Real();
    default: return "";
  }
}

void PlatformRoot::openPage(const std::string& url) {
  PlatformRoot& r = *this;
  if (url.empty()) {
    trace(r, "no address to open for this connection type");
    return;
  }
  if (r.env().openUrl) r.env().openUrl(url);
}

void PlatformRoot::OpenWeb_tamsu() {
  se_F("egg_go");
  openPage(web.portalHome());
  GameService_UnlockAchievement(achievement_go_to_tamsu);
}

void PlatformRoot::OpenWeb_pelinor() {
  se_F("egg_go");
  openPage(web.makerHome());
  GameService_UnlockAchievement(achievement_go_to_pelinor);
}

void PlatformRoot::OpenWeb_quorvith() {
  se_F("egg_go");
  openPage(web.designerSite(lang_i));
  GameService_UnlockAchievement(achievement_go_to_quorvith);
}

// The caller (the other-menu list) plays the sound.
void PlatformRoot::OpenWeb_review() { openPage(MakeURL_Real(Url_Reivew())); }
void PlatformRoot::OpenWeb_agreement() { openPage(GetUrl_Agreement()); }

std::vector<std::pair<std::string, std::string>> PlatformRoot::inquiryFields() const {
  std::vector<std::pair<std::string, std::string>> f;
  f.emplace_back("game_id", game_id);
  if (std::string model = GetDeviceName(); model != "unknown") f.emplace_back("entry_model", model);
  if (std::string os = GetOsName(); os != "unknown") f.emplace_back("entry_os", os);
  f.emplace_back("entry_appli", GetApplicationVersion());
  return f;
}

void PlatformRoot::OpenInquiryForm() {
  PlatformRoot& r = *this;
  std::string address = MakeURL_Inquiry(Url_Inquiry());
  if (address.empty()) {
    trace(r, "inquiry: no form address for this connection type");
    return;
  }
  std::filesystem::path dir = r.env().dataDir.empty() ? defaultDataDir() : r.env().dataDir;
  std::filesystem::path page = dir / "inquiry.html";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::ofstream out(page, std::ios::binary | std::ios::trunc);
  out << postFormPage(address, inquiryFields());
  out.close();
  if (!out) {
    trace(r, "inquiry: cannot write " + page.string());
    return;
  }
  openPage("file://" + std::filesystem::absolute(page, ec).string());
}

}  // namespace velk
