#include "online/id_display.h"

#include "core/curtain.h"
#include "game/game_root.h"
#include "core/letterbox.h"
#include "core/save_store.h"
#include "core/ui_parts.h"
#include "runtime/stage.h"

namespace velk {

std::string idDisplayText(std::string_view usrId) {
  auto part = [&](size_t from) { return std::string(usrId.substr(std::min(from, usrId.size()), 3)); };
  return "ID: " + part(0) + " " + part(3) + " " + part(6);
}

void SetUsrId_Title(GameRoot& root) {
  if (!root.S_iroiro) return;
  if (!root.child(IdDisplay::kName) && root.stage())
    root.addChild(std::make_unique<IdDisplay>(), IdDisplay::kName);
  std::optional<std::string> id = storedUserId(*root.S_iroiro);
  for (const char* path : {"g_id_txt", "usr_id_disp.g_id_txt"})
    if (auto* field = root.findAs<TextField>(path)) field->text = id ? idDisplayText(*id) : std::string();
}

IdDisplay::IdDisplay() : Clip(1) {
  mouseEnabled = false;
  mouseChildren = false;
  // Level with the title's version label at the other corner.
  place<PlainText>("g_id_txt", 1, 1, At{12, 684}, std::string(), 14.0, 0xff6a6a6au);
}

void IdDisplay::cue(int frame) {
  if (frame != 1) return noCue();
  GameRoot& r = gameRoot(*this);
  letterboxShift(*this, r, ScreenEdge::Bottom);
  auto shown = [this] {
    GameRoot& root = gameRoot(*this);
    auto* maku = root.findAs<Curtain>("maku");
    bool curtainOpen = !maku || (maku->currentLabel() == "stay" && !maku->playing());
    return root.currentFrame() == GameRoot::kTitleFrame && root.game_joutai == GameJoutai::title_gamen && curtainOpen;
  };
  visible = shown();
  onEnterFrame([this, shown] { visible = shown(); });
}

}  // namespace velk
