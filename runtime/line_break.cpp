/*
 * Splits a text at its newlines, cuts each paragraph into units (a character with whatever joins
 * it) and fills lines greedily, asking the caller's measure whether one more unit fits. Units are
 * views that lie one after another in the text, so a line is cut by pointers alone and the text
 * must outlive them. A width of zero or less turns wrapping off and leaves just the newline
 * splits.
 */
#include "runtime/line_break.h"

#include <algorithm>

namespace velk {

namespace {

// The code point at s[i] and its length in bytes (a malformed byte counts as
// one character of its own).
char32_t decode(std::string_view s, size_t i, size_t* len) {
  auto b = static_cast<unsigned char>(s[i]);
  int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  // A stray continuation byte or a sequence cut off by the end takes one byte, so the loop over
  // the text still moves on.
  if (n == 0 || i + n > s.size()) {
    *len = 1;
    return 0xfffd;
  }
  char32_t c = n == 1 ? b : n == 2 ? (b & 0x1f) : n == 3 ? (b & 0x0f) : (b & 0x07);
  for (int k = 1; k < n; ++k) {
    auto x = static_cast<unsigned char>(s[i + k]);
    if ((x >> 6) != 2) {
      *len = 1;
      return 0xfffd;
    }
    c = (c << 6) | (x & 0x3f);
  }
  *len = static_cast<size_t>(n);
  return c;
}

bool joinsPrevious(char32_t c) {
  return (c >= 0x300 && c <= 0x36f) || c == 0x3099 || c == 0x309a || (c >= 0xfe00 && c <= 0xfe0f) ||
         (c >= 0x1f3fb && c <= 0x1f3ff) || c == 0x200d || (c >= 0xe0020 && c <= 0xe007f) || c == 0x20e3;
}

bool japanese(char32_t c) {
  return (c >= 0x2e80 && c <= 0x9fff) || (c >= 0xf900 && c <= 0xfaff) || (c >= 0xff00 && c <= 0xffef) ||
         (c >= 0x1f000 && c <= 0x1faff) || (c >= 0x2600 && c <= 0x27bf) || (c >= 0x20000 && c <= 0x2fa1f);
}

bool noBreakBefore(char32_t c) {
  static const std::u32string set =
      U"、。，．・：；？！ー〜」』）】〕〉》’”ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ々ゝゞヽヾ…‥!),.:;?]}%";
  return set.find(c) != std::u32string::npos;
}

bool noBreakAfter(char32_t c) {
  static const std::u32string set = U"「『（【〔〈《‘“([{";
  return set.find(c) != std::u32string::npos;
}

struct Unit {
  std::string_view text;
  char32_t first;  // its base character
};

std::vector<Unit> units(std::string_view s) {
  std::vector<Unit> out;
  bool joinNext = false;
  for (size_t i = 0; i < s.size();) {
    size_t len = 0;
    char32_t c = decode(s, i, &len);
    if (!out.empty() && (joinNext || joinsPrevious(c))) {
      Unit& u = out.back();
      // Widens the last view over the joined bytes; its first character stays the base, which the
      // break rules look at.
      u.text = std::string_view(u.text.data(), u.text.size() + len);
    } else {
      out.push_back({s.substr(i, len), c});
    }
    joinNext = c == 0x200d;
    i += len;
  }
  return out;
}

bool mayBreakBetween(const Unit& a, const Unit& b) {
  if (b.first == ' ') return false;  // a break after the spaces, never before them
  if (a.first == ' ') return true;
  // Two neighbours that are both not Japanese count as parts of one word, so "ab" has no break
  // inside.
  if (!japanese(a.first) && !japanese(b.first)) return false;
  return !noBreakBefore(b.first) && !noBreakAfter(a.first);
}

std::string_view trimSpaces(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

void breakParagraph(std::string_view para, double width, const LineMeasure& measure, std::vector<std::string>& out) {
  std::vector<Unit> us = units(para);
  size_t start = 0;  // first unit of the line
  while (start < us.size()) {
    while (start < us.size() && us[start].first == ' ' && start > 0) ++start;  // spaces at a break go
    if (start >= us.size()) break;
    size_t lastBreak = 0;  // units of the line before its last break opportunity
    size_t end = start + 1;
    auto lineOf = [&](size_t from, size_t to) {
      const char* b = us[from].text.data();
      const char* e = us[to - 1].text.data() + us[to - 1].text.size();
      return std::string_view(b, static_cast<size_t>(e - b));
    };
    for (; end < us.size(); ++end) {
      if (mayBreakBetween(us[end - 1], us[end])) lastBreak = end;
      // Spaces are not measured at the end of a line, so they may hang over the width; the trim
      // below drops them.
      if (us[end].first != ' ' && measure(trimSpaces(lineOf(start, end + 1))) > width) break;
    }
    // Goes back to the last allowed break, or cuts where the measure failed if there is none. At
    // width 5 with one per character, "ab cde" fails at the e, goes back to the c and gives "ab"
    // and "cde". As end starts at start + 1, a line takes at least one unit even when that alone
    // is too wide.
    if (end < us.size() && lastBreak > start) end = lastBreak;
    out.emplace_back(trimSpaces(lineOf(start, end)));
    start = end;
  }
  // An empty paragraph still gives one line, so blank lines survive.
  if (us.empty()) out.emplace_back();
}

}  // namespace

std::vector<std::string_view> breakUnits(std::string_view text) {
  std::vector<std::string_view> out;
  for (const Unit& u : units(text)) out.push_back(u.text);
  return out;
}

std::vector<std::string> breakLines(std::string_view text, double width, const LineMeasure& measure) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (;;) {
    size_t nl = text.find('\n', at);
    std::string_view para = text.substr(at, nl == std::string_view::npos ? std::string_view::npos : nl - at);
    if (width > 0) breakParagraph(para, width, measure, lines);
    else lines.emplace_back(para);
    if (nl == std::string_view::npos) break;
    // After a final newline this equals the text's size, which substr accepts, so one more empty
    // line follows.
    at = nl + 1;
  }
  return lines;
}

std::string wrapText(std::string_view text, double width, const LineMeasure& measure) {
  std::string out;
  for (const auto& l : breakLines(text, width, measure)) {
    out += l;
    out += '\n';
  }
  if (!out.empty()) out.pop_back();
  return out;
}

}  // namespace velk
