// Looks: the game's artwork as data. assets/looks/*.json map a clip's look key
// to shapes (rectangles, ellipses, paths, texts, emoji glyphs, groups), with
// variants chosen by the clip's current label or frame and simple per-segment
// tweens on groups. assets/looks/README.md describes the format.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/clip.h"
#include "runtime/english_texts.h"
#include "runtime/painter.h"
#include "runtime/stage.h"

namespace velk {

// The animatable transform of a group of shapes.
struct Pose {
  double x = 0, y = 0, scale = 1, rotation = 0, alpha = 1;
};

// A segment [first, last] of the clip's frames over which some of a group's
// pose values move linearly from `from` to `to`.
struct Tween {
  enum Prop : uint8_t { X = 1, Y = 2, Scale = 4, Rotation = 8, Alpha = 16 };
  int first = 1, last = 1;
  uint8_t props = 0;  // which values the segment moves
  Pose from, to;
};

struct Shape {
  enum class Kind : uint8_t { Rect, RoundRect, Ellipse, Path, Text, Emoji, Group };
  Kind kind = Kind::Rect;
  Rect box;              // rect, roundrect, ellipse; text and emoji: (box.x, box.y) is the anchor point
  double radius = 0;     // roundrect
  ShapeStyle style;      // rect, roundrect, ellipse, path
  Path path;
  std::string text;      // text, emoji; a text's Japanese form
  std::string textEn;    // text: its English form ("" for a text both languages share)
  TextStyle textStyle;   // text, emoji
  Pose pose;             // group
  std::vector<Tween> tweens;
  std::vector<Shape> shapes;  // group members

  // The group's pose at a frame: its own values, moved by the first segment
  // that covers the frame.
  Pose poseAt(int frame) const;
  // What a text or emoji shows in one of the two languages.
  const std::string& shownText(bool english) const { return english && !textEn.empty() ? textEn : text; }
};

struct LookVariant {
  std::string label;       // matches when it is the clip's current label ("" = any)
  int first = 0, last = 0;  // matches frames in [first, last] (0 = any)
  std::vector<Shape> shapes;
};

struct Look {
  std::string file;  // where it was defined, for messages
  std::vector<Shape> shapes;           // when no variant matches
  std::vector<LookVariant> variants;   // the first that matches wins

  const std::vector<Shape>& shapesFor(std::string_view label, int frame) const;
};

// Measures a text shape's box as the painter would lay it out.
using TextMeasure = std::function<Rect(std::string_view text, Point at, const TextStyle& style)>;

// The union of the shapes' boxes at a frame, in their own coordinates; nullopt
// for no shapes. Texts are measured with `measure`, or estimated without one.
std::optional<Rect> shapesBounds(const std::vector<Shape>& shapes, int frame,
                                 const TextMeasure& measure = {}, bool english = false);

// The frame a look is drawn at: a clip that has not entered a frame yet
// shows frame 1.
inline int lookFrame(const Clip& c) { return c.currentFrame() > 0 ? c.currentFrame() : 1; }

class LookBook : public BoundsSource {
 public:
  // Reads every *.json in the folder (in name order), and the English forms
  // of their texts from texts/english.json beside the folder when it is
  // there. Returns false when anything was wrong; errors() says what and
  // where. Looks that are fine load even from a file with errors elsewhere.
  bool load(const std::filesystem::path& dir);
  // Gives every Japanese text shape without an "en" of its own the table's
  // English form (the looks loaded so far).
  void applyEnglish(const EnglishTexts& table);
  // The table texts are shown through in English (empty until load() found one).
  const EnglishTexts& english() const { return english_; }
  bool loadFile(const std::filesystem::path& file);
  // Looks from JSON text; `name` stands for the file in messages.
  bool loadText(std::string_view name, std::string_view json);

  const std::vector<std::string>& errors() const { return errors_; }
  size_t size() const { return looks_.size(); }
  // Every look key, sorted.
  std::vector<std::string> keys() const;
  const Look* find(std::string_view key) const;

  // The shapes a clip shows now (its look's variant for its current label and
  // frame), or nullptr for a clip without a (known) look.
  const std::vector<Shape>* shapesFor(const Clip& c) const;

  // BoundsSource: the union of the shapes the clip shows now, in its local
  // coordinates; nullopt for a clip without a look.
  std::optional<Rect> bounds(const Clip& c) const override;
  // Measures texts for bounds (the painter's measureText); without it texts
  // are estimated from their length.
  void setTextMeasure(TextMeasure m) { measure_ = std::move(m); }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, Look, Hash, std::equal_to<>> looks_;
  std::vector<std::string> errors_;
  TextMeasure measure_;
  EnglishTexts english_;
};

}  // namespace velk
