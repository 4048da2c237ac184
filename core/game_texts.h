// Short texts the game composes at run time (element names on level-up
// badges, the ending boards' lines), in assets/texts/game_texts.json:
//   {"ja": {"key": "text", ...}, "en": {"key": "text", ...}}
// Every key has a Japanese form; a language without its own form of a key
// shows the Japanese one.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <utility>
#include <map>
#include <string>
#include <string_view>

namespace velk {

class GameTexts {
 public:
  // Reads the file; false (with `error` naming the file and the fault) when it
  // cannot be read or is malformed. What was read before a fault is kept.
  bool load(const std::filesystem::path& file, std::string& error);
  bool parse(std::string_view name, std::string_view json, std::string& error);
  // The text of `key` in `lang` ("ja", "en"; any other language reads the
  // English), else its Japanese form, else "".
  const std::string& get(std::string_view key, std::string_view lang) const;
  bool has(std::string_view key, std::string_view lang) const;
  // Every key of a language.
  const std::map<std::string, std::string, std::less<>>& keys(std::string_view lang) const;

 private:
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> byLang_;
};

// The shipped texts, read once on first use (a fault goes to stderr and the
// texts read so far are used).
const GameTexts& gameTexts();
// Shorthand: the shipped text of `key` in `lang`.
inline const std::string& gameText(std::string_view key, std::string_view lang) {
  return gameTexts().get(key, lang);
}

// `text` with each "{name}" replaced by its value.
std::string fillText(std::string text, std::initializer_list<std::pair<const char*, std::string>> values);

}  // namespace velk
