// Operations of later subsystems that the root's stages already call. Each
// does what can be done before its owner exists; the round engine, the score
// panel and the capsule draw take them over.
#include "collection/coins.h"
#include "core/game_root.h"

namespace velk {

// The round reset, hero status, hearts, score and end-of-round state are
// the round engine's (round/).

// The share button (score panel).
void GameRoot::tweet_on_F(const std::string&) {}
void GameRoot::tweet_off_F() {}

}  // namespace velk
