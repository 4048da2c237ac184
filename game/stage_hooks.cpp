// Operations of later subsystems that the root's stages already call. Each
// does what can be done before its owner exists; the round engine, the score
// panel and the capsule draw take them over.
#include "collection/coins.h"
#include "game/game_root.h"

namespace velk {

// The round reset, hero status, hearts, score and end-of-round state are
// the round engine's (round/).

// The share button's tweet_on_F and tweet_off_F are the score panel's
// (platform/score_panel.cpp).

}  // namespace velk
