// The secret world's small decorations: where each one rests or loops.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include "runtime/stage.h"
#include "worlds/secret/small_clips.h"

namespace velk::testing {
namespace {

TEST(SmallClips, EachRestsOrLoopsWhereItShould) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<Clip>()> make;
    const char* instance;
    int restsAt;        // 0: it never rests
    int neverBeyond;    // the highest frame it may show
  };
  // The factories give each case a fresh clip on a stage of its own. Both splash cases build the
  // same class with the same argument, so the instance name, h1 or h2, is all that tells them
  // apart.
  const Case cases[] = {
      {"the first splash rests", [] { return std::make_unique<Splash>(""); }, "h1", Splash::kH1Rest, Splash::kH1Rest},
      {"the second keeps splashing", [] { return std::make_unique<Splash>(""); }, "h2", 0, Splash::kFrames},
      {"the shards spin in their first seven frames", [] { return std::make_unique<SpinningShards>(); }, "kakera", 0,
       SpinningShards::kLoopEnd},
      {"a puff rises once", [] { return std::make_unique<SteamPuff>(); }, "yuge", SteamPuff::kFrames, SteamPuff::kFrames},
      {"a rising mark rises once", [] { return std::make_unique<RisingMark>(); }, "agaru", RisingMark::kFrames,
       RisingMark::kFrames},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage stage;
    Clip& root = stage.setRoot(std::make_unique<Clip>(1));
    Clip& clip = root.addChild(c.make(), c.instance);
    // Frames are recorded after each tick, so the one shown before the first tick is not in the
    // set.
    std::set<int> seen;
    for (int i = 0; i < 60; ++i) {
      stage.tick();
      seen.insert(clip.currentFrame());
    }
    // A std::set is sorted, so its last element is the highest frame seen in the 60 ticks.
    EXPECT_LE(*seen.rbegin(), c.neverBeyond);
    if (c.restsAt) {
      EXPECT_EQ(clip.currentFrame(), c.restsAt);
      EXPECT_FALSE(clip.playing());
    } else {
      EXPECT_TRUE(clip.playing());
      // Playing alone does not prove movement: a clip stuck on one frame would leave a single
      // entry.
      EXPECT_GE(seen.size(), 7u);  // it goes on moving
    }
    EXPECT_TRUE(stage.diagnostics().errors().empty()) << stage.diagnostics().summary();
  }
}

}  // namespace
}  // namespace velk::testing
