// Handing the save data over to another device, against a real game server:
// the transfer screen on the old device, the receiving screen on a fresh one.
#include <algorithm>
#include <numeric>

#include "online/download_screen.h"
#include "runtime/looks.h"
#include "online/transfer_screen.h"
#include "online/transfer_service.h"
#include "tests/net/net_fixture.h"
#include "tests/net/scripted_server.h"

namespace velk::testing {
namespace {

const std::vector<int> kOrderA{3, 1, 2, 8, 4, 5, 6, 7};
const std::vector<int> kOrderB{1, 2, 3, 4, 5, 6, 7, 8};
constexpr const char* kKeyA = "s_p3p1p2p8p4p5p6p7";
constexpr const char* kKeyB = "s_p1p2p3p4p5p6p7p8";

// The progress a player has made, as the store keeps it.
struct Progress {
  int64_t score = 4321, coins = 57, pictures = 3, normalPanels = 120, secretPanels = 8;
  IntList counts;
  TextList pool{"p1", "p16", "p71"};
  TextList opened{"p1", "p16", "p71", "p72", "p73", "p74", "p87", "p2", "p5"};
  TextList openedLeft{"p72", "p2", "p5"};
  std::string coinDay = "2026/12/20", tweetDay = "2026/12/21";
  Progress() {
    counts.assign(100, 0);
    counts[0] = 2;
    counts[15] = 1;
    counts[70] = 4;
  }
};

struct TransferTest : NetFixture {
  ~TransferTest() override { transfer.reset(); }

  // The game with its online services and data transfer, signed up.
  void boot() {
    transfer.reset();
    bootOnline();
    transfer = std::make_unique<DataTransfer>(online->server(), online->orders());
    settle();
    ASSERT_TRUE(usrId());
  }

  void writeProgress(const Progress& p) {
    auto& r = root();
    Store* s = r.S_iroiro;
    r.save_F(s, "score_i", p.score);
    r.save_F(s, "G_coin_i", p.coins);
    r.save_F(s, "G_get_i", p.pictures);
    r.save_F(s, "tsuujou_panel_push_i", p.normalPanels);
    r.save_F(s, "himitsu_panel_push_i", p.secretPanels);
    r.save_F(s, "get_arr", p.counts);
    r.save_F(s, "normal_saishoArr_mada", p.pool);
    r.save_F(s, "kaihouArr", p.opened);
    r.save_F(s, "kaihouArr_mada", p.openedLeft);
    r.save_F(s, "normal1Arr_kaihou", true);
    r.save_F(s, "normal_wakimichiArr_kaihou", true);
    r.save_F(s, "waki_p23", true);
    r.save_F(s, "waki_p58", true);
    r.save_F(s, "cong_lvl", int64_t{1});
    r.save_F(s, "achievement_save1", int64_t{5});
    r.save_F(s, "coin_get_day", p.coinDay);
    r.save_F(s, "tweet_day", p.tweetDay);
    r.load_copies_F();
  }

  void expectProgress(const Progress& p) {
    Store& s = store();
    EXPECT_EQ(s.getInt("score_i"), p.score);
    EXPECT_EQ(root().local_score, p.score);
    EXPECT_EQ(s.getInt("G_coin_i"), p.coins);
    EXPECT_EQ(root().local_G_coin_i, p.coins);
    EXPECT_EQ(s.getInt("G_get_i"), p.pictures);
    EXPECT_EQ(s.getInt("tsuujou_panel_push_i"), p.normalPanels);
    EXPECT_EQ(s.getInt("himitsu_panel_push_i"), p.secretPanels);
    EXPECT_EQ(s.getIntList("get_arr"), p.counts);
    EXPECT_EQ(root().local_getArr, p.counts);
    EXPECT_EQ(s.getTextList("normal_saishoArr_mada"), p.pool);
    EXPECT_EQ(s.getTextList("kaihouArr"), p.opened);
    EXPECT_EQ(root().local_kaihouArr_mada, p.openedLeft);
    EXPECT_TRUE(s.getBool("normal_saishoArr_kaihou"));
    EXPECT_TRUE(s.getBool("normal1Arr_kaihou"));
    EXPECT_TRUE(s.getBool("normal_wakimichiArr_kaihou"));
    EXPECT_FALSE(s.getBool("secret1Arr_kaihou"));
    EXPECT_TRUE(s.getBool("waki_p23"));
    EXPECT_TRUE(s.getBool("waki_p58"));
    EXPECT_FALSE(s.getBool("waki_p40"));
    EXPECT_EQ(s.getInt("cong_lvl"), 1);
    EXPECT_EQ(s.getInt("achievement_save1"), 5);
    EXPECT_EQ(s.getText("coin_get_day"), p.coinDay);
    EXPECT_EQ(s.getText("tweet_day"), p.tweetDay);
  }

