// Which frames carry a cue: the runtime learns it from the cues themselves.
// A frame whose cue says noCue() is not queued again for clips of that class;
// a cue that contradicts what its class said is reported.
#include <gtest/gtest.h>

#include "fixture.h"

namespace velk::testing {
namespace {

using Def = Scripted::Def;

// Cues at 1 and 3 of four frames, written as the game writes them.
class Blinker : public Clip {
 public:
  explicit Blinker(Log* log) : Clip(4), log_(log) {}

 protected:
  void cue(int frame) override {
    log_->push_back("enter " + std::to_string(frame));
    switch (frame) {
      case 1: log_->push_back("cue 1"); break;
      case 3: log_->push_back("cue 3"); break;
      default: noCue();
    }
  }

 private:
  Log* log_;
};

// The last frame holds, whatever the length: its cue frames depend on the
// frame count, which the runtime keeps apart.
class Ender : public Clip {
 public:
  Ender(Log* log, int frames) : Clip(frames), log_(log) {}

 protected:
  void cue(int frame) override {
    if (frame != totalFrames()) return noCue();
    log_->push_back(std::to_string(totalFrames()) + " ends");
    hold();
  }

 private:
  Log* log_;
};

struct CueFrames : StageFixture {
  void add(std::unique_ptr<Clip> c, std::string name = {}) {
    stage.external([&] { stage.root()->addChild(std::move(c), std::move(name)); });
  }
  size_t reported() { return stage.diagnostics().count(DiagKind::UndeclaredCue); }
  // A root that logs nothing.
  void quietRoot() { stage.setRoot(std::make_unique<Clip>(1)); }
};

TEST_F(CueFrames, AFrameThatSaysNoCueIsNotQueuedAgainForItsClass) {
  quietRoot();
  add(std::make_unique<Blinker>(&log), "first");
  stage.ticks(3);  // 2, 3, 4
  EXPECT_EQ(log, (Log{"enter 1", "cue 1", "enter 2", "enter 3", "cue 3", "enter 4"}));
  log.clear();
  stage.ticks(4);  // 1, 2, 3, 4 again
  EXPECT_EQ(log, (Log{"enter 1", "cue 1", "enter 3", "cue 3"}));
  // Another clip of the class starts from what the first one taught.
  log.clear();
  stage.root()->child("first")->removeSelf();
  add(std::make_unique<Blinker>(&log));
  stage.ticks(3);
  EXPECT_EQ(log, (Log{"enter 1", "cue 1", "enter 3", "cue 3"}));
  expectClean();
}

TEST_F(CueFrames, ClipsOfOneClassWithOtherFrameCountsLearnApart) {
  quietRoot();
  add(std::make_unique<Ender>(&log, 5));
  stage.ticks(4);  // frame 3 says noCue for the five-frame kind
  add(std::make_unique<Ender>(&log, 3));
  stage.ticks(2);
  EXPECT_EQ(log, (Log{"5 ends", "3 ends"}));
  expectClean();
}

TEST_F(CueFrames, PicturesAndClipsWithoutACueAreQueuedOnlyUntilTheyHaveSaidSo) {
  root({.frames = 1});
  for (int round = 0; round < 2; ++round) {
    size_t queued = 0;
    stage.external([&] {
      stage.root()->addChild(std::make_unique<Picture>("a"));
      stage.root()->addChild(std::make_unique<TextField>("t", 10));
      stage.root()->addChild(std::make_unique<Clip>(3));
      queued = stage.queuedCues();
    });
    EXPECT_EQ(queued, round == 0 ? 3u : 0u) << "round " << round;
  }
  expectClean();
}

TEST_F(CueFrames, LearningKeepsTheOrderOfTheOtherCues) {
  // "a" has no cue on frame 1 (not known yet on the first build), "b" has.
  Def a{.frames = 2, .cueFrames = {2}};
  Def b{.frames = 2, .cueFrames = {1}};
  auto& r = root({.frames = 3,
                  .cueFrames = {2},
                  .kids = {{"a", 2, 2, make(&log, "a", a)}, {"b", 2, 2, make(&log, "b", b)}}});
  r.stop();
  for (int round = 0; round < 2; ++round) {
    log.clear();
    r.gotoAndStop(2);
    stage.drain();
    EXPECT_EQ(log, (Log{"root@2", "b@1"})) << "round " << round;
    r.gotoAndStop(3);
  }
  expectClean();
}

// A cue that contradicts what its class said about a frame is reported; what
// it does after saying noCue() is refused.
TEST_F(CueFrames, ACueThatContradictsItsNoCueIsReported) {
  struct Case {
    const char* what;
    std::function<void(Scripted&, bool&)> at2;  // frame 2's cue; the flag flips per entry
    bool stillPlaying;
  };
  const Case cases[] = {
      {"acts after saying no cue", [](Scripted& c, bool&) { c.noCue(); c.stop(); }, true},
      {"acts, then says no cue", [](Scripted& c, bool&) { c.stop(); c.noCue(); }, false},
      {"a cue that later says no cue",
       [](Scripted& c, bool& first) {
         if (first) c.play();
         else c.noCue();
         first = false;
       },
       true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Stage s;
    bool first = true;
    auto& r = static_cast<Scripted&>(s.setRoot(std::make_unique<Scripted>(
        nullptr, "r", Def{.frames = 3, .on = {{2, [&](Scripted& c) { k.at2(c, first); }}}})));
    s.ticks(4);  // 2, 3, 1, 2
    EXPECT_EQ(s.diagnostics().count(DiagKind::UndeclaredCue), 1u) << s.diagnostics().summary();
    EXPECT_EQ(r.playing(), k.stillPlaying);
  }
}

TEST_F(CueFrames, TwoClipsOfAClassThatDisagreeAboutAFrameAreReported) {
  // Both enter frame 2 before either cue has run: one says noCue, the other acts.
  class Moody : public Clip {
   public:
    explicit Moody(bool acts) : Clip(3), acts_(acts) {}

   protected:
    void cue(int frame) override {
      if (frame == 2 && acts_) stop();
      else noCue();
    }
    bool acts_;
  };
  root({.frames = 1});
  stage.external([&] {
    stage.root()->addChild(std::make_unique<Moody>(false));
    stage.root()->addChild(std::make_unique<Moody>(true));
  });
  stage.tick();
  EXPECT_EQ(reported(), 1u) << stage.diagnostics().summary();
}

TEST_F(CueFrames, AddressingANewChildIsReportedOnlyOnceItsFrameOneTurnsOutACue) {
  // Neither kid's class is known yet when the parent addresses them.
  Def quiet{.frames = 3, .cueFrames = {3}};
  Def busy{.frames = 3, .cueFrames = {1}};
  root({.frames = 2,
        .cueFrames = {2},
        .kids = {{"q", 2, 2, make(&log, "q", quiet)}, {"b", 2, 2, make(&log, "b", busy)}},
        .on = {{2, [](Scripted& c) {
                  c.stop();
                  c.at("q").stop();
                  c.at("b").stop();
                }}}});
  stage.tick();
  EXPECT_EQ(stage.diagnostics().count(DiagKind::UnbuiltChild), 1u) << stage.diagnostics().summary();
  ASSERT_EQ(stage.diagnostics().errors().size(), 1u);
  EXPECT_NE(stage.diagnostics().errors()[0].message.find("'b'"), std::string::npos)
      << stage.diagnostics().errors()[0].message;
}

}  // namespace
}  // namespace velk::testing
