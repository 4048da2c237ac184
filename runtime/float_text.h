// Floating-point text conversions that do not need <charconv>'s floating-point
// overloads (absent from some standard libraries, e.g. the browser build's).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace velk {

// The whole of `s` as a decimal number (as std::from_chars in general format:
// no leading space or '+'); false when it is not one.
inline bool parseDouble(std::string_view s, double& out) {
  if (s.empty() || s[0] == '+' || s[0] == ' ' || s[0] == '\t' || s.size() > 64) return false;
  char buf[72];
  s.copy(buf, s.size());
  buf[s.size()] = 0;
  char* end = nullptr;
  double v = std::strtod(buf, &end);
  if (end != buf + s.size()) return false;
  out = v;
  return true;
}

// The shortest text that reads back as exactly v (as std::to_chars(v)).
inline std::string shortestDouble(double v) {
  char buf[40];
  for (int p = 1; p <= 17; ++p) {
    std::snprintf(buf, sizeof buf, "%.*g", p, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  return buf;
}

}  // namespace velk
