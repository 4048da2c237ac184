// The picture pools of the collection and the placement tiers, with the
// collection's copies of the stored lists. The unlock of a pool is the
// collection's view's (collection/collection_root.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/store.h"

namespace velk {

struct PicturePool {
  std::string_view field;  // "local_normal1Arr"
  std::vector<std::string> pictures;
  // Its store flag: the field without "local_" followed by "_kaihou".
  std::string flagKey() const;
};

// The eight fixed pools; every picture p1..p100 is in exactly one.
const std::array<PicturePool, 8>& picturePools();
// The pool of that field name, or nullptr.
const PicturePool* picturePool(std::string_view field);

struct PoolState {
  static constexpr int kaihou_i_1 = 5;   // placements per slot for the first tier
  static constexpr int kaihou_i_2 = 10;  // ... for the second tier
  static constexpr int daburi_get_i = 3;

  // Copies of the stored collection (saved under their keys on every change).
  unsigned local_G_get_i = 0;
  unsigned local_tsuujou_panel_push_i = 0, local_himitsu_panel_push_i = 0;
  IntList local_getArr;                    // "get_arr"
  TextList local_normal_saishoArr_mada;    // "normal_saishoArr_mada"
  TextList local_kaihouArr;                // "kaihouArr"
  TextList local_kaihouArr_mada;           // "kaihouArr_mada"
  TextList zanteiArr;

  // Draw and picture-book state the title resets.
  bool gacha_open_ready = false, gacha_chu = false;
  int wakimichi_nokori = 0;
  std::vector<uint32_t> colorArr;
  double meido_p23 = -0.6, meido_p40 = -0.6, meido_p20 = -0.6, meido_p30 = 0;
  double meido_p51 = -0.6, meido_p52 = -0.6, meido_p58 = 0, meido_p59 = -0.6;
};

}  // namespace velk
