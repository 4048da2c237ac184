/*
 * Runs the sending side of a device transfer as a clip whose labelled frames are its steps. Button
 * listeners move the playhead, and cue() sets up the listeners and the game state of the frame
 * reached. On the second page the queued orders go up first and the game state follows from their
 * answer. Only an accepted answer with both a code and a password leads to the last page, and
 * entering that page resets the local data.
 */
#include "online/transfer_screen.h"

#include "online/online_root.h"
#include "core/ui_parts.h"
#include "online/protocol.h"
#include "online/server_order_upload.h"
#include "online/transfer_service.h"

namespace velk {

namespace {

// Centred on the button's own position: x runs from -90 to 90 and y from -28 to 28.
const Rect kButton{-90, -28, 180, 56};

// Covers the screen while the panel is open, so no tap reaches what lies below.
class Backdrop : public Clip {
 public:
  Backdrop() : Clip(1) {
    setLook("transfer.backdrop");
    setHitArea(Rect{0, 0, 480, 800});
  }
};

}  // namespace

TransferScreen::TransferScreen() : Clip(kOn3) {
  setLook("transfer.screen");
  label("stay", kStay);
  label("on", kOn);
  // "page2" names the second page too; "on2" is the label it shows.
  label("page2", kOn2);
  label("on2", kOn2);
  label("on3", kOn3);
  place<Backdrop>("backdrop", kOn, kOn3);
  // Each page's buttons end one frame before the next page starts: ok_btn covers frames 13 to 19,
  // ok2_btn 20 to 28, and cancel_btn both pages, 13 to 28.
  place<Button>("ok_btn", kOn, kOn2 - 1, At{240, 560}, std::string("transfer.ok_btn"), kButton);
  place<Button>("ok2_btn", kOn2, kOn3 - 1, At{240, 560}, std::string("transfer.ok2_btn"), kButton);
  place<Button>("cancel_btn", kOn, kOn3 - 1, At{240, 636}, std::string("transfer.cancel_btn"), kButton);
  place<Button>("ok3_btn", kOn3, kOn3, At{240, 600}, std::string("transfer.ok3_btn"), kButton);
  place<PlainText>("text_relationCode", kOn3, kOn3, At{240, 380}, std::string(), 30.0, 0xff4e342e,
                   TextField::Align::Centre);
  place<PlainText>("text_relationPassword", kOn3, kOn3, At{240, 460}, std::string(), 30.0, 0xff4e342e,
                   TextField::Align::Centre);
  // Dimmed by the communicating icon while a request runs; takes no taps.
  place<Button>("close_btn", kOn, kOn3, At{430, 120, 1, 1, 0, 0}, std::string("transfer.close_btn"),
                Rect{-25, -25, 50, 50});
}

// Closing does not stop a running request or clear `busy_`; the answer handlers do the latter and
// check the frame before they go on.
void TransferScreen::close_F() {
  auto& r = onlineRoot(*this);
  r.se_F("f_push");
  r.game_joutai = GameJoutai::sonota;
  gotoAndStop("stay");
}

void TransferScreen::cue(int frame) {
  auto& r = onlineRoot(*this);
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case kOn:
      at("close_btn").mouseEnabled = false;
      at("close_btn").listen([this] { close_F(); });
      at("ok_btn").listen([this] {
        onlineRoot(*this).se_F("egg_go");
        at("ok_btn").stopListening();
        gotoAndStop("on2");
      });
      at("cancel_btn").listen([this] { close_F(); });
      r.game_joutai = GameJoutai::sonota_hikitsugi;
      hold();
      break;
    case kOn2:
      at("close_btn").mouseEnabled = false;
      at("close_btn").stopListening();
      // Keeps listening while a request runs, so a failed upload can be tried again with the same
      // button; `busy_` turns away taps in between.
      at("ok2_btn").listen([this] {
        onlineRoot(*this).se_F("egg_go");
        sendOrdersOrState();
      });
      at("cancel_btn").listen([this] { close_F(); });
      r.game_joutai = GameJoutai::sonota_hikitsugi2;
      hold();
      break;
    case kOn3: {
      at("close_btn").mouseEnabled = false;
      at("close_btn").stopListening();
      // uploadState fills both strings before it moves to this frame.
      if (auto* t = findAs<TextField>("text_relationCode")) t->text = transferCode_;
      if (auto* t = findAs<TextField>("text_relationPassword")) t->text = transferPass_;
      at("ok3_btn").listen([this] {
        auto& root = onlineRoot(*this);
        root.se_F("egg_go");
        root.clear_F(root.S_iroiro);
        root.shoki_all_F();
        at("ok3_btn").stopListening();
        root.clip().at("footer.sonota").gotoAndStop("stay");
        root.clip().at("maku").gotoAndPlay("on_back");
        gotoAndStop("stay");
      });
      // The data now lives on the server only: this device starts afresh.
      r.clear_F(r.S_iroiro);
      r.shoki_all_F();
      r.game_joutai = GameJoutai::kinshi;
      hold();
      break;
    }
    default: noCue();
  }
}

