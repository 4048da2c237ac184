#include "online/download_screen.h"

#include "online/online_root.h"
#include "core/ui_parts.h"
#include "online/sign_up.h"
#include "online/transfer_service.h"

namespace velk {

namespace {

constexpr size_t kCodeDigits = 12;
constexpr size_t kPassLength = 8;
constexpr std::string_view kPassAlphabet = "abcdefghjkmnpqrstuvwxyz23456789";

const Rect kButton{-90, -28, 180, 56};
const Rect kField{-160, -26, 320, 52};

class Backdrop : public Clip {
 public:
  Backdrop() : Clip(1) {
    setLook("transfer.backdrop");
    setHitArea(Rect{0, 0, 480, 800});
  }
};

bool ignorable(char c) { return c == ' ' || c == '-' || c == '\t'; }

}  // namespace

std::optional<std::string> normaliseTransferCode(std::string_view typed) {
  std::string out;
  for (char c : typed) {
    if (ignorable(c)) continue;
    if (c < '0' || c > '9') return std::nullopt;
    out.push_back(c);
  }
  if (out.size() != kCodeDigits) return std::nullopt;
  return out;
}

std::optional<std::string> normaliseTransferPass(std::string_view typed) {
  std::string out;
  for (char c : typed) {
    if (ignorable(c)) continue;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (kPassAlphabet.find(c) == std::string_view::npos) return std::nullopt;
    out.push_back(c);
  }
  if (out.size() != kPassLength) return std::nullopt;
  return out;
}

ReceiveScreen::ReceiveScreen() : Clip(kTsuushin) {
  setLook("transfer.receive");
  label("stay", kStay);
  label("on", kOn);
  label("kakunin", kKakunin);
  label("tsuushin", kTsuushin);
  place<Backdrop>("backdrop", kOn, kTsuushin);
  place<Button>("code_field", kOn, kOn, At{240, 330}, std::string("transfer.field"), kField);
  place<PlainText>("code_txt", kOn, kOn, At{240, 318}, std::string(), 24.0, 0xff4e342e, TextField::Align::Centre);
  place<Button>("pass_field", kOn, kOn, At{240, 430}, std::string("transfer.field"), kField);
  place<PlainText>("pass_txt", kOn, kOn, At{240, 418}, std::string(), 24.0, 0xff4e342e, TextField::Align::Centre);
  place<PlainText>("message_txt", kOn, kTsuushin, At{70, 474}, std::string(), 16.0, 0xffc62828);
  place<Button>("ok_btn", kOn, kOn, At{240, 560}, std::string("transfer.receive.ok_btn"), kButton);
  place<Button>("yes_btn", kKakunin, kKakunin, At{240, 560}, std::string("transfer.receive.yes_btn"), kButton);
  place<Button>("cancel_btn", kOn, kKakunin, At{240, 636}, std::string("transfer.cancel_btn"), kButton);
  place<PlainText>("progress_txt", kTsuushin, kTsuushin, At{240, 400}, std::string(), 20.0, 0xff4e342e,
                   TextField::Align::Centre);
}

void ReceiveScreen::close_F() {
  auto& r = onlineRoot(*this);
  r.se_F("f_push");
  r.game_joutai = GameJoutai::sonota;
  gotoAndStop("stay");
}

void ReceiveScreen::setFocus(Field f) {
  focus_ = f;
  refreshFields();
}

void ReceiveScreen::typeText(std::string_view utf8) {
  if (currentFrame() != kOn) return;
  std::string& into = focus_ == Field::kCode ? code_ : pass_;
  for (char c : utf8) {
    // Only printable ASCII is ever part of a code or a password; anything
    // else is kept out of the field rather than cut apart.
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) continue;
    if (into.size() >= kMaxTyped) break;
    into.push_back(c);
  }
  setMessage("");
  refreshFields();
}

void ReceiveScreen::eraseText() {
  if (currentFrame() != kOn) return;
  std::string& from = focus_ == Field::kCode ? code_ : pass_;
  if (!from.empty()) from.pop_back();
  refreshFields();
}

std::string ReceiveScreen::message() const { return message_; }

void ReceiveScreen::setMessage(const std::string& text) {
  message_ = text;
  if (auto* t = findAs<TextField>("message_txt")) t->text = text;
}

void ReceiveScreen::refreshFields() {
  auto shown = [this](Field f) { return typed(f) + (focus_ == f ? "|" : ""); };
  if (auto* t = findAs<TextField>("code_txt")) t->text = shown(Field::kCode);
  if (auto* t = findAs<TextField>("pass_txt")) t->text = shown(Field::kPass);
}

