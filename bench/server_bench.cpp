// The game server under load: "upload_order" with five orders per request,
// over loopback, the server's threads on two cores and the load clients on
// the others. Each iteration sends a fixed number of requests from a fixed
// number of kept-alive connections and reports requests per second and the
// latency percentiles. The PostgreSQL case runs on a throw-away cluster
// (skipped when PostgreSQL is not installed).
//
//   velk-bench --benchmark_filter=Server
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "online/protocol.h"
#include "server/database.h"
#include "server/http_server.h"
#include "server/secrets.h"
#include "server/testkit/scratch_postgres.h"

namespace {

using namespace velk::server;

constexpr int kServerCores = 2;
constexpr int kConnections = 32;
constexpr int kRequestsPerIteration = 40000;
constexpr int kPlayers = 2000;
constexpr int kOrdersPerRequest = 5;

void pinTo(int first, int count) {
  const int cpus = static_cast<int>(std::thread::hardware_concurrency());
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int c = first; c < first + count && c < cpus; ++c) CPU_SET(c, &set);
  if (CPU_COUNT(&set) > 0) pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

std::string encode(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '_') {
      out += static_cast<char>(c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

std::string randomOrder(std::mt19937& rng) {
  const int n = (rng() % 8 == 0) ? 5 : 8;  // mostly normal orders
  std::vector<int> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = i + 1;
  std::shuffle(v.begin(), v.end(), rng);
  std::string s = "s_";
  for (int k : v) s += "p" + std::to_string(k);
  return s;
}

struct Storage {
  std::unique_ptr<ScratchPostgres> pg;  // before db: stopped after it
  std::string dir;
  std::unique_ptr<Database> db;
  ~Storage() {
    db.reset();
    pg.reset();
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
};

void ServerUploadOrder(benchmark::State& state, bool postgres) {
  initSecrets();
  Storage storage;
  std::string error;
  if (postgres) {
    storage.pg = ScratchPostgres::start(true, &error);
    if (!storage.pg || !storage.pg->createDatabase("bench", &error)) {
      state.SkipWithError(("no PostgreSQL: " + error).c_str());
      return;
    }
    storage.db = openPostgres(storage.pg->uri("bench"), kConnections, &error);
  } else {
    char tmpl[] = "/tmp/velk-server-bench-XXXXXX";
    storage.dir = mkdtemp(tmpl);
    storage.db = openSqlite(storage.dir + "/bench.db", &error);
  }
  if (!storage.db) {
    state.SkipWithError(error.c_str());
    return;
  }

  ServerOptions options;
  options.threads = kConnections + 4;
  options.service.signup_burst = 1e9;  // the players sign up from one address
  options.on_worker_start = [] { pinTo(0, kServerCores); };
  HttpServer server(*storage.db, options);
  const int port = server.bind("127.0.0.1", 0);
  std::thread serving([&] {
    pinTo(0, kServerCores);
    server.run();
  });

  // Players first.
  std::vector<std::string> players;
  {
    httplib::Client c("127.0.0.1", port);
    for (int i = 0; i < kPlayers; ++i) {
      auto res = c.Post("/rizerir/tool/signup", "api=rizerir&version=1&lang=ja", "application/x-www-form-urlencoded");
      auto j = res ? nlohmann::json::parse(res->body, nullptr, false) : nlohmann::json();
      if (!j.is_object() || !j.contains("usrId")) {
        state.SkipWithError("sign-up failed");
        server.stop();
        serving.join();
        return;
      }
      players.push_back(j["usrId"].get<std::string>());
    }
  }

  std::vector<double> latencies;
  int64_t failed_total = 0;
  for (auto _ : state) {
    std::vector<std::vector<double>> per_thread(kConnections);
    std::atomic<int> next{0};
    std::atomic<int64_t> failed{0};
    auto t0 = std::chrono::steady_clock::now();
    std::vector<std::thread> clients;
    for (int t = 0; t < kConnections; ++t) {
      clients.emplace_back([&, t] {
        pinTo(kServerCores, static_cast<int>(std::thread::hardware_concurrency()) - kServerCores);
        std::mt19937 rng(static_cast<unsigned>(t * 7919 + state.iterations()));
        httplib::Client c("127.0.0.1", port);
        c.set_keep_alive(true);
        c.set_tcp_nodelay(true);
        auto& lat = per_thread[static_cast<size_t>(t)];
        while (next.fetch_add(1) < kRequestsPerIteration) {
          const std::string& usr = players[rng() % players.size()];
          std::string body = "api=rizerir&version=1&lang=ja&usrId=" + usr;
          std::vector<std::string> orders;
          while (orders.size() < kOrdersPerRequest) {
            std::string o = randomOrder(rng);
            if (std::find(orders.begin(), orders.end(), o) == orders.end()) orders.push_back(o);
          }
          for (const auto& o : orders) body += "&" + encode("order[" + o + "]") + "=" + o;
          auto s = std::chrono::steady_clock::now();
          auto res = c.Post("/rizerir/tool/upload_order", body, "application/x-www-form-urlencoded");
          auto e = std::chrono::steady_clock::now();
          if (!res || res->body.find("\"result_code\":200") == std::string::npos) ++failed;
          lat.push_back(std::chrono::duration<double, std::milli>(e - s).count());
        }
      });
    }
    for (auto& c : clients) c.join();
    auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(elapsed);
    for (auto& l : per_thread) latencies.insert(latencies.end(), l.begin(), l.end());
    failed_total += failed;
  }
  server.stop();
  serving.join();

  std::sort(latencies.begin(), latencies.end());
  auto pct = [&](double q) {
    return latencies.empty() ? 0.0 : latencies[static_cast<size_t>(q * static_cast<double>(latencies.size() - 1))];
  };
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRequestsPerIteration);
  state.counters["req_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kRequestsPerIteration, benchmark::Counter::kIsRate);
  state.counters["p50_ms"] = pct(0.50);
  state.counters["p99_ms"] = pct(0.99);
  state.counters["max_ms"] = latencies.empty() ? 0.0 : latencies.back();
  state.counters["failed"] = static_cast<double>(failed_total);
}

BENCHMARK_CAPTURE(ServerUploadOrder, Sqlite, false)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ServerUploadOrder, Postgres, true)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
