/*
 * Reads drawings ("looks") from JSON, picks the shapes that fit a clip and works out the room they
 * take. The book goes through a folder's .json files in sorted order and gives each text to a
 * Reader, which checks it and fills in shapes, variants and tweens; faults gather in one shared
 * list while the remaining looks still load. English forms from a separate table are filled in
 * after that. Later a clip's key, label and frame choose between a variant's shapes and the
 * default ones, and the bounds walk goes through them, carrying each group's transform down to its
 * children.
 */
#include "runtime/looks.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>

namespace velk {

using nlohmann::json;

// --- poses and variants -------------------------------------------------------

Pose Shape::poseAt(int frame) const {
  // Starts from the shape's own pose and lets the first tween whose range holds the frame replace
  // the values marked in its props. Later tweens over the same frame are not looked at, and
  // outside all ranges the own pose stands.
  Pose p = pose;
  for (const auto& t : tweens) {
    if (frame < t.first || frame > t.last) continue;
    // With frames 10 to 20, frame 15 gives k = 5 / 10 = 0.5, so an x going from 100 to 200 is 150.
    // A one-frame tween would divide by zero, so it takes k = 1, its end values.
    double k = t.last > t.first ? double(frame - t.first) / (t.last - t.first) : 1.0;
    auto mix = [k](double a, double b) { return a + (b - a) * k; };
    if (t.props & Tween::X) p.x = mix(t.from.x, t.to.x);
    if (t.props & Tween::Y) p.y = mix(t.from.y, t.to.y);
    if (t.props & Tween::Scale) p.scale = mix(t.from.scale, t.to.scale);
    if (t.props & Tween::Rotation) p.rotation = mix(t.from.rotation, t.to.rotation);
    if (t.props & Tween::Alpha) p.alpha = mix(t.from.alpha, t.to.alpha);
    break;
  }
  return p;
}

// The first variant in list order whose label and frames both match wins, so a narrow variant must
// stand before a broad one. An empty label or a first of 0 leaves that test out. The result is a
// reference into this look and lasts no longer than it.
const std::vector<Shape>& Look::shapesFor(std::string_view label, int frame) const {
  for (const auto& v : variants) {
    if (!v.label.empty() && v.label != label) continue;
    if (v.first > 0 && (frame < v.first || frame > v.last)) continue;
    return v.shapes;
  }
  return shapes;
}

// --- bounds -------------------------------------------------------------------

namespace {

// A bounding box grown point by point. The first point sets both corners, since starting from the
// zeros would pull the origin into every box.
struct Box {
  bool any = false;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  void add(double x, double y) {
    if (!any) {
      x0 = x1 = x;
      y0 = y1 = y;
      any = true;
      return;
    }
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
  // Takes all four corners through the transform, because two opposite ones do not give the extent
  // after a rotation: a 10 x 10 square turned by 45 degrees has two corners on one vertical line,
  // yet it is about 14.1 wide.
  void add(const Rect& r, const Affine& m) {
    for (Point p : {Point{r.x, r.y}, Point{r.x + r.w, r.y}, Point{r.x, r.y + r.h},
                    Point{r.x + r.w, r.y + r.h}}) {
      Point q = m.apply(p);
      add(q.x, q.y);
    }
  }
  Rect rect() const { return {x0, y0, x1 - x0, y1 - y0}; }
};

Rect grow(const Rect& r, double d) { return {r.x - d, r.y - d, r.w + 2 * d, r.h + 2 * d}; }

// Counts half the line width as lying outside the outline. A stroke whose top byte, the alpha, is
// 0 adds nothing.
double strokeMargin(const ShapeStyle& s) { return (s.stroke >> 24) && s.lineWidth > 0 ? s.lineWidth / 2 : 0; }

// A rough text box for bounds without a painter: CJK one em wide, emoji a
// quarter more, other characters about half an em; lines 1.45 em apart (1.17
// in the emoji face).
Rect estimateText(std::string_view text, Point at, const TextStyle& s) {
  double widest = 0, line = 0;
  int lines = 1;
  auto endLine = [&] {
    if (s.width > 0 && line > s.width) {
      lines += static_cast<int>(std::ceil(line / s.width)) - 1;
      line = s.width;
    }
    widest = std::max(widest, line);
    line = 0;
  };
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int len = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
    uint32_t cp = c;
    if (len > 1) {
      // Keeps the payload bits of the lead byte; for three bytes the mask is 0x3f >> 2 = 0x0f.
      cp = c & (0x3f >> (len - 1));
      for (int k = 1; k < len && i + k < text.size(); ++k) cp = cp << 6 | (text[i + k] & 0x3f);
    }
    i += len;
    if (cp == '\n') {
      endLine();
      ++lines;
      continue;
    }
    if (cp == 0xfe0f || cp == 0x200d) continue;  // emoji presentation and joiners
    bool emoji = cp >= 0x1f000 || (cp >= 0x2600 && cp < 0x27c0);
    // At size 20 a kanji adds 20, an emoji 25 and a Latin letter 11.
    line += (emoji ? 1.25 : cp >= 0x2e80 ? 1.0 : 0.55) * s.size;
  }
  endLine();
  double w = widest;
  double h = lines * s.size * (s.font == TextFont::Emoji ? 1.17 : 1.45);
  double x = at.x;
  // With a width, x is the left edge of a field and the text is aligned inside it; without one, x
  // is the anchor itself. A text 60 wide, centred at x = 100, starts at 120 in a field of 100 and
  // at 70 without a field.
  if (s.width > 0) {
    if (s.align == TextAlign::Centre) x += (s.width - w) / 2;
    else if (s.align == TextAlign::Right) x += s.width - w;
  } else {
    if (s.align == TextAlign::Centre) x -= w / 2;
    else if (s.align == TextAlign::Right) x -= w;
  }
  // anchorY is the share of the height that lies above the given point: 0 hangs the text from it,
  // 0.5 centres it and 1 stands it on the point.
  return {x, at.y - s.anchorY * h, w, h};
}

// Adds the shapes to the box in the outermost coordinates: m holds the transforms of the groups
// around them, and a group calls this again with its own pose multiplied in on the right, so that
// the pose applies before the outer ones.
void addShapes(Box& box, const std::vector<Shape>& shapes, int frame, const Affine& m,
               const TextMeasure& measure, bool english) {
  for (const auto& s : shapes) {
    switch (s.kind) {
      case Shape::Kind::Rect:
      case Shape::Kind::RoundRect:
      case Shape::Kind::Ellipse: box.add(grow(s.box, strokeMargin(s.style)), m); break;
      case Shape::Kind::Path: {
        Box local;
        for (const auto& e : s.path.elements()) {
          // The control points of a curve are counted like points it passes through. The curve
          // stays within their hull, so the box may come out larger than the outline but does not
          // cut it. Close brings no point of its own.
          int n = e.op == Path::Op::Curve ? 3 : e.op == Path::Op::Close ? 0 : 1;
          for (int k = 0; k < n; ++k) local.add(e.p[k].x, e.p[k].y);
        }
        // The margin goes on before the transform, so the stroke's width scales with the groups
        // around it.
        if (local.any) box.add(grow(local.rect(), strokeMargin(s.style)), m);
        break;
      }
      case Shape::Kind::Text:
      case Shape::Kind::Emoji: {
        Point at{s.box.x, s.box.y};
        const std::string& t = s.shownText(english);
        // Without a measure from a painter the rough estimate stands in, so bounds can be had in
        // runs that draw nothing.
        box.add(measure ? measure(t, at, s.textStyle) : estimateText(t, at, s.textStyle), m);
        break;
      }
      case Shape::Kind::Group: {
        Pose p = s.poseAt(frame);
        // A group scaled to 0 would shrink to a single point and still stretch the box out to it,
        // so it is left out. Alpha is not looked at: a fully transparent group still counts.
        if (p.scale == 0) break;
        addShapes(box, s.shapes, frame, m * Affine::of(p.x, p.y, p.scale, p.scale, p.rotation), measure, english);
        break;
      }
    }
  }
}

}  // namespace

std::optional<Rect> shapesBounds(const std::vector<Shape>& shapes, int frame, const TextMeasure& measure,
                                 bool english) {
  Box box;
  addShapes(box, shapes, frame, Affine{}, measure, english);
  // No point at all, as with an empty list, gives no bounds, which a caller can tell from a box of
  // zero size.
  if (!box.any) return std::nullopt;
  return box.rect();
}

// --- the book -----------------------------------------------------------------

std::vector<std::string> LookBook::keys() const {
  std::vector<std::string> out;
  out.reserve(looks_.size());
  for (const auto& [k, v] : looks_) out.push_back(k);
  // Sorted, so that the result does not depend on the order in which the container gives its
  // entries.
  std::sort(out.begin(), out.end());
  return out;
}

const Look* LookBook::find(std::string_view key) const {
  auto it = looks_.find(key);
  return it == looks_.end() ? nullptr : &it->second;
}

// Null stands for a clip without a look key as well as for a key the book does not have; a look
// that is found but has no shapes gives an empty list instead.
const std::vector<Shape>* LookBook::shapesFor(const Clip& c) const {
  if (c.lookKey().empty()) return nullptr;
  const Look* look = find(c.lookKey());
  if (!look) return nullptr;
  return &look->shapesFor(c.currentLabel(), lookFrame(c));
}

std::optional<Rect> LookBook::bounds(const Clip& c) const {
  const auto* shapes = shapesFor(c);
  if (!shapes) return std::nullopt;
  // The frame that chose the shapes also sets the poses of their groups, so the two must come from
  // the same call. A clip with no stage is measured as not English.
  return shapesBounds(*shapes, lookFrame(c), measure_, c.stage() && c.stage()->englishTexts());
}

// --- reading ------------------------------------------------------------------

namespace {

// Reads one file's looks. Every fault is reported with the file and the place
// in it; a look with a fault is left out, the others load.
class Reader {
 public:
  Reader(std::string file, std::vector<std::string>& errors) : file_(std::move(file)), errors_(errors) {}

