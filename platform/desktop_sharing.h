// Sharing on the desktop: each share writes the screenshot and the message
// as a pair of files ("velk-share-<n>.png" and ".txt") into a shares folder,
// puts the message on the clipboard and shows a short notice. It never
// blocks the game and never fails loudly: what went wrong is in the notice
// and the result.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/sharing.h"

namespace velk {

// The shares folder: "velk-shares" in the user's pictures directory — the
// XDG_PICTURES_DIR of the environment or of the user's user-dirs.dirs file
// (under XDG_CONFIG_HOME or ~/.config), else ~/Pictures. `home` and the
// variables are passed in so that tests can set them.
std::filesystem::path sharesFolder(const std::filesystem::path& home, const char* xdgPicturesDir,
                                   const char* xdgConfigHome);
// The same from this process's environment.
std::filesystem::path defaultSharesFolder();

class DesktopSharing : public Sharing {
 public:
  using Notice = std::function<void(const std::string& text)>;
  DesktopSharing(std::filesystem::path folder, Clipboard* clipboard, Notice notice);

  void share(const std::string& message, const std::vector<uint8_t>& png) override;

  // What the last share did: the image written, or the reason it was not.
  struct Result {
    std::optional<std::filesystem::path> image, text;
    bool clipboard = false;
    std::string problem;
  };
  const Result& last() const { return last_; }

  static constexpr const char* kSavedNotice = "画像とメッセージを保存しました（メッセージはクリップボードにあります）";
  static constexpr const char* kFailedNotice = "共有用のファイルを保存できませんでした";

 private:
  std::filesystem::path folder_;
  Clipboard* clipboard_;
  Notice notice_;
  Result last_;
};

}  // namespace velk
