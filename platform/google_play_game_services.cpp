#include "platform/google_play_game_services.h"

#include <charconv>

#include "platform/device_info.h"
#include "runtime/float_text.h"

namespace velk {

namespace {

// One instance per thread: games played side by side on threads of their
// own (the simulator's sweeps) each talk to their own.
thread_local GooglePlayGameServices* live = nullptr;                 // the one instance, whoever owns it
thread_local std::unique_ptr<GooglePlayGameServices> ownedInstance;  // made by getInstance

constexpr const char* kStatusCodes[] = {ON_SIGN_IN_SUCCESS,     ON_SIGN_IN_FAIL,       ON_SIGN_OUT_SUCCESS,
                                        ON_SIGN_OUT_FAIL,       ON_ACHIEVEMENT_SUCCESS, ON_ACHIEVEMENT_FAIL,
                                        ON_LEADERBOARD_SUCCESS, ON_LEADERBOARD_FAIL};

PhonePlatform runningMachine() {
  // No phone extension is linked into this build.
  return PhonePlatform{hostDevice().manufacturer, nullptr};
}

std::string number(double v) {
  return shortestDouble(v);
}

}  // namespace

GooglePlayGameServices& GooglePlayGameServices::getInstance(const PhonePlatform* platform) {
  if (!live) ownedInstance.reset(new GooglePlayGameServices(platform ? *platform : runningMachine()));
  return *live;
}

std::unique_ptr<GooglePlayGameServices> GooglePlayGameServices::create(const PhonePlatform& platform,
                                                                       std::string* error) {
  if (live) {
    if (error) *error = kSingletonError;
    return nullptr;
  }
  return std::unique_ptr<GooglePlayGameServices>(new GooglePlayGameServices(platform));
}

void GooglePlayGameServices::releaseInstance() { ownedInstance.reset(); }

GooglePlayGameServices::GooglePlayGameServices(const PhonePlatform& platform)
    : manufacturer_(platform.manufacturer) {
  live = this;
  if (platform.openExtension) context_ = platform.openExtension(kExtensionId);
  if (!context_) {
    error_ = kNoContextError;
    return;
  }
  context_->setStatusHandler([this](const std::string& code, const std::string& level) { onStatus(code, level); });
}

GooglePlayGameServices::~GooglePlayGameServices() {
  if (context_) context_->setStatusHandler(nullptr);
  if (live == this) live = nullptr;
}

void GooglePlayGameServices::onStatus(const std::string& code, const std::string& level) {
  for (const char* known : kStatusCodes) {
    if (code != known) continue;
    int status = 0;
    auto [ptr, ec] = std::from_chars(level.data(), level.data() + level.size(), status);
    if (ec != std::errc() || ptr != level.data() + level.size()) status = 0;
    dispatchEvent(GooglePlayGameServicesEvent{code, status});
    return;
  }
}

std::string GooglePlayGameServices::call(const std::string& fn, const std::vector<std::string>& args) const {
  return context_ ? context_->call(fn, args) : std::string();
}

bool GooglePlayGameServices::isSupported() const {
  return context_ && manufacturer_.find("Android") != std::string::npos;
}

bool GooglePlayGameServices::authenticated() const { return call("isSigned") == "true"; }

void GooglePlayGameServices::signIn() {
  if (isSupported()) call("signIn");
}

void GooglePlayGameServices::signOut() {
  if (isSupported()) call("signOut");
}

void GooglePlayGameServices::reportAchievement(const std::string& id, double percent) {
  if (isSupported()) call("reportAchievemnt", {id, number(percent)});
}

void GooglePlayGameServices::showStandardAchievements() {
  if (isSupported()) call("showAchievements");
}

void GooglePlayGameServices::reportLeaderboard(const std::string& id, double value) {
  if (isSupported()) call("reportLeaderboard", {id, number(value)});
}

void GooglePlayGameServices::showStandardLeaderboards(const std::string& category) {
  if (isSupported()) call("showLeaderboards", {category});
}

}  // namespace velk
