#include "worlds/normal/root_access.h"

#include "runtime/stage.h"

namespace velk {

namespace {

struct StandInRoot : NormalWorldState, RoundState, CoreState {};

// Lives as long as its thread, so the references handed out stay valid and a flag written through
// one call is seen by the next.
StandInRoot& standIn() {
  thread_local StandInRoot s;
  return s;
}

void report(Clip& c, DiagKind kind, const std::string& what) {
  if (Stage* s = c.stage()) s->diagnostics().report(kind, what);
}

// The fixed seed gives a clip without a stage the same sequence in each run.
Random& detachedRandom() {
  thread_local Random r(1);
  return r;
}

}  // namespace

NormalRoot normalRoot(Clip& c) {
  Clip& root = c.rootClip();
  // The parts of the root the last call found, by the root's uid (unique over
  // the process): nearly every call comes from the clips of the same game.
  struct Found {
    uint64_t uid = 0;
    NormalWorldState* w;
    RoundState* round;
    CoreState* core;
    SoundState* sound;
  };
  thread_local Found last;
  // The cache is keyed by uid rather than address, since a new root may be allocated where a
  // destroyed one stood. A uid of 0 marks the empty cache.
  if (last.uid != 0 && last.uid == root.uid()) return NormalRoot{root, *last.w, *last.round, *last.core, last.sound};
  auto* w = dynamic_cast<NormalWorldState*>(&root);
  auto* round = dynamic_cast<RoundState*>(&root);
  auto* core = dynamic_cast<CoreState*>(&root);
  auto* sound = dynamic_cast<SoundState*>(&root);
  // Sound may be missing, as null means silence. A root without one of the three structs is not
  // cached, so the casts run again on the next call.
  if (w && round && core) {
    last = {root.uid(), w, round, core, sound};
    return NormalRoot{root, *w, *round, *core, sound};
  }
  report(c, DiagKind::WrongClass,
         c.className() + " at '" + c.path() + "' is under a root (" + root.className() +
             ") without the normal world's state");
  StandInRoot& s = standIn();
  return NormalRoot{root, w ? *w : s, round ? *round : s, core ? *core : s, sound};
}

Clip& worldOf(Clip& c) {
  // The parent test skips a clip named "all" deeper in the tree. When `c` is the container itself
  // the loop finds nothing and the child lookup returns it.
  for (Clip* p = c.parent(); p; p = p->parent())
    if (p->name() == "all" && p->parent() == &c.rootClip()) return *p;
  Clip* all = c.rootClip().child("all");
  return all ? *all : c.rootClip();
}

WorldLink* worldLink(Clip& c) {
  Clip& w = worldOf(c);
  auto* link = dynamic_cast<WorldLink*>(&w);
  if (!link)
    report(c, DiagKind::UnresolvedPath,
           "no world container with the world's operations above " + c.className() + " at '" + c.path() + "'");
  return link;
}

void se(Clip& c, const std::string& name) {
  if (SoundState* s = normalRoot(c).sound) s->se_F(name);
}

void bgm(Clip& c, const std::string& name) {
  if (SoundState* s = normalRoot(c).sound) s->bgm_F(name);
}

void stopAllSounds(Clip& c) {
  if (SoundState* s = normalRoot(c).sound) s->stop_all_sounds_F();
}

void saveIroiro(Clip& c, std::string_view key, bool value) {
  CoreState& core = normalRoot(c).core;
  core.save_F(core.S_iroiro, key, value);
}

void registerClip(Clip& c, bool& MC_shoki) {
  if (MC_shoki) return;
  MC_shoki = true;
  normalRoot(c).core.mc_push_F(c);
}

Random& gameRandom(Clip& c) { return c.stage() ? c.stage()->random() : detachedRandom(); }
Random& decorationRandom(Clip& c) { return c.stage() ? c.stage()->decorationRandom() : detachedRandom(); }

}  // namespace velk