  // Returns false in each case, so a check can report and give up in one return statement. That
  // false passes up through the callers until the whole look is dropped.
  bool fail(const std::string& where, const std::string& what) {
    errors_.push_back(file_ + ": " + where + ": " + what);
    return false;
  }
  void failFile(const std::string& what) { errors_.push_back(file_ + ": " + what); }

  // May leave out partly filled when it fails; the loader then throws that look away.
  bool look(const std::string& key, const json& v, Look& out) {
    std::string where = "look \"" + key + "\"";
    out.file = file_;
    // A bare list is the short form of an object that has just "shapes".
    if (v.is_array()) return shapes(where, v, out.shapes);
    if (!v.is_object()) return fail(where, "expected a list of shapes or an object with \"shapes\"");
    if (!known(where, v, {"shapes", "variants"})) return false;
    if (v.contains("shapes") && !shapes(where + ".shapes", v["shapes"], out.shapes)) return false;
    if (v.contains("variants")) {
      const json& vs = v["variants"];
      if (!vs.is_array()) return fail(where + ".variants", "expected a list");
      for (size_t i = 0; i < vs.size(); ++i) {
        LookVariant var;
        if (!variant(where + ".variants[" + std::to_string(i) + "]", vs[i], var)) return false;
        out.variants.push_back(std::move(var));
      }
    }
    if (!v.contains("shapes") && !v.contains("variants"))
      return fail(where, "has neither \"shapes\" nor \"variants\"");
    return true;
  }

