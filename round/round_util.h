// Small helpers the round's clips share.
#pragma once

#include <string>
#include <string_view>

#include "runtime/clip.h"

namespace velk {

class RoundRoot;

// Registers the clip with the curtain's stop list once (the MC_shoki guard).
void registerOnce(Clip& clip, bool& MC_shoki);

// The number in a slot, element or marker name: "p3" and "m3" give 3; 0 when
// the rest of the name is not a number.
int nameIndex(std::string_view name);

inline std::string slotName(int k) { return "p" + std::to_string(k); }

// Describes a clip for diagnostics: class, path and frame.
std::string describeClip(const Clip& c);

}  // namespace velk
