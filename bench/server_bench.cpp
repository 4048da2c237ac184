// The game server under load, over loopback, the server's threads on two
// cores and the load clients on the others; each over SQLite and over a
// throw-away PostgreSQL cluster (skipped when PostgreSQL is not installed).
//
// ServerUploadOrder: "upload_order" with five orders per request from 32
//   kept-alive connections; requests per second and latency percentiles.
// ServerConnectionFlood: 1 000 idle kept-alive connections and 100 that send
//   a byte a second, while one player's upload_order requests are timed.
// ServerHashFlood: 64 clients calling upload_gamedata without pause, while
//   another client's sign-ups, status checks and order uploads are timed.
//
//   velk-bench --benchmark_filter=Server
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>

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

// The server gets cores 0 and 1, and load clients pin themselves from core 2 upward, so their own
// work does not eat into the server's share.
constexpr int kServerCores = 2;
constexpr int kConnections = 32;
// The total over all connections, not per connection: with 32 of them, about 1,250 requests each.
constexpr int kRequestsPerIteration = 40000;
constexpr int kPlayers = 2000;
constexpr int kOrdersPerRequest = 5;

// Pins the calling thread, so each thread has to call it for itself. Cores beyond the machine's
// count are left out, and if none remain (a zero or negative count, or a first core past the end)
// the set is empty and the thread keeps the affinity it had.
void pinTo(int first, int count) {
  const int cpus = static_cast<int>(std::thread::hardware_concurrency());
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int c = first; c < first + count && c < cpus; ++c) CPU_SET(c, &set);
  if (CPU_COUNT(&set) > 0) pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

// Percent-encodes a form field name: "order[s_p1]" becomes "order%5Bs_p1%5D". The loop variable is
// unsigned because isalnum is undefined for negative values and %02X must print exactly two
// digits; those, the percent sign and the terminator fill the four-byte buffer.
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

// Shuffles the slots 1 to n into a permutation, so no slot repeats: 3, 1, 2, 5, 4 gives
// "s_p3p1p2p5p4". On average one order in eight has five slots, the others eight.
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
  // The order matters: the database closes first, then its PostgreSQL cluster stops, and the
  // directory goes last, when the SQLite file in it is no longer in use. With PostgreSQL dir stays
  // empty and nothing is removed.
  ~Storage() {
    db.reset();
    pg.reset();
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
};

// A server on loopback over SQLite or a throw-away PostgreSQL cluster, its
// threads on the first cores, with players signed up.
struct BenchServer {
  // Declared before the server so that it is destroyed after it: the server is built on a
  // reference to the database held here.
  Storage storage;
  std::unique_ptr<HttpServer> server;
  std::thread serving;
  int port = -1;
  struct Player {
    std::string usr, key;
  };
  std::vector<Player> players;
  std::string error;

  // Does not throw on a failed set-up: it returns early, and the caller must check ok() before
  // using the port or the players. adjust may be empty; it runs after the defaults are set, so it
  // can override them.
  BenchServer(bool postgres, int players_wanted, const std::function<void(ServerOptions&)>& adjust) {
    initSecrets();
    if (postgres) {
      storage.pg = ScratchPostgres::start(true, &error);
      if (!storage.pg || !storage.pg->createDatabase("bench", &error)) {
        error = "no PostgreSQL: " + error;
        return;
      }
      storage.db = openPostgres(storage.pg->uri("bench"), kConnections, &error);
    } else {
      char tmpl[] = "/tmp/velk-server-bench-XXXXXX";
      storage.dir = mkdtemp(tmpl);
      storage.db = openSqlite(storage.dir + "/bench.db", &error);
    }
    if (!storage.db) return;
    ServerOptions options;
    options.threads = kConnections + 4;
    options.service.signup_burst = 1e9;  // the players sign up from one address
    // Runs on each worker thread, since pinning the thread that calls run() does not move workers
    // that already exist.
    options.on_worker_start = [] { pinTo(0, kServerCores); };
    if (adjust) adjust(options);
    server = std::make_unique<HttpServer>(*storage.db, options);
    // Port 0 asks the system for a free port, so runs do not collide on a fixed one; the number
    // returned is what the clients connect to.
    port = server->bind("127.0.0.1", 0);
    // run() keeps its thread busy until stop(), so it gets one of its own. The lambda captures
    // this, so the object must stay where it was built.
    serving = std::thread([this] {
      pinTo(0, kServerCores);
      server->run();
    });
    server->waitUntilRunning();
    httplib::Client c("127.0.0.1", port);
    for (int i = 0; i < players_wanted; ++i) {
      auto res = c.Post("/rizerir/tool/signup", "api=rizerir&version=1&lang=ja", "application/x-www-form-urlencoded");
      // Parsing with exceptions off turns a malformed body into a value that is not an object, so
      // a missing answer, bad JSON and an answer without usrId all end in the same check below.
      auto j = res ? nlohmann::json::parse(res->body, nullptr, false) : nlohmann::json();
      if (!j.is_object() || !j.contains("usrId")) {
        error = "sign-up failed";
        return;
      }
      players.push_back({j["usrId"].get<std::string>(), j.value("device_key", "")});
    }
  }
  ~BenchServer() {
    // The server is null when the constructor gave up before creating it. After a failed sign-up
    // it is already running and still has to be stopped; the join must follow, because destroying
    // a joinable std::thread ends the process.
    if (server) {
      server->stop();
      serving.join();
    }
  }
  bool ok() const { return error.empty() && server && port > 0; }
};