 private:
  // Refuses a field that is not listed, so a misspelt name is reported instead of quietly leaving
  // a default in force.
  bool known(const std::string& where, const json& obj, std::initializer_list<const char*> fields) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
      bool ok = std::any_of(fields.begin(), fields.end(), [&](const char* f) { return it.key() == f; });
      if (!ok) return fail(where, "unknown field \"" + it.key() + "\"");
    }
    return true;
  }

  // A missing optional field returns true and leaves out as it was, so the caller must put the
  // default there beforehand. The readers for texts, booleans and colours below work the same way.
  bool number(const std::string& where, const json& obj, const char* name, double& out,
              bool required = false) {
    if (!obj.contains(name)) return required ? fail(where, std::string("missing \"") + name + "\"") : true;
    const json& v = obj[name];
    if (!v.is_number()) return fail(where, std::string("\"") + name + "\" must be a number");
    out = v.get<double>();
    if (!std::isfinite(out)) return fail(where, std::string("\"") + name + "\" must be finite");
    return true;
  }

  bool text(const std::string& where, const json& obj, const char* name, std::string& out,
            bool required = false) {
    if (!obj.contains(name)) return required ? fail(where, std::string("missing \"") + name + "\"") : true;
    const json& v = obj[name];
    if (!v.is_string()) return fail(where, std::string("\"") + name + "\" must be a string");
    out = v.get<std::string>();
    return true;
  }

