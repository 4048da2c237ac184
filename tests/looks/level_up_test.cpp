// Level-ups show where they happen: each LEVEL UP badge of a normal round
// pops up on the drawing of the element whose level rose, naming it and its
// new level, whatever the element.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "looks_fixture.h"
#include "round/level_marker.h"
#include "round/round_state.h"

namespace velk::testing {
namespace {

struct LevelUpPlaces : LooksFixture {
  // The box, in root coordinates, of everything a clip and its visible
  // children draw now.
  std::optional<Rect> drawnBox(const Clip& c) {
    if (!c.visible || c.alpha <= 0) return std::nullopt;
    std::optional<Rect> box;
    auto add = [&](const Rect& r) { box = box ? unite(*box, r) : r; };
    if (auto b = book.bounds(c)) {
      Affine t = c.globalTransform();
      Point p[4] = {t.apply({b->x, b->y}), t.apply({b->x + b->w, b->y}), t.apply({b->x, b->y + b->h}),
                    t.apply({b->x + b->w, b->y + b->h})};
      double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
      for (auto& q : p) x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
      add(Rect{x0, y0, x1 - x0, y1 - y0});
    }
    for (const auto& k : c.children())
      if (!dynamic_cast<const LevelMarker*>(k.get()))
        if (auto b = drawnBox(*k)) add(*b);
    return box;
  }

  static Rect unite(const Rect& a, const Rect& b) {
    double x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    double x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return Rect{x0, y0, x1 - x0, y1 - y0};
  }

  struct Seen {
    int k, place;
    Point at;
    Rect drawing;
    std::string caption;
  };

  // Plays an order, noting each element's level-up badge as it appears and
  // the drawing of the element it pops up on at that moment.
  void playNoting(const std::vector<int>& order, std::vector<Seen>& seen) {
    std::set<uint64_t> effects;
    auto note = [&] {
      for (const auto& c : stage->root()->children()) {
        auto* fx = dynamic_cast<const LevelUpEffect*>(c.get());
        if (!fx || !effects.insert(fx->uid()).second || !fx->element) continue;
        // The treasure shows in its chest under the rock.
        std::optional<Rect> box;
        for (std::string path : {"all.p" + std::to_string(fx->shownOn),
                                 std::string(fx->shownOn == 5 ? "all.p4.ooiwa.ooiwa.takara" : "")})
          if (Clip* c = path.empty() ? nullptr : clip(path))
            if (auto b = drawnBox(*c)) box = box ? unite(*box, *b) : *b;
        ASSERT_TRUE(box) << "p" << fx->shownOn << " draws nothing under the badge of p" << fx->element;
        seen.push_back({fx->element, fx->shownOn, {fx->x, fx->y}, *box, fx->caption()});
      }
    };
    for (int k : order) {
      ASSERT_TRUE(runUntil([&] { note(); return slotTappable(*stage, k); }, 20000));
      ASSERT_TRUE(tapSlot(*stage, k));
    }
    ASSERT_TRUE(runUntil([&] { note(); return root().game_owari; }, 20000));
  }
};

TEST_F(LevelUpPlaces, EachBadgeSitsOnTheElementThatRose) {
  launch();
  startNormal();
  std::vector<Seen> seen;
  // Orders that between them raise every element of the normal world.
  const std::vector<std::vector<int>> orders = {
      {3, 1, 2, 8, 4, 5, 6, 7}, {3, 1, 6, 7, 8, 2, 4, 5}, {1, 2, 3, 4, 5, 6, 7, 8}, {8, 7, 6, 5, 4, 3, 2, 1}};
  for (size_t i = 0; i < orders.size(); ++i) {
    if (i) retry();
    playNoting(orders[i], seen);
  }
  const char* names[] = {"", "森", "階段", "港", "岩", "宝", "城", "海", "塔"};
  std::set<int> risen;
  for (const auto& s : seen) {
    risen.insert(s.k);
    const Rect& d = s.drawing;
    EXPECT_TRUE(s.at.x >= d.x && s.at.x <= d.x + d.w && s.at.y >= d.y && s.at.y <= d.y + d.h)
        << "p" << s.k << " badge at " << s.at.x << "," << s.at.y << " on p" << s.place << " drawn at " << d.x << ","
        << d.y << " " << d.w << "x" << d.h;
    EXPECT_EQ(s.caption.rfind(names[s.k], 0), 0u) << "p" << s.k << ": " << s.caption;
    EXPECT_NE(s.caption.find("Lv"), std::string::npos) << "p" << s.k << ": " << s.caption;
  }
  EXPECT_EQ(risen.size(), 8u) << "the orders raise every element";
}

}  // namespace
}  // namespace velk::testing
