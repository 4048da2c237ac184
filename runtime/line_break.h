// Where a text wraps at a given width: one rule for every painter, so that a
// text breaks into the same lines on the desktop and in the browser whatever
// their fonts' text engines would do. Greedy: each line takes as many
// characters as fit. A line may end after a space or between two characters
// of which one is Japanese (kana, kanji, full-width forms, emoji), but not
// before closing punctuation, a small kana or the long-vowel mark, nor after
// an opening bracket; a word wider than the line is cut between characters.
// Spaces at a break are dropped. "\n" always ends a line.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

// The width of a text set on one line.
using LineMeasure = std::function<double(std::string_view)>;

std::vector<std::string> breakLines(std::string_view text, double width, const LineMeasure& measure);

// The text with its wrapped lines joined by "\n".
std::string wrapText(std::string_view text, double width, const LineMeasure& measure);

// The characters as the breaks see them: a character with what joins it (a
// variation selector, a skin tone, a combining mark, a zero-width joiner and
// the character after it).
std::vector<std::string_view> breakUnits(std::string_view text);

}  // namespace velk
