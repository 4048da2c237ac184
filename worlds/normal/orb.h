// The orb that lands in the normal world (boss.velk).
#pragma once

#include <functional>
#include <memory>

#include "runtime/clip.h"

namespace velk {

// Makes the landscape's orb.
std::function<std::unique_ptr<Clip>()> normalOrbFactory();

}  // namespace velk
