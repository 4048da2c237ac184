// The English forms of the game's Japanese texts: a JSON object from each
// Japanese text, exactly as the game shows it, to its English form. Looks
// take their texts' English forms from it (a shape's own "en" comes first),
// and text fields show their text through it when the stage's texts are
// English (runtime/renderer.h).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace velk {

// Whether a text holds Japanese (kana, kanji or full-width forms): a text a
// player reads in Japanese, which needs its English form.
bool hasJapanese(std::string_view text);

class EnglishTexts {
 public:
  // Reads the table; on failure it is left as it was and `error` names the
  // file and the entry.
  bool load(const std::filesystem::path& file, std::string& error);
  bool parse(std::string_view name, std::string_view json, std::string& error);

  // The English form of a Japanese text, or nullptr when the table has none.
  const std::string* find(std::string_view japanese) const;
  // The text as an English-speaking player reads it: its English form, or
  // the text itself when it has none (or needs none).
  const std::string& shown(const std::string& text) const;
  size_t size() const { return table_.size(); }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::string, Hash, std::equal_to<>> table_;
};

// The game's table, assets/texts/english.json, read once on first use.
const EnglishTexts& gameEnglishTexts();
std::filesystem::path gameEnglishTextsFile();

}  // namespace velk
