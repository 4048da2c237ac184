// The screen state, which decides what the back key does, and the mode: the
// stage being shown. Their words are the ones the game stores and prints.
#pragma once

#include <iosfwd>
#include <string_view>

namespace velk {

enum class GameJoutai {
  kinshi,             // nothing to go back to: start-up, curtain, sending
  title_gamen,        // the title
  dialog,             // the exit dialog over the title
  dialog_title,       // the back-to-title dialog over a stage
  tsuujou,            // the normal stage
  himitsu,            // the secret stage
  kyouzon,            // the coexistence stage
  sonota,             // the other menu
  sonota_toiawase,    // the inquiry screen
  sonota_hikitsugi,   // the transfer screen
  sonota_hikitsugi2,  // the transfer screen's second page
  sonota_uketori,     // the receive screen
  sonota_jisseki,     // the desktop achievements view
  sonota_ranking,     // the desktop leaderboard view
  gacha,              // the capsule machine
  gacha_now,          // a draw under way
};

enum class GameMode { title, tsuujou, himitsu, kyouzon };

std::string_view toText(GameJoutai s);
std::string_view toText(GameMode m);
std::ostream& operator<<(std::ostream& o, GameJoutai s);
std::ostream& operator<<(std::ostream& o, GameMode m);

}  // namespace velk
