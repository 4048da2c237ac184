// Order codes: an order of panels ranked among the arrangements of ten
// symbols (panel numbers 1–10 are the symbols 0–9), a whole number from 0 to
// 10! − 1. The code does not record the order's length: an order of fewer
// than ten panels decodes to itself followed by the remaining panel numbers
// in ascending order.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velk {

inline constexpr int NumMax_Order = 10;

// n × (n − 1) × … × 1 for n ≥ 1; 0 for n = 0 (and for negative n).
int64_t GetPermutation(int n);

// The code of an order string such as "s_p3p1p2p5p4p8p7p6". A piece that is
// not a panel number, or names a panel already taken, adds nothing.
int EncodeOrderFromString(std::string_view order);

// The code of a list of zero-based panel numbers in placement order.
int EncodeOrderFromVector(std::span<const int> panels);

// The order string of ten panels for a code; none outside 0 … 10! − 1.
std::optional<std::string> DecodeOrder(int64_t code);

}  // namespace velk
