// What the game and its server say to each other: the endpoints under the
// base path, the form fields of the requests, the answer fields and the
// result codes. Every exchange is one form-encoded POST answered by one JSON
// object carrying `result_code` and `message`.
#pragma once

#include <array>
#include <string_view>

namespace velk::protocol {

inline constexpr std::string_view kBasePath = "/rizerir/tool/";
inline constexpr std::string_view kApiName = "rizerir";

// Endpoints (appended to the base path).
inline constexpr std::string_view kSignUp = "signup";
inline constexpr std::string_view kStatusCheck = "status_check";
inline constexpr std::string_view kUploadGameData = "upload_gamedata";
inline constexpr std::string_view kDownloadGameData = "download_gamedata";
inline constexpr std::string_view kUploadOrder = "upload_order";
inline constexpr std::string_view kGetOrderCount = "get_ordercount";
inline constexpr std::string_view kDownloadOrder = "download_order";
inline constexpr std::string_view kDlComplete = "dlcomplete";

// Request fields.
inline constexpr std::string_view kApi = "api";
inline constexpr std::string_view kVersion = "version";
inline constexpr std::string_view kUsrId = "usrId";
// Beside `usrId` in every request that acts for the account, and in the
// answer of a sign-up (and of a dlcomplete that takes over an account): the
// key of this device, which the user id alone never replaces. A request
// whose key is missing or wrong acts for no one and is answered as if the
// id were unknown (kResultUnknownUser).
inline constexpr std::string_view kDeviceKey = "device_key";
inline constexpr std::string_view kLang = "lang";
inline constexpr std::string_view kRelationCode = "relation_code";
inline constexpr std::string_view kRelationPass = "relation_pass";
inline constexpr std::string_view kOrderStart = "order_start";  // inclusive
inline constexpr std::string_view kOrderEnd = "order_end";      // exclusive
// One field per uploaded order: "order[" + order string + "]" = order string.
inline constexpr std::string_view kOrderFieldOpen = "order[";
inline constexpr std::string_view kOrderFieldClose = "]";
// A list of the game state travels as one field per element:
// key + "[" + index + "]", indices 0, 1, 2, … without gaps.
inline constexpr std::string_view kListIndexOpen = "[";
inline constexpr std::string_view kListIndexClose = "]";

// Answer fields. `usrId` (signup, status_check, and dlcomplete when the
// receiving device sent the id 0: it takes over the transferred account) is
// always a JSON string of decimal digits: it is too long for a number to
// carry exactly.
inline constexpr std::string_view kResultCode = "result_code";
inline constexpr std::string_view kMessage = "message";
inline constexpr std::string_view kOrderCount = "order_count";
inline constexpr std::string_view kOrder = "order";
// "upload_gamedata" answers with kRelationCode and kRelationPass (strings);
// "download_gamedata" answers with every game-state key by its own name.

// Result codes.
inline constexpr int kResultOk = 200;
inline constexpr int kResultOkLegacy = 1;        // also accepted as success
inline constexpr int kResultBadRequest = 99;     // the request cannot be read
inline constexpr int kResultUnknownUser = 101;   // no such user id
inline constexpr int kResultWrongTransfer = 102; // wrong transfer code or password
inline constexpr int kResultTransferExpired = 103;  // code expired or already used
inline constexpr int kResultTransferLocked = 104;   // too many wrong passwords
inline constexpr int kResultTooManyRequests = 105;  // per-address rate limit
inline constexpr int kResultServerError = 500;      // storage failure; retry later
inline constexpr int kResultUrgentMaintenance = 998;
inline constexpr int kResultMaintenance = 999;

// Width of one order page of a restore. The orders of a transfer are
// numbered 0 … order_count − 1; "download_order" answers those with
// order_start ≤ index < order_end (at most kOrderPageSize of them) and its
// `order_count` is the number in this page. The next page starts at
// order_start + that number; an empty page means all have been received.
inline constexpr int kOrderPageSize = 1000;

// User ids: this many decimal digits, the first never 0. The game shows the
// first nine.
inline constexpr int kUserIdDigits = 20;

// The game state of a transfer, in upload order.
enum class StateKind {
  kNumber,        // whole number in decimal
  kBoolean,       // "true" / "false" (an unset key is sent as 0)
  kText,          // a date text as stored (an unset key is sent as 0)
  kNumberList,    // one field per element
  kPictureList,   // picture names "p1" … "p100", one field per element
};

struct StateKey {
  std::string_view key;
  StateKind kind;
};

inline constexpr std::array<StateKey, 32> kGameStateKeys{{
    {"score_i", StateKind::kNumber},
    {"achievement_save1", StateKind::kNumber},
    {"achievement_save2", StateKind::kNumber},
    {"how_to_shoki", StateKind::kBoolean},
    {"cong_lvl", StateKind::kNumber},
    {"himitsu_ari", StateKind::kNumber},
    {"G_get_i", StateKind::kNumber},
    {"G_coin_i", StateKind::kNumber},
    {"tsuujou_panel_push_i", StateKind::kNumber},
    {"himitsu_panel_push_i", StateKind::kNumber},
    {"normal_saishoArr_kaihou", StateKind::kBoolean},
    {"normal1Arr_kaihou", StateKind::kBoolean},
    {"normal2Arr_kaihou", StateKind::kBoolean},
    {"normal_wakimichiArr_kaihou", StateKind::kBoolean},
    {"secret_saishoArr_kaihou", StateKind::kBoolean},
    {"secret1Arr_kaihou", StateKind::kBoolean},
    {"secret2Arr_kaihou", StateKind::kBoolean},
    {"secret_wakimichiArr_kaihou", StateKind::kBoolean},
    {"waki_p23", StateKind::kBoolean},
    {"waki_p40", StateKind::kBoolean},
    {"waki_p20", StateKind::kBoolean},
    {"waki_p30", StateKind::kBoolean},
    {"waki_p51", StateKind::kBoolean},
    {"waki_p52", StateKind::kBoolean},
    {"waki_p58", StateKind::kBoolean},
    {"waki_p59", StateKind::kBoolean},
    {"get_arr", StateKind::kNumberList},
    {"normal_saishoArr_mada", StateKind::kPictureList},
    {"kaihouArr", StateKind::kPictureList},
    {"kaihouArr_mada", StateKind::kPictureList},
    {"coin_get_day", StateKind::kText},
    {"tweet_day", StateKind::kText},
}};

}  // namespace velk::protocol
