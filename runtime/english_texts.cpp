/*
 * Reads a JSON table of text pairs, checks each value and looks texts up in the result. Loading
 * reads the file whole and hands it to the parser, which fills a local table and moves it into
 * place after the last entry passes, so a failed read keeps the earlier entries. The game's own
 * table is built once, on the first call for it.
 */
#include "runtime/english_texts.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace velk {

bool hasJapanese(std::string_view text) {
  // Decode UTF-8 just enough to see the code points.
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // A byte that fits no lead pattern, such as a stray continuation byte, leaves cp at 0 and the
    // length at 1, so it is stepped over and counts as not Japanese.
    char32_t cp = 0;
    int len = 1;
    if (c < 0x80) cp = c;
    else if ((c >> 5) == 0x6) cp = c & 0x1f, len = 2;
    else if ((c >> 4) == 0xe) cp = c & 0x0f, len = 3;
    else if ((c >> 3) == 0x1e) cp = c & 0x07, len = 4;
    // The lead byte gives the top bits and each further byte six more: E3 81 82 gives 3, then
    // 0xc1, then 0x3042, a kana. The bound on i + k keeps a cut-off sequence from reading past the
    // end.
    for (int k = 1; k < len && i + k < text.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
    i += static_cast<size_t>(len);
    bool kana = cp >= 0x3040 && cp <= 0x30ff;
    bool kanji = (cp >= 0x4e00 && cp <= 0x9fff) || (cp >= 0x3400 && cp <= 0x4dbf);
    // Full-width letters, digits and signs (but not the full-width space
    // and the ideographic punctuation both languages use).
    bool fullWidth = cp >= 0xff01 && cp <= 0xff60;
    bool marks = cp == 0x3001 || cp == 0x3002 || cp == 0x300c || cp == 0x300d;  // 、。「」
    if (kana || kanji || fullWidth || marks) return true;
  }
  return false;
}

bool EnglishTexts::parse(std::string_view name, std::string_view text, std::string& error) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::parse_error& e) {
    error = std::string(name) + ": not valid JSON (" + e.what() + ")";
    return false;
  }
  if (!doc.is_object()) {
    error = std::string(name) + ": must be an object of Japanese text -> English text";
    return false;
  }
  decltype(table_) table;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (!it.value().is_string() || it.value().get<std::string>().empty()) {
      error = std::string(name) + ": \"" + it.key() + "\" needs a non-empty English text";
      return false;
    }
    std::string en = it.value().get<std::string>();
    if (hasJapanese(en)) {
      error = std::string(name) + ": the English form of \"" + it.key() + "\" is still Japanese";
      return false;
    }
    table.emplace(it.key(), std::move(en));
  }
  table_ = std::move(table);
  return true;
}

bool EnglishTexts::load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read";
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return parse(file.string(), ss.str(), error);
}

const std::string* EnglishTexts::find(std::string_view japanese) const {
  auto it = table_.find(japanese);
  return it == table_.end() ? nullptr : &it->second;
}

// The result refers either into the table or to the argument itself, so both must outlive its use;
// a temporary argument would leave it dangling.
const std::string& EnglishTexts::shown(const std::string& text) const {
  const std::string* en = text.empty() ? nullptr : find(text);
  return en ? *en : text;
}

std::filesystem::path gameEnglishTextsFile() {
  return std::filesystem::path(VELK_ASSET_DIR) / "texts" / "english.json";
}

const EnglishTexts& gameEnglishTexts() {
  static const EnglishTexts table = [] {
    EnglishTexts t;
    std::string error;
    t.load(gameEnglishTextsFile(), error);  // a missing table shows the Japanese texts
    return t;
  }();
  return table;
}

}  // namespace velk
