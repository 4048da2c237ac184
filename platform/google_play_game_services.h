// The phone's game services through their platform extension
// ("pelinor.ane.gaming.GooglePlayGameServicesANE"). One instance per
// process. Where there is no extension (every desktop build) or the device
// is not Android, nothing is supported: nothing is reported and the sign-in
// button hides.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gaming_client.h"

namespace velk {

// The native side of the extension: named calls, and status events with a
// code and a level (a status number as text).
class ExtensionContext {
 public:
  virtual ~ExtensionContext() = default;
  virtual std::string call(const std::string& function, const std::vector<std::string>& args) = 0;
  void setStatusHandler(std::function<void(const std::string& code, const std::string& level)> fn) {
    status_ = std::move(fn);
  }

 protected:
  void status(const std::string& code, const std::string& level) {
    if (status_) status_(code, level);
  }

 private:
  std::function<void(const std::string&, const std::string&)> status_;
};

// Where the instance finds the device's manufacturer text and its extension.
struct PhonePlatform {
  std::string manufacturer;
  // Opens an extension by id; nullptr when it is not there.
  std::function<std::unique_ptr<ExtensionContext>(const std::string& id)> openExtension;
};

class GooglePlayGameServices : public GameServicesAdapter {
 public:
  static constexpr const char* kExtensionId = "pelinor.ane.gaming.GooglePlayGameServicesANE";
  static constexpr const char* kSingletonError =
      "This is a singleton, use getInstance(), do not call the constructor directly.";
  static constexpr const char* kNoContextError =
      "ERROR - Extension context is null. Please check if extension.xml is setup correctly.";

  // The one instance, made on first use over `platform` (the running
  // machine when none is given).
  static GooglePlayGameServices& getInstance(const PhonePlatform* platform = nullptr);
  // A second instance cannot be made: nullptr, with kSingletonError in *error.
  static std::unique_ptr<GooglePlayGameServices> create(const PhonePlatform& platform, std::string* error);
  // Ends the one instance (the app's end; tests).
  static void releaseInstance();

  ~GooglePlayGameServices() override;
  // kNoContextError when the extension could not be opened, else "".
  const std::string& error() const { return error_; }

  bool isSupported() const override;
  bool authenticated() const override;
  void signIn() override;
  void signOut() override;
  void reportAchievement(const std::string& id, double percent) override;
  void showStandardAchievements() override;
  void reportLeaderboard(const std::string& id, double value) override;
  void showStandardLeaderboards(const std::string& category) override;

 private:
  explicit GooglePlayGameServices(const PhonePlatform& platform);
  void onStatus(const std::string& code, const std::string& level);
  std::string call(const std::string& fn, const std::vector<std::string>& args = {}) const;

  std::string manufacturer_;
  std::unique_ptr<ExtensionContext> context_;
  std::string error_;
};

}  // namespace velk
