// The other menu: opening and closing by stage, what the back key does then,
// and every entry of its list.
#include "core/footer.h"
#include "footer_fixture.h"

namespace velk::testing {
namespace {

// Opens the footer's other menu in the different stages, closes it or taps its entries, and
// compares the clip's label, game_joutai and the recorded sounds, calls and pages. Closed, the
// menu rests at "stay" and has no list clip; open, it stands at "oshikomi" with game_joutai at
// sonota, and closing brings back the state of the stage beneath. Coexistence is entered by way of
// the secret stage, so the stage helpers have to run in that order.
enum class Where { Normal, Secret, Coexistence };

struct CloseCase {
  // Becomes the suffix of the generated test's name, so it must be unique in the list and use only
  // letters, digits and underscores.
  const char* name;
  Where where;
  const char* how;  // "close_btn", "sonota_btn_push" or "back"
  // Expected once the menu has closed. The secret and the coexistence stage share himitsu.
  GameJoutai state;
};

class ClosingTheMenu : public FooterFixture, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosingTheMenu, LeavesTheStagesStateAndTheBackKeyOffersTheTitle) {
  const CloseCase& c = GetParam();
  start();
  startNormal();
  // The steps add up: Coexistence passes this condition as well as the next one, while Normal
  // skips both.
  if (c.where != Where::Normal) intoSecret();
  if (c.where == Where::Coexistence) intoCoexistence();

  ASSERT_TRUE(tap("footer.sonota.sonota_btn"));
  EXPECT_EQ(root().game_joutai, GameJoutai::sonota);
  EXPECT_EQ(label("footer.sonota"), "oshikomi");
  EXPECT_NE(clip("footer.sonota.list"), nullptr);
  EXPECT_FALSE(tap("footer.sonota.sonota_btn")) << "the pressed button closes instead";

  audio.clear();
  // Compared as a std::string, since == on two char pointers would compare addresses. Any other
  // value is a button name, so "close_btn" taps footer.sonota.close_btn.
  if (std::string(c.how) == "back") stage->backKey();
  else ASSERT_TRUE(tap(std::string("footer.sonota.") + c.how));
  // The opening sound was cleared above, so this one belongs to the closing, which the back key
  // must sound as well.
  EXPECT_EQ(effectCount("f_push"), 1);
  EXPECT_EQ(root().game_joutai, c.state);
  EXPECT_EQ(label("footer.sonota"), "stay");
  EXPECT_EQ(clip("footer.sonota.list"), nullptr);
  EXPECT_FALSE(tap("footer.sonota.close_btn"));

