// The game's line breaks, with a font in which a Latin letter is one unit
// wide and any other character two.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/line_break.h"

namespace velk {
namespace {

double units(std::string_view s) {
  double w = 0;
  for (std::string_view u : breakUnits(s)) w += static_cast<unsigned char>(u[0]) < 0x80 ? 1 : 2;
  return w;
}

TEST(LineBreak, WrapsAsTheGameDoesOnEveryPainter) {
  struct Case {
    const char* text;
    double width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", 10, {""}},
      {"fits", 10, {"fits"}},
      {"two words", 6, {"two", "words"}},
      {"two   spaces", 6, {"two", "spaces"}},     // the spaces at a break go
      {"  indented text", 10, {"  indented", "text"}},
      {"unbreakable", 4, {"unbr", "eaka", "ble"}},  // cut between letters
      {"a\nb c", 10, {"a", "b c"}},
      {"a\n\nb", 10, {"a", "", "b"}},
      {"no width at all", 0, {"no width at all"}},
      // Japanese: between any two characters ...
      {"あいうえお", 4, {"あい", "うえ", "お"}},
      // ... but not before closing punctuation or a small kana (the character
      // before goes along), nor after an opening bracket.
      {"あい。う", 4, {"あ", "い。", "う"}},
      {"あいっう", 4, {"あ", "いっ", "う"}},
      {"あい「う」", 6, {"あい", "「う」"}},
      {"あ「いう」", 6, {"あ「い", "う」"}},
      {"ゲームー", 6, {"ゲー", "ムー"}},
      // Latin inside Japanese keeps its words whole.
      {"あRPGい", 4, {"あ", "RPG", "い"}},
      // An emoji with its modifier or joined parts is one character.
      {"👍🏽👍🏽👍🏽", 4, {"👍🏽👍🏽", "👍🏽"}},
      {"👨‍👩‍👧x", 2, {"👨‍👩‍👧", "x"}},
  };
  for (const auto& c : cases) EXPECT_EQ(breakLines(c.text, c.width, units), c.lines) << c.text << " at " << c.width;
  EXPECT_EQ(wrapText("two words", 6, units), "two\nwords");
}

TEST(LineBreak, AMalformedTextStillBreaks) {
  const std::string broken = "ab\xff\xfe" "cd";
  auto lines = breakLines(broken, 2, units);
  std::string joined;
  for (const auto& l : lines) joined += l;
  EXPECT_EQ(joined, broken);  // nothing lost or invented
  EXPECT_EQ(lines.size(), 4u);  // each stray byte one character
}

}  // namespace
}  // namespace velk
