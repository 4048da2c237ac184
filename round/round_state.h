// The round engine's part of the root's state: slots, levels and maxima, the
// hero status, the recorded rest positions of the world and the panel bar,
// the score constants, and the operations the round engine gives the root
// (round reset, status and hearts, level-up effects, score, end-of-round
// footer state, retry).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace velk {

class Clip;
class OrderUpload;

// An element level: a whole number, or "MAX" after the round's final check.
struct Level {
  int n = 1;
  bool max = false;

  static Level Max() { return {0, true}; }
  bool operator==(const Level&) const = default;
  bool operator==(int v) const { return !max && n == v; }
  std::string text() const { return max ? "MAX" : std::to_string(n); }
  // A level marker: +1, except on "MAX".
  void raise(int by = 1) {
    if (!max) n += by;
  }
  // At or above a maximum ("MAX" always is).
  bool reaches(int maximum) const { return max || n >= maximum; }
};

struct RoundState {
  // Slot k, element k and level k share the index (1..8; the secret stage uses 1..5).
  int& ppp(int k) { return ppp_[k]; }       // 1 while slot k is unplaced
  Level& m(int k) { return m_[k]; }         // level of element k
  int& mmax(int k) { return mmax_[k]; }     // maximum of element k
  int ppp(int k) const { return ppp_[k]; }
  const Level& m(int k) const { return m_[k]; }
  int mmax(int k) const { return mmax_[k]; }
  unsigned panel_zumi_i = 0;  // panels placed so far
  std::string d_name;         // the slot tapped last
  bool yazirushi_on = false;  // the start arrow is showing
  // The turn waits while the secret world's devil levels up (set by the
  // devil), and is waiting now (cleared by end_F).
  bool boss_lvl_up_chu = false, boss_machi = false;
  // (how_to_on, set by the footer's how-to overlay, is core's: CoreState.)

  // Hero status.
  Level lvl_i;
  int kougeki_i = 1, bougyo_i = 1, coin_i = 0;
  int heart_full = 3, heart = 3;
  int item_key = 0, item_bomb = 0, item_last = 0;

  // What this round's order scored, kept for reports (set by the round end).
  unsigned round_ten = 0;
  bool round_new_order = false;

  // Rest positions of the world `all` and the panel bar `panel`.
  double all_x = 0, panel_x = 0;

  // --- score ------------------------------------------------------------------
  static constexpr unsigned scoreNewOrder = 30;
  static constexpr unsigned scoreSpentOrder = 10;
  static constexpr unsigned scoreNewOrder_himitsu = 20;
  static constexpr unsigned scoreSpentOrder_himitsu = 5;
  static constexpr unsigned scoreCong = 1000;
  static constexpr unsigned scoreCong_himitsu = 2000;
  // (The capsule draw's scoreNewGacha, scoreSpentGacha and scoreCong_gacha
  // are the collection's, CapsuleState.)

  // (The operations that reach the root's tree, the round reset, status and
  // hearts, level-up effects, score, end-of-round state and retry, are the
  // round's root's: RoundRoot, round/round_root.h.)

  // --- where the round hands over to parts built elsewhere ------------------
  // The order upload (ReqUploadOrder with ResUploadOrder); a do-nothing
  // stand-in until the order upload exists. Not owned.
  OrderUpload* orderUpload = nullptr;
  OrderUpload& orderUploader();
  // The world `all` of a stage ("tsuujou" or "himitsu"). A stage it gives no
  // world for is reported. Tests put their fixture world here.
  std::function<std::unique_ptr<Clip>(const std::string& mode)> makeWorld;

  std::array<int, 9> ppp_{};
  std::array<Level, 9> m_{};
  std::array<int, 9> mmax_{};
};

}  // namespace velk