  bool boolean(const std::string& where, const json& obj, const char* name, bool& out) {
    if (!obj.contains(name)) return true;
    const json& v = obj[name];
    if (!v.is_boolean()) return fail(where, std::string("\"") + name + "\" must be true or false");
    out = v.get<bool>();
    return true;
  }

  // "#RGB", "#RRGGBB", "#RRGGBBAA" (alpha last, as in CSS) or "none".
  bool colour(const std::string& where, const json& obj, const char* name, Argb& out) {
    if (!obj.contains(name)) return true;
    const json& v = obj[name];
    std::string bad = std::string("\"") + name + "\" must be a colour \"#RRGGBB\", \"#RRGGBBAA\", \"#RGB\" or \"none\"";
    if (!v.is_string()) return fail(where, bad);
    std::string s = v.get<std::string>();
    if (s == "none") {
      out = 0;
      return true;
    }
    if (s.empty() || s[0] != '#' || !std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
      return fail(where, bad + ", not \"" + s + "\"");
    std::string hex = s.substr(1);
    // The short form doubles each digit, and six digits get an opaque alpha: "#f80" becomes ff8800
    // and then ff8800ff.
    if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
    if (hex.size() == 6) hex += "ff";
    if (hex.size() != 8) return fail(where, bad + ", not \"" + s + "\"");
    uint32_t rgba = static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
    // Moves the alpha from the last byte to the first: 0xff880080 gives 0x00ff8800 | 0x80000000 =
    // 0x80ff8800. The checks above leave exactly eight hex digits, so stoul finds a number that
    // fits in 32 bits.
    out = (rgba >> 8) | (rgba << 24);
    return true;
  }

  // Takes either "frame", which sets both ends to one number, or "frames" with a pair; if both are
  // present, "frame" wins. When neither is there and none is required, first and last keep the
  // caller's values.
  bool frames(const std::string& where, const json& obj, int& first, int& last, bool required) {
    if (obj.contains("frame")) {
      const json& v = obj["frame"];
      if (!v.is_number_integer() || v.get<int64_t>() < 1 || v.get<int64_t>() > 1000000) return fail(where, "\"frame\" must be a frame number (1 or more)");
      first = last = v.get<int>();
      return true;
    }
    if (!obj.contains("frames")) return required ? fail(where, "missing \"frames\"") : true;
    const json& v = obj["frames"];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() || !v[1].is_number_integer())
      return fail(where, "\"frames\" must be [first, last]");
    // Read as 64 bits and checked before the narrowing, so a huge number cannot turn into a
    // plausible int.
    int64_t a = v[0].get<int64_t>(), b = v[1].get<int64_t>();
    if (a < 1 || b < a || b > 1000000) return fail(where, "\"frames\" must be [first, last] with 1 <= first <= last");
    first = static_cast<int>(a);
    last = static_cast<int>(b);
    return true;
  }

