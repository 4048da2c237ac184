/*
 * Reads the how-to pages from JSON, checks them and shows them in an overlay. HowToPanel loads the
 * texts at its first cue and wires the buttons when it reaches kOn; those buttons act on its child
 * HowToPages. The child holds only the page number: it fetches the texts from its parent panel and
 * changes the look of the panel's next button, so it has to sit directly under a HowToPanel.
 */
#include "core/how_to.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/core_root.h"
#include "core/footer.h"
#include "core/ui_parts.h"
#include "runtime/stage.h"

namespace velk {

// --- the text file ------------------------------------------------------------------

std::filesystem::path howToTextFile() { return std::filesystem::path(VELK_ASSET_DIR) / "texts" / "how_to.json"; }

namespace {

// Appends pages to `out` as it goes, so after a failure `out` may hold the pages before the bad
// one; the caller therefore passes a scratch object. `why` leaves out the file name, which the
// caller puts in front.
bool readPages(const nlohmann::json& doc, const char* lang, std::vector<HowToPage>& out, std::string& why) {
  auto it = doc.find(lang);
  if (it == doc.end() || !it->is_array()) {
    why = std::string("\"") + lang + "\" must be a list of pages";
    return false;
  }
  if (it->size() < HowToText::kMinPages || it->size() > HowToText::kMaxPages) {
    why = std::string("\"") + lang + "\" has " + std::to_string(it->size()) + " pages; it needs " +
          std::to_string(HowToText::kMinPages) + " to " + std::to_string(HowToText::kMaxPages);
    return false;
  }
  for (size_t i = 0; i < it->size(); ++i) {
    const auto& p = (*it)[i];
    std::string where = std::string("\"") + lang + "\" page " + std::to_string(i + 1);
    if (!p.is_object()) {
      why = where + " must be an object with \"title\" and \"body\"";
      return false;
    }
    // Refusing unknown fields catches a misspelt optional one: "pictur" would otherwise pass as a
    // page without a picture.
    for (const auto& [key, value] : p.items())
      if (key != "title" && key != "body" && key != "picture") {
        why = where + " has an unknown field \"" + key + "\"";
        return false;
      }
    HowToPage page;
    if (auto pic = p.find("picture"); pic != p.end()) {
      if (!pic->is_string() || pic->get<std::string>().empty()) {
        why = where + ": \"picture\" must name a look";
        return false;
      }
      page.picture = pic->get<std::string>();
    }
    // Each required field is paired with the member it fills, so title and body go through the
    // same check.
    for (auto [field, dest] : {std::pair{"title", &page.title}, std::pair{"body", &page.body}}) {
      auto f = p.find(field);
      if (f == p.end() || !f->is_string() || f->get<std::string>().empty()) {
        why = where + " needs a non-empty text \"" + field + "\"";
        return false;
      }
      *dest = f->get<std::string>();
    }
    out.push_back(std::move(page));
  }
  return true;
}

}  // namespace

bool parseHowToText(std::string_view name, std::string_view json, HowToText& out, std::string& error) {
  const std::string file(name);
  nlohmann::json doc;
  try {
    // Exceptions are left on here so that the parser's own message can go into `error`.
    doc = nlohmann::json::parse(json, nullptr, true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::parse_error& e) {
    error = file + ": not valid JSON (" + e.what() + ")";
    return false;
  }
  if (!doc.is_object()) {
    error = file + ": must be an object with the page lists \"ja\" and \"en\"";
    return false;
  }
  for (const auto& [key, value] : doc.items())
    if (key != "ja" && key != "en" && key != "goal") {
      error = file + ": unknown field \"" + key + "\" (only \"goal\", \"ja\" and \"en\")";
      return false;
    }
  HowToText t;
  std::string why;
  // Stops at the first bad language, so `why` describes one fault: "en" is not looked at when "ja"
  // fails.
  if (!readPages(doc, "ja", t.ja, why) || !readPages(doc, "en", t.en, why)) {
    error = file + ": " + why;
    return false;
  }
  if (t.ja.size() != t.en.size()) {
    error = file + ": \"ja\" has " + std::to_string(t.ja.size()) + " pages but \"en\" has " +
            std::to_string(t.en.size()) + "; both languages show the same pages";
    return false;
  }
  // The goal line is optional; when given it needs both languages.
  if (auto goal = doc.find("goal"); goal != doc.end()) {
    auto line = [&](const char* lang) {
      auto it = goal->find(lang);
      return it != goal->end() && it->is_string() && !it->get<std::string>().empty() ? it->get<std::string>()
                                                                                    : std::string();
    };
    t.goalJa = goal->is_object() ? line("ja") : "";
    t.goalEn = goal->is_object() ? line("en") : "";
    // With both lines found, a size of 2 proves there is no further key; a goal with "ja", "en"
    // and "fr" has size 3 and is refused.
    if (t.goalJa.empty() || t.goalEn.empty() || goal->size() != 2) {
      error = file + ": \"goal\" must give the goal in one line as {\"ja\": …, \"en\": …}";
      return false;
    }
  }
  // The result is handed over only after every check has passed, which keeps the caller's old
  // texts intact on failure.
  out = std::move(t);
  return true;
}

bool loadHowToText(const std::filesystem::path& file, HowToText& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read (the how-to pages are missing from the asset folder)";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parseHowToText(file.string(), text.str(), out, error);
}

// --- HowToTapShield -----------------------------------------------------------------------

HowToTapShield::HowToTapShield() : Clip(1) {
  // Everything above the footer's row of buttons, which stay usable.
  setHitArea(Rect{0, 0, 480, Footer::kRowY - 44});
}

void HowToTapShield::cue(int frame) {
  // The empty handler takes the tap and drops it. The hit area ends at y = 756 - 44 = 712.
  if (frame == 1) listen([] {});
  else noCue();
}

// --- HowToPanel ----------------------------------------------------------------------------

HowToPanel::HowToPanel() : Clip(29) {
  setLook("how_to");
  label("stay", kStay);
  label("pre_on", kPreOn);
  label("on", kOn);
  label("off", kOff);
  // Placed before the pages and buttons, so that it lies beneath them and does not take the
  // buttons' taps.
  place<HowToTapShield>("shield", kOn, kOn);
  // The pages last through frame 24 and stay visible while the overlay closes, whereas the buttons
  // exist on kOn alone.
  place<HowToPages>("ppp", kOn, 24);
  place<Button>("prev_btn", kOn, kOn, At{110, 640}, std::string("how_to.prev_btn"), Rect{-60, -26, 120, 52});
  place<Button>("next_btn", kOn, kOn, At{370, 640}, std::string("how_to.next_btn"), Rect{-60, -26, 120, 52});
  place<Button>("close_btn", kOn, kOn, At{420, 122}, std::string("how_to.close_btn"), Rect{-26, -26, 52, 52});
}

// Marks the texts as loaded before trying, so a failed read is traced once and not repeated at a
// later cue. The reason stays in textError_ even when there is no stage to trace to.
void HowToPanel::ensureText() {
  if (loaded_) return;
  loaded_ = true;
  if (!loadHowToText(howToTextFile(), text_, textError_) && stage())
    stage()->diagnostics().trace("how to play: " + textError_);
}

void HowToPanel::cue(int frame) {
  auto& r = coreRoot(*this);
  switch (frame) {
    case 1:
      ensureText();
      // A null S_iroiro counts like an unset flag and leads to "pre_on". The panel is stopped
      // there; this cue does not play it on to kOn.
      gotoAndStop(r.S_iroiro && r.S_iroiro->getBool("how_to_shoki") ? "stay" : "pre_on");
      break;
    case kStay:
      // However it was closed, a closed overlay is not open.
      r.how_to_on = 0;
      break;
    case kOn: {
      r.how_to_on = 1;
      auto turn = [this](int by) {
        coreRoot(*this).se_F("f_push");
        if (auto* pages = findAs<HowToPages>("ppp")) pages->turn(by);
      };
      // The listeners are removed before the jump, so a second tap cannot start the closing again.
      auto close = [this] {
        coreRoot(*this).se_F("f_push");
        at("close_btn").stopListening();
        at("next_btn").stopListening();
        at("prev_btn").stopListening();
        gotoAndPlay("off");
      };
      // The handlers outlive this cue, so they hold copies of `turn` and `close`, not references
      // to these locals.
      at("prev_btn").listen([turn] { turn(-1); });
      // "はじめる" on the last page: the pages close and the round is there.
      at("next_btn").listen([this, turn, close] {
        auto* pages = findAs<HowToPages>("ppp");
        // With no pages loaded onLastPage() is true as well (0 + 1 >= 0), so the button closes the
        // overlay that shows the error text.
        if (pages && pages->onLastPage()) close();
        else turn(+1);
      });
      at("close_btn").listen(close);
      break;
    }
    // how_to_on stays 1 during frames 20 to 24 and drops just after the pages' last frame.
    case 25:
      r.how_to_on = 0;
      break;
    case 29:
      gotoAndStop("stay");
      break;
    default: noCue();
  }
}

// --- HowToPages ----------------------------------------------------------------------------

namespace {

// Makes an empty left-aligned field for showPage() to fill. It ignores the mouse, as do the other
// parts of the page.
std::unique_ptr<Clip> pageText(double size, uint32_t argb, double width, bool bold) {
  auto t = std::make_unique<PlainText>(std::string(), size, argb, TextField::Align::Left);
  t->width = width;
  t->bold = bold;
  t->mouseEnabled = false;
  return t;
}

}  // namespace

HowToPages::HowToPages() : LocalizedLabel("how_to.pages") {
  placeWith("goal_txt", 1, 3, At{50, 142}, [] {
    auto t = std::make_unique<PlainText>(std::string(), 15, 0xffb3261eu, TextField::Align::Centre);
    t->width = 380;
    t->bold = true;
    t->mouseEnabled = false;
    return t;
  });
  placeWith("title_txt", 1, 3, At{60, 178}, [] { return pageText(26, 0xff3a2a1au, 300, true); });
  placeWith("body_txt", 1, 3, At{60, 226}, [] { return pageText(19, 0xff303030u, 360, false); });
  placeWith("picture", 1, 3, At{}, [] {
    auto p = std::make_unique<Picture>(std::string());
    p->mouseEnabled = false;
    return p;
  });
  placeWith("page_txt", 1, 3, At{240, 628}, [] {
    auto t = std::make_unique<PlainText>(std::string(), 18, 0xff6a6a6au, TextField::Align::Centre);
    t->mouseEnabled = false;
    return t;
  });
}

// Gives a pointer into the panel's own text_, valid as long as the panel lives, or nullptr under
// any other parent. Any label but "ja" selects the English set.
const std::vector<HowToPage>* HowToPages::pages() const {
  auto* panel = dynamic_cast<const HowToPanel*>(parent());
  if (!panel) return nullptr;
  return &panel->text().pages(currentLabel() == "ja" ? "ja" : "en");
}

int HowToPages::pageCount() const {
  auto* p = pages();
  return p ? static_cast<int>(p->size()) : 0;
}

void HowToPages::showPage(int i) {
  auto* title = findAs<TextField>("title_txt");
  auto* body = findAs<TextField>("body_txt");
  auto* count = findAs<TextField>("page_txt");
  if (!title || !body || !count) return;
  int n = pageCount();
  // Covers a null pages() too, since pageCount() is then 0; the dereference further down relies on
  // this return.
  if (n == 0) {
    // The texts could not be read (the trace says why).
    bool ja = currentLabel() == "ja";
    page_ = 0;
    title->text = ja ? "あそびかた" : "How to play";
    body->text = ja ? "あそびかたのページを読み込めませんでした。" : "The how-to pages could not be read.";
    count->text.clear();
    return;
  }
  // Turning past either end stays put: with 4 pages, +1 from page_ 3 asks for 4 and gets 3, and -1
  // from 0 gets 0.
  page_ = std::clamp(i, 0, n - 1);
  const HowToPage& p = (*pages())[static_cast<size_t>(page_)];
  title->text = p.title;
  body->text = p.body;
  count->text = std::to_string(page_ + 1) + " / " + std::to_string(n);
  if (auto* panel = dynamic_cast<const HowToPanel*>(parent())) {
    if (auto* goal = findAs<TextField>("goal_txt")) goal->text = panel->text().goal(currentLabel() == "ja" ? "ja" : "en");
  }
  // Set for every page, even to an empty name, so that the picture of the page before is not left
  // standing.
  if (Clip* picture = find("picture")) picture->setLook(p.picture);
  // Must come after page_ is updated, because onLastPage() reads it. With 4 pages, page_ 3 gives
  // the start look, and turning back to 2 restores the next look.
  if (Clip* next = parent() ? parent()->find("next_btn") : nullptr)
    next->setLook(onLastPage() ? "how_to.start_btn" : "how_to.next_btn");
}

void HowToPages::cue(int frame) {
  // The base class goes first because showPage() picks its texts by the current language label.
  LocalizedLabel::cue(frame);
  if (frame == 1) showPage(0);
}

}  // namespace velk
