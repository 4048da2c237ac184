/*
 * Turns a Stage into ARGB32 pixels by joining a LookBook, a CairoPainter and a Renderer. Both
 * constructors end with looks_ set, then makePainter() builds the painter and the renderer on it.
 * After that, render() fits, clears and draws into the painter's buffer, and writePng() saves what
 * render() left there.
 */
#include "app/stage_view.h"

#include <algorithm>

#include "desktop/cairo_painter.h"
#include "runtime/looks.h"
#include "runtime/renderer.h"
#include "runtime/stage.h"

namespace velk {

namespace {
// What the letterbox bands show beyond the world's own drawing.
constexpr Argb kBackdrop = 0xff20242c;
}  // namespace

StageView::StageView(Stage& stage, const std::string& assetDir)
    : stage_(stage), ownLooks_(std::make_unique<LookBook>()), looks_(ownLooks_.get()) {
  if (!ownLooks_->load(std::string(assetDir) + "/looks"))
    for (auto& e : ownLooks_->errors()) stage_.diagnostics().trace("looks: " + e);
  // The painter has to exist before the measuring callback takes its address. The callback keeps a
  // raw pointer, so it stays valid through resize() but not if painter_ were replaced.
  makePainter();
  CairoPainter* measurer = painter_.get();
  ownLooks_->setTextMeasure([measurer](std::string_view t, Point at, const TextStyle& s) {
    return measurer->measureText(t, at, s);
  });
}

StageView::StageView(Stage& stage, const LookBook& sharedLooks) : stage_(stage), looks_(&sharedLooks) {
  makePainter();
}

void StageView::makePainter() {
  painter_ = std::make_unique<CairoPainter>(static_cast<int>(stage_.width()), static_cast<int>(stage_.height()));
  renderer_ = std::make_unique<Renderer>(*looks_);
}

StageView::~StageView() = default;

const unsigned char* StageView::render(int w, int h, int* stride) {
  fit_ = Fit::of(w, h, stage_.width(), stage_.height(), bandX_, bandY_);
  if (painter_->width() != w || painter_->height() != h || painter_->scale() != fit_.scale)
    painter_->resize(w, h, fit_.scale, fit_.offsetX, fit_.offsetY);
  painter_->clear(kBackdrop);
  if (stage_.root()) renderer_->render(*stage_.root(), *painter_);
  if (stride) *stride = painter_->stride();
  return painter_->data();
}

// A size of zero or less falls back to the stage's own, per side: 960 and 0 give 960 × 800.
// Returns nullopt on success, else the message.
std::optional<std::string> StageView::writePng(const std::string& file, int w, int h) {
  render(w > 0 ? w : static_cast<int>(stage_.width()), h > 0 ? h : static_cast<int>(stage_.height()), nullptr);
  std::string error;
  if (!painter_->writePng(file, &error)) return "cannot write " + file + ": " + error;
  return std::nullopt;
}

}  // namespace velk