// Builds one form body with five different orders. Each order is part of its field's name, so a
// repeat would send the same field twice; the loop draws again until five distinct ones are found.
std::string uploadOrderBody(const BenchServer::Player& p, std::mt19937& rng) {
  std::string body = "api=rizerir&version=1&lang=ja&usrId=" + p.usr + "&device_key=" + p.key;
  std::vector<std::string> orders;
  while (orders.size() < kOrdersPerRequest) {
    std::string o = randomOrder(rng);
    if (std::find(orders.begin(), orders.end(), o) == orders.end()) orders.push_back(o);
  }
  // Only the name needs encoding, for its brackets; the value consists of letters, digits and an
  // underscore. One field reads "&order%5Bs_p3p1p2p5p4%5D=s_p3p1p2p5p4".
  for (const auto& o : orders) body += "&" + encode("order[" + o + "]") + "=" + o;
  return body;
}

// Sorts the caller's vector in place, and callers rely on that to read the maximum from its end
// afterwards. The rank is rounded down, without interpolation: for 3,000 samples and q = 0.99,
// 0.99 × 2,999 = 2,969.01 picks index 2,969.
double percentile(std::vector<double>& v, double q) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}

void ServerUploadOrder(benchmark::State& state, bool postgres) {
  BenchServer bs(postgres, kPlayers, nullptr);
  if (!bs.ok()) {
    state.SkipWithError(bs.error.c_str());
    return;
  }
  const int port = bs.port;
  const auto& players = bs.players;

  std::vector<double> latencies;
  int64_t failed_total = 0;
  for (auto _ : state) {
    // Each client thread appends only to its own vector, so recording a latency takes no lock; the
    // vectors are merged after the join.
    std::vector<std::vector<double>> per_thread(kConnections);
    std::atomic<int> next{0};
    std::atomic<int64_t> failed{0};
    auto t0 = std::chrono::steady_clock::now();
    std::vector<std::thread> clients;
    for (int t = 0; t < kConnections; ++t) {
      clients.emplace_back([&, t] {
        pinTo(kServerCores, static_cast<int>(std::thread::hardware_concurrency()) - kServerCores);
        // The seed differs from thread to thread, so the connections do not all send the same
        // orders in step.
        std::mt19937 rng(static_cast<unsigned>(t * 7919 + state.iterations()));
        httplib::Client c("127.0.0.1", port);
        c.set_keep_alive(true);
        c.set_tcp_nodelay(true);
        auto& lat = per_thread[static_cast<size_t>(t)];
        // fetch_add hands out tickets 0 to 39,999 across all threads, so exactly that many
        // requests are sent however unevenly the threads progress. Each thread stops at its first
        // ticket past the end.
        while (next.fetch_add(1) < kRequestsPerIteration) {
          // The body is built before the clock starts, so the cost of making orders stays out of
          // the latency, though it does count in the iteration's elapsed time.
          std::string body = uploadOrderBody(players[rng() % players.size()], rng);
          auto s = std::chrono::steady_clock::now();
          auto res = c.Post("/rizerir/tool/upload_order", body, "application/x-www-form-urlencoded");
          auto e = std::chrono::steady_clock::now();
          // No answer at all, or a body without this exact text, counts as failed whatever the
          // HTTP status. The request's latency is recorded either way.
          if (!res || res->body.find("\"result_code\":200") == std::string::npos) ++failed;
          lat.push_back(std::chrono::duration<double, std::milli>(e - s).count());
        }
      });
    }
    for (auto& c : clients) c.join();
    auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // The benchmarks are registered with UseManualTime, so this is the time the rates are computed
    // from. It runs from before the first client thread starts to after the last one is joined.
    state.SetIterationTime(elapsed);
    for (auto& l : per_thread) latencies.insert(latencies.end(), l.begin(), l.end());
    failed_total += failed;
  }

  std::sort(latencies.begin(), latencies.end());
  // Works on the merged samples of all iterations, sorted just above: three iterations give
  // 120,000, and the 99th percentile is index 118,799.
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

// A plain TCP connection from a loopback address of its own (each address
// may hold only so many connections).
int connectFrom(const std::string& source, int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The port stays zero, so bind fixes only the source address and the system picks a free port on
  // it.
  sockaddr_in from{};
  from.sin_family = AF_INET;
  inet_pton(AF_INET, source.c_str(), &from.sin_addr);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  // The descriptor is tested first, so a failed socket() never reaches bind or connect. On success
  // the caller owns the descriptor and must close it; on failure it is closed here and -1
  // returned.
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    if (fd >= 0) ::close(fd);
    return -1;
  }
  return fd;
}

