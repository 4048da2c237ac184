// The collection's looks: every picture has its artwork and its empty
// state, and the shipped files load without a fault.
#include <gtest/gtest.h>

#include <set>

#include "runtime/looks.h"

namespace velk {
namespace {

TEST(CollectionLooks, EveryPictureHasArtAndAnEmptyState) {
  LookBook book;
  book.load(std::string(VELK_ASSET_DIR) + "/looks");
  for (const auto& e : book.errors())
    if (e.find("pictures.json") != std::string::npos || e.find("capsule.json") != std::string::npos) ADD_FAILURE() << e;
  std::set<std::string> titles;
  for (int n = 1; n <= 100; ++n) {
    const std::string key = "picture.p" + std::to_string(n);
    const Look* look = book.find(key);
    ASSERT_NE(look, nullptr) << key;
    EXPECT_FALSE(look->shapesFor("on", 3).empty()) << key;
    const auto& empty = look->shapesFor("stay", 2);
    EXPECT_FALSE(empty.empty()) << key;
    EXPECT_NE(&empty, &look->shapesFor("on", 3)) << key << ": the empty state differs from the art";
    EXPECT_TRUE(look->shapesFor("non", 4).empty()) << key;
    // The title is the art's one text of more than three characters.
    std::function<void(const std::vector<Shape>&)> collect = [&](const std::vector<Shape>& shapes) {
      for (const auto& s : shapes) {
        if (s.kind == Shape::Kind::Group) collect(s.shapes);
        if (s.kind == Shape::Kind::Text && s.text.size() > 3 && s.text.find_first_not_of("0123456789") != std::string::npos)
          titles.insert(s.text);
      }
    };
    collect(look->shapesFor("on", 3));
  }
  EXPECT_EQ(titles.size(), 100u) << "every picture has a title of its own";
  for (const char* key : {"capsule.machine", "capsule.box", "capsule.haikei", "hint_w", "book.page1", "book.page7",
                          "picture.daburi_a", "picture.daburi_b", "puff.basun", "puff.basun2_2"})
    EXPECT_NE(book.find(key), nullptr) << key;
}

}  // namespace
}  // namespace velk