void ReceiveScreen::cue(int frame) {
  auto& r = onlineRoot(*this);
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case kOn:
      r.game_joutai = GameJoutai::sonota_uketori;
      at("code_field").listen([this] { setFocus(Field::kCode); });
      at("pass_field").listen([this] { setFocus(Field::kPass); });
      at("ok_btn").listen([this] { confirm(); });
      at("cancel_btn").listen([this] { close_F(); });
      setMessage(message_);
      refreshFields();
      hold();
      break;
    case kKakunin:
      at("yes_btn").listen([this] {
        onlineRoot(*this).se_F("egg_go");
        at("yes_btn").stopListening();
        startRestore();
      });
      at("cancel_btn").listen([this] {
        onlineRoot(*this).se_F("f_push");
        gotoAndStop("on");
      });
      hold();
      break;
    case kTsuushin:
      r.game_joutai = GameJoutai::kinshi;
      showProgress();
      hold();
      break;
    default: noCue();
  }
}

void ReceiveScreen::confirm() {
  auto& r = onlineRoot(*this);
  r.se_F("egg_go");
  auto code = normaliseTransferCode(code_);
  auto pass = normaliseTransferPass(pass_);
  if (!code) {
    setMessage("引き継ぎコードは12桁の数字です。");
    setFocus(Field::kCode);
    return;
  }
  if (!pass) {
    setMessage("パスワードは8文字の英小文字と数字です。");
    setFocus(Field::kPass);
    return;
  }
  DataTransfer* t = DataTransfer::of(r);
  if (!t) {
    setMessage("通信の準備ができていません。");
    return;
  }
  if (!t->server().usrId()) {
    // The orders move to this device's user id: it signs up first.
    r.signUp().ReqSignUp();
    setMessage("通信の準備中です。しばらくしてから\nもう一度お試しください。");
    return;
  }
  code_ = *code;
  pass_ = *pass;
  setMessage("");
  gotoAndStop("kakunin");
}

void ReceiveScreen::startRestore() {
  auto& r = onlineRoot(*this);
  DataTransfer* t = DataTransfer::of(r);
  if (!t) return;
  gotoAndStop("tsuushin");
  ClipHandle self = handle();
  DownloadController& d = t->download();
  d.onProgress = [self] {
    if (auto* s = dynamic_cast<ReceiveScreen*>(self.get())) s->showProgress();
  };
  d.onStopped = [self] {
    auto* s = dynamic_cast<ReceiveScreen*>(self.get());
    if (!s) return;
    // The dialog has said why; the typed entries stay for another try.
    s->message_ = "受け取りを中断しました。もう一度お試しください。";
    s->gotoAndStop("on");
  };
  t->StartDownLoad(
      [self] {
        auto* s = dynamic_cast<ReceiveScreen*>(self.get());
        if (!s) return;
        auto& root = onlineRoot(*s);
        s->code_.clear();
        s->pass_.clear();
        s->message_.clear();
        root.clip().at("footer.sonota").gotoAndStop("stay");
        root.clip().at("maku").gotoAndPlay("on_back");
        s->gotoAndStop("stay");
      },
      code_, pass_);
}

void ReceiveScreen::showProgress() {
  auto* t = findAs<TextField>("progress_txt");
  if (!t) return;
  auto& r = onlineRoot(*this);
  DataTransfer* dt = DataTransfer::of(r);
  int status = r.S_iroiro ? static_cast<int>(r.S_iroiro->getInt("download_status")) : 0;
  if (status == DownloadController::DownloadSaveData_None) {
    t->text = "データを受け取っています…";
  } else {
    int total = dt ? dt->server().state().All_OrderCount : -1;
    int got = dt ? dt->download().ordersReceived() : 0;
    const std::string receiving = r.japanese() ? "オーダーを受け取っています…" : "Receiving the orders…";
    t->text = total < 0 ? receiving
                        : receiving + " " + std::to_string(std::min(got, total)) + " / " + std::to_string(total);
  }
}

namespace {

ReceiveScreen* receiving(OnlineRoot& root) {
  auto* s = root.clip().findAs<ReceiveScreen>("footer.uketori");
  return s && s->focus() ? s : nullptr;
}

}  // namespace

bool wantsText(OnlineRoot& root) { return receiving(root) != nullptr; }

bool typeText(OnlineRoot& root, std::string_view utf8) {
  ReceiveScreen* s = receiving(root);
  if (!s) return false;
  s->typeText(utf8);
  return true;
}

bool eraseText(OnlineRoot& root) {
  ReceiveScreen* s = receiving(root);
  if (!s) return false;
  s->eraseText();
  return true;
}

}  // namespace velk
