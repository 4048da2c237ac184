/*
 * Offers sign-in or the achievements with a single button; its first cue wires the tap and picks
 * the frame or hides the button.
 */
#include "platform/games_button.h"

#include "core/ui_parts.h"
#include "platform/platform_root.h"

namespace velk {

GamesButton::GamesButton() : Clip(kOut) {
  setLook("GooglePlay_btn");
  label("on", kOn);
  label("out", kOut);
  place<Button>("g_btn", 1, kOut, At{}, std::string("GooglePlay_btn.g_btn"), Rect{-36, -24, 72, 48});
}

void GamesButton::cue(int frame) {
  if (frame != 1) return noCue();
  auto& r = platformRoot(*this);
  // The sign-in state is asked at the tap, not remembered from the cue, so a sign-in made since
  // then counts.
  at("g_btn").listen([this] {
    auto& root = platformRoot(*this);
    root.se_F("p_push");
    // Signed in ("out"), the button leads to the achievements instead.
    if (root.GameService_IsSignIn()) root.GameService_ShowAchievement();
    else root.GameService_SignIn();
  });
  if (r.gamesAdapter().isSupported()) {
    visible = true;
    if (r.GameService_IsSignIn()) gotoAndStop("out");
    else hold();
  } else {
    visible = false;
    hold();
  }
}

}  // namespace velk
