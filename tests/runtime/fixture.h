// Small scripted clips for the runtime's tests: each logs its cues and runs a
// script given by the test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/stage.h"

namespace velk::testing {

using Log = std::vector<std::string>;

// A clip whose cue frames, labels, children and cue actions are set by the test.
class Scripted : public Clip {
 public:
  struct Def {
    int frames = 1;
    std::vector<int> cueFrames;  // empty: every frame has a cue; the others say noCue()
    std::vector<std::pair<std::string, int>> labels;
    struct Kid {
      std::string name;
      int first, last;
      std::function<std::unique_ptr<Clip>()> make;
      At at = {};
    };
    std::vector<Kid> kids;
    std::map<int, std::function<void(Scripted&)>> on;  // frame -> action
  };

  Scripted(Log* log, std::string tag, Def def) : Clip(def.frames), log_(log), tag_(std::move(tag)), def_(std::move(def)) {
    // Scripts with other cue frames are other kinds of clip to the runtime.
    std::string variant;
    for (int f : def_.cueFrames) variant += std::to_string(f) + ",";
    cueVariant(std::move(variant));
    for (auto& [n, f] : def_.labels) label(n, f);
    for (auto& k : def_.kids) placeWith(k.name, k.first, k.last, k.at, k.make);
  }

  int state = 0;  // survives while the clip is kept
  const std::string& tag() const { return tag_; }

 protected:
  void cue(int frame) override {
    const auto& cf = def_.cueFrames;
    if (!cf.empty() && std::find(cf.begin(), cf.end(), frame) == cf.end()) noCue();
    else if (log_) log_->push_back(tag_ + "@" + std::to_string(frame));
    // An action on a frame that says noCue() runs too: the runtime refuses it.
    auto it = def_.on.find(frame);
    if (it != def_.on.end()) it->second(*this);
  }


 private:
  Log* log_;
  std::string tag_;
  Def def_;
};

inline std::function<std::unique_ptr<Clip>()> make(Log* log, std::string tag, Scripted::Def def) {
  return [=] { return std::make_unique<Scripted>(log, tag, def); };
}

// A stage with its diagnostics collected.
struct StageFixture : ::testing::Test {
  Log log;
  Stage stage;

  Scripted& root(Scripted::Def def, std::string tag = "root") {
    return static_cast<Scripted&>(stage.setRoot(std::make_unique<Scripted>(&log, tag, std::move(def))));
  }
  Scripted* at(std::string_view path) { return dynamic_cast<Scripted*>(stage.root()->find(path)); }
  void expectClean() { EXPECT_TRUE(stage.diagnostics().errors().empty()) << stage.diagnostics().summary(); }
};

}  // namespace velk::testing
