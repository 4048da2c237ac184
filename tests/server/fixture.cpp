/*
 * Runs a real HTTP server over fresh storage for each test and talks to it as the game would.
 * SetUp prepares a SQLite file or a new database in a shared PostgreSQL cluster, opens it and
 * starts the server on its own thread; TearDown undoes this in reverse. Requests pass from post
 * through keyed, which adds the device key that signUp stored, to postAsIs and postRaw. The server
 * reads the test's clock and appends to its log from its own threads, hence the atomic and the
 * mutex.
 */
#include "tests/server/fixture.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "server/secrets.h"
#include "server/testkit/scratch_postgres.h"

namespace velk::server::testing {

namespace {

// One cluster per test process, made on first use.
ScratchPostgres* sharedPostgres(std::string* why) {
  // The initialiser below runs once, so a failed start is not tried again. The reason is static
  // too, so that each later caller still gets it with the null pointer.
  static std::string error;
  static std::unique_ptr<ScratchPostgres> pg = [] {
    if (ScratchPostgres::binDir().empty()) {
      error = "PostgreSQL is not installed";
      return std::unique_ptr<ScratchPostgres>();
    }
    return ScratchPostgres::start(false, &error);
  }();
  *why = error;
  return pg.get();
}

std::string hexOf(unsigned char c) {
  // For example '/' is 0x2F: the high half gives '2', the low half 'F', and the result is "%2F".
  const char* d = "0123456789ABCDEF";
  return {'%', d[c >> 4], d[c & 15]};
}

}  // namespace

// GoogleTest builds test names from this, so it may hold only letters, digits and underscores and
// must differ for each backend.
std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::kSqlite ? "Sqlite" : "Postgres";
}

std::string formEncode(const Fields& fields) {
  auto enc = [](const std::string& s) {
    std::string out;
    // Bytes are taken as unsigned because std::isalnum is undefined for negative values other than
    // EOF and hexOf uses the halves as indices. A multi-byte UTF-8 character is escaped byte by
    // byte, and a space becomes %20.
    for (unsigned char c : s) {
      if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
        out += static_cast<char>(c);
      else
        out += hexOf(c);
    }
    return out;
  };
  std::string body;
  for (const auto& [k, v] : fields) {
    if (!body.empty()) body += '&';
    body += enc(k) + "=" + enc(v);
  }
  return body;
}

std::string storageDump(Database& db) {
  std::string out;
  // Each query has a fixed order, so that two dumps of the same rows compare equal as strings.
  const char* queries[] = {
      "SELECT usr_id, created_at, key_hash, tag FROM users ORDER BY usr_id",
      "SELECT usr_id, order_str, found_at FROM player_orders ORDER BY usr_id, order_str",
      "SELECT order_str, players FROM order_counts ORDER BY order_str",
      "SELECT code, pass_hash, usr_id, gamedata, order_count, expires_at, failures, locked_until,"
      " retired_at, completed_by FROM transfers ORDER BY code",
      "SELECT code, idx, order_str FROM transfer_orders ORDER BY code, idx",
      "SELECT usr_id, idx, unlocked_at FROM player_achievements ORDER BY usr_id, idx",
      "SELECT usr_id, score, reached_at FROM player_scores ORDER BY usr_id",
  };
  db.run([&](Tx& tx) {
    for (const char* q : queries) {
      out += q;
      out += "\n";
      for (const auto& row : tx.exec(q).rows) {
        for (size_t i = 0; i < row.cols.size(); ++i) out += (row.isNull(i) ? "NULL" : row.text(i)) + "|";
        out += "\n";
      }
    }
  });
  return out;
}

void ServerTest::SetUp() {
  ASSERT_TRUE(initSecrets());
  // With the process id, the counter keeps database names apart between tests and between test
  // processes running at once.
  static std::atomic<int> serial{0};
  if (GetParam() == Backend::kPostgres) {
    std::string why;
    ScratchPostgres* pg = sharedPostgres(&why);
    // Skipping leaves SetUp with no database and no server; TearDown still runs and has to cope
    // with that.
    if (!pg) GTEST_SKIP() << "no PostgreSQL cluster: " << why;
    std::string name = "velk_" + std::to_string(getpid()) + "_" + std::to_string(serial++);
    ASSERT_TRUE(pg->createDatabase(name, &why)) << why;
    target_ = pg->uri(name);
  } else {
    // mkdtemp writes the final name over the Xs, so this must be a writable array.
    char tmpl[] = "/tmp/velk-server-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    temp_dir_ = tmpl;
    target_ = temp_dir_ + "/server.db";
  }
  std::string error;
  db_ = openDatabase(target_, &error);
  ASSERT_TRUE(db_) << error;
  startServer();
}

