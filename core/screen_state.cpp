/*
 * Turns screen states and modes into their words, for text and for streams alike.
 */
#include "core/screen_state.h"

#include <ostream>

namespace velk {

std::string_view toText(GameJoutai s) {
  // There is no default case, so a compiler can warn when a new enumerator lacks its word.
  switch (s) {
    case GameJoutai::kinshi: return "kinshi";
    case GameJoutai::title_gamen: return "title_gamen";
    case GameJoutai::dialog: return "dialog";
    case GameJoutai::dialog_title: return "dialog_title";
    case GameJoutai::tsuujou: return "tsuujou";
    case GameJoutai::himitsu: return "himitsu";
    case GameJoutai::kyouzon: return "kyouzon";
    case GameJoutai::sonota: return "sonota";
    case GameJoutai::sonota_toiawase: return "sonota_toiawase";
    case GameJoutai::sonota_hikitsugi: return "sonota_hikitsugi";
    case GameJoutai::sonota_hikitsugi2: return "sonota_hikitsugi2";
    case GameJoutai::sonota_uketori: return "sonota_uketori";
    case GameJoutai::sonota_jisseki: return "sonota_jisseki";
    case GameJoutai::sonota_ranking: return "sonota_ranking";
    case GameJoutai::gacha: return "gacha";
    case GameJoutai::gacha_now: return "gacha_now";
  }
  // Reached only by a value outside the enumerators, such as one cast from a bad number; the
  // result is still printable.
  return "?";
}

std::string_view toText(GameMode m) {
  switch (m) {
    case GameMode::title: return "title";
    case GameMode::tsuujou: return "tsuujou";
    case GameMode::himitsu: return "himitsu";
    case GameMode::kyouzon: return "kyouzon";
  }
  return "?";
}

// Goes through toText, so streamed output and toText cannot drift apart. The returned views point
// at string literals and never expire.
std::ostream& operator<<(std::ostream& o, GameJoutai s) { return o << toText(s); }
std::ostream& operator<<(std::ostream& o, GameMode m) { return o << toText(m); }

}  // namespace velk
