// The course of a normal round as the element descriptions tell it, turn by
// turn, written without any clip: what each step does to the flags and the
// levels. The tests play the same order through the clips and compare.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace velk::testing {

struct Course {
  int mizo = 0, sea = 0, woodsfoll = 0, korokoro_ok = 0, bomb_ready_ok = 0;
  int hashike = 0, ikada = 0, hosen = 0, takara = 0, tosenbo = 0;
  int castle_lv = 0, houkai = 0, saishu_ok = 0, zako01_husho = 0, zako = 0;
  bool orb_ok = false;
  std::array<int, 9> m{0, 1, 1, 1, 1, 1, 1, 1, 1};
  std::array<bool, 9> placed{};

  // Progress of each element.
  int forest = 0;    // 0 appeared, 1 fallen (may grow the bomb tree), 9 final
  int bomb = 0;      // bomb-tree runs done
  int harbour = 0;   // own steps and events done
  int rock = 0;      // 0 waits for the treasure, 1 moved, 2 final
  int castle = 0;    // storeys built by its own steps (1..5), 6 final
  int sea_state = 0; // 1 standing, 2 drained (lake), 9 final
  int tower = 0;     // storeys standing; -1 gone
  int boss = 0;      // 0 stomping, 1 waiting, 2 raiding

  void appear(int k) {
    placed[k] = true;
    switch (k) {
      case 5: takara = 1; break;
      case 6: castle_lv = 1; castle = 1; break;
      case 7:
        if (mizo != 0) { m[7] += 1; sea = 1; sea_state = 1; }
        else { sea = 0; sea_state = 2; }
        break;
      case 8:
        if (mizo >= 4) { m[8] = 0; tower = -1; }
        else tower = 1;
        break;
    }
  }

  void step(int k) {
    switch (k) {
      case 1:
        if (forest == 0) {
          m[1] += 1;
          korokoro_ok = 1;
          if (mizo >= 3) forest = 9;
          else { woodsfoll = 1; forest = 1; }
        } else if (forest == 1 && bomb_ready_ok == 1 && sea == 1) {
          ++bomb;
          if (bomb >= 2) m[1] += 1;  // the bloom and the fruit; the bud adds nothing
          if (bomb == 3) forest = 9;
        }
        break;
      case 3:
        if (harbour < 2) { m[3] += 1; ++harbour; }
        else if (harbour == 2) { if (korokoro_ok == 1) { m[3] += 1; ++harbour; } }
        else if (harbour == 3) { if (mizo >= 2 && sea == 1) { m[3] += 1; hashike = 1; ++harbour; } }
        else if (harbour == 4) { m[3] += 1; ikada = 1; ++harbour; }
        else if (harbour == 5) { m[3] += 1; hosen = 1; ++harbour; }
        else if (harbour == 6) { m[3] += 1; ++harbour; }  // the settlers' log house
        break;
      case 4:
        if (rock == 0 && takara == 1) { m[4] += 1; m[5] += 1; rock = 1; }
        else if (rock == 1) {
          m[4] += 1;
          tosenbo = 1;
          if (placed[2]) m[2] += 1;  // the stairs' last stage
          rock = 2;
        }
        break;
      case 6:
        if (castle >= 1 && castle <= 4) {
          if (houkai == 0) { castle_lv += 1; m[6] += 1; }
          ++castle;
        } else if (castle == 5 && saishu_ok == 1) {
          // Either sortie brings out the orb; through the blocked path it
          // also opens the stairs one stage.
          if (tosenbo == 1) m[2] += 1;
          orb_ok = true;
          castle = 6;
        }
        break;
      case 7:
        if (sea_state == 2) { m[7] = 0; sea_state = 9; }
        break;
      case 8:
        if (tower >= 1 && tower < 4) { ++tower; m[8] += 1; }
        break;
    }
  }

  void bossTurn(int placedSoFar) {
    if (boss == 0 && sea == 1) boss = 1;
    if (boss == 0) {
      int stomp = mizo + 1;
      if (stomp == 3 && woodsfoll == 1) {
        bomb_ready_ok = 1;
        m[1] += 1;  // the seedling
      }
      if (stomp == 4) {
        bomb_ready_ok = 0;
        if (tower >= 1) { m[8] = 0; tower = -1; }
      }
      if (++mizo >= 4) boss = 2;
    } else if (boss == 1) {
      if (placedSoFar >= 4) boss = 2;
    } else if (zako < 3) {
      ++zako;
      if (zako == 3 && castle_lv >= 2) {
        if (castle_lv <= 4) { m[6] = 0; houkai = 1; }
        else { saishu_ok = 1; zako01_husho = 1; }
      }
    }
  }

  // The levels after the round's end check.
  std::vector<std::string> levelTexts() const {
    static constexpr int maxima[9] = {0, 5, 3, 8, 3, 2, 5, 2, 4};
    std::vector<std::string> v;
    for (int k = 1; k <= 8; ++k) v.push_back(m[k] >= maxima[k] ? "MAX" : std::to_string(m[k]));
    return v;
  }

  static Course play(const std::vector<int>& order) {
    Course c;
    for (size_t t = 0; t < order.size(); ++t) {
      c.appear(order[t]);
      for (size_t j = 0; j < t; ++j) c.step(order[j]);
      c.bossTurn(static_cast<int>(t + 1));
    }
    return c;
  }
};

}  // namespace velk::testing
