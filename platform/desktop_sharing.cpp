/*
 * Turns one share into an image file and a text file with the same number, and reports the outcome
 * in a result and a notice. share() resets the result, fills the clipboard, makes the folder,
 * picks a number, then writes the image and the text, the text only while no problem is recorded.
 * The folder functions settle where this happens, from the environment, the user-dirs.dirs file or
 * the home directory.
 */
#include "platform/desktop_sharing.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace velk {

namespace {

// XDG_PICTURES_DIR="$HOME/Pictures" from a user-dirs.dirs file: the value with
// a leading $HOME/ replaced; only absolute results count.
std::filesystem::path picturesFromUserDirs(const std::filesystem::path& file, const std::filesystem::path& home) {
  // A file that cannot be opened gives no lines, so the result is the empty path and
  // sharesFolder() falls back to the home directory's Pictures.
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    const std::string key = "XDG_PICTURES_DIR=";
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    std::string v = line.substr(start + key.size());
    while (!v.empty() && (v.back() == '\r' || v.back() == ' ' || v.back() == '\t')) v.pop_back();
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (v.rfind("$HOME", 0) == 0) {
      std::string rest = v.substr(5);
      // Joining an absolute path would discard `home`, so the slash goes first. With home /home/u,
      // "$HOME/Pictures" gives /home/u/Pictures and "$HOME" alone gives /home/u.
      if (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
      return rest.empty() ? home : home / rest;
    }
    if (!v.empty() && v.front() == '/') return v;
  }
  return {};
}

// Writes to a ".part" file beside the target and renames it once complete, so a half-written file
// never bears the final name. `problem` is touched only on failure; share() relies on that.
bool writeAll(const std::filesystem::path& file, const void* data, size_t size, std::string* problem) {
  std::filesystem::path part = file;
  part += ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out) {
      *problem = "cannot create " + part.string();
      return false;
    }
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing flushes the buffer, so a full disk shows in the stream state before the rename.
    out.close();
    if (!out) {
      *problem = "cannot write " + part.string();
      std::error_code ec;
      std::filesystem::remove(part, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(part, file, ec);
  if (ec) {
    *problem = "cannot name " + file.string() + ": " + ec.message();
    // This call overwrites `ec`, so the message had to be built first.
    std::filesystem::remove(part, ec);
    return false;
  }
  return true;
}

}  // namespace

// The clipboard is not owned and may be null; otherwise it must outlive this object.
DesktopSharing::DesktopSharing(std::filesystem::path folder, Clipboard* clipboard, Notice notice)
    : folder_(std::move(folder)), clipboard_(clipboard), notice_(std::move(notice)) {}

void DesktopSharing::share(const std::string& message, const std::vector<uint8_t>& png) {
  last_ = Result{};
  if (clipboard_) last_.clipboard = clipboard_->setText(message);

  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) {
    last_.problem = "cannot make " + folder_.string() + ": " + ec.message();
  } else {
    // The first free number: earlier shares are never overwritten.
    std::filesystem::path image, text;
    // A number is taken if either file exists: with only velk-share-1.png there, the next pair is
    // number 2.
    for (unsigned n = 1;; ++n) {
      std::string stem = "velk-share-" + std::to_string(n);
      image = folder_ / (stem + ".png");
      text = folder_ / (stem + ".txt");
      if (!std::filesystem::exists(image, ec) && !std::filesystem::exists(text, ec)) break;
    }
    if (png.empty()) {
      last_.problem = "no screenshot to save";
    } else if (writeAll(image, png.data(), png.size(), &last_.problem)) {
      last_.image = image;
    }
    // No text is written without its image. If only the text fails, the result still names the
    // image.
    if (last_.problem.empty() && writeAll(text, message.data(), message.size(), &last_.problem)) last_.text = text;
  }
  if (notice_) notice_(last_.problem.empty() ? kSavedNotice : kFailedNotice);
}

std::filesystem::path sharesFolder(const std::filesystem::path& home, const char* xdgPicturesDir,
                                   const char* xdgConfigHome) {
  constexpr const char* kFolder = "velk-shares";
  if (xdgPicturesDir && *xdgPicturesDir == '/') return std::filesystem::path(xdgPicturesDir) / kFolder;
  std::filesystem::path config =
      xdgConfigHome && *xdgConfigHome == '/' ? std::filesystem::path(xdgConfigHome) : home / ".config";
  std::filesystem::path pictures = picturesFromUserDirs(config / "user-dirs.dirs", home);
  if (pictures.empty()) pictures = home / "Pictures";
  return pictures / kFolder;
}

std::filesystem::path defaultSharesFolder() {
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    if (passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
  }
  return sharesFolder(home && *home ? home : ".", std::getenv("XDG_PICTURES_DIR"), std::getenv("XDG_CONFIG_HOME"));
}

}  // namespace velk
