/*
 * Turns an order of panels into its rank among the arrangements of ten symbols and back. Both
 * directions keep an ascending list of unused symbols: a symbol's index in it, times the factorial
 * of the places still to come, is its share of the code.
 */
#include "online/order_code.h"

#include <algorithm>
#include <vector>

namespace velk {

int64_t GetPermutation(int n) {
  if (n <= 0) return 0;
  int64_t f = 1;
  for (int k = 2; k <= n; ++k) f *= k;
  return f;
}

int EncodeOrderFromString(std::string_view order) {
  std::string text(order);
  if (auto at = text.find("s_"); at != std::string::npos) text.erase(at, 2);

  std::vector<int> panels;
  size_t start = 0;
  bool first = true;
  for (;;) {
    size_t cut = text.find('p', start);
    std::string_view piece =
        std::string_view(text).substr(start, cut == std::string::npos ? std::string::npos : cut - start);
    // The text starts with 'p' once "s_" is gone, so the first piece is empty and is no panel.
    if (!(first && piece.empty())) {
      // Leading decimal digits make the number; a piece without any is no
      // panel and matches nothing.
      int value = 0;
      size_t digits = 0;
      while (digits < piece.size() && piece[digits] >= '0' && piece[digits] <= '9') {
        value = std::min(value * 10 + (piece[digits] - '0'), 1000000);  // far past any panel
        ++digits;
      }
      panels.push_back(digits == 0 ? -1 : value - 1);
    }
    first = false;
    if (cut == std::string::npos) break;
    start = cut + 1;
  }
  return EncodeOrderFromVector(panels);
}

int EncodeOrderFromVector(std::span<const int> panels) {
  std::vector<int> free;
  for (int s = 0; s < NumMax_Order; ++s) free.push_back(s);
  int64_t code = 0;
  int w = NumMax_Order - 1;
  // For p2p3 the panels are 1 and 2: 1 × 9! = 362880, then 2 stands at index 1 of the rest, 1 × 8!
  // = 40320, together 403200.
  for (int panel : panels) {
    for (size_t j = 0; j < free.size(); ++j) {
      if (free[j] == panel) {
        code += static_cast<int64_t>(j) * GetPermutation(w);
        free.erase(free.begin() + static_cast<std::ptrdiff_t>(j));
        break;
      }
    }
    --w;
  }
  return static_cast<int>(code);
}

std::optional<std::string> DecodeOrder(int64_t code) {
  if (code < 0 || code >= GetPermutation(NumMax_Order)) return std::nullopt;
  std::vector<int> free;
  for (int s = 0; s < NumMax_Order; ++s) free.push_back(s);
  std::string out = "s_";
  int w = NumMax_Order - 1;
  for (int pos = 0; pos < NumMax_Order; ++pos) {
    int64_t f = GetPermutation(w);
    // At the last place f is 0, and the one symbol left is taken without dividing. 403200 gives
    // index 1 (p2), then 40320 / 8! = 1 (p3), then the rest in ascending order.
    int64_t index = (code == 0 || f == 0) ? 0 : code / f;
    int symbol = free[static_cast<size_t>(index)];
    free.erase(free.begin() + static_cast<std::ptrdiff_t>(index));
    out += 'p';
    out += std::to_string(symbol + 1);
    if (code != 0 && f != 0) code %= f;
    --w;
  }
  return out;
}

}  // namespace velk