  bool variant(const std::string& where, const json& v, LookVariant& out) {
    if (!v.is_object()) return fail(where, "expected an object");
    if (!known(where, v, {"label", "frames", "frame", "shapes"})) return false;
    if (!text(where, v, "label", out.label)) return false;
    if (!frames(where, v, out.first, out.last, false)) return false;
    // A variant with neither condition would match at each frame and hide the default shapes and
    // the variants after it.
    if (out.label.empty() && out.first == 0) return fail(where, "needs a \"label\" or \"frames\"");
    if (!v.contains("shapes")) return fail(where, "missing \"shapes\"");
    return shapes(where + ".shapes", v["shapes"], out.shapes);
  }

  bool shapes(const std::string& where, const json& v, std::vector<Shape>& out) {
    if (!v.is_array()) return fail(where, "expected a list of shapes");
    out.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      Shape s;
      // The index becomes part of the place named in a fault, as in look "door".shapes[2] for the
      // third shape.
      if (!shape(where + "[" + std::to_string(i) + "]", v[i], s)) return false;
      out.push_back(std::move(s));
    }
    return true;
  }

  bool paint(const std::string& where, const json& v, ShapeStyle& s) {
    return colour(where, v, "fill", s.fill) && colour(where, v, "stroke", s.stroke) &&
           number(where, v, "lineWidth", s.lineWidth) &&
           (s.lineWidth >= 0 || fail(where, "\"lineWidth\" must not be negative"));
  }

  bool shape(const std::string& where, const json& v, Shape& s) {
    if (!v.is_object()) return fail(where, "a shape must be an object");
    std::string kind;
    if (!text(where, v, "kind", kind, true)) return false;
    const std::string at = where + " (" + kind + ")";
    if (kind == "rect" || kind == "roundrect") {
      s.kind = kind == "rect" ? Shape::Kind::Rect : Shape::Kind::RoundRect;
      if (!known(at, v, {"kind", "x", "y", "w", "h", "radius", "fill", "stroke", "lineWidth"})) return false;
      if (kind == "rect" && v.contains("radius")) return fail(at, "\"radius\" belongs to a roundrect");
      // The chain stops at the first fault, so the test for negative sizes runs after both sizes
      // have been read. Position and radius may be missing, width and height may not.
      return number(at, v, "x", s.box.x) && number(at, v, "y", s.box.y) && number(at, v, "w", s.box.w, true) &&
             number(at, v, "h", s.box.h, true) && number(at, v, "radius", s.radius) && paint(at, v, s.style) &&
             ((s.box.w >= 0 && s.box.h >= 0) || fail(at, "\"w\" and \"h\" must not be negative"));
    }
    if (kind == "ellipse") {
      s.kind = Shape::Kind::Ellipse;
      if (!known(at, v, {"kind", "cx", "cy", "r", "rx", "ry", "fill", "stroke", "lineWidth"})) return false;
      // -1 marks a radius that was not given, since 0 is a valid one; a negative radius in the
      // data therefore counts as not given too.
      double cx = 0, cy = 0, r = -1, rx = -1, ry = -1;
      if (!number(at, v, "cx", cx) || !number(at, v, "cy", cy) || !number(at, v, "r", r) ||
          !number(at, v, "rx", rx) || !number(at, v, "ry", ry) || !paint(at, v, s.style))
        return false;
      if (r >= 0 && (rx >= 0 || ry >= 0)) return fail(at, "give \"r\" or \"rx\" and \"ry\", not both");
      if (r >= 0) rx = ry = r;
      if (rx < 0 || ry < 0) return fail(at, "missing \"r\" (or \"rx\" and \"ry\")");
      // Kept as the surrounding box: centre 50, 40 with r = 10 gives x 40, y 30, w 20, h 20.
      s.box = {cx - rx, cy - ry, 2 * rx, 2 * ry};
      return true;
    }
    if (kind == "path") {
      s.kind = Shape::Kind::Path;
      if (!known(at, v, {"kind", "d", "fill", "stroke", "lineWidth"})) return false;
      std::string d;
      return text(at, v, "d", d, true) && pathData(at, d, s.path) && paint(at, v, s.style);
    }
    if (kind == "text" || kind == "emoji") {
      bool emoji = kind == "emoji";
      s.kind = emoji ? Shape::Kind::Emoji : Shape::Kind::Text;
      if (emoji) {
        if (!known(at, v, {"kind", "emoji", "x", "y", "size"})) return false;
        // Set before "size" is read below, so the data can replace the 48. The alignment and the
        // anchor, which put x, y at the centre of the emoji, stay fixed because their fields are
        // refused above.
        s.textStyle.size = 48;
        s.textStyle.font = TextFont::Emoji;
        s.textStyle.align = TextAlign::Centre;
        s.textStyle.anchorY = 0.5;
        if (!text(at, v, "emoji", s.text, true)) return false;
      } else {
        if (!known(at, v, {"kind", "text", "en", "x", "y", "size", "color", "bold", "align", "valign", "width"}))
          return false;
        if (!text(at, v, "text", s.text, true) || !text(at, v, "en", s.textEn) || !colour(at, v, "color", s.textStyle.color) ||
            !boolean(at, v, "bold", s.textStyle.bold) || !number(at, v, "width", s.textStyle.width))
          return false;
        std::string align = "left", valign = "top";
        if (!text(at, v, "align", align) || !text(at, v, "valign", valign)) return false;
        if (align == "left") s.textStyle.align = TextAlign::Left;
        else if (align == "centre" || align == "center") s.textStyle.align = TextAlign::Centre;
        else if (align == "right") s.textStyle.align = TextAlign::Right;
        else return fail(at, "\"align\" must be \"left\", \"centre\" or \"right\", not \"" + align + "\"");
        if (valign == "top") s.textStyle.anchorY = 0;
        else if (valign == "middle") s.textStyle.anchorY = 0.5;
        else if (valign == "bottom") s.textStyle.anchorY = 1;
        else return fail(at, "\"valign\" must be \"top\", \"middle\" or \"bottom\", not \"" + valign + "\"");
      }
      // The box of a text or emoji takes just the anchor point here; its extent depends on the
      // font and is worked out when bounds are asked for.
      if (!number(at, v, "x", s.box.x) || !number(at, v, "y", s.box.y) || !number(at, v, "size", s.textStyle.size))
        return false;
      if (s.textStyle.size <= 0 || s.textStyle.size > 1000) return fail(at, "\"size\" must be between 0 and 1000");
      return true;
    }
    if (kind == "group") {
      s.kind = Shape::Kind::Group;
      if (!known(at, v, {"kind", "x", "y", "scale", "rotation", "alpha", "shapes", "tweens"})) return false;
      // The group's own pose must be read before its tweens, which start from it for the values
      // they do not name.
      if (!pose(at, v, s.pose)) return false;
      if (!v.contains("shapes")) return fail(at, "missing \"shapes\"");
      if (!shapes(where + ".shapes", v["shapes"], s.shapes)) return false;
      if (v.contains("tweens")) {
        const json& ts = v["tweens"];
        if (!ts.is_array()) return fail(at + ".tweens", "expected a list");
        for (size_t i = 0; i < ts.size(); ++i) {
          Tween t;
          if (!tween(where + ".tweens[" + std::to_string(i) + "]", ts[i], s.pose, t)) return false;
          s.tweens.push_back(t);
        }
      }
      return true;
    }
    return fail(where, "unknown kind \"" + kind +
                           "\" (expected rect, roundrect, ellipse, path, text, emoji or group)");
  }

  // Shared by groups and the ends of tweens. Fields that are not given keep what p already holds:
  // the defaults for a group, the group's own pose for a tween's end.
  bool pose(const std::string& where, const json& v, Pose& p) {
    return number(where, v, "x", p.x) && number(where, v, "y", p.y) && number(where, v, "scale", p.scale) &&
           number(where, v, "rotation", p.rotation) && number(where, v, "alpha", p.alpha);
  }

  // Reads the values a tween's end gives, marking them in `props`.
  bool tweenEnd(const std::string& where, const json& v, Pose& p, uint8_t& props) {
    if (!v.is_object()) return fail(where, "expected an object of x, y, scale, rotation, alpha");
    if (!known(where, v, {"x", "y", "scale", "rotation", "alpha"})) return false;
    if (!pose(where, v, p)) return false;
    // Adds to the marks instead of replacing them, as both ends share one set: "from" with x and
    // "to" with alpha leaves x and alpha marked.
    props |= (v.contains("x") ? Tween::X : 0) | (v.contains("y") ? Tween::Y : 0) |
             (v.contains("scale") ? Tween::Scale : 0) | (v.contains("rotation") ? Tween::Rotation : 0) |
             (v.contains("alpha") ? Tween::Alpha : 0);
    return true;
  }

  bool tween(const std::string& where, const json& v, const Pose& own, Tween& t) {
    if (!v.is_object()) return fail(where, "expected an object");
    if (!known(where, v, {"frames", "from", "to"})) return false;
    if (!frames(where, v, t.first, t.last, true)) return false;
    // A value named at one end only keeps the group's own value at the other.
    t.from = t.to = own;
    // With the group's x at 30 and nothing but "from": {"x": 0}, x runs from 0 to 30.
    if (v.contains("from") && !tweenEnd(where + ".from", v["from"], t.from, t.props)) return false;
    if (v.contains("to") && !tweenEnd(where + ".to", v["to"], t.to, t.props)) return false;
    // This also catches ends that are present but empty, since "from": {} marks nothing.
    if (t.props == 0) return fail(where, "moves nothing (give \"from\" and/or \"to\")");
    return true;
  }

  // Absolute SVG-style commands: M x y, L x y, C x1 y1 x2 y2 x y, Z; numbers
  // after a command repeat it (after M, as L).
  bool pathData(const std::string& where, const std::string& d, Path& p) {
    size_t i = 0;
    // The command that further numbers repeat, 0 before the first one. "M0 0 10 0 10 10Z" moves to
    // 0, 0, draws lines to 10, 0 and 10, 10, and closes.
    char cmd = 0;
    auto skip = [&] {
      while (i < d.size() && (std::isspace(static_cast<unsigned char>(d[i])) || d[i] == ',')) ++i;
    };
    auto num = [&](double& out) {
      skip();
      const char* b = d.c_str() + i;
      char* e = nullptr;
      // strtod stops at the first character that cannot belong to the number, so "10-5" reads as
      // 10 and then -5 without a separator. It needs the ending zero that c_str() provides.
      out = std::strtod(b, &e);
      if (e == b || !std::isfinite(out)) return false;
      i += static_cast<size_t>(e - b);
      return true;
    };
    bool started = false;
    while (true) {
      skip();
      if (i >= d.size()) break;
      char c = d[i];
      if (std::isalpha(static_cast<unsigned char>(c))) {
        if (c != 'M' && c != 'L' && c != 'C' && c != 'Z')
          return fail(where, std::string("path command '") + c + "' is not one of M, L, C, Z");
        cmd = c;
        ++i;
        // Z takes no numbers and stays in cmd, so numbers right after it are refused below;
        // another command letter must come first.
        if (c == 'Z') {
          if (!started) return fail(where, "path closes before it starts");
          p.close();
          continue;
        }
      } else if (cmd == 0 || cmd == 'Z') {
        return fail(where, "path data must start with M");
      }
      // A valid letter can still come too early: "L 5 5" at the start has no point to draw from.
      if (!started && cmd != 'M') return fail(where, "path data must start with M");
      double v[6];
      // Each round takes a full set of numbers, so "M 0 0 L 1 2 3" fails in the round that begins
      // with the 3.
      int n = cmd == 'C' ? 6 : 2;
      for (int k = 0; k < n; ++k)
        if (!num(v[k])) return fail(where, std::string("path command ") + cmd + " needs " + std::to_string(n) + " numbers");
      if (cmd == 'M') {
        p.moveTo(v[0], v[1]);
        started = true;
        cmd = 'L';
      } else if (cmd == 'L') {
        p.lineTo(v[0], v[1]);
      } else {
        p.curveTo(v[0], v[1], v[2], v[3], v[4], v[5]);
      }
    }
    if (!started) return fail(where, "empty path");
    return true;
  }

  std::string file_;
  std::vector<std::string>& errors_;
};

}  // namespace

