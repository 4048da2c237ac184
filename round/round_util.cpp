/*
 * Helpers that register a clip once, read the number out of an instance name and describe a clip
 * for diagnostics.
 */
#include "round/round_util.h"

#include <charconv>

#include "round/round_root.h"

namespace velk {

void registerOnce(Clip& clip, bool& MC_shoki) {
  if (MC_shoki) return;
  MC_shoki = true;
  roundRoot(clip).mc_push_F(clip);
}

int nameIndex(std::string_view name) {
  if (name.size() < 2) return 0;
  int k = 0;
  auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), k);
  // The whole rest of the name must parse: "p12" gives 12, while "p3x" or a number too big for int
  // gives 0.
  if (ec != std::errc() || end != name.data() + name.size()) return 0;
  return k;
}

std::string describeClip(const Clip& c) {
  std::string s = c.className() + " at '" + c.path() + "' frame " + std::to_string(c.currentFrame());
  std::string_view l = c.currentLabel();
  if (!l.empty()) s += " (\"" + std::string(l) + "\")";
  if (!c.playing()) s += ", stopped";
  return s;
}

}  // namespace velk
