// A real game server on 127.0.0.1 (a free port), in this process, over
// SQLite or over a throw-away PostgreSQL cluster, with a clock the test moves.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "online/protocol.h"
#include "server/database.h"
#include "server/http_server.h"

namespace velk::server::testing {

enum class Backend { kSqlite, kPostgres };

using Fields = std::vector<std::pair<std::string, std::string>>;

std::string formEncode(const Fields& fields);

struct Reply {
  int http = 0;  // 0: no answer at all
  nlohmann::json json;
  int code() const { return json.is_object() ? json.value("result_code", -1) : -1; }
};

// Every row of every table, sorted: equal before and after a refused request.
std::string storageDump(Database& db);

class ServerTest : public ::testing::TestWithParam<Backend> {
 public:
  void SetUp() override;
  void TearDown() override;

  // Restarts the server on the same storage with other options.
  void restart(const std::function<void(ServerOptions&)>& adjust);

  // As the game sends: a request with the usrId of an account this fixture
  // signed up carries that account's device key too, unless it has a
  // device_key field of its own. postAsIs sends exactly the fields given.
  Reply post(std::string_view endpoint, const Fields& fields);
  Reply postAsIs(std::string_view endpoint, const Fields& fields);
  // The fields with the device key of their usrId added (see post).
  Fields keyed(Fields fields) const;
  std::string keyOf(const std::string& usr) const;
  Reply postRaw(std::string_view path, const std::string& body,
                const std::string& content_type = "application/x-www-form-urlencoded");

  // The common fields plus the given ones.
  static Fields with(Fields more);
  std::string signUp();
  Reply uploadOrders(const std::string& usr, const std::vector<std::string>& orders);
  // A complete, valid game state as the game uploads it.
  static Fields gameState();
  Reply uploadGameData(const std::string& usr, const Fields& state = gameState());
  Fields secrets(const std::string& code, const std::string& pass) const {
    return {{"relation_code", code}, {"relation_pass", pass}};
  }

  void advance(int64_t ms) { now_ms_ += ms; }
  std::string dump() { return storageDump(*db_); }
  int64_t count(const char* sql, std::initializer_list<Param> params = {});
  std::vector<std::string> logLines();

  std::atomic<int64_t> now_ms_{1700000000000};
  std::string target_;
  std::unique_ptr<Database> db_;
  std::unique_ptr<HttpServer> server_;
  std::thread thread_;
  int port_ = 0;
  std::unique_ptr<httplib::Client> client_;
  std::mutex log_mutex_;
  std::vector<std::string> log_;
  std::string temp_dir_;
  std::function<void(ServerOptions&)> adjust_;
  std::map<std::string, std::string> keys_;  // usrId → device key

 private:
  void startServer();
  void stopServer();
};

std::string backendName(const ::testing::TestParamInfo<Backend>& info);

#define VELK_SERVER_BACKENDS(Suite)                                                        \
  INSTANTIATE_TEST_SUITE_P(Backends, Suite,                                                \
                           ::testing::Values(::velk::server::testing::Backend::kSqlite,    \
                                             ::velk::server::testing::Backend::kPostgres), \
                           ::velk::server::testing::backendName)

}  // namespace velk::server::testing