  // A player with order B uploaded and order A still queued (it was found
  // with the server down), and the progress written.
  void playerWithQueuedOrder(const Progress& p) {
    ASSERT_TRUE(server.start());
    boot();
    enterRound();
    playRound(kOrderB);
    ASSERT_TRUE(store().getTextList("s_order").empty());
    server.stop();
    retryRound();
    playRound(kOrderA);
    ASSERT_EQ(store().getTextList("s_order"), TextList{kKeyA});
    ASSERT_TRUE(server.start());
    writeProgress(p);
  }

  void openMenuEntry(const char* entry) {
    ASSERT_TRUE(tap("footer.sonota.sonota_btn"));
    ASSERT_TRUE(tap(std::string("footer.sonota.list.") + entry)) << entry;
  }

  // The transfer screen from the menu to its result page; the code and
  // password it shows.
  std::pair<std::string, std::string> handOver() {
    openMenuEntry("hikitsugi_btn");
    EXPECT_EQ(label("footer.hikitsugi"), "on");
    EXPECT_TRUE(tap("footer.hikitsugi.ok_btn"));
    EXPECT_EQ(label("footer.hikitsugi"), "on2");
    EXPECT_TRUE(tap("footer.hikitsugi.ok2_btn"));
    settle();
    EXPECT_EQ(label("footer.hikitsugi"), "on3");
    auto* code = root().findAs<TextField>("footer.hikitsugi.text_relationCode");
    auto* pass = root().findAs<TextField>("footer.hikitsugi.text_relationPassword");
    if (!code || !pass) return {};
    return {code->text, pass->text};
  }

  ReceiveScreen& receiver() { return *root().findAs<ReceiveScreen>("footer.uketori"); }

  // Types the code and password into the receiving screen and presses OK.
  void typeEntries(const std::string& code, const std::string& pass) {
    ASSERT_TRUE(tap("footer.uketori.code_field"));
    typeText(root(), code);
    ASSERT_TRUE(tap("footer.uketori.pass_field"));
    typeText(root(), pass);
    ASSERT_TRUE(tap("footer.uketori.ok_btn"));
  }

  // A fresh data directory and a fresh game on it, signed up (unless the
  // server is down).
  void bootSecondDevice() {
    transfer.reset();
    online.reset();
    stage.reset();
    env.dataDir = dataDir / "second";
    std::filesystem::create_directories(env.dataDir);
    if (server.port() > 0 && !server.running()) {
      bootOnline();
      transfer = std::make_unique<DataTransfer>(online->server(), online->orders());
      settle();
      return;
    }
    boot();
  }

  std::string label(std::string_view path) {
    Clip* c = clip(path);
    return c ? std::string(c->currentLabel()) : "(none)";
  }
  std::vector<std::string> endpoints() {
    std::vector<std::string> out;
    for (const auto& r : server.requests()) out.push_back(r.endpoint);
    return out;
  }

