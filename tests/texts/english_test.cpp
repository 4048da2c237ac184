// English for every player who is not Japanese: every text the game's looks
// draw has its English form, the table of English forms is sound, and an
// English game shows no Japanese on the screens a player meets.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/game_fixture.h"
#include "game/game_root.h"
#include "core/how_to.h"
#include "game/round_driver.h"
#include "runtime/english_texts.h"
#include "runtime/looks.h"

namespace velk::testing {
namespace {

// --- the looks ----------------------------------------------------------------

void japaneseWithoutEnglish(const std::vector<Shape>& shapes, bool inEnglishVariant, const std::string& where,
                            std::vector<std::string>& out) {
  // Findings are appended to out and nothing is cleared, so one list can collect the results of
  // many calls.
  for (const auto& s : shapes) {
    // A group passes on the same where and the same rule, so a text nested several groups deep is
    // reported under the key of its look.
    if (s.kind == Shape::Kind::Group) japaneseWithoutEnglish(s.shapes, inEnglishVariant, where, out);
    if (s.kind != Shape::Kind::Text) continue;
    // Inside an "en" frame the text itself must be free of Japanese and textEn is not consulted.
    // "森" with the English "Forest" passes in an ordinary frame but is reported here.
    if (inEnglishVariant) {
      if (hasJapanese(s.text)) out.push_back(where + ": its \"en\" frame reads \"" + s.text + "\"");
    } else if (hasJapanese(s.text) && (s.textEn.empty() || hasJapanese(s.textEn))) {
      // The message tells the two faults apart: the text alone means its English is empty, while
      // "text -> English" means the English still holds Japanese.
      out.push_back(where + ": \"" + s.text + "\"" + (s.textEn.empty() ? "" : " -> \"" + s.textEn + "\""));
    }
  }
}

TEST(EnglishLooks, EveryTextLookHasBothLanguages) {
  LookBook book;
  // The streamed message is evaluated only when the assertion fails, so front() is not called on
  // the empty error list of a good load.
  ASSERT_TRUE(book.load(std::string(VELK_ASSET_DIR) + "/looks")) << book.errors().front();
  ASSERT_GT(book.english().size(), 0u) << "the English table was not read with the looks";
  std::vector<std::string> missing;
  // Counts the Japanese texts met, whether or not they need an English form, so that the test
  // cannot pass by finding nothing to check.
  size_t japanese = 0;
  // Every look of the book, every variant: a Japanese text has an English
  // form, unless the look shows its English in a frame of its own (a clip
  // with "ja" and "en" frames), whose texts must then be English.
  for (const std::string& key : book.keys()) {
    const Look* look = book.find(key);
    bool ownEnglishFrame = false;
    // This pass has to finish before any check: an "en" variant may come after others in the list,
    // and its presence decides how the base shapes and all the other variants are treated.
    for (const auto& v : look->variants) ownEnglishFrame |= v.label == "en";
    auto count = [&](const std::vector<Shape>& shapes) {
      // A std::function, because the lambda calls itself for groups and a plain auto lambda cannot
      // name itself.
      std::function<void(const std::vector<Shape>&)> walk = [&](const std::vector<Shape>& ss) {
        for (const auto& s : ss) {
          if (s.kind == Shape::Kind::Group) walk(s.shapes);
          if (s.kind == Shape::Kind::Text && hasJapanese(s.text)) ++japanese;
        }
      };
      walk(shapes);
    };
    if (!ownEnglishFrame) japaneseWithoutEnglish(look->shapes, false, key, missing);
    count(look->shapes);
    for (const auto& v : look->variants) {
      bool en = v.label == "en";
      // With variants "ja" and "en" only "en" is checked, by the strict rule. With variants "on"
      // and "off" both are checked, and each Japanese text in them needs its textEn.
      if (!ownEnglishFrame || en) japaneseWithoutEnglish(v.shapes, en, key + " [" + v.label + "]", missing);
      count(v.shapes);
    }
  }
  EXPECT_GT(japanese, 100u) << "the looks were read";
  // One failure for each missing text, so a single run lists them all.
  for (const auto& m : missing) ADD_FAILURE() << "no English: " << m;
}

// --- the table ----------------------------------------------------------------

TEST(EnglishTexts, TellJapaneseFromEnglish) {
  // The edge cases are in the characters: full-width letters, the full-width exclamation mark and
  // the ideographic comma count as Japanese, while the long dash, emoji, the multiplication sign
  // and the ideographic space U+3000 do not.
  struct Case {
    const char* text;
    bool japanese;
  } cases[] = {{"森", true},          {"パネルを置こう！", true}, {"ひらがな", true},  {"ＭＡＸ", true},
               {"CONGRATULATIONS！", true}, {"、", true},        {"Forest", false},  {"LEVEL UP!", false},
               {"Lv 3 — MAX", false}, {"🌲 ⚓ 🗼", false},     {"×0", false},      {"", false},
               {"Effects\u3000ON", false}};
  for (const auto& c : cases) EXPECT_EQ(hasJapanese(c.text), c.japanese) << c.text;
}

TEST(EnglishTexts, ABadTableIsRefusedWithItsReasonAndKeepsTheOldOne) {
  struct Bad {
    const char* json;
    const char* says;
  } cases[] = {{"{\"森\": ", "not valid JSON"},
               {"[\"森\"]", "must be an object"},
               {"{\"森\": \"\"}", "needs a non-empty English text"},
               {"{\"森\": 3}", "needs a non-empty English text"},
               {"{\"森\": \"もり\"}", "is still Japanese"}};
  // One table serves all the cases and starts with a good entry, so a refused parse that had
  // cleared or overwritten it would show in the lookup after each case. The good text opens with a
  // comment line, which the parser has to accept.
  EnglishTexts t;
  std::string error;
  ASSERT_TRUE(t.parse("english.json", "// a comment\n{\"森\": \"Forest\"}", error)) << error;
  for (const auto& c : cases) {
    // Cleared each time, so that the message of the previous case cannot satisfy the checks on
    // this one.
    error.clear();
    EXPECT_FALSE(t.parse("english.json", c.json, error)) << c.json;
    EXPECT_NE(error.find("english.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    // Fatal on null, because the next line dereferences the result.
    ASSERT_NE(t.find("森"), nullptr);
    EXPECT_EQ(*t.find("森"), "Forest");
  }
  const std::string unknown = "港";
  EXPECT_EQ(t.shown(unknown), "港") << "a text without an English form shows as it is";
}

TEST(EnglishTexts, TheGamesHowToAndHintsHaveTheirEnglish) {
  HowToText h;
  std::string error;
  ASSERT_TRUE(loadHowToText(howToTextFile(), h, error)) << error;
  for (const auto& p : h.en) {
    EXPECT_FALSE(hasJapanese(p.title)) << p.title;
    EXPECT_FALSE(hasJapanese(p.body)) << p.body;
  }
  EXPECT_FALSE(hasJapanese(h.goalEn));
  // The book's hints are shown through the table.
  std::ifstream in(std::filesystem::path(VELK_ASSET_DIR) / "texts" / "hints.json");
  ASSERT_TRUE(in);
  // The last two arguments let the parser throw on bad JSON, which fails the test, and skip
  // comments in the file.
  nlohmann::json hints = nlohmann::json::parse(in, nullptr, true, true);
  // The Japanese hint itself is the key into the English table; k only names the hint in the
  // failure message.
  for (const auto& [k, v] : hints.items()) EXPECT_NE(gameEnglishTexts().find(v.get<std::string>()), nullptr) << k;
}

// --- the language of the game -----------------------------------------------------

TEST(Language, FollowsTheSystemsNameForIt) {
  // Encoding and modifier are dropped ("sr_RS@latin" gives "sr"), and so is the region, except
  // that "zh_TW" and "zh-tw" both become "zh-TW". "C", "POSIX" and an empty name fall back to
  // "en", but another language keeps its own code, as "fr_FR" gives "fr".
  struct Case {
    const char* system;
    const char* code;
  } cases[] = {{"ja", "ja"},       {"ja_JP.UTF-8", "ja"}, {"ja-JP", "ja"}, {"en_US.UTF-8", "en"},
               {"en-GB", "en"},    {"fr_FR", "fr"},       {"de", "de"},    {"zh_TW", "zh-TW"},
               {"zh-tw", "zh-TW"}, {"C", "en"},           {"POSIX", "en"}, {"", "en"},
               {"C.UTF-8", "en"},  {"sr_RS@latin", "sr"}};
  for (const auto& c : cases) EXPECT_EQ(CoreState::languageCode(c.system), c.code) << c.system;
}

// The screens a player meets, in an English game: nothing drawn is Japanese.
struct EnglishGame : GameFixture {
  LookBook book;

  EnglishGame() {
    book.load(std::string(VELK_ASSET_DIR) + "/looks");
    // Set in the constructor because the test bodies call launch() later, and the hook has to be
    // in place by then. The stage receives a pointer to this fixture's book, not a book of its
    // own.
    beforeRoot = [this](Stage& s) { s.setBoundsSource(&book); };
    env.systemLanguage = "en_GB.UTF-8";
  }

  // What the renderer would draw in Japanese on the screen now.
  std::vector<std::string> japaneseShown() {
    std::vector<std::string> out;
    bool english = stage->englishTexts();
    std::function<void(const Clip&)> walk = [&](const Clip& c) {
      // A hidden or fully transparent clip ends the walk for its whole subtree, so Japanese on a
      // closed panel is not reported.
      if (!c.visible || c.alpha <= 0) return;
      // A clip without shapes is not skipped: its text and its children are still looked at below.
      if (const auto* shapes = book.shapesFor(c)) {
        std::function<void(const std::vector<Shape>&)> look = [&](const std::vector<Shape>& ss) {
          for (const auto& s : ss) {
            if (s.kind == Shape::Kind::Group) look(s.shapes);
            if (s.kind == Shape::Kind::Text && hasJapanese(s.shownText(english)))
              out.push_back(c.path() + " (" + c.lookKey() + "): " + s.shownText(english));
          }
        };
        look(*shapes);
      }
      // A text field holds its string in the clip rather than in the look's shapes, so its English
      // is looked up in the table here. A string without an entry comes back unchanged and is
      // reported if it is Japanese.
      if (const auto* t = dynamic_cast<const TextField*>(&c)) {
        const std::string& shown = english ? book.english().shown(t->text) : t->text;
        if (hasJapanese(shown)) out.push_back(c.path() + ": " + shown);
      }
      for (const auto& k : c.children()) walk(*k);
    };
    walk(root());
    return out;
  }

  // Failures here are not fatal, so a test goes on and reports the later screens too.
  void expectEnglish(const char* screen) {
    for (const auto& j : japaneseShown()) ADD_FAILURE() << screen << ": " << j;
  }
};

TEST_F(EnglishGame, FromTheTitleThroughARoundToItsEndingBoard) {
  launch();
  EXPECT_EQ(root().lang_i, "en");
  EXPECT_TRUE(stage->englishTexts());
  expectEnglish("title");
  startNormal();
  // Nothing was tapped to open the how-to: starting the round has to bring it up by itself.
  ASSERT_EQ(clip("footer.how_to")->currentLabel(), "on");
  EXPECT_EQ(clip("footer.how_to.ppp")->currentLabel(), "en");
  expectEnglish("how-to");
  ASSERT_TRUE(runUntil([&] { return slotTappable(*stage, 3); }));
  ASSERT_TRUE(tap("footer.how_to.close_btn"));
  stage->backKey();
  expectEnglish("return-to-title dialog");
  ASSERT_TRUE(tap("title_dialog.cancel_btn"));
  ASSERT_TRUE(tap("footer.f_sound.sound_btn"));
  // The panel is read only once its clip has stopped playing, since texts that are still hidden
  // during the opening would escape the check.
  ASSERT_TRUE(runUntil([&] { return !clip("footer.f_sound")->playing(); }));
  expectEnglish("sound panel");
  ASSERT_TRUE(tap("footer.f_sound.sound_on_btn"));
  ASSERT_TRUE(tap("footer.sonota.sonota_btn"));
  ASSERT_TRUE(runUntil([&] { return !clip("footer.sonota")->playing(); }));
  expectEnglish("other menu");
  ASSERT_TRUE(tap("footer.sonota.close_btn"));

  int turn = 0;
  // Each of the eight slots is tapped once, in this order. The turn counter reaches 4 after slot
  // 7, so the mid-round check sees a board with four moves made.
  for (int k : {3, 1, 6, 7, 8, 2, 4, 5}) {
    // Waiting for the slot matters: the tap on the next line is asserted and would fail on a slot
    // that is not ready.
    ASSERT_TRUE(runUntil([&] { return slotTappable(*stage, k); }, 6000)) << "p" << k;
    ASSERT_TRUE(tapSlot(*stage, k));
    stage->ticks(40);
    if (++turn == 4) expectEnglish("mid-round");
  }
  ASSERT_TRUE(runUntil([&] { return roundEnded(root()); }, 20000)) << roundSituation(*stage);
  stage->ticks(30);
  expectEnglish("ending board");
  expectClean();
}

TEST_F(EnglishGame, TheSwitchTurnsTheGameToJapaneseAndBackAndIsKept) {
  launch();
  startNormal();
  ASSERT_TRUE(tap("footer.how_to.close_btn"));
  ASSERT_TRUE(tap("footer.f_sound.sound_btn"));
  ASSERT_TRUE(runUntil([&] { return !clip("footer.f_sound")->playing(); }));
  EXPECT_EQ(clip("footer.f_sound.bgm_se.lang_toggle")->currentLabel(), "en");

  ASSERT_TRUE(tap("footer.f_sound.bgm_se.lang_toggle.lang_btn"));
  // The switch has to reach four places together: the root's language, the stage's flag for
  // English texts, the stored "lang" and the label of the toggle.
  EXPECT_EQ(root().lang_i, "ja");
  EXPECT_FALSE(stage->englishTexts());
  EXPECT_EQ(store().getText("lang"), "ja");
  EXPECT_EQ(clip("footer.f_sound.bgm_se.lang_toggle")->currentLabel(), "ja");
  // This also proves that japaneseShown() can find Japanese at all, without which its empty
  // results in English would mean little.
  EXPECT_FALSE(japaneseShown().empty()) << "the screen reads Japanese now";

  // A restart keeps the choice over the system's language.
  relaunch();
  // The system language is still en_GB here, so "ja" can only come from the stored choice.
  EXPECT_EQ(root().lang_i, "ja");
  startNormal();
  ASSERT_TRUE(tap("footer.f_sound.sound_btn"));
  ASSERT_TRUE(runUntil([&] { return !clip("footer.f_sound")->playing(); }));
  ASSERT_TRUE(tap("footer.f_sound.bgm_se.lang_toggle.lang_btn"));
  EXPECT_EQ(root().lang_i, "en");
  EXPECT_EQ(store().getText("lang"), "en");
  ASSERT_TRUE(tap("footer.f_sound.sound_on_btn"));
  expectEnglish("back in English");
  expectClean();
}

}  // namespace
}  // namespace velk::testing
