/*
 * Shows the first nine characters of the stored user id on the title. SetUsrId_Title makes the
 * display clip once and fills the text fields; the clip itself decides on every frame whether it
 * is seen.
 */
#include "online/id_display.h"

#include "core/curtain.h"
#include "online/online_root.h"
#include "core/letterbox.h"
#include "core/save_store.h"
#include "core/ui_parts.h"
#include "runtime/stage.h"

namespace velk {

std::string idDisplayText(std::string_view usrId) {
  // Clamping the start keeps substr from throwing on a short id: "12345" gives the groups "123",
  // "45" and an empty one.
  auto part = [&](size_t from) { return std::string(usrId.substr(std::min(from, usrId.size()), 3)); };
  return "ID: " + part(0) + " " + part(3) + " " + part(6);
}

void SetUsrId_Title(OnlineRoot& root) {
  if (!root.S_iroiro) return;
  if (!root.clip().child(IdDisplay::kName) && root.clip().stage())
    root.clip().addChild(std::make_unique<IdDisplay>(), IdDisplay::kName);
  std::optional<std::string> id = storedUserId(*root.S_iroiro);
  for (const char* path : {"g_id_txt", "usr_id_disp.g_id_txt"})
    if (auto* field = root.clip().findAs<TextField>(path)) field->text = id ? idDisplayText(*id) : std::string();
}

IdDisplay::IdDisplay() : Clip(1) {
  mouseEnabled = false;
  mouseChildren = false;
  // Level with the title's version label at the other corner.
  place<PlainText>("g_id_txt", 1, 1, At{12, 684}, std::string(), 14.0, 0xff6a6a6au);
}

void IdDisplay::cue(int frame) {
  if (frame != 1) return noCue();
  OnlineRoot& r = onlineRoot(*this);
  letterboxShift(*this, r, ScreenEdge::Bottom);
  auto shown = [this] {
    OnlineRoot& root = onlineRoot(*this);
    auto* maku = root.clip().findAs<Curtain>("maku");
    bool curtainOpen = !maku || (maku->currentLabel() == "stay" && !maku->playing());
    return root.atTitleFrame() && root.game_joutai == GameJoutai::title_gamen && curtainOpen;
  };
  // Set at once as well, so that the clip's first state does not wait for the frame handler.
  visible = shown();
  onEnterFrame([this, shown] { visible = shown(); });
}

}  // namespace velk
