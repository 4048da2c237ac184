// A stand-in scene shown until the game's root is in place: a title in
// Japanese, a row of emoji and a few panels.
#pragma once

#include "runtime/clip.h"

namespace velk {

class TestScene : public Clip {
 public:
  TestScene() : Clip(1) {
    cues({});
    setLook("test_scene.backdrop");
    auto title = std::make_unique<TextField>("ベルク RPG Σ", 44);
    title->color = 0xff3a2a1a;
    title->bold = true;
    title->width = 480;
    title->align = TextField::Align::Centre;
    title->y = 120;
    addChild(std::move(title), "title");
    auto line = std::make_unique<TextField>("パネルを置く順番がすべてを決める", 22);
    line->color = 0xff505050;
    line->width = 480;
    line->align = TextField::Align::Centre;
    line->y = 200;
    addChild(std::move(line), "caption");
    auto row = std::make_unique<TextField>("🌲🪜⛵🪨💰🏰🌊🗼", 40);
    row->width = 480;
    row->align = TextField::Align::Centre;
    row->y = 560;
    addChild(std::move(row), "panels");
  }
};

}  // namespace velk