  std::unique_ptr<DataTransfer> transfer;
};

TEST_F(TransferTest, TheTransferSendsTheQueuedOrdersThenTheStateAndResetsTheStore) {
  Progress p;
  playerWithQueuedOrder(p);
  const std::string id = *usrId();
  size_t before = server.requests().size();
  auto [code, pass] = handOver();

  std::vector<std::string> sent = endpoints();
  sent.erase(sent.begin(), sent.begin() + static_cast<long>(before));
  EXPECT_EQ(sent, (std::vector<std::string>{"upload_order", "upload_gamedata"}));
  EXPECT_EQ(server.ordersOf(id), (std::vector<std::string>{kKeyB, kKeyA}));
  EXPECT_EQ(code.size(), 12u) << code;
  EXPECT_EQ(pass.size(), 8u) << pass;
  EXPECT_TRUE(normaliseTransferCode(code));
  EXPECT_TRUE(normaliseTransferPass(pass));

  // Only defaults are left: no purse, no pictures, the first pool, no id.
  Store& s = store();
  EXPECT_EQ(s.getInt("G_coin_i"), 0);
  EXPECT_EQ(s.getInt("score_i"), 0);
  EXPECT_EQ(root().local_score, 0u);
  EXPECT_EQ(s.getIntList("get_arr"), IntList(100, 0));
  EXPECT_EQ(s.getTextList("kaihouArr").size(), 7u);
  EXPECT_FALSE(s.getBool("normal1Arr_kaihou"));
  EXPECT_FALSE(s.getBool("waki_p23"));
  EXPECT_FALSE(s.has(kKeyA));
  EXPECT_FALSE(s.has(kKeyB));
  EXPECT_FALSE(usrId());
  EXPECT_EQ(root().game_joutai, GameJoutai::kinshi);
  stage->backKey();  // does nothing on the result page
  EXPECT_EQ(label("footer.hikitsugi"), "on3");

  // Its last button leads back to the title.
  ASSERT_TRUE(tap("footer.hikitsugi.ok3_btn"));
  ASSERT_TRUE(runCurtain());
  EXPECT_TRUE(onTitle());
  EXPECT_EQ(label("footer.hikitsugi"), "stay");
  EXPECT_EQ(store().getInt("G_coin_i"), 0);
  expectClean();
}

TEST_F(TransferTest, ARestoreOnAFreshDeviceBringsEverythingBackAndRetiresTheCode) {
  Progress p;
  playerWithQueuedOrder(p);
  auto [code, pass] = handOver();
  ASSERT_FALSE(code.empty());

  bootSecondDevice();
  const std::string newId = *usrId();
  EXPECT_EQ(store().getInt("G_coin_i"), 0);
  openMenuEntry("uketori_btn");
  EXPECT_EQ(label("footer.uketori"), "on");
  // Typed as a player might: in groups, capitals.
  std::string upper = pass;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
  typeEntries(code.substr(0, 4) + " " + code.substr(4, 4) + "-" + code.substr(8), upper);
  ASSERT_EQ(label("footer.uketori"), "kakunin") << receiver().message();
  size_t before = server.requests().size();
  ASSERT_TRUE(tap("footer.uketori.yes_btn"));
  EXPECT_EQ(label("footer.uketori"), "tsuushin");
  settle();

  std::vector<std::string> sent = endpoints();
  sent.erase(sent.begin(), sent.begin() + static_cast<long>(before));
  EXPECT_EQ(sent, (std::vector<std::string>{"download_gamedata", "get_ordercount", "download_order", "dlcomplete"}));
  ASSERT_TRUE(runCurtain());
  EXPECT_TRUE(onTitle());
  EXPECT_EQ(label("footer.uketori"), "stay");
  expectProgress(p);
  EXPECT_EQ(store().getInt(kKeyA), 1);
  EXPECT_EQ(store().getInt(kKeyB), 1);
  EXPECT_EQ(store().getInt("download_status"), 0);
  EXPECT_EQ(usrId(), newId);  // this device keeps its own id
  EXPECT_EQ(server.ordersOf(newId), (std::vector<std::string>{kKeyB, kKeyA}));
  EXPECT_EQ(clip("error_dialog")->currentLabel(), "stay");

  // What was restored survives a restart.
  bootSecondDevice();
  expectProgress(p);

  // A downloaded order counts as repeated.
  enterRound();
  playRound(kOrderA);
  EXPECT_FALSE(root().round_new_order);

  // The code has been retired: a second restore with it is refused, and
  // this device keeps what it has.
  const int64_t coins = store().getInt("G_coin_i");
  root().S_iroiro->set("download_status", int64_t{0});
  bool completed = false;
  transfer->StartDownLoad([&] { completed = true; }, code, pass);
  settle();
  EXPECT_FALSE(completed);
  EXPECT_EQ(server.requests().back().endpoint, "download_gamedata");
  EXPECT_EQ(server.requests().back().code, protocol::kResultTransferExpired);
  EXPECT_EQ(clip("error_dialog")->currentLabel(), "on");
  EXPECT_EQ(store().getInt(kKeyA), 1);
  EXPECT_EQ(store().getInt("G_coin_i"), coins);
  expectClean();
}

// A device whose sign-up never got through restores all the same and takes
// over the transferred account with its id.
TEST_F(TransferTest, ARestoreOnADeviceWithoutAnIdTakesOverTheAccount) {
  Progress p;
  playerWithQueuedOrder(p);
  const std::string oldId = *usrId();
  auto [code, pass] = handOver();
  ASSERT_FALSE(code.empty());

  server.stop();
  bootSecondDevice();
  ASSERT_FALSE(usrId());
  ASSERT_TRUE(server.start());
  bool completed = false;
  transfer->StartDownLoad([&] { completed = true; }, code, pass);
  settle();
  EXPECT_TRUE(completed);
  EXPECT_EQ(server.requests().back().endpoint, "dlcomplete");
  EXPECT_EQ(server.requests().back().code, 200);
  expectProgress(p);
  EXPECT_EQ(store().getInt("download_status"), 0);
  EXPECT_EQ(usrId(), oldId);
  EXPECT_EQ(server.ordersOf(oldId), (std::vector<std::string>{kKeyB, kKeyA}));
  // The taken-over id is this device's own from now on: the title checks it.
  bootSecondDevice();
  EXPECT_EQ(usrId(), oldId);
  EXPECT_EQ(server.requests().back().endpoint, "status_check");
  EXPECT_EQ(server.requests().back().code, 200);
  expectClean();
}

// An answer with an error status is no answer of the game server, whatever
// its body: the transfer screen stays put and the save data stays.
TEST_F(TransferTest, AnErrorStatusWithASuccessBodyErasesNothing) {
  ScriptedServer scripted;
  serverUrl = scripted.url();
  const std::string id = "12345678901234567890";
  scripted.answer(R"({"result_code":200,"message":"","usrId":")" + id + "\"}");
  boot();
  Progress p;
  writeProgress(p);
  const std::string success = R"({"result_code":200,"message":"","relation_code":"123456789012","relation_pass":"abcdefgh"})";
  openMenuEntry("hikitsugi_btn");
  ASSERT_TRUE(tap("footer.hikitsugi.ok_btn"));
  // The player may press again after each failure.
  for (int status : {500, 302}) {
    SCOPED_TRACE(status);
    scripted.answer(success, status);
    ASSERT_TRUE(tap("footer.hikitsugi.ok2_btn"));
    settle();
    EXPECT_EQ(label("footer.hikitsugi"), "on2");
    EXPECT_EQ(clip("error_dialog")->currentLabel(), "on");
    expectProgress(p);
    EXPECT_EQ(usrId(), id);
    EXPECT_EQ(scripted.seen().back().path, "/rizerir/tool/upload_gamedata");
    send("error_dialog", "stay");
  }
}

TEST_F(TransferTest, OrdersComeInPagesThatStartRightAfterThePreviousOne) {
  ASSERT_TRUE(server.start());
  boot();
  const std::string id = *usrId();
  // 1 500 found orders, uploaded as the round ends would.
  std::vector<std::string> orders;
  std::vector<int> perm(8);
  std::iota(perm.begin(), perm.end(), 1);
  while (orders.size() < 1500) {
    std::string key = "s_";
    for (int k : perm) key += "p" + std::to_string(k);
    orders.push_back(key);
    std::next_permutation(perm.begin(), perm.end());
  }
  httplib::Client cli(server.url());
  for (size_t from = 0; from < orders.size(); from += 500) {
    httplib::Params f{{"api", "rizerir"}, {"version", "1.0.0"}, {"usrId", id}, {"lang", "ja"},
                      {"device_key", store().getText(kDeviceKeyStoreKey)}};
    for (size_t i = from; i < from + 500; ++i) f.emplace("order[" + orders[i] + "]", orders[i]);
    auto res = cli.Post("/rizerir/tool/upload_order", f);
    ASSERT_TRUE(res);
    ASSERT_NE(res->body.find("\"result_code\":200"), std::string::npos) << res->body;
  }
  auto [code, pass] = handOver();
  ASSERT_FALSE(code.empty());

  bootSecondDevice();
  bool completed = false;
  transfer->StartDownLoad([&] { completed = true; }, code, pass);
  settle();
  EXPECT_TRUE(completed);
  // Two pages: 1 000 orders, then the last 500; the count ends the paging.
  EXPECT_EQ(server.count("download_order"), 2u);
  for (const auto& o : orders) ASSERT_EQ(store().getInt(o), 1) << o;
  EXPECT_EQ(server.ordersOf(*usrId()).size(), orders.size());
  expectClean();
}

TEST_F(TransferTest, WithoutAnAnswerTheScreenStaysOnItsSecondPageAndNothingIsLost) {
  struct Case {
    const char* name;
    bool signedUp;     // a user id is stored
    bool serverUp;     // the upload reaches the server
    bool dialogShown;  // the network message shows
  } cases[] = {{"no user id", false, true, false}, {"server down", true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(server.start());
    boot();
    writeProgress(Progress{});
    if (!c.signedUp) root().save_F(root().S_iroiro, "s_usrId", int64_t{0});
    if (!c.serverUp) server.stop();
    size_t before = server.requests().size();
    openMenuEntry("hikitsugi_btn");
    ASSERT_TRUE(tap("footer.hikitsugi.ok_btn"));
    ASSERT_TRUE(tap("footer.hikitsugi.ok2_btn"));
    settle();
    EXPECT_EQ(label("footer.hikitsugi"), "on2");
    EXPECT_EQ(server.requests().size(), before);
    EXPECT_EQ(clip("error_dialog")->currentLabel(), c.dialogShown ? "on" : "stay");
    EXPECT_EQ(store().getInt("G_coin_i"), Progress{}.coins);
    // The back key returns to the first page, then closes the screen.
    stage->backKey();
    EXPECT_EQ(label("footer.hikitsugi"), "on");
    stage->backKey();
    EXPECT_EQ(label("footer.hikitsugi"), "stay");
    EXPECT_EQ(root().game_joutai, GameJoutai::sonota);
    server.stop();
    expectClean();
  }
}

TEST_F(TransferTest, MalformedEntriesAreNamedBeforeAnythingIsSent) {
  struct Case {
    const char* code;
    const char* pass;
    const char* fault;  // a word of the message
  } cases[] = {
      {"", "abcdefgh", "コード"},
      {"12345678901", "abcdefgh", "コード"},       // a digit short
      {"1234567890123", "abcdefgh", "コード"},     // a digit too many
      {"12345678901x", "abcdefgh", "コード"},
      {"123456789012", "", "パスワード"},
      {"123456789012", "abcdefg", "パスワード"},   // too short
      {"123456789012", "abcdefgl", "パスワード"},  // 'l' is never in a password
      {"123456789012", "abcdefg1", "パスワード"},
      {"123456789012", "abcdéfgh", "パスワード"},
  };
  ASSERT_TRUE(server.start());
  boot();
  openMenuEntry("uketori_btn");
  size_t before = server.requests().size();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " / " + c.pass);
    // Clear both fields.
    for (auto f : {ReceiveScreen::Field::kCode, ReceiveScreen::Field::kPass}) {
      receiver().setFocus(f);
      while (!receiver().typed(f).empty()) eraseText(root());
    }
    typeEntries(c.code, c.pass);
    EXPECT_EQ(label("footer.uketori"), "on");
    EXPECT_NE(receiver().message().find(c.fault), std::string::npos) << receiver().message();
    auto* shown = root().findAs<TextField>("footer.uketori.message_txt");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text, receiver().message());
  }
  EXPECT_EQ(server.requests().size(), before);
  EXPECT_EQ(store().getInt("download_status"), 0);
  // Typing goes nowhere once the screen is closed.
  ASSERT_TRUE(tap("footer.uketori.cancel_btn"));
  EXPECT_FALSE(wantsText(root()));
  EXPECT_FALSE(typeText(root(), "1"));
  expectClean();
}

