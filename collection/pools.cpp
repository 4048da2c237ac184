/*
 * Keeps the fixed table of picture pools and unlocks them as panels are placed. Each call of
 * kaihou_panel_F raises and stores the counter of the current mode; when the counter meets a tier,
 * kaihou_F looks the pool up by field name, sets its flag and appends its pictures to both
 * unlocked lists, in memory and in the store. While the flag is set, further calls for that pool
 * add nothing.
 */
#include "collection/pools.h"

#include "collection/collection_root.h"
#include "runtime/stage.h"

namespace velk {

namespace {

std::vector<std::string> names(std::initializer_list<int> numbers) {
  std::vector<std::string> v;
  for (int n : numbers) v.push_back("p" + std::to_string(n));
  return v;
}

}  // namespace

std::string PicturePool::flagKey() const {
  std::string_view f = field;
  // "local_normal1Arr" gives "normal1Arr_kaihou"; a field without the prefix is kept whole.
  if (f.rfind("local_", 0) == 0) f.remove_prefix(6);
  return std::string(f) + "_kaihou";
}

const std::array<PicturePool, 8>& picturePools() {
  // Built on the first call and kept until the program ends, so the pointers picturePool returns
  // stay valid.
  static const std::array<PicturePool, 8> pools = {{
      {"local_normal_saishoArr", names({1, 16, 71, 72, 73, 74, 87})},
      {"local_normal1Arr", names({17, 20, 22, 24, 29, 31, 38})},
      {"local_normal2Arr", names({12, 13, 18, 19, 21, 25, 28, 32, 33, 36, 37, 39})},
      {"local_normal_wakimichiArr", names({23, 26, 30, 34, 35, 40, 96})},
      {"local_secret_saishoArr", names({2, 4, 5, 6, 7, 8, 41, 48, 55, 61, 75, 76, 77, 78})},
      {"local_secret1Arr", names({42, 49, 56, 62, 63, 79, 80, 81, 83, 84, 85, 86, 88})},
      {"local_secret2Arr", names({43, 44, 45, 46, 47, 50, 53, 57, 64, 66, 67, 68, 69, 70, 82, 89})},
      {"local_secret_wakimichiArr",
       names({3, 9, 10, 11, 14, 15, 27, 51, 52, 54, 58, 59, 60, 65, 90, 91, 92, 93, 94, 95, 97, 98, 99, 100})},
  }};
  return pools;
}

const PicturePool* picturePool(std::string_view field) {
  for (const auto& p : picturePools())
    if (p.field == field) return &p;
  return nullptr;
}

void CollectionRoot::kaihou_F(std::string_view poolField) {
  const PicturePool* pool = picturePool(poolField);
  if (!pool) {
    if (Stage* stage = clip().stage())
      stage->diagnostics().trace("kaihou_F: no picture pool \"" + std::string(poolField) + "\"");
    return;
  }
  Store* s = S_iroiro;
  if (!s || s->getBool(pool->flagKey())) return;
  save_F(s, pool->flagKey(), true);
  for (const auto& p : pool->pictures) {
    local_kaihouArr.push_back(p);
    local_kaihouArr_mada.push_back(p);
  }
  save_F(s, "kaihouArr", local_kaihouArr);
  save_F(s, "kaihouArr_mada", local_kaihouArr_mada);
}

void CollectionRoot::kaihou_panel_F() {
  Store* s = S_iroiro;
  // From level 2 on, placements are not even counted.
  if (!s || cong_lvl() >= 2) return;
  // With 8 slots the tiers are 40 and 80 placements, with 5 slots 25 and 50. The counter rises by
  // one per call, so testing for equality meets each tier as it is reached.
  const unsigned tier1 = kaihou_i_1 * panel_i, tier2 = kaihou_i_2 * panel_i;
  if (mode_i == GameMode::tsuujou) {
    ++local_tsuujou_panel_push_i;
    save_F(s, "tsuujou_panel_push_i", int64_t{local_tsuujou_panel_push_i});
    if (local_tsuujou_panel_push_i == tier2) kaihou_F("local_normal2Arr");
    else if (local_tsuujou_panel_push_i == tier1) kaihou_F("local_normal1Arr");
  } else {
    ++local_himitsu_panel_push_i;
    save_F(s, "himitsu_panel_push_i", int64_t{local_himitsu_panel_push_i});
    if (local_himitsu_panel_push_i == tier2) kaihou_F("local_secret2Arr");
    else if (local_himitsu_panel_push_i == tier1) kaihou_F("local_secret1Arr");
  }
}

}  // namespace velk
