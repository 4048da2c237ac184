#include "platform/desktop_sharing.h"

#include <fstream>
#include <system_error>

namespace velk {

namespace {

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
    std::filesystem::remove(part, ec);
    return false;
  }
  return true;
}

}  // namespace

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
    if (last_.problem.empty() && writeAll(text, message.data(), message.size(), &last_.problem)) last_.text = text;
  }
  if (notice_) notice_(last_.problem.empty() ? kSavedNotice : kFailedNotice);
}

}  // namespace velk
