/*
 * Holds short texts in one table per language and looks them up by key. gameTexts() fills a single
 * shared instance through load() and parse(), get() reads from it and falls back to Japanese, and
 * fillText() then puts run-time values into a text's slots.
 */
#include "core/game_texts.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iostream>
#include <sstream>

namespace velk {

bool GameTexts::parse(std::string_view name, std::string_view json, std::string& error) {
  // With exceptions turned off, malformed JSON comes back as a discarded value, tested below;
  // comments in the JSON are accepted.
  auto doc = nlohmann::json::parse(json, nullptr, false, true);
  if (doc.is_discarded() || !doc.is_object()) {
    error = std::string(name) + ": not a JSON object";
    return false;
  }
  for (const auto& [lang, table] : doc.items()) {
    if (!table.is_object()) {
      error = std::string(name) + ": \"" + lang + "\" must map keys to texts";
      return false;
    }
    // Merges into what is already there: a second parse replaces equal keys and keeps the others.
    auto& out = byLang_[lang];
    for (const auto& [key, text] : table.items()) {
      if (!text.is_string()) {
        error = std::string(name) + ": \"" + lang + "\" \"" + key + "\" must be a text";
        return false;
      }
      out[key] = text.get<std::string>();
    }
  }
  // Looks at all that has been read so far, not just at this document.
  if (!byLang_.count("ja")) {
    error = std::string(name) + ": no \"ja\" texts";
    return false;
  }
  return true;
}

bool GameTexts::load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read";
    return false;
  }
  std::stringstream s;
  s << in.rdbuf();
  return parse(file.string(), s.str(), error);
}

const std::string& GameTexts::get(std::string_view key, std::string_view lang) const {
  static const std::string none;
  // Every language but Japanese reads the English texts.
  std::string_view shown = lang == "ja" || byLang_.count(lang) ? lang : std::string_view("en");
  // A language with a table of its own that lacks the key goes straight to Japanese, without
  // trying English.
  for (std::string_view l : {shown, std::string_view("ja")}) {
    auto table = byLang_.find(l);
    if (table == byLang_.end()) continue;
    auto it = table->second.find(key);
    if (it != table->second.end()) return it->second;
  }
  return none;
}

bool GameTexts::has(std::string_view key, std::string_view lang) const {
  auto table = byLang_.find(lang);
  return table != byLang_.end() && table->second.count(key) > 0;
}

const std::map<std::string, std::string, std::less<>>& GameTexts::keys(std::string_view lang) const {
  static const std::map<std::string, std::string, std::less<>> none;
  auto table = byLang_.find(lang);
  return table == byLang_.end() ? none : table->second;
}

std::string fillText(std::string text, std::initializer_list<std::pair<const char*, std::string>> values) {
  for (const auto& [name, value] : values) {
    const std::string slot = std::string("{") + name + "}";
    // The search resumes behind the inserted value, so a value holding its own slot, such as
    // "{n}!" for n, does not loop forever.
    for (size_t at = text.find(slot); at != std::string::npos; at = text.find(slot, at + value.size()))
      text.replace(at, slot.size(), value);
  }
  return text;
}

const GameTexts& gameTexts() {
  static const GameTexts texts = [] {
    GameTexts t;
    std::string error;
    if (!t.load(std::filesystem::path(VELK_ASSET_DIR) / "texts" / "game_texts.json", error))
      std::cerr << "velk: " << error << "\n";
    return t;
  }();
  return texts;
}

}  // namespace velk
