// The desktop game services' two standard views, screens of the game over
// whatever is showing (root children, made when first opened):
//   `jisseki_view`  the 15 achievements with their names and state
//   `ranking_view`  the total-score leaderboard: the top 50 in pages of ten,
//                   and the player's own rank
// Timeline of both: 1 first cue; 2 "stay" (closed, draws nothing);
// 3 "yomikomi" (asking the server); 4 "on" (shown); 5 "error" (the reason,
// and `retry_btn` to ask again). `close_btn` and the back key close a view
// and give back the screen state it was opened from.
#pragma once

#include <optional>
#include <string>

#include "core/screen_state.h"
#include "platform/desktop_game_services.h"
#include "runtime/clip.h"

namespace velk {

class PlatformRoot;

// Our names of the achievements and what earns each (index 0 … 14; "" beyond).
std::string achievementTitle(int index);
std::string achievementCondition(int index);

enum class GamesViewKind { kAchievements, kRanking };

class GamesView : public Clip {
 public:
  static constexpr int kStay = 2, kYomikomi = 3, kOn = 4, kError = 5;

  // Opens the view (or asks again when it is open).
  void open();
  // Back to "stay" and the screen state from before.
  void close_F();
  bool isOpen() const { return currentFrame() > kStay; }
  // The text shown while loading or after a failure.
  std::string message() const;

 protected:
  GamesView(std::string look, GameJoutai joutai);
  void cue(int frame) override;
  // Asks the server; `done` must be called with the answer unless the view
  // has moved on (answer() checks).
  virtual void query(DesktopGameServices& games) = 0;
  // Fills the "on" page from the last answer.
  virtual void show() = 0;
  // True (and the view moves to "on" or "error") when the answer is still
  // wanted: the view is loading and no newer request was made.
  bool answered(int serial, bool ok, const std::string& error);
  int serial() const { return serial_; }
  void setText(const char* child, const std::string& text);

 private:
  GameJoutai joutai_;
  GameJoutai before_ = GameJoutai::kinshi;  // the screen state the view was opened from
  std::string message_;
  int serial_ = 0;
};

class AchievementsView : public GamesView {
 public:
  AchievementsView();
  // A row's state as shown: "tassei" (the server has it), "machi" (earned
  // here, not yet confirmed), "mada" (not earned).
  std::string rowState(int index);

 protected:
  void query(DesktopGameServices& games) override;
  void show() override;

 private:
  AchievementsAnswer answer_;
};

class RankingView : public GamesView {
 public:
  static constexpr int kRowsPerPage = 10;
  RankingView();
  int page() const { return page_; }
  int pages() const;
  void showPage(int page);
  const RankingAnswer& answer() const { return answer_; }

 protected:
  void query(DesktopGameServices& games) override;
  void show() override;

 private:
  RankingAnswer answer_;
  int page_ = 0;
};

// Opens the view of that kind (made on the first opening).
void openGamesView(PlatformRoot& root, GamesViewKind kind);
// Closes the open view, as its close button would; false when none is open.
bool closeGamesView(PlatformRoot& root);

}  // namespace velk