TEST_F(TransferTest, AWrongPasswordStopsTheRestoreAndKeepsThisDevicesData) {
  Progress p;
  ASSERT_TRUE(server.start());
  boot();
  writeProgress(p);
  auto [code, pass] = handOver();
  bootSecondDevice();
  writeProgress(Progress{});
  root().save_F(root().S_iroiro, "G_coin_i", int64_t{9});
  root().load_copies_F();
  openMenuEntry("uketori_btn");
  std::string wrong = pass == "abcdefgh" ? "abcdefgk" : "abcdefgh";
  typeEntries(code, wrong);
  ASSERT_TRUE(tap("footer.uketori.yes_btn"));
  settle();
  EXPECT_EQ(server.requests().back().code, protocol::kResultWrongTransfer);
  EXPECT_EQ(clip("error_dialog")->currentLabel(), "on");
  EXPECT_EQ(label("footer.uketori"), "on");
  EXPECT_FALSE(receiver().message().empty());
  EXPECT_EQ(store().getInt("G_coin_i"), 9);
  EXPECT_EQ(store().getInt("download_status"), 0);
  expectClean();
}

TEST_F(TransferTest, ARestoreResumesAtItsStoredStep) {
  // As after a restart in the middle of a restore: the stored step decides
  // what is asked for first; the order count is asked for again.
  struct Case {
    int64_t status;
    std::vector<std::string> sent;
  } cases[] = {{1, {"get_ordercount", "download_order", "dlcomplete"}}, {2, {"dlcomplete"}}};
  ASSERT_TRUE(server.start());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    env.dataDir = dataDir;
    boot();
    enterRound();
    playRound(kOrderA);
    auto [code, pass] = handOver();
    ASSERT_FALSE(code.empty());
    bootSecondDevice();
    root().S_iroiro->save("download_status", c.status);
    size_t before = server.requests().size();
    bool completed = false;
    transfer->StartDownLoad([&] { completed = true; }, code, pass);
    settle();
    EXPECT_TRUE(completed);
    std::vector<std::string> sent = endpoints();
    sent.erase(sent.begin(), sent.begin() + static_cast<long>(before));
    EXPECT_EQ(sent, c.sent);
    EXPECT_EQ(store().has(kKeyA), c.status == 1);
    EXPECT_EQ(store().getInt("download_status"), 0);
    std::filesystem::remove_all(dataDir / "second");
  }
  expectClean();
}

