// The game against a real game server: a velk-server on 127.0.0.1 in this
// process (over a throw-away SQLite file), and a game whose stages hold the
// round fixture world, with its online services pointed at that server.
// Answers are awaited with settle(), which waits for the network only and
// then hands the answers over as the game's ticks would.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/save_store.h"
#include "desktop/curl_http_client.h"
#include "game/online_services.h"
#include "round/round_fixture.h"
#include "server/database.h"
#include "server/http_server.h"
#include "server/secrets.h"

namespace velk::testing {

// A velk-server in this process; it can be stopped and started again on the
// same port and the same storage.
class LocalServer {
 public:
  explicit LocalServer(std::filesystem::path dir) : dir_(std::move(dir)) {}
  ~LocalServer() { stop(); }

  bool start() {
    if (!server::initSecrets()) return false;
    std::string error;
    if (!db_) db_ = server::openDatabase((dir_ / "server.db").string(), &error);
    if (!db_) {
      ADD_FAILURE() << error;
      return false;
    }
    server::ServerOptions o;
    o.service.hash_cost = server::HashCost::minimal();
    o.service.transfer_burst = 100000;
    o.service.signup_burst = 100000;
    o.service.check_burst = 100000;
    o.service.gamedata_burst = 100000;
    o.service.gamedata_account_burst = 100000;
    o.threads = 4;
    o.log = [this](std::string_view line) {
      std::lock_guard lock(mutex_);
      log_.emplace_back(line);
    };
    server_ = std::make_unique<server::HttpServer>(*db_, o);
    int port = server_->bind("127.0.0.1", port_);
    if (port <= 0) {
      server_.reset();
      return false;
    }
    port_ = port;
    thread_ = std::thread([this] { server_->run(); });
    server_->waitUntilRunning();
    return true;
  }

  void stop() {
    if (!server_) return;
    server_->stop();
    thread_.join();
    server_.reset();
  }

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  int port() const { return port_; }
  bool running() const { return server_ != nullptr; }
  server::Service& service() { return server_->service(); }

  // The endpoint and result code of every request answered so far.
  struct Logged {
    std::string endpoint;
    int code;
  };
  std::vector<Logged> requests() {
    std::lock_guard lock(mutex_);
    std::vector<Logged> out;
    for (const auto& line : log_) {
      std::vector<std::string> words;
      size_t at = 0;
      while (at < line.size()) {
        size_t end = line.find(' ', at);
        if (end == std::string::npos) end = line.size();
        words.push_back(line.substr(at, end - at));
        at = end + 1;
      }
      if (words.size() >= 4 && words[2] != "-") out.push_back({words[2], std::atoi(words[3].c_str())});
    }
    return out;
  }
  size_t count(const std::string& endpoint) {
    size_t n = 0;
    for (const auto& r : requests()) n += r.endpoint == endpoint;
    return n;
  }

  // The orders the server keeps for a player, sorted.
  std::vector<std::string> ordersOf(const std::string& usr) {
    std::vector<std::string> out;
    db_->run([&](server::Tx& tx) {
      for (const auto& row :
           tx.exec("SELECT order_str FROM player_orders WHERE usr_id = ?1 ORDER BY order_str", {usr}).rows)
        out.push_back(row.text(0));
    });
    return out;
  }
  // The achievements the server keeps for a player, ascending.
  std::vector<int> achievementsOf(const std::string& usr) {
    std::vector<int> out;
    db_->run([&](server::Tx& tx) {
      for (const auto& row : tx.exec("SELECT idx FROM player_achievements WHERE usr_id = ?1 ORDER BY idx", {usr}).rows)
        out.push_back(static_cast<int>(row.integer(0)));
    });
    return out;
  }
  // The best total score kept for a player; -1 when none.
  int64_t bestScoreOf(const std::string& usr) {
    int64_t best = -1;
    db_->run([&](server::Tx& tx) {
      auto r = tx.exec("SELECT score FROM player_scores WHERE usr_id = ?1", {usr});
      if (!r.rows.empty()) best = r.rows[0].integer(0);
    });
    return best;
  }
  // As a server that lost a player: the id is no longer known.
  void forgetUser(const std::string& usr) {
    db_->run([&](server::Tx& tx) { tx.exec("DELETE FROM users WHERE usr_id = ?1", {usr}); });
  }
  int64_t users() {
    int64_t n = -1;
    db_->run([&](server::Tx& tx) { n = tx.exec("SELECT count(*) FROM users").rows[0].integer(0); });
    return n;
  }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<server::Database> db_;
  std::unique_ptr<server::HttpServer> server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::vector<std::string> log_;
};

class NetFixture : public RoundFixture {
 protected:
  NetFixture() : server(dataDir / "server") { std::filesystem::create_directories(dataDir / "server"); }
  ~NetFixture() override {
    online.reset();
    stage.reset();
    server.stop();
  }

  // The game on the fixture world with its online services in place before
  // the title comes (the title asks for the sign-up).
  void bootOnline() {
    online.reset();
    stage.reset();
    stage = std::make_unique<Stage>(StageOptions{.frameRate = CoreState::fps_normal, .seed = seed});
    stage->clock().setWallTime([this] { return wall; });
    auto r = std::make_unique<GameRoot>(env);
    r->makeWorld = [this](const std::string& mode) -> std::unique_ptr<Clip> {
      if (mode == "himitsu") return std::make_unique<FixtureSecretWorld>(&script, 5);
      return std::make_unique<FixtureNormalWorld>(&script, 8);
    };
    online = std::make_unique<OnlineServices>(*r, config(), std::make_unique<CurlHttpClient>());
    stage->setRoot(std::move(r));
    ASSERT_TRUE(runUntil([&] { return onTitle() && curtainAtRest(); })) << "the title never came";
  }

  // Title -> normal stage with every slot tappable.
  void enterRound() {
    ASSERT_TRUE(tap("title_btn"));
    ASSERT_TRUE(waitTappable()) << stage->diagnostics().summary();
  }

  // Plays a round to its ending and lets its order upload have its answer.
  void playRound(const std::vector<int>& order) {
    ASSERT_TRUE(playOrder(order));
    settle();
  }
  void retryRound() {
    root().retry_F();
    stage->drain();
    ASSERT_TRUE(waitTappable());
  }

  // Waits until every request has had its answer or failure, handed over.
  void settle() { ASSERT_TRUE(online->server().waitForAnswers(20000)) << "a request never ended"; }

  ServerConfig config() {
    ServerConfig c;
    applyServerUrl(c, serverUrl.empty() ? server.url() : serverUrl);
    return c;
  }

  std::optional<std::string> usrId() { return storedUserId(store()); }
  GameServer& net() { return online->server(); }

  LocalServer server;
  std::string serverUrl;  // another server than `server` when set
  std::unique_ptr<OnlineServices> online;
};

}  // namespace velk::testing
