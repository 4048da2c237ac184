// What core's clips (the footer, the curtain, the menus, the title) ask of the
// game: the operations that reach the round, the collection and the platform
// services.
#include <string>

#include "game/game_root.h"
#include "platform/game_services.h"
#include "platform/links.h"

namespace velk {

void GameRoot::openSecretStage() {
  Store* s = S_iroiro;
  // The bonus and the opening happen once: only while nothing has been
  // cleared. Progress never goes back (a later level stays).
  if (cong_lvl() == 0) {
    score_mugen_F(RoundState::scoreCong);
    save_F(s, "himitsu_ari", int64_t{1});
    at("footer.retry").gotoAndStop("on");
    save_F(s, "cong_lvl", int64_t{1});
  }
  kaihou_F("local_normal_wakimichiArr");
  kaihou_F("local_normal1Arr");
  kaihou_F("local_normal2Arr");
}

void GameRoot::barUnplacedSlots() {
  // The coexistence stage has no panel bar.
  if (Clip* bar = find("panel"))
    for (int k = 1; k <= static_cast<int>(panel_i); ++k)
      if (ppp(k) == 1) bar->at("p" + std::to_string(k)).gotoAndStop("kinshi");
}

void GameRoot::openWebPage(WebPage page) {
  switch (page) {
    case WebPage::review: links().OpenWeb_review(); break;
    case WebPage::agreement: links().OpenWeb_agreement(); break;
    case WebPage::pelinor: links().OpenWeb_pelinor(); break;
    case WebPage::tamsu: links().OpenWeb_tamsu(); break;
    case WebPage::quorvith: links().OpenWeb_quorvith(); break;
  }
}

void GameRoot::openUrl(const std::string& url) {
  if (env_.openUrl) env_.openUrl(url);
}

void GameRoot::showLeaderboard() { gameServices().showLeaderboard(); }
void GameRoot::showAchievements() { gameServices().showAchievements(); }

void GameRoot::quitGame() {
  if (env_.quit) env_.quit();
}

}  // namespace velk
