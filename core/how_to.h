// The how-to-play overlay (footer child `how_to`) and its pages. The page
// texts are the game's own, in assets/texts/how_to.json: a Japanese and an
// English set (the English one for every other language) of three to five
// pages, each with a title and a body.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/title.h"
#include "runtime/clip.h"

namespace velk {

struct HowToPage {
  std::string title;
  std::string body;
  std::string picture;  // a look drawn below the body ("" for none)
};

struct HowToText {
  static constexpr size_t kMinPages = 3, kMaxPages = 5;
  std::vector<HowToPage> ja, en;
  // The goal of the game in one line, shown above every page.
  std::string goalJa, goalEn;
  // The pages for a language: Japanese for "ja", English for any other.
  const std::vector<HowToPage>& pages(std::string_view lang) const { return lang == "ja" ? ja : en; }
  const std::string& goal(std::string_view lang) const { return lang == "ja" ? goalJa : goalEn; }
};

// The game's how-to text file (under the asset folder).
std::filesystem::path howToTextFile();
// Reads and checks a how-to text file. On failure `out` is untouched and
// `error` names the file and what is wrong with it.
bool loadHowToText(const std::filesystem::path& file, HowToText& out, std::string& error);
// The same from JSON text; `name` stands for the file in the error.
bool parseHowToText(std::string_view name, std::string_view json, HowToText& out, std::string& error);

// The overlay: 1 first cue ("pre_on" until it has been shown once, else
// "stay"); 2 "stay"; 3 "pre_on"; 16 "on" (open: `how_to_on` = 1, the pages
// `ppp`, the page buttons and `close_btn`); 20 "off" … 25 `how_to_on` = 0,
// 29 back to "stay".
// While the how-to pages are open, taps on them (and on the world and panel
// bar beneath, down to the footer's row) land here and do nothing.
class HowToTapShield : public Clip {
 public:
  HowToTapShield();

 protected:
  void cue(int frame) override;
};

class HowToPanel : public Clip {
 public:
  HowToPanel();
  static constexpr int kStay = 2, kPreOn = 3, kOn = 16, kOff = 20;

  // The texts the pages show; empty pages when the file could not be read.
  const HowToText& text() const { return text_; }
  // Why the text could not be read ("" when it was).
  const std::string& textError() const { return textError_; }

 protected:
  void cue(int frame) override;

 private:
  void ensureText();
  HowToText text_;
  std::string textError_;
  bool loaded_ = false;
};

// The pages `ppp`: a language label whose "ja" or "en" frame picks the set
// of pages; `goal_txt` shows the goal, `title_txt`, `body_txt`, `picture`
// and `page_txt` the current page. On the last page the panel's
// `next_btn` reads "はじめる" and closes the pages.
class HowToPages : public LocalizedLabel {
 public:
  HowToPages();
  int page() const { return page_; }
  int pageCount() const;
  bool onLastPage() const { return page_ + 1 >= pageCount(); }
  // Shows page i (0-based), clamped to the pages there are.
  void showPage(int i);
  void turn(int by) { showPage(page_ + by); }

 protected:
  void cue(int frame) override;

 private:
  const std::vector<HowToPage>* pages() const;
  int page_ = 0;
};

}  // namespace velk
