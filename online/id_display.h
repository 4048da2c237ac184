// The id display: "ID: " and the user id's first nine characters in groups
// of three, in the root's text field `g_id_txt` when there is one. The title
// shows it in its lower left corner (IdDisplay).
#pragma once

#include <string>
#include <string_view>

#include "runtime/clip.h"

namespace velk {

class OnlineRoot;

// "ID: 123 456 789" for an id starting "123456789".
std::string idDisplayText(std::string_view usrId);

// SetUsrId_Title: writes the text when the field exists and an id is stored;
// with no id stored the field is emptied. The title's IdDisplay is made on
// the first call.
void SetUsrId_Title(OnlineRoot& root);

// The root child `usr_id_disp` holding a `g_id_txt` of its own: shown only
// while the title rests with nothing over it, level with the version label.
class IdDisplay : public Clip {
 public:
  static constexpr const char* kName = "usr_id_disp";
  IdDisplay();

 protected:
  void cue(int frame) override;
};

}  // namespace velk
