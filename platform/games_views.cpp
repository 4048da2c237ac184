/*
 * Shows the achievements and the ranking from the game server's answers. GamesView runs the common
 * course: open() enters the loading frame, whose cue raises the serial and has the subclass send
 * its query; the answer returns through answered(), which leads to show() on the "on" frame or to
 * a message on the "error" frame. The serial ties an answer to the load that asked for it, so late
 * ones are dropped. An open view replaces the root's game_joutai, and close_F() puts the earlier
 * value back.
 */
#include "platform/games_views.h"

#include <algorithm>
#include <array>

#include "core/save_store.h"
#include "core/ui_parts.h"
#include "online/id_display.h"
#include "platform/games_protocol.h"
#include "platform/platform_root.h"

namespace velk {

namespace {

struct AchievementText {
  const char* title;
  const char* condition;
};

// An entry's position is the achievement's index, the same as in achievementArr, the server's list
// and the pending bits, so reordering would mislabel the rows. The count 15 is repeated in the
// AchievementsView constructor and its show().
constexpr std::array<AchievementText, 15> kAchievementTexts{{
    {"ノーマルモード クリア", "ノーマルステージでエンディングを迎える"},
    {"Σモード クリア", "共存の世界にたどり着く"},
    {"絵あつめ 10枚", "ガチャで絵を10枚集める"},
    {"絵あつめ 20枚", "ガチャで絵を20枚集める"},
    {"絵あつめ 30枚", "ガチャで絵を30枚集める"},
    {"絵あつめ 40枚", "ガチャで絵を40枚集める"},
    {"絵あつめ 50枚", "ガチャで絵を50枚集める"},
    {"絵あつめ 60枚", "ガチャで絵を60枚集める"},
    {"絵あつめ 70枚", "ガチャで絵を70枚集める"},
    {"絵あつめ 80枚", "ガチャで絵を80枚集める"},
    {"絵あつめ 90枚", "ガチャで絵を90枚集める"},
    {"絵あつめ コンプリート", "100枚の絵と、わき道の場面をすべて集める"},
    {"TAMSUへようこそ", "TAMSUのサイトを開く"},
    {"PELINORをたずねて", "PELINORのサイトを開く"},
    {"QUORVITHをたずねて", "QUORVITHのサイトを開く"},
}};

// Child names under the root clip, by which openGamesView() finds a view made earlier and
// closeGamesView() the one to close.
constexpr const char* kAchievementsName = "jisseki_view";
constexpr const char* kRankingName = "ranking_view";

constexpr uint32_t kBrown = 0xff4e342eu;
constexpr uint32_t kGrey = 0xff8d7b73u;

// A text of the views: a layout box of its own.
class ViewText : public TextField {
 public:
  ViewText(double size, uint32_t argb, Align how, double wrap = 0, bool strong = false) {
    this->size = size;
    color = argb;
    align = how;
    width = wrap;
    bold = strong;
    mouseEnabled = false;
  }
};

// Covers the screen while a view is open, so no tap reaches what lies below.
class ViewBackdrop : public Clip {
 public:
  ViewBackdrop() : Clip(1) {
    setLook("games.backdrop");
    setHitArea(Rect{-2000, -2000, 4480, 4800});
  }
};

// One achievement: 1 "mada", 2 "tassei", 3 "machi".
class AchievementRow : public Clip {
 public:
  AchievementRow() : Clip(3) {
    setLook("games.achievement_row");
    label("mada", 1);
    label("tassei", 2);
    label("machi", 3);
    mouseChildren = false;
    place<ViewText>("name_txt", 1, 3, At{42, 2}, 14.0, kBrown, TextField::Align::Left, 0.0, true);
    place<ViewText>("joken_txt", 1, 3, At{42, 19}, 10.0, kGrey, TextField::Align::Left);
  }
};

// One place on the board: 1 "stay" (empty), 2 "on", 3 "mine".
class RankingRow : public Clip {
 public:
  RankingRow() : Clip(3) {
    setLook("games.ranking_row");
    label("stay", 1);
    label("on", 2);
    label("mine", 3);
    mouseChildren = false;
    // The fields are placed from frame 2 on, so an empty place shows none, and showPage() must
    // move the row before filling them.
    place<ViewText>("rank_txt", 2, 3, At{8, 7}, 18.0, kBrown, TextField::Align::Left, 0.0, true);
    place<ViewText>("player_txt", 2, 3, At{84, 10}, 14.0, kBrown, TextField::Align::Left);
    place<ViewText>("score_txt", 2, 3, At{244, 7}, 18.0, kBrown, TextField::Align::Right, 148.0, true);
  }
};

// Puts a comma wherever the digits still to come are a multiple of three: 1234567 has 7 digits, so
// commas go before i = 1 and i = 4, giving "1,234,567". Negative numbers show as 0.
std::string withCommas(int64_t n) {
  std::string digits = std::to_string(n < 0 ? 0 : n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// Null when the platform runs with another adapter; the loading cue then goes straight to the
// error frame.
DesktopGameServices* desktopGames(PlatformRoot& r) { return dynamic_cast<DesktopGameServices*>(&r.gamesAdapter()); }

}  // namespace

std::string achievementTitle(int index) {
  // The sign is checked before the cast, since -1 as size_t would be a huge index. Unknown indices
  // get an empty text.
  if (index < 0 || index >= static_cast<int>(kAchievementTexts.size())) return "";
  return kAchievementTexts[static_cast<size_t>(index)].title;
}

std::string achievementCondition(int index) {
  if (index < 0 || index >= static_cast<int>(kAchievementTexts.size())) return "";
  return kAchievementTexts[static_cast<size_t>(index)].condition;
}

// --- the shared frame of both views -------------------------------------------------------

GamesView::GamesView(std::string look, GameJoutai joutai) : Clip(kError), joutai_(joutai) {
  setLook(std::move(look));
  label("stay", kStay);
  label("yomikomi", kYomikomi);
  label("on", kOn);
  label("error", kError);
  place<ViewBackdrop>("backdrop", kYomikomi, kError);
  place<ViewText>("message_txt", kYomikomi, kError, At{60, 330}, 16.0, kBrown, TextField::Align::Centre, 360.0);
  place<Button>("retry_btn", kError, kError, At{240, 540}, std::string("games.retry_btn"), Rect{-100, -28, 200, 56});
  place<Button>("close_btn", kYomikomi, kError, At{424, 100}, std::string("games.close_btn"), Rect{-25, -25, 50, 50});
}

void GamesView::open() {
  PlatformRoot& r = platformRoot(*this);
  // Only an open() from the closed state saves game_joutai. Saving again on an open view would
  // store joutai_ itself, and close_F() could no longer restore the earlier value. An open view
  // just loads again.
  if (!isOpen()) {
    before_ = r.game_joutai;
    r.game_joutai = joutai_;
  }
  gotoAndStop("yomikomi");
}

void GamesView::close_F() {
  if (!isOpen()) return;
  PlatformRoot& r = platformRoot(*this);
  r.se_F("f_push");
  r.game_joutai = before_;
  ++serial_;  // an answer still on its way is no longer wanted
  gotoAndStop("stay");
}

std::string GamesView::message() const { return message_; }

void GamesView::setText(const char* child, const std::string& text) {
  if (auto* t = findAs<TextField>(child)) t->text = text;
}

void GamesView::cue(int frame) {
  switch (frame) {
    case 1:
      gotoAndStop("stay");
      break;
    case kYomikomi: {
      at("close_btn").listen([this] { close_F(); });
      message_ = "読み込み中…";
      setText("message_txt", message_);
      hold();
      // Raised before query(), which stamps its request with it. Retrying and reopening pass
      // through here too, so every load has its own number.
      ++serial_;
      DesktopGameServices* games = desktopGames(platformRoot(*this));
      if (!games) {
        answered(serial_, false, DesktopGameServices::kErrorNotSignedIn);
        break;
      }
      query(*games);
      break;
    }
    case kOn:
      at("close_btn").listen([this] { close_F(); });
      message_.clear();
      setText("message_txt", message_);
      show();
      hold();
      break;
    case kError:
      at("close_btn").listen([this] { close_F(); });
      at("retry_btn").listen([this] {
        platformRoot(*this).se_F("p_push");
        gotoAndStop("yomikomi");
      });
      setText("message_txt", message_);
      hold();
      break;
    default: noCue();
  }
}

bool GamesView::answered(int serial, bool ok, const std::string& error) {
  // Say a load asked with serial 5. Closing makes it 6 and reopening 7, so the answer to 5 is
  // refused although the view is loading again. The frame check refuses a second answer to the
  // same load.
  if (serial != serial_ || currentFrame() != kYomikomi) return false;
  // Set before the jump, because the error frame's cue copies message_ into the text field.
  message_ = ok ? std::string() : error;
  gotoAndStop(ok ? "on" : "error");
  return true;
}

// --- achievements -------------------------------------------------------------------------

AchievementsView::AchievementsView() : GamesView("games.jisseki", GameJoutai::sonota_jisseki) {
  place<ViewText>("summary_txt", kOn, kOn, At{60, 122}, 14.0, kGrey, TextField::Align::Centre, 360.0);
  for (int i = 0; i < 15; ++i)
    place<AchievementRow>("row" + std::to_string(i), kOn, kOn, At{40, 150.0 + i * 36.0});
}

void AchievementsView::query(DesktopGameServices& games) {
  // The callback holds a handle instead of `this`, as the answer may come after the view is gone;
  // the cast then gives null.
  ClipHandle self = handle();
  int asked = serial();
  games.queryAchievements([self, asked](const AchievementsAnswer& a) {
    auto* view = dynamic_cast<AchievementsView*>(self.get());
    if (!view) return;
    AchievementsAnswer kept = a;
    // Stored before answered(), whose jump to "on" leads to show(), which reads answer_. A stale
    // answer must not replace a newer one.
    if (view->serial() == asked) view->answer_ = std::move(kept);
    view->answered(asked, a.ok, a.error);
  });
}

std::string AchievementsView::rowState(int index) {
  if (std::find(answer_.unlocked.begin(), answer_.unlocked.end(), index) != answer_.unlocked.end()) return "tassei";
  uint64_t pending = platformRoot(*this).pendingAchievements();
  // With pending = 5 (bits 0 and 2), index 2 gives (5 >> 2) & 1 = 1, so "machi", and index 1 gives
  // "mada". The limit of 64 keeps the shift defined.
  if (index >= 0 && index < 64 && ((pending >> index) & 1u)) return "machi";
  return "mada";
}

void AchievementsView::show() {
  int done = 0;
  for (int i = 0; i < 15; ++i) {
    std::string state = rowState(i);
    // Pending achievements count as done too: with 0 and 2 unlocked and bit 3 pending, the summary
    // says 3 / 15.
    done += state != "mada";
    Clip* row = find("row" + std::to_string(i));
    if (!row) continue;
    row->gotoAndStop(state);
    if (auto* t = row->findAs<TextField>("name_txt")) t->text = achievementTitle(i);
    if (auto* t = row->findAs<TextField>("joken_txt")) t->text = achievementCondition(i);
  }
  bool ja = platformRoot(*this).japanese();
  setText("summary_txt", (ja ? "達成 " : "Done ") + std::to_string(done) + " / 15");
}

// --- the leaderboard ----------------------------------------------------------------------

RankingView::RankingView() : GamesView("games.ranking", GameJoutai::sonota_ranking) {
  place<ViewText>("summary_txt", kOn, kOn, At{60, 122}, 14.0, kGrey, TextField::Align::Centre, 360.0);
  for (int i = 0; i < kRowsPerPage; ++i)
    place<RankingRow>("row" + std::to_string(i), kOn, kOn, At{40, 150.0 + i * 40.0});
  place<ViewText>("empty_txt", kOn, kOn, At{60, 300}, 16.0, kGrey, TextField::Align::Centre, 360.0);
  place<Button>("prev_btn", kOn, kOn, At{130, 572}, std::string("games.prev_btn"), Rect{-50, -22, 100, 44});
  place<Button>("next_btn", kOn, kOn, At{350, 572}, std::string("games.next_btn"), Rect{-50, -22, 100, 44});
  place<ViewText>("page_txt", kOn, kOn, At{190, 562}, 16.0, kBrown, TextField::Align::Centre, 100.0);
  place<ViewText>("mine_txt", kOn, kOn, At{60, 614}, 16.0, kBrown, TextField::Align::Centre, 360.0, true);
  place<ViewText>("detail_txt", kOn, kOn, At{60, 640}, 13.0, kBrown, TextField::Align::Centre, 360.0);
  place<ViewText>("id_txt", kOn, kOn, At{60, 664}, 12.0, kGrey, TextField::Align::Centre, 360.0);
}

void RankingView::query(DesktopGameServices& games) {
  ClipHandle self = handle();
  int asked = serial();
  games.queryRanking([self, asked](const RankingAnswer& a) {
    auto* view = dynamic_cast<RankingView*>(self.get());
    if (!view) return;
    if (view->serial() == asked) view->answer_ = a;
    view->answered(asked, a.ok, a.error);
  });
}

int RankingView::pages() const {
  int n = static_cast<int>(answer_.top.size());
  // Rounds up: with 10 rows a page, 23 entries would make (23 + 9) / 10 = 3 pages. An empty board
  // still has one, because showPage() clamps to pages() - 1 and std::clamp needs an upper bound
  // not below the lower.
  return std::max(1, (n + kRowsPerPage - 1) / kRowsPerPage);
}

void RankingView::showPage(int page) {
  if (currentFrame() != kOn) return;
  // The buttons pass page_ - 1 and page_ + 1 unchecked; the clamp keeps them on the board.
  page_ = std::clamp(page, 0, pages() - 1);
  for (int i = 0; i < kRowsPerPage; ++i) {
    Clip* row = find("row" + std::to_string(i));
    if (!row) continue;
    size_t at = static_cast<size_t>(page_ * kRowsPerPage + i);
    if (at >= answer_.top.size()) {
      // The last page may be only partly full, and its spare rows must drop what the previous page
      // showed.
      row->gotoAndStop("stay");
      continue;
    }
    const RankingAnswer::Entry& e = answer_.top[at];
    row->gotoAndStop(e.mine ? "mine" : "on");
    bool ja = platformRoot(*this).japanese();
    if (auto* t = row->findAs<TextField>("rank_txt")) t->text = ja ? std::to_string(e.rank) + "位" : "#" + std::to_string(e.rank);
    if (auto* t = row->findAs<TextField>("player_txt"))
      t->text = e.mine ? (ja ? "あなた" : "You") : (ja ? "プレイヤー " : "Player ") + e.player;
    if (auto* t = row->findAs<TextField>("score_txt")) t->text = withCommas(e.score);
  }
  setText("page_txt", std::to_string(page_ + 1) + " / " + std::to_string(pages()));
  if (Clip* b = find("prev_btn")) b->visible = page_ > 0;
  if (Clip* b = find("next_btn")) b->visible = page_ + 1 < pages();
}

void RankingView::show() {
  PlatformRoot& r = platformRoot(*this);
  const std::string top = std::to_string(protocol::kRankingSize);
  const std::string rank = std::to_string(answer_.myRank), players = std::to_string(answer_.players);
  if (r.japanese()) {
    setText("summary_txt", "トータルスコア 上位" + top + "人");
  } else {
    setText("summary_txt", "Total score: the top " + top);
  }
  setText("empty_txt", answer_.top.empty() ? "まだ誰のスコアも登録されていません。" : "");
  // The rank comes apart from the list, so a player below the listed places can have one here
  // while no row is marked as theirs.
  if (answer_.myRank > 0) {
    setText("mine_txt", r.japanese() ? "あなたの順位  " + rank + "位 / " + players + "人"
                                     : "Your rank  #" + rank + " of " + players);
    setText("detail_txt", (r.japanese() ? "トータルスコア " : "Total score ") + withCommas(answer_.myScore));
  } else {
    setText("mine_txt", "あなたのスコアはまだ登録されていません");
    setText("detail_txt", "ラウンドを遊ぶと、トータルスコアが登録されます。");
  }
  std::optional<std::string> id = r.S_iroiro ? storedUserId(*r.S_iroiro) : std::nullopt;
  setText("id_txt", id ? idDisplayText(*id) : "");
  at("prev_btn").listen([this] {
    platformRoot(*this).se_F("p_push");
    showPage(page_ - 1);
  });
  at("next_btn").listen([this] {
    platformRoot(*this).se_F("p_push");
    showPage(page_ + 1);
  });
  // The page with the player's own place comes first.
  int start = 0;
  // With 10 rows a page, an own entry at index 23 would open page 2, the third. Without an own
  // entry, start stays 0.
  for (size_t i = 0; i < answer_.top.size(); ++i)
    if (answer_.top[i].mine) start = static_cast<int>(i) / kRowsPerPage;
  showPage(start);
}

// --- opening and closing ------------------------------------------------------------------

void openGamesView(PlatformRoot& root, GamesViewKind kind) {
  const char* name = kind == GamesViewKind::kAchievements ? kAchievementsName : kRankingName;
  // A closed view remains a child of the root, so reopening reuses it instead of adding a second
  // one under the same name.
  auto* view = root.clip().findAs<GamesView>(name);
  if (!view) {
    std::unique_ptr<GamesView> made;
    if (kind == GamesViewKind::kAchievements) made = std::make_unique<AchievementsView>();
    else made = std::make_unique<RankingView>();
    view = static_cast<GamesView*>(&root.clip().addChild(std::move(made), name));
  }
  view->open();
}

// Closes at most one view per call; the result tells the caller whether one was open.
bool closeGamesView(PlatformRoot& root) {
  for (const char* name : {kAchievementsName, kRankingName}) {
    auto* view = root.clip().findAs<GamesView>(name);
    if (view && view->isOpen()) {
      view->close_F();
      return true;
    }
  }
  return false;
}

}  // namespace velk
