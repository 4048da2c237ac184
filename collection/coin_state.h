// The coin purse on the root. The award and the purse's changes are the
// collection's view's operations (collection/collection_root.h).
#pragma once

namespace velk {

struct CoinState {
  unsigned local_G_coin_i = 0;  // the purse; mirrors "G_coin_i"
  // The coin display has made its first-arrival move since the title.
  bool CoinGetLiquid = false;
};

}  // namespace velk
