/*
 * Turns a form-encoded body into decoded name and value pairs, and checks single values against
 * the endpoints' formats. parseForm splits on the raw separators and only then decodes each part,
 * so an escaped & or = stays data; one bad piece rejects the whole body. A FieldSet is filled
 * through assign, which indexes the fields by name, and then counts what is taken, so a caller can
 * tell whether anything was left unread.
 */
#include "server/form.h"

#include <cstdint>

#include "online/protocol.h"

namespace velk::server {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> decode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      // Both digits must be there: in "%4" i + 2 is 2, as is the size, so it is refused.
      if (i + 2 >= s.size()) return std::nullopt;
      int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += c;
    }
  }
  // Checked after decoding, so that bytes written as escapes obey the same rule: %00 or a lone %C3
  // is refused.
  if (!isUtf8WithoutControls(out)) return std::nullopt;
  return out;
}

}  // namespace

bool isUtf8WithoutControls(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      if (c < 0x20 || c == 0x7f) return false;
      ++i;
      continue;
    }
    int extra;
    uint32_t cp;
    if ((c & 0xe0) == 0xc0) {
      extra = 1;
      cp = c & 0x1f;
    } else if ((c & 0xf0) == 0xe0) {
      extra = 2;
      cp = c & 0x0f;
    } else if ((c & 0xf8) == 0xf0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // The last continuation byte is at i + extra, so that index has to lie inside the text.
    if (i + static_cast<size_t>(extra) >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cc & 0xc0) != 0x80) return false;
      // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 41 = 0xE9.
      cp = (cp << 6) | (cc & 0x3f);
    }
    // overlong forms, surrogates, beyond Unicode, C1 controls
    if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
        (cp >= 0xd800 && cp <= 0xdfff) || cp > 0x10ffff || (cp >= 0x80 && cp < 0xa0))
      return false;
    i += static_cast<size_t>(extra) + 1;
  }
  return true;
}

std::optional<std::vector<Field>> parseForm(std::string_view body) {
  std::vector<Field> out;
  size_t start = 0;
  // After the last piece start is size + 1, which ends the loop; an empty body makes one round
  // with an empty piece and yields no fields.
  while (start <= body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string_view::npos) end = body.size();
    std::string_view piece = body.substr(start, end - start);
    if (!piece.empty()) {
      // Only the first = separates: "a=b=c" gives a the value "b=c".
      size_t eq = piece.find('=');
      if (eq == std::string_view::npos || eq == 0) return std::nullopt;
      auto name = decode(piece.substr(0, eq));
      auto value = decode(piece.substr(eq + 1));
      if (!name || !value || name->empty()) return std::nullopt;
      out.push_back({std::move(*name), std::move(*value)});
    }
    start = end + 1;
  }
  return out;
}

bool FieldSet::assign(std::vector<Field> fields) {
  fields_ = std::move(fields);
  used_.assign(fields_.size(), false);
  index_.clear();
  taken_ = 0;
  // index_ maps a name to its position in fields_ and used_. A repeated name stops the indexing
  // there.
  for (size_t i = 0; i < fields_.size(); ++i)
    if (!index_.emplace(fields_[i].name, i).second) return false;
  return true;
}

std::optional<std::string> FieldSet::take(std::string_view name) {
  auto it = index_.find(std::string(name));
  // A second take of a name looks like a missing field, so taken_ counts each field once.
  if (it == index_.end() || used_[it->second]) return std::nullopt;
  used_[it->second] = true;
  ++taken_;
  return fields_[it->second].value;
}

// Returns copies, so a caller may take() fields while walking through the result.
std::vector<Field> FieldSet::rest() const {
  std::vector<Field> out;
  for (size_t i = 0; i < fields_.size(); ++i)
    if (!used_[i]) out.push_back(fields_[i]);
  return out;
}

namespace {
bool allOf(std::string_view s, size_t min, size_t max, bool (*ok)(char)) {
  if (s.size() < min || s.size() > max) return false;
  for (char c : s)
    if (!ok(c)) return false;
  return true;
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isWordChar(char c) {
  return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-';
}
}  // namespace

bool isUserId(std::string_view s) {
  return s.size() == static_cast<size_t>(protocol::kUserIdDigits) && s[0] != '0' &&
         allOf(s, 1, s.size(), isDigit);
}

bool isDeviceKey(std::string_view s) {
  return allOf(s, 32, 32, [](char c) { return isDigit(c) || (c >= 'a' && c <= 'f'); });
}

bool isVersion(std::string_view s) {
  return allOf(s, 1, 32, [](char c) { return isWordChar(c) || c == '.'; });
}

bool isLang(std::string_view s) { return allOf(s, 1, 16, isWordChar); }

std::optional<uint64_t> parseCount(std::string_view s, uint64_t max) {
  // Twelve digits at most keep v below 10^12, so it cannot overflow before it is compared with
  // max. Leading zeros pass: "007" is 7.
  if (!allOf(s, 1, 12, isDigit)) return std::nullopt;
  uint64_t v = 0;
  for (char c : s) v = v * 10 + static_cast<uint64_t>(c - '0');
  if (v > max) return std::nullopt;
  return v;
}

std::optional<uint64_t> parsePlainNumber(std::string_view s, uint64_t max) {
  if (s.size() > 1 && s[0] == '0') return std::nullopt;
  return parseCount(s, max);
}

bool isOrderString(std::string_view s) {
  // The prefix and eight two-character items make 2 + 8 * 2 = 18 characters, five items make 12.
  if (s.size() != 18 && s.size() != 12) return false;
  if (s.substr(0, 2) != "s_") return false;
  const char top = s.size() == 18 ? '8' : '5';
  unsigned seen = 0;
  for (size_t i = 2; i < s.size(); i += 2) {
    char d = s[i + 1];
    if (s[i] != 'p' || d < '1' || d > top) return false;
    // One bit per digit: p3 sets bit 3, and a second p3 finds it set.
    unsigned bit = 1u << (d - '0');
    if (seen & bit) return false;
    seen |= bit;
  }
  return true;
}

bool isPictureName(std::string_view s) {
  if (s.size() < 2 || s.size() > 4 || s[0] != 'p' || s[1] == '0') return false;
  auto n = parseCount(s.substr(1), 100);
  return n && *n >= 1;
}

}  // namespace velk::server
