// Order keys, the list of orders not yet uploaded ("s_order") and the
// points of an order.
#pragma once

#include <string>
#include <vector>

#include "runtime/store.h"

namespace velk {

class RoundRoot;

// "s_" followed by the slot names in placement order: s_p3p1p2p8p4p5p6p7.
std::string orderKey(const std::vector<std::string>& junban);

// Whether the store already holds the order (its key is 1).
bool orderFound(const Store& store, const std::string& key);

// The round start's order list: a fresh empty list, put in place of a stored
// "s_order" that is 0, missing or empty (without a flush), or a copy of the
// stored list.
void prepareOrderList(RoundRoot& r, TextList& L_s_order);

}  // namespace velk