void ServerTest::TearDown() {
  // The server holds a reference to the database, so it stops first; the database is closed before
  // its directory goes.
  stopServer();
  db_.reset();
  if (!temp_dir_.empty()) std::filesystem::remove_all(temp_dir_);
}

void ServerTest::startServer() {
  ServerOptions o;
  o.service.now_ms = [this] { return now_ms_.load(); };
  o.service.hash_cost = HashCost::minimal();
  // Cheap hashing keeps the many sign-ups quick, and the large bursts keep ordinary tests clear of
  // the rate limits.
  o.service.transfer_burst = 100000;  // the rate-limit test sets its own
  o.service.signup_burst = 100000;
  o.service.check_burst = 100000;
  o.service.gamedata_burst = 100000;
  o.service.gamedata_account_burst = 100000;
  o.threads = 8;
  o.log = [this](std::string_view line) {
    std::lock_guard lock(log_mutex_);
    log_.emplace_back(line);
  };
  // Applied last, so a test's options override the defaults above.
  if (adjust_) adjust_(o);
  server_ = std::make_unique<HttpServer>(*db_, o);
  // Port 0 lets the system pick a free one, so the port can change on a restart and the client is
  // built anew each time.
  port_ = server_->bind("127.0.0.1", 0);
  ASSERT_GT(port_, 0);
  thread_ = std::thread([this] { server_->run(); });
  client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
  client_->set_keep_alive(true);
  client_->set_tcp_nodelay(true);
}

void ServerTest::stopServer() {
  if (!server_) return;
  // The client's kept-alive connection goes first. Then stop makes run return, join waits for
  // that, and only then may the server be destroyed.
  client_.reset();
  server_->stop();
  thread_.join();
  server_.reset();
}

// Storage, clock and known device keys stay, so accounts signed up earlier still work afterwards.
void ServerTest::restart(const std::function<void(ServerOptions&)>& adjust) {
  stopServer();
  adjust_ = adjust;
  startServer();
}

Reply ServerTest::postRaw(std::string_view path, const std::string& body, const std::string& content_type) {
  Reply r;
  auto res = client_->Post(std::string(path), body, content_type);
  if (!res) return r;
  r.http = res->status;
  // With exceptions off, a body that is not JSON gives a discarded value, for which Reply::code()
  // returns -1.
  r.json = nlohmann::json::parse(res->body, nullptr, false);
  return r;
}

Reply ServerTest::postAsIs(std::string_view endpoint, const Fields& fields) {
  return postRaw(std::string(protocol::kBasePath) + std::string(endpoint), formEncode(fields));
}

Reply ServerTest::post(std::string_view endpoint, const Fields& fields) { return postAsIs(endpoint, keyed(fields)); }

Fields ServerTest::keyed(Fields fields) const {
  std::string usr;
  for (const auto& [k, v] : fields) {
    // A key given by the test wins, which lets it send a wrong one. An id that was not signed up
    // here goes out without a key.
    if (k == protocol::kDeviceKey) return fields;
    if (k == protocol::kUsrId) usr = v;
  }
  if (auto it = keys_.find(usr); it != keys_.end()) fields.emplace_back(std::string(protocol::kDeviceKey), it->second);
  return fields;
}

std::string ServerTest::keyOf(const std::string& usr) const {
  auto it = keys_.find(usr);
  return it == keys_.end() ? std::string() : it->second;
}

Fields ServerTest::with(Fields more) {
  Fields f = {{"api", "rizerir"}, {"version", "1.2.0"}};
  for (auto& kv : more) f.push_back(std::move(kv));
  return f;
}

