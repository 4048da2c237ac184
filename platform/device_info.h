// What the game knows of the device it runs on: the manufacturer and OS
// texts the platform reports and where an Android device keeps its build
// properties. Tests describe any device they like.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace velk {

struct DeviceDescription {
  std::string manufacturer;  // e.g. "Android Linux", "Apple iOS", "VELK Linux"
  std::string os;            // e.g. "iPhone OS 8.1 iPhone6,1", "Linux 6.1"
  std::filesystem::path buildProperties = "/system/build.prop";
};

// The machine the game runs on now.
DeviceDescription hostDevice();

// The text of a build-properties file with every CR LF and lone CR turned
// into LF; nullopt when the file cannot be read.
std::optional<std::string> readBuildProperties(const std::filesystem::path& file);
// For the first line that begins with `name`: the text between the first "="
// and the next "=" (or the line's end); "" when no line begins with it.
std::string buildPropertyValue(const std::string& text, const std::string& name);
// The iOS version out of the OS text: "iPhone OS" removed, one leading space
// removed, everything from the next run of spaces on removed.
std::string iosVersion(const std::string& os);

}  // namespace velk
