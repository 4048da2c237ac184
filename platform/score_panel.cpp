/*
 * Builds the text a player shares about a game and runs the panel that shows the score and the
 * share button. The root's offer and withdraw functions only set a flag and start a stretch of the
 * panel's timeline; the numbered frame cues then arm or disarm the button, recolour the score and
 * return to rest. A tap gathers facts from the root, joins them with the parts stored at the first
 * cue and hands the message to the root to send. The flag tweet_ok says whether the button is
 * wanted, while tweet_on says whether it is up.
 */
#include "platform/score_panel.h"

#include "core/letterbox.h"
#include "core/ui_parts.h"
#include "platform/platform_root.h"
#include "platform/sharing.h"
#include "runtime/stage.h"

namespace velk {

namespace {

bool japanese(const std::string& lang) { return lang == "ja"; }

bool inStage(const std::string& mode, std::initializer_list<const char*> modes) {
  for (const char* m : modes)
    if (mode == m) return true;
  return false;
}

}  // namespace

// --- the message ----------------------------------------------------------------------

std::string shareTitle(const std::string& lang) {
  return japanese(lang) ? "【ＶＥＬＫ ＲＰＧ Σ 】" : "[VELK RPG SIGMA] ";
}

// An open capsule screen wins over the mode, so 37 pictures give "Gacha>>37/100 " in English.
// Otherwise the text stays empty until the round is over. A special ending comes before the
// all-MAX text, which needs maxPanels to reach panels (8 of 8). A lower count is told in Japanese
// only. Each non-empty result ends in a space because the score follows it directly.
std::string shareSubText(const ShareFacts& f) {
  const bool ja = japanese(f.lang);
  const std::string maxPanels = std::to_string(f.maxPanels);
  if (f.capsuleOpen) return (ja ? "ガチャ…" : "Gacha>>") + std::to_string(f.pictures) + "/100 ";
  if (f.mode == "tsuujou") {
    if (!f.roundOver) return "";
    if (f.panda) return ja ? "パンダエンド！ " : "PANDA OVER!! ";
    if (f.maxPanels >= f.panels) return ja ? "オールＭＡＸ！ " : "ALL MAX！ ";
    return ja ? "MAXパネル" + maxPanels + "枚 " : "";
  }
  if (inStage(f.mode, {"himitsu", "kyouzon"})) {
    if (!f.roundOver) return "";
    if (f.bear) return ja ? "くまちゃんエンド！ " : "BEAR OVER!! ";
    if (f.maxPanels >= f.panels) return ja ? "dizモードオールＭＡＸ！ " : "SIGMA MODE ALL MAX！ ";
    return ja ? "dizモードMAXパネル" + maxPanels + "枚 " : "";
  }
  return "";
}

std::string shareScorePart(const std::string& lang, const std::string& score) {
  return (japanese(lang) ? "スコア" : "SCORE>>") + score;
}

// With an empty sub the score follows the first bars: "[VELK RPG SIGMA] || SCORE>>1200 || " and
// then the address and hashtags.
std::string composeShareMessage(const std::string& title, const std::string& sub, const std::string& score,
                                const std::string& url, const std::string& hashtags) {
  return title + "|| " + sub + score + " || " + url + " " + hashtags;
}

// --- ScorePanel -----------------------------------------------------------------------

ScorePanel::ScorePanel() : Clip(kFrames) {
  setLook("score_all");
  label("stay", kStay);
  label("hikaeme_on", kHikaemeOn);
  label("hikaeme_off", kHikaemeOff);
  label("hakkiri_on", kHakkiriOn);
  label("hakkiri_off", kHakkiriOff);
  label("coin_get_on", kCoinOn);
  label("coin_get_off", kCoinOff);
  place<SharePlate>("panel", 1, kFrames, At{-52, 76});
  place<Button>("tweet_btn", 1, kFrames, At{-52, 76}, std::string("score_all.tweet_btn"), Rect{-40, -26, 80, 52});
  place<ShareMark>("t_bird", 1, kFrames, At{-52, 76});
  // The colour constants hold RGB only, so the opaque alpha byte is added here: 0x8A8A8A becomes
  // 0xff8A8A8A.
  place<PlainText>("score_i", 1, kFrames, At{-14, 12}, std::string("0"), 26.0, 0xff000000u | kColourModest,
                   TextField::Align::Right);
}

// Returns 0 when the score text is missing, which equals kColourProminent, so a caller cannot tell
// the two apart.
uint32_t ScorePanel::scoreColour() const {
  auto* t = dynamic_cast<const TextField*>(child("score_i"));
  return t ? (t->color & 0xffffff) : 0;
}

void ScorePanel::setScoreColour(uint32_t rgb) {
  if (auto* t = atAs<TextField>("score_i")) t->color = 0xff000000u | rgb;
}

namespace {

// A dialog, the how-to pages or a panel of the other menu is open: their
// close buttons sit where the share button would.
bool shareCovered(PlatformRoot& r) {
  std::string_view s = toText(r.game_joutai);
  if (s == "dialog" || s == "dialog_title" || s.substr(0, 7) == "sonota_") return true;
  if (r.how_to_on == 1) return true;
  // The how-to pages still count as open while their "off" label is current, so the button stays
  // hidden as they leave.
  if (Clip* how = r.clip().find("footer.how_to"); how && (how->currentLabel() == "on" || how->currentLabel() == "off"))
    return true;
  if (Clip* reward = r.clip().find("coin_get_panel"); reward && reward->currentLabel() != "stay") return true;
  for (const char* d : {"error_dialog", "ok_dialog"})
    if (Clip* c = r.clip().find(d); c && c->currentLabel() == "on") return true;
  return false;
}

}  // namespace

// Runs on every frame through the handler set at the first cue; the early return limits the work
// to real changes.
void ScorePanel::cover(bool on) {
  if (on == covered_) return;
  covered_ = on;
  // The score stays; the button, its plate and its mark go.
  setLook(on ? "score_all.covered" : "score_all");
  for (const char* part : {"tweet_btn", "panel", "t_bird"})
    if (Clip* c = child(part)) {
      c->visible = !on;
      // Only the button has its taps switched here, since the plate and the mark turn theirs off
      // when built. The listener is left alone, so uncovering brings back whatever armShare last
      // set.
      if (std::string_view(part) == "tweet_btn") c->mouseEnabled = !on;
    }
}

void ScorePanel::armShare(bool on) {
  Clip& btn = at("tweet_btn");
  if (on) btn.listen([this] { share(); });
  else btn.stopListening();
}

// Reached at the last frame of a rise. A withdrawal during the rise only clears tweet_ok, because
// tweet_on is still 0, so it is acted on here by playing straight on to the way down.
void ScorePanel::up(const char* off) {
  tweet_on = 1;
  if (platformRoot(*this).tweet_ok == 0) gotoAndPlay(off);
  else hold();
  armShare(true);
}

// Called two frames before the way down ends. The jump skips the "stay" cue, so the modest colour
// and the state it would have reset are set here instead.
void ScorePanel::backModestIfCapsule() {
  if (!gacha_on) return;
  gacha_on = false;
  setScoreColour(kColourModest);
  platformRoot(*this).tweet_joutai = "hikaeme";
  gotoAndPlay("hikaeme_on");
}

// Tests the label, not tweet_on, so a button still rising is sent down too. A modest or resting
// one is left as it is.
void ScorePanel::capsuleOpened() {
  std::string_view at = currentLabel();
  if (at != "hakkiri_on" && at != "coin_get_on") return;
  platformRoot(*this).tweet_joutai = "hikaeme";
  gacha_on = true;
  gotoAndPlay(at == "hakkiri_on" ? "hakkiri_off" : "coin_get_off");
}

void ScorePanel::cue(int frame) {
  auto& r = platformRoot(*this);
  switch (frame) {
    case 1: {
      gacha_on = false;
      // The title, address and hashtags are fixed here, so the root's language and web settings
      // must be in place before this cue. The other parts are made at each tap.
      t_bun_title = shareTitle(r.lang_i);
      t_bun_url = r.lang_i == "ja" ? r.web.portalProductPage() : r.storeURL_android;
      t_bun_Hashtag = r.SnsHashtag_AppName + " " + (r.lang_i == "ja" ? r.SnsHashtag_Tamsu : r.SnsHashtag_Tamsu_en);
      letterboxShift(*this, r, ScreenEdge::TopRight);
      at("score_i").mouseEnabled = false;
      onEnterFrame([this] { cover(shareCovered(platformRoot(*this))); });
      gotoAndStop("stay");
      break;
    }
    // Clearing tweet_on is what lets offerShareButton start the next rise.
    case kStay:
      setScoreColour(kColourModest);
      tweet_on = 0;
      r.tweet_joutai = "off";
      armShare(false);
      break;
    case kHikaemeUp: up("hikaeme_off"); break;
    case 44:
    case 99:
      tweet_on = 0;
      armShare(false);
      // The capsule screen may have sent the button down without telling it.
      if (frame == 99 && r.gacha_on) gacha_on = true;
      break;
    case 46:
    case 77:
    case 108:
      gotoAndStop("stay");
      break;
    case 55:
      // Frame 55 lies within the prominent rise. If the stored day differs from today's local
      // date, the rise changes over to the coin look; without the store it carries on.
      if (r.S_iroiro && r.S_iroiro->getText("tweet_day") != stage()->clock().localDateText())
        gotoAndPlay("coin_get_on");
      break;
    case 60:
    case 91:
      setScoreColour(kColourProminent);
      break;
    case kHakkiriUp: up("hakkiri_off"); break;
    case kCoinUp: up("coin_get_off"); break;
    case 68:
      tweet_on = 0;
      at("panel").gotoAndStop("stay");
      armShare(false);
      // Must be set before frame 75, where backModestIfCapsule reads it.
      if (r.gacha_on) gacha_on = true;
      break;
    case 73:
    case 104:
      setScoreColour(kColourLeaving);
      break;
    case 75:
    case 106:
      backModestIfCapsule();
      break;
    default: noCue();
  }
}

// Reads the root afresh at each tap. The score is taken as displayed, with local_score used only
// when the text field is missing.
ShareFacts ScorePanel::facts() {
  auto& r = platformRoot(*this);
  ShareFacts f;
  f.lang = r.lang_i;
  f.mode = toText(r.mode_i);
  f.capsuleOpen = r.gacha_on;
  f.pictures = r.picturesCollected();
  f.roundOver = r.game_owari;
  f.panda = r.pandaEnding();
  f.bear = r.kuma_chan;
  f.maxPanels = r.t_max_i;
  f.panels = r.panel_i;
  auto* score = dynamic_cast<TextField*>(child("score_i"));
  f.score = score ? score->text : std::to_string(r.local_score);
  return f;
}

void ScorePanel::share() {
  auto& r = platformRoot(*this);
  ShareFacts f = facts();
  t_bun_score = shareScorePart(f.lang, f.score);
  t_bun_sub = shareSubText(f);
  t_bun_all = composeShareMessage(t_bun_title, t_bun_sub, t_bun_score, t_bun_url, t_bun_Hashtag);
  r.se_F("egg_go");
  if (r.game_owari) r.hideOrderNumbers();
  r.SNS_SendTwitter(t_bun_all);
}

// --- the share mark, its plate and the notice ------------------------------------------

ShareMark::ShareMark() : Clip(2) {
  setLook("score_all.t_bird");
  label("stay", 2);
  mouseEnabled = false;
  mouseChildren = false;
}

// Frame 1 moves on to "stay" at frame 2, where the mark rests.
void ShareMark::cue(int frame) {
  if (frame == 1) gotoAndStop("stay");
  else noCue();
}

SharePlate::SharePlate() : Clip(1) {
  setLook("score_all.panel");
  label("stay", 1);
  mouseEnabled = false;
}

ShareNotice::ShareNotice(std::string text) : Clip(kFrames) {
  setLook("share_notice");
  mouseEnabled = false;
  mouseChildren = false;
  // The notice wraps inside the screen, below any reward panel it goes with.
  placeWith("txt", 1, kFrames, At{50, 596}, [text = std::move(text)]() -> std::unique_ptr<Clip> {
    auto t = std::make_unique<PlainText>(text, 16.0, 0xffffffffu, TextField::Align::Centre);
    t->width = 380;
    return t;
  });
}

// The notice lives for one pass of its 48 frames and needs no owner to take it down.
void ShareNotice::cue(int frame) {
  if (frame == kFrames) removeSelf();
  else noCue();
}

void showShareNotice(PlatformRoot& root, const std::string& text) {
  if (Stage* s = root.clip().stage()) s->addEffect(std::make_unique<ShareNotice>(text));
}

// --- the share button's control on the root ---------------------------------------------

void offerShareButton(PlatformRoot& r, const std::string& form) {
  Stage* stage = r.clip().stage();
  // Checked before anything changes, so an unknown form leaves tweet_ok as it was and never
  // becomes part of a label name.
  if (form != "hikaeme" && form != "hakkiri") {
    if (stage) stage->diagnostics().trace("tweet_on_F: unknown share look \"" + form + "\"; nothing offered");
    return;
  }
  // Set even when the button is already up or rising, so that up() holds it there; only a panel
  // with tweet_on at 0 starts a rise.
  r.tweet_ok = 1;
  auto* panel = r.clip().findAs<ScorePanel>("score_all");
  if (panel && panel->tweet_on == 0) {
    r.tweet_joutai = form;
    panel->gotoAndPlay(form + "_on");
  }
}

void withdrawShareButton(PlatformRoot& r) {
  r.tweet_ok = 0;
  auto* panel = r.clip().findAs<ScorePanel>("score_all");
  if (panel && panel->tweet_on == 1) {
    if (r.tweet_joutai == "hikaeme" || r.tweet_joutai == "hakkiri") panel->gotoAndPlay(r.tweet_joutai + "_off");
    r.tweet_joutai = "off";
  }
}

}  // namespace velk