  // With the menu gone, the key must reach the stage again and bring up the title dialog.
  stage->backKey();
  EXPECT_EQ(label("title_dialog"), "on");
  EXPECT_EQ(root().game_joutai, GameJoutai::dialog_title);
  expectClean();
}

INSTANTIATE_TEST_SUITE_P(
    Stages, ClosingTheMenu,
    ::testing::Values(CloseCase{"NormalByClose", Where::Normal, "close_btn", GameJoutai::tsuujou},
                      CloseCase{"NormalByButton", Where::Normal, "sonota_btn_push", GameJoutai::tsuujou},
                      CloseCase{"NormalByBackKey", Where::Normal, "back", GameJoutai::tsuujou},
                      CloseCase{"SecretByClose", Where::Secret, "close_btn", GameJoutai::himitsu},
                      CloseCase{"CoexistenceByClose", Where::Coexistence, "close_btn", GameJoutai::himitsu},
                      CloseCase{"CoexistenceByBackKey", Where::Coexistence, "back", GameJoutai::himitsu}),
    [](const auto& info) { return std::string(info.param.name); });

class OtherMenu : public FooterFixture {
 protected:
  // A failed ASSERT leaves only this helper, and the calling test carries on. The sounds are
  // cleared last, so that callers count just what the entry plays.
  void open() {
    ASSERT_TRUE(tap("footer.sonota.sonota_btn"));
    audio.clear();
  }
  std::string entry(const char* name) { return std::string("footer.sonota.list.") + name; }
};

TEST_F(OtherMenu, ClosedOnTheTitleTheBackKeyStillOffersToQuit) {
  start();
  open();
  stage->backKey();
  // The first back key only closes the menu and restores the title's state. The second raises the
  // quit dialog, which asks and does not quit yet, so quits stays 0.
  EXPECT_EQ(root().game_joutai, GameJoutai::title_gamen);
  stage->backKey();
  EXPECT_EQ(label("exit_dialog"), "on");
  EXPECT_EQ(quits, 0);
  expectClean();
}

TEST_F(OtherMenu, DuringAStageSwitchTheButtonIsHiddenAndDead) {
  start();
  startNormal();
  curtain().gotoAndPlay("on");
  stage->drain();
  // The button goes off partway through the transition, not at its start, so the test waits for
  // that label before it taps.
  ASSERT_TRUE(runUntil([&] { return label("footer.sonota") == "off"; }));
  EXPECT_FALSE(clip("footer.sonota")->visible);
  EXPECT_FALSE(tap("footer.sonota.sonota_btn"));
  ASSERT_TRUE(runCurtain());
  EXPECT_TRUE(clip("footer.sonota")->visible);
  EXPECT_TRUE(tap("footer.sonota.sonota_btn"));
  expectClean();
}

// Entries that call a service or open a page, and what each is seen to do.
struct EntryCase {
  const char* entry;
  const char* linkCall;     // recorded on the links ("" none)
  const char* serviceCall;  // recorded on the game services ("" none)
  int eggGo;                // "egg_go" sounds played by the entry itself
};

class MenuEntry : public OtherMenu, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(MenuEntry, CallsItsOperationAndKeepsTheMenuOpen) {
  const EntryCase& c = GetParam();
  start();
  startNormal();
  open();
  ASSERT_TRUE(tap(entry(c.entry)));
  std::vector<std::string> wantLinks, wantServices;
  // An empty string adds nothing, so "ranking_btn" expects no link calls and exactly
  // {"leaderboard"} on the services. Whole lists are compared, which makes a surplus call fail
  // too, including one made before the tap, as this test does not clear them.
  if (*c.linkCall) wantLinks.push_back(c.linkCall);
  if (*c.serviceCall) wantServices.push_back(c.serviceCall);
  EXPECT_EQ(links.calls, wantLinks);
  EXPECT_EQ(services.calls, wantServices);
  EXPECT_EQ(effectCount("egg_go"), c.eggGo);
  EXPECT_EQ(label("footer.sonota"), "oshikomi");
  EXPECT_EQ(root().game_joutai, GameJoutai::sonota);
  expectClean();
}

INSTANTIATE_TEST_SUITE_P(Entries, MenuEntry,
                         ::testing::Values(EntryCase{"rebyu_btn", "review", "", 1},
                                           EntryCase{"kiyaku_btn", "agreement", "", 1},
                                           EntryCase{"ranking_btn", "", "leaderboard", 1},
                                           EntryCase{"zisseiki_btn", "", "achievements", 1},
                                           // The links play their own sound (their service's).
                                           EntryCase{"quorvith_btn", "quorvith", "", 0},
                                           EntryCase{"tamsu_btn", "tamsu", "", 0},
                                           EntryCase{"pelinor_btn", "pelinor", "", 0}),
                         [](const auto& info) { return std::string(info.param.entry); });

TEST_F(OtherMenu, InquiryAndDataTransferOpenTheirPanelsOverTheList) {
  start();
  startNormal();
  struct {
    const char* entry;
    const char* panel;
    GameJoutai state;
  } cases[] = {{"toiawase_btn", "footer.toiawase", GameJoutai::sonota_toiawase},
               {"hikitsugi_btn", "footer.hikitsugi", GameJoutai::sonota_hikitsugi}};
  // Opened once for both cases: the second relies on the first having returned to a list that is
  // still open.
  open();
  for (auto& c : cases) {
    audio.clear();
    ASSERT_TRUE(tap(entry(c.entry))) << c.entry;
    EXPECT_EQ(effectCount("egg_go"), 1) << c.entry;
    EXPECT_EQ(label(c.panel), "on") << c.entry;
    EXPECT_EQ(root().game_joutai, c.state) << c.entry;
    EXPECT_EQ(label("footer.sonota"), "oshikomi") << c.entry;
    // Its close goes back to the list.
    stage->backKey();
    // The back key takes away only the topmost layer: the panel closes and the state falls back to
    // sonota, not to the stage's.
    EXPECT_EQ(label(c.panel), "stay") << c.entry;
    EXPECT_EQ(root().game_joutai, GameJoutai::sonota) << c.entry;
  }
  expectClean();
}

TEST_F(OtherMenu, TheCapsuleEntryOpensTheDrawAndClosesTheMenu) {
  start();
  startNormal();
  open();
  ASSERT_TRUE(tap(entry("gacha_btn")));
  // Unlike the inquiry and transfer entries, this one takes the menu and its list away.
  EXPECT_EQ(label("footer.sonota"), "stay");
  EXPECT_EQ(clip("footer.sonota.list"), nullptr);
  expectClean();
}

TEST_F(OtherMenu, HowToPlayOpensTheOverlayInTheNormalStageOnly) {
  start();
  root().save_F(root().S_iroiro, "how_to_shoki", true);
  normalRound();
  // Makes sure the overlay is not already up, so that the one seen below comes from the tap.
  ASSERT_EQ(root().how_to_on, 0);
  open();
  ASSERT_TRUE(tap(entry("how_to")));
  EXPECT_EQ(effectCount("egg_go"), 1);
  EXPECT_EQ(label("footer.how_to"), "on");
  EXPECT_EQ(root().how_to_on, 1);
  EXPECT_EQ(label("footer.sonota"), "stay");
  EXPECT_EQ(root().game_joutai, GameJoutai::tsuujou) << "the menu has closed";
  ASSERT_TRUE(tap("footer.how_to.close_btn"));
  // The overlay takes some frames to close, and it has to be at rest before the stage changes.
  ASSERT_TRUE(runUntil([&] { return label("footer.how_to") == "stay"; }));

  intoSecret();
  open();
  EXPECT_EQ(label(entry("how_to")), "off");
  EXPECT_FALSE(tap(entry("how_to")));
  EXPECT_EQ(label("footer.how_to"), "stay");
  // open() cleared the recording, so zero shows that the refused tap is silent as well.
  EXPECT_EQ(effectCount("egg_go"), 0);
  expectClean();
}

TEST_F(OtherMenu, TheSiblingGameOpensItsStorePageInThePlayersLanguage) {
  start();
  startNormal();
  open();
  ASSERT_TRUE(tap(entry("osusume.panel_btn")));
  EXPECT_EQ(urls, std::vector<std::string>{root().storeURL_velkCube_android_ja});
  EXPECT_EQ(effectCount("egg_go"), 1);

  // Another language takes the other page (the button decides on its first cue).
  ASSERT_TRUE(tap("footer.sonota.sonota_btn_push"));
  // Changed while the menu is closed. The list is gone by then, so the next open() brings a new
  // button that picks its page afresh.
  root().lang_i = "en";
  open();
  ASSERT_TRUE(tap(entry("osusume.panel_btn")));
  // The first page is still in the list, so only the newest entry is compared.
  EXPECT_EQ(urls.back(), root().storeURL_velkCube_android_en);
  // If both constants held the same page, the check above would pass without the language having
  // any effect.
  EXPECT_NE(root().storeURL_velkCube_android_ja, root().storeURL_velkCube_android_en);
  expectClean();
}

}  // namespace
}  // namespace velk::testing
