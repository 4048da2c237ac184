// The id display: "ID: " and the user id's first nine characters in groups
// of three, in the root's text field `g_id_txt` when there is one.
#pragma once

#include <string>
#include <string_view>

namespace velk {

class GameRoot;

// "ID: 123 456 789" for an id starting "123456789".
std::string idDisplayText(std::string_view usrId);

// SetUsrId_Title: writes the text when the field exists and an id is stored.
void SetUsrId_Title(GameRoot& root);

}  // namespace velk