std::string ServerTest::signUp() {
  Reply r = post(protocol::kSignUp, with({{"lang", "ja"}}));
  // EXPECT, because the ASSERT macros cannot be used in a function that returns a value.
  EXPECT_EQ(r.code(), 200);
  std::string usr = r.json.value("usrId", std::string());
  keys_[usr] = r.json.value("device_key", std::string());
  return usr;
}

Reply ServerTest::uploadOrders(const std::string& usr, const std::vector<std::string>& orders) {
  Fields f = with({{"usrId", usr}, {"lang", "ja"}});
  // The order stands in both name and value, as in order[s_p1p2p3p4p5]=s_p1p2p3p4p5 before
  // encoding.
  for (const auto& o : orders) f.emplace_back("order[" + o + "]", o);
  return post(protocol::kUploadOrder, f);
}

Fields ServerTest::gameState() {
  Fields f = {
      {"score_i", "123456"},
      {"achievement_save1", "5"},
      {"achievement_save2", "0"},
      {"how_to_shoki", "true"},
      {"cong_lvl", "1"},
      {"himitsu_ari", "1"},
      {"G_get_i", "3"},
      {"G_coin_i", "12"},
      {"tsuujou_panel_push_i", "240"},
      {"himitsu_panel_push_i", "0"},
      {"normal_saishoArr_kaihou", "true"},
      {"normal1Arr_kaihou", "true"},
      {"normal2Arr_kaihou", "false"},
      {"normal_wakimichiArr_kaihou", "false"},
      {"secret_saishoArr_kaihou", "false"},
      {"secret1Arr_kaihou", "false"},
      {"secret2Arr_kaihou", "false"},
      {"secret_wakimichiArr_kaihou", "false"},
      {"waki_p23", "true"},
      {"waki_p40", "false"},
      {"waki_p20", "false"},
      {"waki_p30", "false"},
      {"waki_p51", "false"},
      {"waki_p52", "false"},
      {"waki_p58", "false"},
      {"waki_p59", "false"},
  };
  // Entry 0 is "2", entry 15 is "1" and the other 98 are "0".
  for (int i = 0; i < 100; ++i) f.emplace_back("get_arr[" + std::to_string(i) + "]", i == 0 ? "2" : i == 15 ? "1" : "0");
  const char* mada[] = {"p71", "p72", "p73", "p74", "p87"};
  for (int i = 0; i < 5; ++i) f.emplace_back("normal_saishoArr_mada[" + std::to_string(i) + "]", mada[i]);
  const char* kaihou[] = {"p1", "p16", "p71", "p72", "p73", "p74", "p87", "p2", "p3"};
  for (int i = 0; i < 9; ++i) f.emplace_back("kaihouArr[" + std::to_string(i) + "]", kaihou[i]);
  // This is the list above without p1 and p16, which match the nonzero get_arr entries 0 and 15,
  // counted from zero. Keep the lists in step, and the loop bounds with their lengths.
  const char* kaihou_mada[] = {"p71", "p72", "p73", "p74", "p87", "p2", "p3"};
  for (int i = 0; i < 7; ++i) f.emplace_back("kaihouArr_mada[" + std::to_string(i) + "]", kaihou_mada[i]);
  f.emplace_back("coin_get_day", "2024/5/3");
  f.emplace_back("tweet_day", "0");
  return f;
}

Reply ServerTest::uploadGameData(const std::string& usr, const Fields& state) {
  Fields f = with({{"usrId", usr}});
  f.insert(f.end(), state.begin(), state.end());
  return post(protocol::kUploadGameData, f);
}

int64_t ServerTest::count(const char* sql, std::initializer_list<Param> params) {
  // Stays -1 when the query finds no row, which sets a missing row apart from a stored 0.
  int64_t n = -1;
  std::vector<Param> ps(params);
  EXPECT_TRUE(db_->run([&](Tx& tx) {
    auto r = tx.exec(sql, ps);
    if (!r.rows.empty()) n = r.rows[0].integer(0);
  }));
  return n;
}

std::vector<std::string> ServerTest::logLines() {
  // The copy is made under the lock, as server threads may still be adding lines.
  std::lock_guard lock(log_mutex_);
  return log_;
}

}  // namespace velk::server::testing
