// The receiving screen `uketori` of the footer: restores the save data that
// another device handed over. "stay" (closed); "on" (the transfer code and
// the password are typed; a malformed entry is named before anything is
// sent); "kakunin" (confirmation that the data on this device will be
// replaced); "tsuushin" (the restore runs, with its progress); on completion
// the title comes back with the restored data.
//
// Typing: the front end hands typed characters and the erase key to the
// screen through typeText / eraseText; `wantsText` tells it when to collect
// them (a field is open for typing).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/clip.h"

namespace velk {

class OnlineRoot;

// A transfer code as typed: its 12 digits, spaces and hyphens left out.
std::optional<std::string> normaliseTransferCode(std::string_view typed);
// A password as typed: 8 characters of a–z and 2–9 (capitals read as small
// letters, spaces left out).
std::optional<std::string> normaliseTransferPass(std::string_view typed);

class ReceiveScreen : public Clip {
 public:
  ReceiveScreen();
  static constexpr int kStay = 2, kOn = 3, kKakunin = 4, kTsuushin = 5;
  static constexpr size_t kMaxTyped = 32;

  enum class Field { kCode, kPass };
  // The field that typing goes to ("on" only).
  std::optional<Field> focus() const { return currentFrame() == kOn ? std::optional<Field>(focus_) : std::nullopt; }
  void setFocus(Field f);
  void typeText(std::string_view utf8);
  void eraseText();
  const std::string& typed(Field f) const { return f == Field::kCode ? code_ : pass_; }
  // The message under the fields ("" when there is none).
  std::string message() const;
  void close_F();

 protected:
  void cue(int frame) override;

 private:
  void refreshFields();
  void setMessage(const std::string& text);
  void confirm();
  void startRestore();
  void showProgress();

  Field focus_ = Field::kCode;
  std::string code_, pass_;
  std::string message_;
};

// The front end's side: typed text and the erase key go to the receiving
// screen of the root when it takes typing. False when nothing takes it.
bool wantsText(OnlineRoot& root);
bool typeText(OnlineRoot& root, std::string_view utf8);
bool eraseText(OnlineRoot& root);

}  // namespace velk
