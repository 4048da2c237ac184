/*
 * Gives the finale's clips their way to the root, the world container and the status panel under
 * "yuusha_st".
 */
#include "worlds/normal/finale/finale_clip.h"

#include "worlds/normal/root_access.h"

namespace velk {

namespace {

// The root of a finale clip that is under another root.
class DetachedFinaleRoot : public DetachedRoundRoot, public FinaleRoot {
 public:
  // Under another root an achievement is dropped.
  void GameService_UnlockAchievement(const std::string&) override {}
};

}  // namespace

FinaleRoot& finaleRoot(Clip& c) {
  return rootView<FinaleRoot, DetachedFinaleRoot>(c, "finale's state");
}

Clip& FinaleClip::world() { return worldOf(*this); }

void FinaleClip::registerOnce() {
  // A clip can enter its first frame again; the flag keeps it from being pushed on the stop list
  // twice.
  if (MC_shoki_) return;
  MC_shoki_ = true;
  root().mc_push_F(*this);
}

void FinaleClip::showItem(int k) { root().clip().at("yuusha_st.item" + std::to_string(k)).visible = true; }

void FinaleClip::statusText(const std::string& name, const std::string& text) {
  // If the child is not a text field, nothing is written.
  if (auto* t = dynamic_cast<TextField*>(&root().clip().at("yuusha_st." + name))) t->text = text;
}

}  // namespace velk
