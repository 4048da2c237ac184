#include "online/id_display.h"

#include "core/game_root.h"
#include "core/save_store.h"

namespace velk {

std::string idDisplayText(std::string_view usrId) {
  auto part = [&](size_t from) { return std::string(usrId.substr(std::min(from, usrId.size()), 3)); };
  return "ID: " + part(0) + " " + part(3) + " " + part(6);
}

void SetUsrId_Title(GameRoot& root) {
  auto* field = root.findAs<TextField>("g_id_txt");
  if (!field || !root.S_iroiro) return;
  if (auto id = storedUserId(*root.S_iroiro)) field->text = idDisplayText(*id);
}

}  // namespace velk
