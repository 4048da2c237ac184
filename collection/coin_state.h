// The coin purse on the root and the award request that the reward panel
// carries out.
#pragma once

#include <string>

namespace velk {

class Clip;

struct CoinState {
  unsigned local_G_coin_i = 0;  // the purse; mirrors "G_coin_i"
  // The coin display has made its first-arrival move since the title.
  bool CoinGetLiquid = false;

  // An award of `amount` coins of a kind ("kidou", "new_order", "get",
  // "tweet"); the panel resumes `caller` when it closes (not for "tweet").
  // Does nothing while the reward panel is absent.
  void coin_get_F(unsigned amount, const std::string& kind, Clip& caller);
  // Adds a signed amount to the purse (never below 0), saves it and shows it
  // on the coin display.
  void coin_zou_F(int amount);
};

}  // namespace velk