bool LookBook::loadText(std::string_view name, std::string_view text) {
  // The error list also holds faults from earlier loads, so success is judged by whether it grew
  // during this call, not by whether it is empty.
  size_t before = errors_.size();
  Reader reader{std::string(name), errors_};
  json doc;
  try {
    doc = json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
  } catch (const json::parse_error& e) {
    reader.failFile(std::string("not valid JSON: ") + e.what());
    return false;
  }
  if (!doc.is_object()) {
    reader.failFile("expected an object of look key -> look");
    return false;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key().empty()) {
      reader.fail("look \"\"", "a look key must not be empty");
      continue;
    }
    Look look;
    if (!reader.look(it.key(), it.value(), look)) continue;
    // The first definition stays in the book. This test comes after the reading, so a second
    // definition that is itself faulty reports its own fault instead of the clash.
    if (const Look* old = find(it.key())) {
      reader.fail("look \"" + it.key() + "\"", "already defined in " + old->file + " (this one is left out)");
      continue;
    }
    looks_.emplace(it.key(), std::move(look));
  }
  return errors_.size() == before;
}

bool LookBook::loadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    errors_.push_back(file.string() + ": cannot be read");
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  return loadText(file.string(), ss.str());
}

bool LookBook::load(const std::filesystem::path& dir) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  // The error-code forms put a failure to open or step through the folder in ec instead of
  // throwing; that ends the loop and is reported below.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json" && it->is_regular_file(ec)) files.push_back(it->path());
  if (ec) {
    errors_.push_back(dir.string() + ": cannot list the looks folder (" + ec.message() + ")");
    return false;
  }
  // A directory is listed in no set order. Sorting fixes the order of the reported faults and, for
  // a key defined in two files, which of them wins.
  std::sort(files.begin(), files.end());
  bool ok = true;
  // loadFile stands before the && so that it still runs after an earlier file has failed.
  for (const auto& f : files) ok = loadFile(f) && ok;
  // The table is looked for beside the looks folder: assets/looks leads to
  // assets/texts/english.json. The path is resolved first, because the parent of one that ends in
  // ".." would name the wrong folder.
  auto table = std::filesystem::weakly_canonical(dir, ec).parent_path() / "texts" / "english.json";
  // A folder without a table is no fault, but a table that exists and fails to load is one.
  if (!ec && std::filesystem::exists(table, ec)) {
    std::string error;
    if (english_.load(table, error)) applyEnglish(english_);
    else {
      errors_.push_back(error);
      ok = false;
    }
  }
  return ok;
}

namespace {

// Goes down into groups at each depth. Only an empty English form is filled, so one given in the
// look itself is kept and a repeated call does not replace earlier entries.
void giveEnglish(std::vector<Shape>& shapes, const EnglishTexts& table) {
  for (auto& s : shapes) {
    if (s.kind == Shape::Kind::Text && s.textEn.empty())
      if (const std::string* en = table.find(s.text)) s.textEn = *en;
    if (s.kind == Shape::Kind::Group) giveEnglish(s.shapes, table);
  }
}

}  // namespace

// Reaches the looks in the book at the time of the call; those loaded later get nothing from this
// table until it is applied again.
void LookBook::applyEnglish(const EnglishTexts& table) {
  for (auto& [key, look] : looks_) {
    giveEnglish(look.shapes, table);
    for (auto& v : look.variants) giveEnglish(v.shapes, table);
  }
}

}  // namespace velk
