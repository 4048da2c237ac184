// The server under hostile input: each request gets its error code, stores
// nothing, and the server goes on serving.
#include <functional>

#include "platform/games_protocol.h"
#include "tests/server/fixture.h"

namespace velk::server::testing {
namespace {

namespace p = velk::protocol;

// Sends the server malformed, unauthorised and misdirected requests and checks the answer codes
// and the stored data. The main test signs up a player, opens a transfer, turns a table of cases
// into requests through small builder lambdas, and appends generated cases with missing or wrong
// device keys. It then takes one database dump and runs the cases in turn against the same server,
// comparing the dump after each. Whatever changes the database on purpose therefore has to happen
// before that dump. Two shorter tests cover unknown paths, a GET in place of a POST, and
// maintenance mode, which answers ahead of the other checks.
class HostileInput : public ServerTest {};

// What a case may refer to: a signed-up player with an open transfer.
struct Ctx {
  // The code here is the transfer's relation_code, not to be confused with the expected result
  // code in Case.
  std::string usr, code, pass;
};

// The request is kept as a function, so it is built and sent only when the loop reaches the case.
// The fixture comes in as an argument because the lambdas capture no test object.
struct Case {
  const char* what;
  std::function<Reply(HostileInput&, const Ctx&)> send;
  int code;
};

// Works on its own copy, so the caller's fields stay as they were. A name that is not present
// changes nothing: a mistyped key would send the accepted request, and the case would fail with
// 200 instead of 99.
Fields replaced(Fields f, const std::string& name, const std::string& value) {
  for (auto& kv : f)
    if (kv.first == name) kv.second = value;
  return f;
}
// Removes each field of that name, so a field that was there twice is gone altogether.
Fields without(Fields f, const std::string& name) {
  std::erase_if(f, [&](const auto& kv) { return kv.first == name; });
  return f;
}
// Appends without looking for the name, which is what lets a case send the same field twice.
Fields plus(Fields f, const std::string& name, const std::string& value) {
  f.emplace_back(name, value);
  return f;
}

// Each of p1 to p8 once, in a mixed order. Several bad orders below differ from it in one place,
// such as p9 for the final p6 or the last panel dropped, so the refusal can be put down to that
// one change.
constexpr const char* kOrder8 = "s_p3p1p2p5p4p8p7p6";

// The ASSERTs in the setup stop the test early, since the cases mean nothing without a live player
// and an open transfer. The cases themselves use EXPECT, so one wrong answer does not hide the
// rest.
TEST_P(HostileInput, EveryBadRequestGetsItsCodeAndStoresNothing) {
  Ctx ctx;
  ctx.usr = signUp();
  // One order of eight panels and one of five. The last check of the test counts on exactly these
  // two.
  ASSERT_EQ(uploadOrders(ctx.usr, {kOrder8, "s_p1p2p3p4p5"}).code(), 200);
  Reply up = uploadGameData(ctx.usr);
  ASSERT_EQ(up.code(), 200);
  ctx.code = up.json.value("relation_code", "");
  ctx.pass = up.json.value("relation_pass", "");
  // An achievement and a best score that no bad request may change.
  ASSERT_EQ(post(p::kUnlockAchievement, with({{"usrId", ctx.usr}, {"achievement", "3"}})).code(), 200);
  ASSERT_EQ(post(p::kSubmitScore, with({{"usrId", ctx.usr}, {"score", "500"}})).code(), 200);
  // It has the 20 digits of a proper id, so it passes the shape check that answers 99 to 19 digits
  // or to letters, and gets as far as the lookup, which answers 101.
  const std::string other = "98765432109876543210";  // well-formed, never issued

  // Captures by value, since the returned function outlives this call. The endpoint is a
  // string_view and copies no text, so pass it only constants such as those in the protocol
  // namespace.
  auto send = [](std::string_view endpoint, std::function<Fields(const Ctx&)> fields) {
    return [endpoint, fields](HostileInput& t, const Ctx& c) { return t.post(endpoint, fields(c)); };
  };
  // For bodies that a list of fields cannot express: a piece without an equals sign, a cut escape,
  // another content type. postRaw wants the full path, hence the base path in front.
  auto raw = [](std::string_view endpoint, std::function<std::string(const Ctx&)> body,
                std::string type = "application/x-www-form-urlencoded") {
    return [endpoint, body, type](HostileInput& t, const Ctx& c) {
      return t.postRaw(std::string(p::kBasePath) + std::string(endpoint), body(c), type);
    };
  };
  // Puts the given fields behind a valid usrId and lang. With an empty list the request is well
  // formed but carries no order, which is a case of its own.
  auto orders = [](Fields extra) {
    return [extra](const Ctx& c) {
      Fields f = with({{"usrId", c.usr}, {"lang", "ja"}});
      f.insert(f.end(), extra.begin(), extra.end());
      return f;
    };
  };
  // The change sees only the game state, not the usrId or the common fields put before it. An
  // unchanged state is accepted, so each case fails for its single alteration.
  auto state = [](std::function<Fields(Fields)> change) {
    return [change](const Ctx& c) {
      Fields f = with({{"usrId", c.usr}});
      Fields s = change(gameState());
      f.insert(f.end(), s.begin(), s.end());
      return f;
    };
  };
  // Uses the real code and password, so only the range can be at fault. From -1 to 999 spans 1000
  // and is refused for its sign alone, while 0 to 1001 is refused for being one too wide.
  auto page = [](std::string start, std::string end) {
    return [start, end](const Ctx& c) {
      return with({{"relation_code", c.code}, {"relation_pass", c.pass}, {"order_start", start},
                   {"order_end", end}, {"lang", "ja"}});
    };
  };
  // The same string goes into the field name and the value, because a mismatch between the two is
  // refused by itself and would mask the fault in the string.
  auto order = [](const std::string& o) { return Fields{{"order[" + o + "]", o}}; };
  // The index stays text, so that forms such as "01" or " 1" reach the server as written instead
  // of being tidied into a number.
  auto achievement = [](std::string index) {
    return [index](const Ctx& c) { return with({{"usrId", c.usr}, {"achievement", index}}); };
  };
  // Text again, for the same reason: "1e9" and "0x10" would be acceptable amounts as numbers and
  // are refused for their form. 4294967296 is 2^32, one more than 32 unsigned bits hold.
  auto score = [](std::string value) {
    return [value](const Ctx& c) { return with({{"usrId", c.usr}, {"score", value}}); };
  };

  // The codes follow what is wrong: 99 for a request that breaks the rules of form or range, 101
  // for a usrId that names no player, 102 for a transfer code that matches nothing.
  const Case cases[] = {
      // The form itself.
      {"missing lang", send(p::kSignUp, [](const Ctx&) { return with({}); }), 99},
      {"duplicated lang", send(p::kSignUp, [](const Ctx&) { return with({{"lang", "ja"}, {"lang", "ja"}}); }), 99},
      {"duplicated api", send(p::kSignUp, [](const Ctx&) { return plus(with({{"lang", "ja"}}), "api", "rizerir"); }), 99},
      {"wrong api", send(p::kSignUp, [](const Ctx&) { return replaced(with({{"lang", "ja"}}), "api", "other"); }), 99},
      {"missing version", send(p::kSignUp, [](const Ctx&) { return without(with({{"lang", "ja"}}), "version"); }), 99},
      {"unknown field", send(p::kSignUp, [](const Ctx&) { return with({{"lang", "ja"}, {"admin", "1"}}); }), 99},
      {"empty body", raw(p::kSignUp, [](const Ctx&) { return std::string(); }), 99},
      {"piece without =", raw(p::kSignUp, [](const Ctx&) { return std::string("api=rizerir&version=1&lang"); }), 99},
      {"broken escape", raw(p::kSignUp, [](const Ctx&) { return std::string("api=rizerir&version=1&lang=j%zz"); }), 99},
      {"cut escape", raw(p::kSignUp, [](const Ctx&) { return std::string("api=rizerir&version=1&lang=ja%4"); }), 99},
      {"not UTF-8", raw(p::kSignUp, [](const Ctx&) { return std::string("api=rizerir&version=1&lang=%ff"); }), 99},
      {"NUL byte", raw(p::kSignUp, [](const Ctx&) { return std::string("api=rizerir&version=1&lang=ja%00"); }), 99},
      {"not a form", raw(p::kSignUp, [](const Ctx&) { return std::string("{\"api\":\"rizerir\"}"); }, "application/json"), 99},
      {"multipart form", raw(p::kSignUp, [](const Ctx&) {
         return std::string("--x\r\nContent-Disposition: form-data; name=\"api\"\r\n\r\nrizerir\r\n--x--\r\n"); },
         "multipart/form-data; boundary=x"), 99},
      {"oversized body", raw(p::kUploadOrder, [](const Ctx& c) {
         // Each round adds 37 bytes and the loop stops at the first size above 65536, so the body
         // ends between 65537 and 65573 bytes, just past 64 KiB.
         std::string body = formEncode(with({{"usrId", c.usr}, {"lang", "ja"}}));
         while (body.size() <= 64 * 1024) body += "&order%5Bs_p1p2p3p4p5%5D=s_p1p2p3p4p5";
         return body; }), 99},
      {"endless field", raw(p::kSignUp, [](const Ctx&) { return "api=rizerir&version=1&lang=" + std::string(70000, 'a'); }), 99},
      // User ids.
      {"SQL in usrId", send(p::kStatusCheck, [](const Ctx&) { return with({{"usrId", "1' OR '1'='1"}}); }), 99},
      {"usrId too short", send(p::kStatusCheck, [](const Ctx& c) { return with({{"usrId", c.usr.substr(0, 19)}}); }), 99},
      {"usrId of letters", send(p::kStatusCheck, [](const Ctx&) { return with({{"usrId", "1234567890abcdefghij"}}); }), 99},
      {"usrId 0", send(p::kStatusCheck, [](const Ctx&) { return with({{"usrId", "0"}}); }), 99},
      {"unknown usrId", send(p::kStatusCheck, [other](const Ctx&) { return with({{"usrId", other}}); }), 101},
      {"orders of an unknown usrId", send(p::kUploadOrder, [other](const Ctx&) {
         return with({{"usrId", other}, {"lang", "ja"}, {std::string("order[") + kOrder8 + "]", kOrder8}}); }), 101},
      // Order strings.
      {"no order at all", send(p::kUploadOrder, orders({})), 99},
      {"panel 9", send(p::kUploadOrder, orders(order("s_p3p1p2p5p4p8p7p9"))), 99},
      {"panel 0", send(p::kUploadOrder, orders(order("s_p0p1p2p5p4p8p7p6"))), 99},
      {"repeated panel", send(p::kUploadOrder, orders(order("s_p3p1p2p5p4p8p7p7"))), 99},
      {"seven panels", send(p::kUploadOrder, orders(order("s_p3p1p2p5p4p8p7"))), 99},
      {"overlong order", send(p::kUploadOrder, orders(order("s_p3p1p2p5p4p8p7p6p1"))), 99},
      {"p6 in a secret order", send(p::kUploadOrder, orders(order("s_p1p2p3p4p6"))), 99},
      {"ten panels", send(p::kUploadOrder, orders(order("s_p1p2p3p4p5p6p7p8p9p10"))), 99},
      {"no prefix", send(p::kUploadOrder, orders(order("p3p1p2p5p4p8p7p6"))), 99},
      {"upper case", send(p::kUploadOrder, orders(order("s_P3P1P2P5P4P8P7P6"))), 99},
      {"name and value differ", send(p::kUploadOrder, orders({{"order[s_p1p2p3p4p5]", "s_p5p4p3p2p1"}})), 99},
      {"field name no order", send(p::kUploadOrder, orders({{"orders", "s_p1p2p3p4p5"}})), 99},
      {"SQL in an order", send(p::kUploadOrder, orders(order("s_p1'); DROP TABLE users;--"))), 99},
      {"duplicated order field", send(p::kUploadOrder, orders({{"order[s_p1p2p3p4p5]", "s_p1p2p3p4p5"},
                                                               {"order[s_p1p2p3p4p5]", "s_p1p2p3p4p5"}})), 99},
      {"good and bad orders", send(p::kUploadOrder, orders({{"order[s_p5p4p3p2p1]", "s_p5p4p3p2p1"},
                                                            {"order[s_p5p4p3p2p9]", "s_p5p4p3p2p9"}})), 99},
      // The game state.
      {"score not a number", send(p::kUploadGameData, state([](Fields f) { return replaced(f, "score_i", "12a"); })), 99},
      {"score negative", send(p::kUploadGameData, state([](Fields f) { return replaced(f, "score_i", "-1"); })), 99},
      {"score beyond 32 bits", send(p::kUploadGameData, state([](Fields f) { return replaced(f, "score_i", "4294967296"); })), 99},
      {"score as a fraction", send(p::kUploadGameData, state([](Fields f) { return replaced(f, "score_i", "1.5"); })), 99},
      {"empty number", send(p::kUploadGameData, state([](Fields f) { return replaced(f, "G_coin_i", ""); })), 99},
      {"cong_lvl 4", send(p::kUploadGameData, state([](Fields f) { return replaced(f, "cong_lvl", "4"); })), 99},
      {"101 pictures held", send(p::kUploadGameData, state([](Fields f) { return replaced(f, "G_get_i", "101"); })), 99},
      {"boolean yes", send(p::kUploadGameData, state([](Fields f) { return replaced(f, "how_to_shoki", "yes"); })), 99},
      {"missing key", send(p::kUploadGameData, state([](Fields f) { return without(f, "waki_p59"); })), 99},
      {"duplicated key", send(p::kUploadGameData, state([](Fields f) { return plus(f, "cong_lvl", "1"); })), 99},
      {"unknown key", send(p::kUploadGameData, state([](Fields f) { return plus(f, "coins_bonus", "1"); })), 99},
      {"99 draw counts", send(p::kUploadGameData, state([](Fields f) { return without(f, "get_arr[99]"); })), 99},
      {"101 draw counts", send(p::kUploadGameData, state([](Fields f) { return plus(f, "get_arr[100]", "0"); })), 99},
      {"list with a gap", send(p::kUploadGameData, state([](Fields f) {
         // Taking out index 50 and adding index 100 keeps the count at 100, so the number of
         // entries is right and only the hole gives the list away.
         return plus(without(f, "get_arr[50]"), "get_arr[100]", "0"); })), 99},
      {"index with a leading zero", send(p::kUploadGameData, state([](Fields f) {
         // Again the number of entries stays right; it is the spelling 08 of the index that has to
         // be refused.
         return plus(without(f, "kaihouArr[8]"), "kaihouArr[08]", "p3"); })), 99},
      {"draw count not a number", send(p::kUploadGameData, state([](Fields f) { return replaced(f, "get_arr[7]", "x"); })), 99},
      {"picture p101", send(p::kUploadGameData, state([](Fields f) { return replaced(f, "kaihouArr[8]", "p101"); })), 99},
      {"picture p0", send(p::kUploadGameData, state([](Fields f) { return replaced(f, "kaihouArr[8]", "p0"); })), 99},
      {"picture p03", send(p::kUploadGameData, state([](Fields f) { return replaced(f, "kaihouArr[8]", "p03"); })), 99},
      {"picture twice", send(p::kUploadGameData, state([](Fields f) { return replaced(f, "kaihouArr[8]", "p2"); })), 99},
      {"first pool holds p2", send(p::kUploadGameData, state([](Fields f) {
         return replaced(f, "normal_saishoArr_mada[0]", "p2"); })), 99},
      {"date with a line break", send(p::kUploadGameData, state([](Fields f) { return replaced(f, "tweet_day", "2024\n5"); })), 99},
      {"date too long", send(p::kUploadGameData, state([](Fields f) { return replaced(f, "tweet_day", std::string(65, '1')); })), 99},
      {"state of an unknown usrId", send(p::kUploadGameData, [other](const Ctx&) {
         // Built by hand because the state builder always fills in the signed-up player's id.
         Fields f = with({{"usrId", other}});
         for (auto& kv : gameState()) f.push_back(kv);
         return f; }), 101},
      // Transfer codes and pages.
      {"missing password", send(p::kDownloadGameData, [](const Ctx& c) {
         return with({{"relation_code", c.code}, {"lang", "ja"}}); }), 99},
      {"duplicated code", send(p::kGetOrderCount, [](const Ctx& c) {
         // Both copies hold the correct code, so it is the repetition that is refused, not a wrong
         // value.
         return with({{"relation_code", c.code}, {"relation_code", c.code}, {"relation_pass", c.pass}}); }), 99},
      {"unknown code", send(p::kGetOrderCount, [](const Ctx& c) {
         return with({{"relation_code", "100000000000"}, {"relation_pass", c.pass}}); }), 102},
      {"SQL in the code", send(p::kGetOrderCount, [](const Ctx& c) {
         // A code of impossible shape is answered like an unknown one, with 102, whereas the
         // overlong password in the next case gets 99.
         return with({{"relation_code", "' OR 1=1 --"}, {"relation_pass", c.pass}}); }), 102},
      {"password of 100 characters", send(p::kGetOrderCount, [](const Ctx& c) {
         return with({{"relation_code", c.code}, {"relation_pass", std::string(100, 'a')}}); }), 99},
      {"page start not a number", send(p::kDownloadOrder, page("abc", "1000")), 99},
      {"page start negative", send(p::kDownloadOrder, page("-1", "999")), 99},
      {"page ends before it starts", send(p::kDownloadOrder, page("1000", "0")), 99},
      {"page wider than 1000", send(p::kDownloadOrder, page("0", "1001")), 99},
      {"page start huge", send(p::kDownloadOrder, page("99999999999999999999", "1000")), 99},
      {"completion for an unknown usrId", send(p::kDlComplete, [other](const Ctx& c) {
         // The code and password are right, so the unknown id alone must stop the completion. The
         // transfer has to survive this, as the end of the test reads it once more.
         return with({{"usrId", other}, {"relation_code", c.code}, {"relation_pass", c.pass}, {"lang", "ja"}}); }), 101},
      // The game services.
      {"sign-in without usrId", send(p::kSignIn, [](const Ctx&) { return with({}); }), 99},
      {"sign-in with SQL", send(p::kSignIn, [](const Ctx&) { return with({{"usrId", "1' OR '1'='1"}}); }), 99},
      {"sign-in of an unknown usrId", send(p::kSignIn, [other](const Ctx&) { return with({{"usrId", other}}); }), 101},
      {"sign-in with a field too many", send(p::kSignIn, [](const Ctx& c) {
         // A lang that sign-up requires is one field too many here: which fields are allowed
         // depends on the endpoint.
         return with({{"usrId", c.usr}, {"lang", "ja"}}); }), 99},
      {"achievement 15", send(p::kUnlockAchievement, achievement("15")), 99},
      {"achievement -1", send(p::kUnlockAchievement, achievement("-1")), 99},
      {"achievement 01", send(p::kUnlockAchievement, achievement("01")), 99},
      {"achievement empty", send(p::kUnlockAchievement, achievement("")), 99},
      {"achievement by name", send(p::kUnlockAchievement, achievement("achievement_gacha_10")), 99},
      {"achievement with a space", send(p::kUnlockAchievement, achievement(" 1")), 99},
      {"achievement with SQL", send(p::kUnlockAchievement, achievement("1); DELETE FROM users;--")), 99},
      {"achievement huge", send(p::kUnlockAchievement, achievement("99999999999999999999")), 99},
      {"achievement missing", send(p::kUnlockAchievement, [](const Ctx& c) { return with({{"usrId", c.usr}}); }), 99},
      {"achievement twice", send(p::kUnlockAchievement, [](const Ctx& c) {
         return with({{"usrId", c.usr}, {"achievement", "1"}, {"achievement", "2"}}); }), 99},
      {"achievement of an unknown usrId", send(p::kUnlockAchievement, [other](const Ctx&) {
         return with({{"usrId", other}, {"achievement", "1"}}); }), 101},
      {"achievements of an unknown usrId", send(p::kGetAchievement, [other](const Ctx&) {
         return with({{"usrId", other}}); }), 101},
      {"score negative", send(p::kSubmitScore, score("-5")), 99},
      {"score beyond the save data", send(p::kSubmitScore, score("4294967296")), 99},
      {"score as a fraction", send(p::kSubmitScore, score("12.5")), 99},
      {"score in exponent form", send(p::kSubmitScore, score("1e9")), 99},
      {"score with a leading zero", send(p::kSubmitScore, score("0100")), 99},
      {"score in hexadecimal", send(p::kSubmitScore, score("0x10")), 99},
      {"score with SQL", send(p::kSubmitScore, score("1 OR 1=1")), 99},
      {"score empty", send(p::kSubmitScore, score("")), 99},
      {"score twice", send(p::kSubmitScore, [](const Ctx& c) {
         return with({{"usrId", c.usr}, {"score", "1"}, {"score", "2"}}); }), 99},
      {"score of an unknown usrId", send(p::kSubmitScore, [other](const Ctx&) {
         return with({{"usrId", other}, {"score", "10"}}); }), 101},
      {"ranking of an unknown usrId", send(p::kGetRanking, [other](const Ctx&) { return with({{"usrId", other}}); }), 101},
      {"ranking of letters", send(p::kGetRanking, [](const Ctx&) { return with({{"usrId", "abcdefghijabcdefghij"}}); }), 99},
  };

  // Every request that acts for an account, with the id but no key, a
  // wrong key, another player's key or no key at all: it acts for no one.
  std::vector<Case> all(std::begin(cases), std::end(cases));
  // Signed up before the dump is taken, because the new account would otherwise show up as a
  // change. Its key is genuine but belongs to someone else.
  const std::string stranger = signUp();
  // Gives a request for the endpoint that is complete except for the device key, so that a refusal
  // can only come from the key. The return type is spelled out because each branch returns a
  // lambda of a different type.
  auto account = [](std::string_view endpoint) -> std::function<Fields(const Ctx&)> {
    if (endpoint == p::kUploadOrder)
      return [](const Ctx& c) { return with({{"usrId", c.usr}, {"lang", "ja"}, {std::string("order[") + kOrder8 + "]", kOrder8}}); };
    if (endpoint == p::kUploadGameData)
      return [](const Ctx& c) {
        Fields f = with({{"usrId", c.usr}});
        for (auto& kv : gameState()) f.push_back(kv);
        return f;
      };
    if (endpoint == p::kDlComplete)
      return [](const Ctx& c) {
        return with({{"usrId", c.usr}, {"relation_code", c.code}, {"relation_pass", c.pass}, {"lang", "ja"}});
      };
    // Achievement 9 and, below, score 900 differ from the 3 and 500 stored in the setup. If one
    // were accepted, it would not pass for a repeat of what is already there.
    if (endpoint == p::kUnlockAchievement) return [](const Ctx& c) { return with({{"usrId", c.usr}, {"achievement", "9"}}); };
    if (endpoint == p::kSubmitScore) return [](const Ctx& c) { return with({{"usrId", c.usr}, {"score", "900"}}); };
    // The remaining endpoints in the list, the status check, sign-in, achievement list and
    // ranking, need nothing beyond the id.
    return [](const Ctx& c) { return with({{"usrId", c.usr}}); };
  };
  // Indexed by k, so the order must match the choice of key in the loop below.
  static const std::string kNames[] = {"no key", "a wrong key", "another player's key", "a malformed key"};
  // Nine endpoints with four keys each give 36 more cases. An endpoint added here that needs more
  // than a usrId also needs its own branch in account.
  for (std::string_view endpoint : {p::kStatusCheck, p::kUploadOrder, p::kUploadGameData, p::kDlComplete, p::kSignIn,
                                    p::kUnlockAchievement, p::kGetAchievement, p::kSubmitScore, p::kGetRanking}) {
    for (int k = 0; k < 4; ++k) {
      static std::vector<std::string> names;
      names.push_back(std::string(endpoint) + " with " + kNames[k]);
      auto fields = account(endpoint);
      // The malformed key is the player's own with one character added. It is refused for its form
      // with 99, while the well-formed keys of k 1 and 2 and the absent key get 101.
      std::string key = k == 1 ? std::string(32, 'a') : k == 2 ? keyOf(stranger) : k == 3 ? keyOf(ctx.usr) + "0" : "";
      all.push_back({names.back().c_str(),
                     [endpoint, fields, k, key](HostileInput& t, const Ctx& c) {
                       Fields f = fields(c);
                       // For k 0 the field is left out entirely, not sent empty.
                       if (k > 0) f.emplace_back("device_key", key);
                       // Not post: the status check in the loop below sends just the id through
                       // post and gets 200, so post would spoil the case without a key.
                       return t.postAsIs(endpoint, f);
                     },
                     k == 3 ? 99 : 101});
    }
  }

  // The reference for the whole loop, taken after the last sign-up and upload of the setup.
  const std::string before = dump();
  for (const auto& c : all) {
    SCOPED_TRACE(c.what);
    Reply r = c.send(*this, ctx);
    EXPECT_EQ(r.code(), c.code);
    // The default makes an absent message count as an empty one, so either fails.
    EXPECT_FALSE(r.json.value("message", std::string()).empty());
    // Compared with the first dump, not the previous one. Once a case stores something, the later
    // ones fail here too, so look at the first name reported.
    EXPECT_EQ(dump(), before);
    // Still serving, on a fresh connection too.
    EXPECT_EQ(post(p::kStatusCheck, with({{"usrId", ctx.usr}})).code(), 200);
  }
  // The transfer is untouched by all of it.
  EXPECT_EQ(post(p::kGetOrderCount, with(secrets(ctx.code, ctx.pass))).json.value("order_count", -1), 2);
}

// A refusal outside the known endpoints still has to carry the JSON result code that a client
// reads, not just an HTTP status.
TEST_P(HostileInput, OtherPathsAndMethodsGetAReadableRefusal) {
  Reply r = postRaw("/rizerir/tool/drop_tables", "api=rizerir");
  EXPECT_EQ(r.http, 404);
  EXPECT_EQ(r.code(), 99);
  // The query holds all that a sign-up needs, so only the method is wrong.
  auto res = client_->Get("/rizerir/tool/signup?api=rizerir&version=1&lang=ja");
  ASSERT_TRUE(res);
  EXPECT_EQ(nlohmann::json::parse(res->body, nullptr, false).value("result_code", -1), 99);
  // Nobody signs up in this test, so a single row would mean that the GET had created a user.
  EXPECT_EQ(count("SELECT count(*) FROM users"), 0);
}

TEST_P(HostileInput, MaintenanceAnswersEverythingWithTheOperatorsMessage) {
  const std::string usr = signUp();
  const std::string before = dump();
  // Takes effect on the running server, without a restart. The text is not ASCII, so the
  // comparison below also shows that it comes back intact.
  server_->service().setMaintenance("ただいまメンテナンス中です。");
  Reply s = post(p::kSignUp, with({{"lang", "ja"}}));
  EXPECT_EQ(s.code(), 999);
  EXPECT_EQ(s.json.value("message", ""), "ただいまメンテナンス中です。");
  EXPECT_EQ(uploadOrders(usr, {kOrder8}).code(), 999);
  // With maintenance off, an empty request gets 99; the 999 shows which check comes first.
  EXPECT_EQ(post(p::kSignUp, {}).code(), 999);  // before any reading of the request
  EXPECT_EQ(dump(), before);
  server_->service().setMaintenance(std::nullopt);
  // The very upload that was refused above now succeeds, so the refusal came from maintenance and
  // not from the order or the player.
  EXPECT_EQ(uploadOrders(usr, {kOrder8}).code(), 200);

  // The other way in: the message is part of the start options, so the server is in maintenance
  // from its first request.
  restart([](ServerOptions& o) { o.service.maintenance_message = "終了しました"; });
  EXPECT_EQ(post(p::kStatusCheck, with({{"usrId", usr}})).code(), 999);
}

// TEST_P bodies run only for the parameters their suite is instantiated with, so the tests above
// depend on this line.
VELK_SERVER_BACKENDS(HostileInput);

}  // namespace
}  // namespace velk::server::testing
