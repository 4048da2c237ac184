#include "server/game_state.h"

#include <algorithm>
#include <map>

#include "online/protocol.h"

namespace velk::server {
namespace {

using protocol::StateKind;

constexpr uint64_t kU32 = 4294967295u;

// The largest value each number may take.
uint64_t maxOf(std::string_view key) {
  if (key == "cong_lvl") return 3;        // nothing, normal, secret, all pictures
  if (key == "himitsu_ari") return 1;
  if (key == "G_get_i") return kPictureCount;
  return kU32;                             // score, coins, counters, bit sets
}

// The first normal pool: the only pictures "normal_saishoArr_mada" may hold.
constexpr std::string_view kFirstPool[] = {"p1", "p16", "p71", "p72", "p73", "p74", "p87"};

std::optional<nlohmann::json> readScalar(StateKind kind, std::string_view key, const std::string& v) {
  switch (kind) {
    case StateKind::kNumber: {
      auto n = parseCount(v, maxOf(key));
      if (!n) return std::nullopt;
      return nlohmann::json(*n);
    }
    case StateKind::kBoolean:
      // An unset key travels as 0.
      if (v == "true" || v == "1") return nlohmann::json(true);
      if (v == "false" || v == "0") return nlohmann::json(false);
      return std::nullopt;
    case StateKind::kText:
      if (v.empty() || v.size() > kMaxDateText || !isUtf8WithoutControls(v)) return std::nullopt;
      return nlohmann::json(v);
    default:
      return std::nullopt;
  }
}

// "get_arr[12]" → ("get_arr", 12); nothing if the name has no index.
std::optional<std::pair<std::string, size_t>> splitIndex(const std::string& name) {
  auto open = name.find(protocol::kListIndexOpen);
  if (open == std::string::npos || open == 0 || name.back() != protocol::kListIndexClose[0])
    return std::nullopt;
  std::string_view digits = std::string_view(name).substr(open + 1, name.size() - open - 2);
  if (digits.size() > 1 && digits[0] == '0') return std::nullopt;
  auto n = parseCount(digits, kPictureCount);
  if (!n) return std::nullopt;
  return std::make_pair(name.substr(0, open), static_cast<size_t>(*n));
}

}  // namespace

std::optional<nlohmann::json> readGameState(FieldSet& fields) {
  nlohmann::json state = nlohmann::json::object();
  std::map<std::string, std::map<size_t, std::string>> lists;
  for (const auto& f : fields.rest()) {
    auto split = splitIndex(f.name);
    if (!split) continue;
    bool known = std::any_of(protocol::kGameStateKeys.begin(), protocol::kGameStateKeys.end(),
                             [&](const protocol::StateKey& k) {
                               return k.key == split->first &&
                                      (k.kind == StateKind::kNumberList || k.kind == StateKind::kPictureList);
                             });
    if (!known) continue;
    lists[split->first][split->second] = f.value;
    fields.take(f.name);
  }

  for (const auto& k : protocol::kGameStateKeys) {
    std::string key(k.key);
    if (k.kind != StateKind::kNumberList && k.kind != StateKind::kPictureList) {
      auto v = fields.take(key);
      if (!v) return std::nullopt;
      auto j = readScalar(k.kind, key, *v);
      if (!j) return std::nullopt;
      state[key] = std::move(*j);
      continue;
    }
    // Indices 0 … n − 1, each once (the map drops no duplicate: the field
    // names are distinct already).
    const auto& items = lists[key];
    nlohmann::json arr = nlohmann::json::array();
    std::vector<std::string_view> pictures;
    size_t expect = 0;
    for (const auto& [index, value] : items) {
      if (index != expect++) return std::nullopt;
      if (k.kind == StateKind::kNumberList) {
        auto n = parseCount(value, kU32);
        if (!n) return std::nullopt;
        arr.push_back(*n);
      } else {
        if (!isPictureName(value)) return std::nullopt;
        if (key == "normal_saishoArr_mada" &&
            std::find(std::begin(kFirstPool), std::end(kFirstPool), value) == std::end(kFirstPool))
          return std::nullopt;
        if (std::find(pictures.begin(), pictures.end(), value) != pictures.end()) return std::nullopt;
        pictures.push_back(value);
        arr.push_back(value);
      }
    }
    // The draw counts are one per picture; a picture list holds each picture
    // at most once, so no more than there are pictures.
    if (k.kind == StateKind::kNumberList && !items.empty() && items.size() != kPictureCount)
      return std::nullopt;
    if (items.size() > kPictureCount) return std::nullopt;
    if (key == "normal_saishoArr_mada" && items.size() > std::size(kFirstPool)) return std::nullopt;
    state[key] = std::move(arr);
  }
  return state;
}

}  // namespace velk::server
