/*
 * Builds and looks up the stored key of an order, prepares the round's order list and keeps the
 * total score. A new total goes to memory, the store and the display before the leaderboard is
 * sent the value read back from the store.
 */
#include "round/scoring.h"

#include "round/round_root.h"
#include "platform/game_services.h"
#include "runtime/stage.h"

namespace velk {

std::string orderKey(const std::vector<std::string>& junban) {
  std::string key = "s_";
  for (const auto& name : junban) key += name;
  return key;
}

bool orderFound(const Store& store, const std::string& key) {
  auto v = store.get(key);
  if (!v) return false;
  // The value may be held as an integer or a double, so both are accepted. A missing key or any
  // other type counts as not found.
  if (auto* i = std::get_if<int64_t>(&*v)) return *i == 1;
  if (auto* d = std::get_if<double>(&*v)) return *d == 1.0;
  return false;
}

void prepareOrderList(RoundRoot& r, TextList& L_s_order) {
  L_s_order.clear();
  Store* s = r.S_iroiro;
  if (!s) return;
  auto v = s->get("s_order");
  if (v) {
    if (auto* list = std::get_if<TextList>(&*v); list && !list->empty()) {
      L_s_order = *list;
      return;
    }
    // Zero and empty lists are ordinary starting values and are replaced silently; anything else
    // is traced first.
    bool zero = std::holds_alternative<int64_t>(*v) && std::get<int64_t>(*v) == 0;
    bool emptyList = (std::holds_alternative<TextList>(*v) && std::get<TextList>(*v).empty()) ||
                     (std::holds_alternative<IntList>(*v) && std::get<IntList>(*v).empty());
    if (!zero && !emptyList && r.clip().stage())
      r.clip().stage()->diagnostics().trace("the stored \"s_order\" is not a list of orders; a fresh list replaces it");
  }
  r.set_unflushed_F(s, "s_order", TextList{});
}

// --- the total score -----------------------------------------------------------------

void RoundRoot::score_mugen_F(long long points) {
  RoundRoot& r = *this;
  long long total = static_cast<long long>(r.local_score) + points;
  // The signed sum lets a loss stop at zero: a score of 5 with -30 points gives -25, kept as 0.
  r.local_score = total < 0 ? 0u : static_cast<unsigned>(total);
  r.save_F(r.S_iroiro, "score_i", int64_t{r.local_score});
  if (auto* text = dynamic_cast<TextField*>(r.clip().find("score_all.score_i"))) text->text = std::to_string(r.local_score);
  long long stored = r.S_iroiro ? r.S_iroiro->getInt("score_i", r.local_score) : r.local_score;
  r.gameServices().sendLeaderboardScore(stored);
}

}  // namespace velk
