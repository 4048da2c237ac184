/*
 * Reads facts about the device: the host's names from uname, values out of a build-properties text
 * and the version out of an iOS text. It also picks the designer site's address for a language.
 */
#include "platform/device_info.h"

#include <sys/utsname.h>

#include <fstream>
#include <sstream>

#include "platform/web_settings.h"

namespace velk {

DeviceDescription hostDevice() {
  DeviceDescription d;
  utsname u{};
  if (uname(&u) == 0) {
    d.manufacturer = std::string("VELK ") + u.sysname;
    d.os = std::string(u.sysname) + " " + u.release;
  } else {
    d.manufacturer = "VELK desktop";
    d.os = "desktop";
  }
  return d;
}

// An empty file gives "", not nullopt. "a\r\nb\rc" becomes "a\nb\nc", so buildPropertyValue() only
// has to split at LF.
std::optional<std::string> readBuildProperties(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream raw;
  raw << in.rdbuf();
  if (in.bad()) return std::nullopt;
  const std::string s = raw.str();
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r') {
      out += '\n';
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::string buildPropertyValue(const std::string& text, const std::string& name) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    // This is a prefix test: "ro.a" also matches "ro.ab=1" if that line comes first. The first
    // match ends the search, even without a "=". For "k=x=y" the value is "x".
    if (line.substr(0, name.size()) == name) {
      size_t eq = line.find('=');
      if (eq == std::string_view::npos) return {};
      size_t next = line.find('=', eq + 1);
      return std::string(line.substr(eq + 1, next == std::string_view::npos ? std::string_view::npos : next - eq - 1));
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  return {};
}

std::string iosVersion(const std::string& os) {
  std::string s = os;
  const std::string tag = "iPhone OS";
  if (size_t p = s.find(tag); p != std::string::npos) s.erase(p, tag.size());
  // Must come before the cut below, which would otherwise erase everything from position 0.
  // "iPhone OS 8.1 iPhone6,1" becomes " 8.1 iPhone6,1", "8.1 iPhone6,1" and then "8.1".
  if (!s.empty() && s[0] == ' ') s.erase(0, 1);
  if (size_t sp = s.find(' '); sp != std::string::npos) s.erase(sp);
  return s;
}

std::string WebSettings::designerSite(const std::string& lang) const {
  std::string base = "https://" + designerHost;
  if (lang == "ja") return base + "/jp";
  if (lang == "fr") return base + "/fr";
  if (lang == "es") return base + "/es";
  if (lang == "zh-TW") return base + "/tw";
  if (lang == "ko") return base + "/kr";
  return base + "/";
}

}  // namespace velk