// Raises the soft descriptor limit to the hard one. Client and server ends of the flood live in
// this one process, so 1,100 connections need about 2,200 descriptors, more than the common soft
// limit of 1,024.
void raiseFileLimit() {
  rlimit r{};
  if (getrlimit(RLIMIT_NOFILE, &r) == 0 && r.rlim_cur < r.rlim_max) {
    r.rlim_cur = r.rlim_max;
    setrlimit(RLIMIT_NOFILE, &r);
  }
}

constexpr int kIdleConnections = 1000;
constexpr int kSlowConnections = 100;
constexpr int kProbeRequests = 3000;

// 1 000 kept-alive connections that made one request and then only stay
// open, 100 that send a request a byte a second, and beside them one player
// whose upload_order requests are timed. Each iteration sends kProbeRequests.
void ServerConnectionFlood(benchmark::State& state, bool postgres) {
  raiseFileLimit();
  BenchServer bs(postgres, 100, nullptr);
  if (!bs.ok()) {
    state.SkipWithError(bs.error.c_str());
    return;
  }
  const int port = bs.port;
  // The flood comes from 127.0.0.2 … 127.0.0.23, within each address's share.
  auto source = [](int i) { return "127.0.0." + std::to_string(2 + i / 50); };
  std::vector<int> idle, slow;
  // Content-Length must match the body, which is 25 characters; change both together. The idle
  // connections send this text whole, the slow ones a byte at a time.
  const std::string hello = "POST /rizerir/tool/status_check HTTP/1.1\r\nHost: x\r\n"
                            "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 25\r\n\r\n"
                            "api=rizerir&version=1&x=1";
  for (int i = 0; i < kIdleConnections; ++i) {
    int fd = connectFrom(source(i), port);
    // A refused connection is skipped rather than ending the run; flood_connections reports how
    // many were really opened.
    if (fd < 0) continue;
    // One request answered, then the connection is only kept alive.
    ::send(fd, hello.data(), hello.size(), MSG_NOSIGNAL);
    char buf[1024];
    pollfd pfd{fd, POLLIN, 0};
    // Waits up to five seconds for the answer before opening the next connection. What arrives is
    // not examined, and the connection is kept even after a timeout.
    if (::poll(&pfd, 1, 5000) > 0) ::recv(fd, buf, sizeof buf, 0);
    idle.push_back(fd);
  }
  for (int i = 0; i < kSlowConnections; ++i) {
    int fd = connectFrom(source(kIdleConnections + i), port);
    if (fd >= 0) slow.push_back(fd);
  }
  std::atomic<bool> flooding{true};
  std::thread dribbler([&] {
    const std::string request = hello;
    for (size_t at = 0; flooding; ++at) {
      // Every slow connection gets the same byte in a round, and the index wraps at the end of the
      // request, so the next one follows directly. MSG_NOSIGNAL keeps a connection closed by the
      // server from raising SIGPIPE and ending the process.
      for (int fd : slow) ::send(fd, &request[at % request.size()], 1, MSG_NOSIGNAL);
      // The one-second pause is cut into ten slices so that the thread notices the end of the
      // flood within about 100 ms.
      for (int i = 0; i < 10 && flooding; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });

  std::vector<double> latencies;
  int64_t failed = 0;
  int open_during = 0;
  std::mt19937 rng(7);
  for (auto _ : state) {
    pinTo(kServerCores, static_cast<int>(std::thread::hardware_concurrency()) - kServerCores);
    httplib::Client c("127.0.0.1", port);
    c.set_keep_alive(true);
    c.set_tcp_nodelay(true);
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kProbeRequests; ++i) {
      std::string body = uploadOrderBody(bs.players[rng() % bs.players.size()], rng);
      auto s0 = std::chrono::steady_clock::now();
      auto res = c.Post("/rizerir/tool/upload_order", body, "application/x-www-form-urlencoded");
      auto e = std::chrono::steady_clock::now();
      if (!res || res->body.find("\"result_code\":200") == std::string::npos) ++failed;
      latencies.push_back(std::chrono::duration<double, std::milli>(e - s0).count());
      // Sampled at request 1,500, while the flood is still on; compared with flood_connections it
      // shows how many connections the server was still holding.
      if (i == kProbeRequests / 2) open_during = bs.server->connections();
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  // The dribbler must be joined before the descriptors are closed, because it writes to those in
  // slow until it sees the flag.
  flooding = false;
  dribbler.join();
  for (int fd : idle) ::close(fd);
  for (int fd : slow) ::close(fd);
  state.counters["flood_connections"] = static_cast<double>(idle.size() + slow.size());
  state.counters["open_midway"] = open_during;
  state.counters["req_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kProbeRequests, benchmark::Counter::kIsRate);
  state.counters["p50_ms"] = percentile(latencies, 0.50);
  state.counters["p99_ms"] = percentile(latencies, 0.99);
  // back() is the maximum only because percentile() has just sorted latencies.
  state.counters["max_ms"] = latencies.empty() ? 0.0 : latencies.back();
  state.counters["failed"] = static_cast<double>(failed);
}

constexpr int kHashFlooders = 64;
constexpr int kFloodCores = 6;
constexpr int kOtherRequests = 2000;

// 64 clients calling upload_gamedata as fast as they are answered (the limits
// per account and address lifted, so that every one reaches the hash pool at
// its real cost), while another client's sign-ups, status checks and order
// uploads are timed. Each iteration sends kOtherRequests of those.
void ServerHashFlood(benchmark::State& state, bool postgres) {
  // Signs up 74 players: the first 64 each belong to one flooding thread, the last ten to the
  // timed client, so the two groups never share an account.
  BenchServer bs(postgres, kHashFlooders + 10, [](ServerOptions& o) {
    o.service.gamedata_burst = o.service.gamedata_account_burst = 1e9;
    o.service.transfer_burst = o.service.check_burst = 1e9;
  });
  if (!bs.ok()) {
    state.SkipWithError(bs.error.c_str());
    return;
  }
  const int port = bs.port;
  std::string state_fields;
  for (const char* k : {"score_i", "achievement_save1", "achievement_save2", "cong_lvl", "himitsu_ari", "G_get_i",
                        "G_coin_i", "tsuujou_panel_push_i", "himitsu_panel_push_i", "coin_get_day", "tweet_day"})
    state_fields += std::string("&") + k + "=0";
  for (const char* k : {"how_to_shoki", "normal_saishoArr_kaihou", "normal1Arr_kaihou", "normal2Arr_kaihou",
                        "normal_wakimichiArr_kaihou", "secret_saishoArr_kaihou", "secret1Arr_kaihou",
                        "secret2Arr_kaihou", "secret_wakimichiArr_kaihou", "waki_p23", "waki_p40", "waki_p20",
                        "waki_p30", "waki_p51", "waki_p52", "waki_p58", "waki_p59"})
    state_fields += std::string("&") + k + "=false";
  std::atomic<bool> flooding{true};
  std::atomic<int64_t> flood_ok{0}, flood_busy{0}, flood_other{0};
  std::vector<std::thread> flood;
  for (int t = 0; t < kHashFlooders; ++t) {
    flood.emplace_back([&, t] {
      // The flood on cores of its own, apart from the timed client's.
      pinTo(kServerCores, kFloodCores);
      httplib::Client c("127.0.0.1", port);
      c.set_keep_alive(true);
      const auto& p = bs.players[static_cast<size_t>(t)];
      const std::string body = "api=rizerir&version=1&usrId=" + p.usr + "&device_key=" + p.key + state_fields;
      while (flooding) {
        auto res = c.Post("/rizerir/tool/upload_gamedata", body, "application/x-www-form-urlencoded");
        // Sorts answers into three counts: hashed, refused with 105, and everything else, which
        // includes no answer. Only a refusal is followed by a pause.
        if (res && res->body.find("\"result_code\":200") != std::string::npos) {
          ++flood_ok;
        } else if (res && res->body.find("\"result_code\":105") != std::string::npos) {
          ++flood_busy;
          std::this_thread::sleep_for(std::chrono::milliseconds(2));  // and at it again
        } else {
          ++flood_other;
        }
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the flood under way

  std::vector<double> latencies, by_kind[3];
  int64_t failed = 0;
  std::mt19937 rng(11);
  for (auto _ : state) {
    // The timed client takes the cores from 8 upward: on a 16-core machine 8 to 15. With eight
    // cores or fewer the set is empty and the thread stays as it was.
    pinTo(kServerCores + kFloodCores, static_cast<int>(std::thread::hardware_concurrency()) - kServerCores - kFloodCores);
    httplib::Client c("127.0.0.1", port);
    c.set_keep_alive(true);
    c.set_tcp_nodelay(true);
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kOtherRequests; ++i) {
      const auto& p = bs.players[kHashFlooders + rng() % 10];
      std::string path, body;
      // The three kinds alternate, so each meets the flood over the whole run: of 2,000 requests
      // 667 are sign-ups, 667 status checks and 666 order uploads.
      switch (i % 3) {
        case 0:
          path = "signup", body = "api=rizerir&version=1&lang=ja";
          break;
        case 1:
          path = "status_check", body = "api=rizerir&version=1&usrId=" + p.usr + "&device_key=" + p.key;
          break;
        default:
          path = "upload_order", body = uploadOrderBody(p, rng);
      }
      auto s0 = std::chrono::steady_clock::now();
      auto res = c.Post("/rizerir/tool/" + path, body, "application/x-www-form-urlencoded");
      auto e = std::chrono::steady_clock::now();
      if (!res || res->body.find("\"result_code\":200") == std::string::npos) ++failed;
      latencies.push_back(std::chrono::duration<double, std::milli>(e - s0).count());
      by_kind[i % 3].push_back(latencies.back());
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  flooding = false;
  // The threads read bs.players and add to the counters, so they must finish before the counters
  // are reported and bs is destroyed.
  for (auto& t : flood) t.join();
  state.counters["p99_signup_ms"] = percentile(by_kind[0], 0.99);
  state.counters["p99_status_check_ms"] = percentile(by_kind[1], 0.99);
  state.counters["p99_upload_order_ms"] = percentile(by_kind[2], 0.99);
  state.counters["flood_hashed"] = static_cast<double>(flood_ok);
  state.counters["flood_refused_105"] = static_cast<double>(flood_busy);
  state.counters["flood_failed"] = static_cast<double>(flood_other);
  state.counters["p50_ms"] = percentile(latencies, 0.50);
  state.counters["p99_ms"] = percentile(latencies, 0.99);
  state.counters["max_ms"] = latencies.empty() ? 0.0 : latencies.back();
  state.counters["failed"] = static_cast<double>(failed);
}

// The last argument chooses the storage: false for SQLite, true for PostgreSQL.
BENCHMARK_CAPTURE(ServerUploadOrder, Sqlite, false)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ServerUploadOrder, Postgres, true)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(ServerConnectionFlood, Sqlite, false)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ServerConnectionFlood, Postgres, true)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ServerHashFlood, Sqlite, false)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ServerHashFlood, Postgres, true)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
