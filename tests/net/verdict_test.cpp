// The verdict on an answer: success codes, the maintenance state, the
// server's message and the network message, through the game's own
// requests to a server that answers what each case needs.
#include "online/protocol.h"
#include "tests/net/net_fixture.h"
#include "tests/net/scripted_server.h"

namespace velk::testing {
namespace {

struct Verdict : NetFixture {
  void SetUp() override {
    serverUrl = scripted.url();
    bootOnline();
    settle();  // the title's sign-up
    send("error_dialog", "stay");
  }
  // One request answered with `body`; the verdict with or without dialogs.
  bool exchange(const std::string& body, bool showErrors) {
    scripted.answer(body);
    bool verdict = false, answered = false;
    net().RequestUrl(net().MakeGameServerURL(protocol::kStatusCheck), net().commonFields(),
                     [&](const HttpAnswer& a) {
                       answered = true;
                       verdict = net().ResultCodeCheck(net().RecvJson(a), showErrors);
                     });
    settle();
    EXPECT_TRUE(answered);
    return verdict;
  }
  // The dialog's text if it opened since the last look (it is closed again).
  std::optional<std::string> dialog() {
    if (clip("error_dialog")->currentLabel() != "on") return std::nullopt;
    std::string text = root().findAs<TextField>("error_dialog.error_txt")->text;
    send("error_dialog", "stay");
    return text;
  }
  ScriptedServer scripted;
};

TEST_F(Verdict, AnswersAndWhatTheyShow) {
  const std::string network = ErrorMessage_Network;
  struct Case {
    const char* what;
    std::string body;
    bool showErrors;
    bool verdict;
    std::optional<std::string> shown;
  } cases[] = {
      {"200", R"({"result_code":200})", true, true, std::nullopt},
      {"text 200", R"({"result_code":"200","message":"x"})", true, true, std::nullopt},
      {"legacy 1", R"({"result_code":1})", true, true, std::nullopt},
      {"error with message", R"({"result_code":102,"message":"コードが違います"})", true, false, "コードが違います"},
      {"error with message, silent handler", R"({"result_code":102,"message":"違います"})", false, false, "違います"},
      {"error without message", R"({"result_code":500})", true, false, std::nullopt},
      {"99 without message", R"({"result_code":99})", true, false, std::nullopt},
      {"no result code", R"({"message":"何か"})", true, false, "何か"},
      {"code not a number", R"({"result_code":"abc","message":"m"})", true, false, "m"},
      {"empty answer", "", true, false, network},
      {"empty answer, silent handler", "", false, false, std::nullopt},
      {"not JSON", "<html>502 Bad Gateway</html>", true, false, network},
      {"not JSON, silent handler", "<html>", false, false, std::nullopt},
      {"a number", "42", true, false, network},
      {"a list", R"([{"result_code":200}])", true, false, network},
      {"a text", R"("200")", true, false, network},
      {"two records: the first counts", R"({"result_code":200},{"result_code":99})", true, true, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(exchange(c.body, c.showErrors), c.verdict);
    EXPECT_EQ(dialog(), c.shown);
    EXPECT_FALSE(net().state().Flag_Maintenance);
  }
  expectClean();
}

TEST_F(Verdict, MaintenanceShowsItsMessageOnceUntilASuccess) {
  const std::string m999 = R"({"result_code":999,"message":"メンテナンス中です"})";
  EXPECT_FALSE(exchange(m999, false));
  EXPECT_EQ(dialog(), "メンテナンス中です");
  EXPECT_TRUE(net().state().Flag_Maintenance);
  // Silent handlers stay silent while the flag is set; dialog handlers show.
  EXPECT_FALSE(exchange(m999, false));
  EXPECT_EQ(dialog(), std::nullopt);
  EXPECT_FALSE(exchange(R"({"result_code":102,"message":"違います"})", false));
  EXPECT_EQ(dialog(), std::nullopt);
  EXPECT_FALSE(exchange(m999, true));
  EXPECT_EQ(dialog(), "メンテナンス中です");
  EXPECT_FALSE(exchange(R"({"result_code":998,"message":"緊急"})", false));
  EXPECT_EQ(dialog(), std::nullopt);
  EXPECT_TRUE(net().state().Flag_Maintenance);  // only a success clears it
  // A success clears it: the next maintenance answer shows again.
  EXPECT_TRUE(exchange(R"({"result_code":"200"})", false));
  EXPECT_FALSE(net().state().Flag_Maintenance);
  EXPECT_FALSE(exchange(m999, false));
  EXPECT_EQ(dialog(), "メンテナンス中です");
}

// The round-end upload through the same verdict: a maintenance answer keeps
// the queue and shows once, a following failure shows nothing, a success
// empties the queue.
TEST_F(Verdict, TheRoundEndUploadUnderMaintenance) {
  store().save("s_usrId", std::string("12345678901234567890"));
  store().save("s_order", TextList{"s_p1p2p3p4p5"});
  const std::string m999 = R"({"result_code":999,"message":"メンテナンス中です"})";
  scripted.answer(m999);
  online->orders().ReqUploadOrder();
  settle();
  EXPECT_EQ(dialog(), "メンテナンス中です");
  scripted.answer(m999);
  online->orders().ReqUploadOrder();
  settle();
  EXPECT_EQ(dialog(), std::nullopt);
  EXPECT_EQ(store().getTextList("s_order"), (TextList{"s_p1p2p3p4p5"}));
  scripted.answer(R"({"result_code":200})");
  online->orders().ReqUploadOrder();
  settle();
  EXPECT_TRUE(store().getTextList("s_order").empty());
  EXPECT_FALSE(net().state().Flag_Maintenance);

  // What went out: the common fields, the id, the language and one field per
  // order under its bracketed name.
  auto seen = scripted.seen();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().path, "/rizerir/tool/upload_order");
  EXPECT_EQ(seen.back().fields, (std::vector<std::pair<std::string, std::string>>{
                                    {"api", "rizerir"},
                                    {"lang", "ja"},
                                    {"order[s_p1p2p3p4p5]", "s_p1p2p3p4p5"},
                                    {"usrId", "12345678901234567890"},
                                    {"version", "1.0.0"}}));
}

// Only a 2xx answer is the game server's word: a proxy's error page or a
// redirect that happens to read like success is a transport failure.
TEST_F(Verdict, AStatusOtherThan2xxFailsWhateverTheBodySays) {
  const std::string network = ErrorMessage_Network;
  const std::string success = R"({"result_code":200,"message":""})";
  struct Case {
    int status;
    std::string body;
    bool verdict;
  } cases[] = {
      {200, success, true},  {201, success, true},  {204, "", false},     {301, success, false},
      {302, success, false}, {304, success, false}, {400, success, false}, {404, success, false},
      {500, success, false}, {502, success, false}, {503, R"({"result_code":1})", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    scripted.answer(c.body, c.status);
    bool verdict = true;
    net().RequestUrl(net().MakeGameServerURL(protocol::kStatusCheck), net().commonFields(),
                     [&](const HttpAnswer& a) { verdict = net().ResultCodeCheck(net().RecvJson(a), true); });
    settle();
    EXPECT_EQ(verdict, c.verdict);
    EXPECT_EQ(dialog(), c.verdict ? std::nullopt : std::optional<std::string>(network));
  }
}

TEST_F(Verdict, AnAnswerOverTheCapIsATransportFailure) {
  std::string huge = R"({"result_code":200,"message":")" + std::string(kMaxAnswerBytes, 'x') + R"("})";
  EXPECT_FALSE(exchange(huge, true));
  EXPECT_EQ(dialog(), std::string(ErrorMessage_Network));
  // Just under the cap still counts.
  std::string big = R"({"result_code":200,"message":")" + std::string(kMaxAnswerBytes - 64, 'x') + R"("})";
  EXPECT_TRUE(exchange(big, true));
}

// A sign-up answer's id is stored only when it is an id the server gives.
TEST_F(Verdict, OnlyASaneUserIdIsStored) {
  struct Case {
    const char* what;
    std::string id;
    bool stored;
  } cases[] = {
      {"a million digits", std::string(1000000, '7'), false},
      {"21 digits", "123456789012345678901", false},
      {"a leading zero", "01234567890123456789", false},
      {"0", "0", false},
      {"a letter", "1234567890123456789a", false},
      {"a sign", "+1234567890123456789", false},
      {"20 digits", "12345678901234567890", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    store().save("s_usrId", int64_t{0});
    nlohmann::json answer = {{"result_code", 200}, {"message", ""}, {"usrId", c.id}};
    scripted.answer(answer.dump());
    online->signUp().ReqSignUp();
    settle();
    EXPECT_EQ(usrId().has_value(), c.stored);
    if (c.stored) EXPECT_EQ(usrId(), c.id);
  }
  // An overlong id an older version stored is never sent.
  store().save("s_usrId", std::string(5000, '9'));
  EXPECT_FALSE(net().usrId());
}

TEST_F(Verdict, ATransportFailureIsTheNetworkMessage) {
  serverUrl = "http://127.0.0.1:1";  // nothing listens there
  online = std::make_unique<OnlineServices>(root(), config(), std::make_unique<CurlHttpClient>());
  EXPECT_FALSE(exchange("", true));
  EXPECT_EQ(dialog(), std::string(ErrorMessage_Network));
}

}  // namespace
}  // namespace velk::testing
