/*
 * Resolves a clip to core's view of its root; coreRoot falls back on a DetachedCoreRoot,
 * coreRootIf on null.
 */
#include "core/core_root.h"

namespace velk {

DetachedCoreRoot::DetachedCoreRoot() : clip_(std::make_unique<Clip>(1)) {}
DetachedCoreRoot::~DetachedCoreRoot() = default;

CoreRoot& coreRoot(Clip& c) {
  return rootView<CoreRoot, DetachedCoreRoot>(c, "core's state");
}

CoreRoot* coreRootIf(Clip& c) { return dynamic_cast<CoreRoot*>(&c.rootClip()); }

}  // namespace velk
