// Draws the 480 × 800 stage into an image of any size: scaled uniformly to
// fit the whole stage, centred, the letterbox bands showing what lies beyond.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "runtime/geometry.h"
#include "runtime/stage_fit.h"

namespace velk {

class Stage;
class LookBook;
class CairoPainter;
class Renderer;

class StageView {
 public:
  // Loads the looks from the asset folder; problems go to the stage's trace.
  explicit StageView(Stage& stage, const std::string& assetDir = VELK_ASSET_DIR);
  // Draws with looks loaded elsewhere, shared read-only (they must outlive
  // the view); texts are measured by this view's own painter.
  StageView(Stage& stage, const LookBook& sharedLooks);
  ~StageView();

  // Renders into an ARGB32 image of w × h pixels; returns its pixels.
  const unsigned char* render(int w, int h, int* stride);
  const Fit& fit() const { return fit_; }
  // The letterbox bands the game placed its edge clips in (at start-up, for
  // the screen it had then): later images of another shape keep them in view.
  void setBands(double x, double y) {
    bandX_ = x;
    bandY_ = y;
  }
  std::optional<std::string> writePng(const std::string& file, int w = 0, int h = 0);
  const LookBook& looks() const { return *looks_; }

 private:
  void makePainter();

  Stage& stage_;
  std::unique_ptr<LookBook> ownLooks_;
  const LookBook* looks_;
  std::unique_ptr<CairoPainter> painter_;
  std::unique_ptr<Renderer> renderer_;
  Fit fit_;
  double bandX_ = 0, bandY_ = 0;
};

}  // namespace velk