void TransferScreen::sendOrdersOrState() {
  auto& r = onlineRoot(*this);
  DataTransfer* t = DataTransfer::of(r);
  if (!t || busy_) return;
  TextList queue = r.S_iroiro ? r.S_iroiro->getTextList("s_order") : TextList{};
  // With no orders waiting, ReqUploadOrder would send nothing and its handler would not run, so
  // the state upload starts directly.
  if (queue.empty()) {
    uploadState();
    return;
  }
  // The handlers keep a handle instead of `this` and look the screen up again, so an answer that
  // comes after the screen is gone does nothing.
  ClipHandle self = handle();
  // Takes the return value, so the screen does not stay busy when nothing was sent.
  busy_ = t->orders().ReqUploadOrder([self, t](const HttpAnswer& a, const TextList& sent) {
    auto* screen = dynamic_cast<TransferScreen*>(self.get());
    if (!screen) return;
    screen->busy_ = false;
    nlohmann::json list = t->server().RecvJson(a);
    // On failure the orders stay queued and the state is not sent; the next tap starts again with
    // the orders.
    if (!t->server().ResultCodeCheck(list, true)) return;
    t->orders().emptyQueue(sent);
    // Closed meanwhile: the orders are up, the state stays here.
    if (screen->currentFrame() == kOn2) screen->uploadState();
  });
}

void TransferScreen::uploadState() {
  auto& r = onlineRoot(*this);
  DataTransfer* t = DataTransfer::of(r);
  if (!t) return;
  ClipHandle self = handle();
  busy_ = t->ReqUploadGameData([self, t](const HttpAnswer& a) {
    auto* screen = dynamic_cast<TransferScreen*>(self.get());
    if (!screen) return;
    screen->busy_ = false;
    nlohmann::json list = t->server().RecvJson(a);
    std::string code, pass;
    if (list.is_array() && !list.empty() && list[0].is_object()) {
      const auto& rec = list[0];
      auto c = rec.find(protocol::kRelationCode);
      auto p = rec.find(protocol::kRelationPass);
      if (c != rec.end() && c->is_string()) code = c->get<std::string>();
      if (p != rec.end() && p->is_string()) pass = p->get<std::string>();
      // A success without a code to show cannot hand anything over.
      if (code.empty() || pass.empty()) list = nlohmann::json::array();
    }
    // An answer whose code or password is empty reaches this check as an empty list, without the
    // result code it came with.
    if (!t->server().ResultCodeCheck(list, true)) return;
    // If the screen was closed meanwhile, the answer is dropped here. The last page is not
    // entered, so the local data is not reset.
    if (screen->currentFrame() != kOn2) return;
    screen->at("ok2_btn").stopListening();
    OnlineState& s = t->server().state();
    s.Temp_relation_code = code;
    s.Temp_relation_pass = pass;
    screen->transferCode_ = code;
    screen->transferPass_ = pass;
    screen->gotoAndStop("on3");
  });
}

}  // namespace velk