TEST_F(TransferTest, EveryPageOfBothScreensHasItsLooks) {
  LookBook book;
  book.load(std::string(VELK_ASSET_DIR) + "/looks");
  for (const auto& e : book.errors()) EXPECT_EQ(e.find("transfer.json"), std::string::npos) << e;
  ASSERT_TRUE(server.start());
  boot();
  struct Page {
    const char* screen;
    const char* label;
  } pages[] = {{"footer.hikitsugi", "on"},     {"footer.hikitsugi", "on2"}, {"footer.hikitsugi", "on3"},
               {"footer.uketori", "on"},       {"footer.uketori", "kakunin"}, {"footer.uketori", "tsuushin"}};
  std::function<void(const Clip&)> walk = [&](const Clip& c) {
    if (!dynamic_cast<const TextField*>(&c)) {
      EXPECT_FALSE(c.lookKey().empty()) << c.path();
      EXPECT_TRUE(book.find(c.lookKey())) << c.path() << " -> " << c.lookKey();
    }
    for (const auto& k : c.children()) walk(*k);
  };
  for (const Page& p : pages) {
    SCOPED_TRACE(std::string(p.screen) + " " + p.label);
    send(p.screen, p.label);
    walk(*clip(p.screen));
    send(p.screen, "stay");
  }
  EXPECT_TRUE(book.find("footer.menu.uketori_btn"));
}

}  // namespace
}  // namespace velk::testing
