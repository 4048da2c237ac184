// Connections that only hold themselves open, or send a byte now and then,
// cannot stop the server: a player's request still gets its answer, each
// address has a bounded number of connections and each connection a
// bounded time for its request.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/server/fixture.h"

namespace velk::server::testing {
namespace {

namespace p = velk::protocol;

// A plain TCP connection to the server from a loopback address of its own.
int connectFrom(const char* source, int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  inet_pton(AF_INET, source, &from.sin_addr);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
    ::close(fd);
    return -1;
  }
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Whether the server closed the connection within `ms`.
bool closedWithin(int fd, int ms) {
  pollfd pfd{fd, POLLIN, 0};
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) {
    if (::poll(&pfd, 1, 50) > 0) {
      char buf[256];
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return true;
    }
  }
  return false;
}

// The connections' times run on the test's clock.
class Connections : public ServerTest {
 protected:
  void withLimits(int per_address) {
    restart([this, per_address](ServerOptions& o) {
      o.threads = 4;
      o.max_connections_per_address = per_address;
      o.clock_ms = [this] { return now_ms_.load(); };
    });
  }
  const int64_t kRequestTime = ServerOptions{}.request_timeout_ms;
};

TEST_P(Connections, IdleAndSlowConnectionsLeaveRoomForAPlayer) {
  withLimits(30);
  const std::string usr = signUp();
  std::vector<int> idle, slow;
  // Far more idle connections than workers, from several addresses.
  for (int i = 0; i < 100; ++i) {
    std::string source = "127.0.0." + std::to_string(10 + i / 25);
    int fd = connectFrom(source.c_str(), port_);
    ASSERT_GE(fd, 0) << source;
    idle.push_back(fd);
  }
  // And some that send a request one byte at a time.
  const std::string request = "POST /rizerir/tool/status_check HTTP/1.1\r\nHost: x\r\n";
  for (int i = 0; i < 10; ++i) {
    int fd = connectFrom("127.0.0.20", port_);
    ASSERT_GE(fd, 0);
    slow.push_back(fd);
  }
  for (size_t k = 0; k < 5; ++k)
    for (int fd : slow) ::send(fd, &request[k], 1, MSG_NOSIGNAL);
  // A player's requests are answered all the while.
  for (int i = 0; i < 20; ++i) {
    httplib::Client probe("127.0.0.1", port_);
    probe.set_read_timeout(5, 0);
    auto res = probe.Post(std::string(p::kBasePath) + "status_check",
                          formEncode(keyed(with({{"usrId", usr}}))), "application/x-www-form-urlencoded");
    ASSERT_TRUE(res) << i;
    EXPECT_NE(res->body.find("\"result_code\":200"), std::string::npos) << res->body;
  }
  EXPECT_EQ(uploadOrders(usr, {"s_p1p2p3p4p5"}).code(), 200);

  // One address holds no more than its share: the 31st is closed at once.
  std::vector<int> crowd;
  for (int i = 0; i < 30; ++i) crowd.push_back(connectFrom("127.0.0.30", port_));
  int extra = connectFrom("127.0.0.30", port_);
  ASSERT_GE(extra, 0);
  EXPECT_TRUE(closedWithin(extra, 1000));
  EXPECT_FALSE(closedWithin(crowd.front(), 200));

  // Connections that never finish their request are closed when their time
  // is up, the slow ones as well as the idle ones.
  advance(kRequestTime - 1);
  EXPECT_FALSE(closedWithin(slow.front(), 300));
  advance(2);
  EXPECT_TRUE(closedWithin(slow.front(), 3000));
  EXPECT_TRUE(closedWithin(idle.back(), 3000));
  for (auto* fds : {&idle, &slow, &crowd})
    for (int fd : *fds) ::close(fd);
  ::close(extra);
}

// A body announced over the limit is refused before it is sent, and one that
// comes slowly is cut when the connection's time is up.
TEST_P(Connections, ABodyHasItsTimeAndItsLimit) {
  withLimits(100);
  int big = connectFrom("127.0.0.40", port_);
  ASSERT_GE(big, 0);
  std::string head = "POST /rizerir/tool/signup HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                     "Content-Length: 100000000\r\n\r\n";
  ::send(big, head.data(), head.size(), MSG_NOSIGNAL);
  char buf[4096] = {};
  pollfd pfd{big, POLLIN, 0};
  ASSERT_GT(::poll(&pfd, 1, 3000), 0);
  ssize_t n = ::recv(big, buf, sizeof buf - 1, 0);
  ASSERT_GT(n, 0);
  EXPECT_EQ(std::string(buf, 12), "HTTP/1.1 413");
  EXPECT_NE(std::string(buf).find("\"result_code\":99"), std::string::npos);
  ::close(big);
  for (int i = 0; i < 2000 && server_->connections() != 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  int slow = connectFrom("127.0.0.41", port_);
  std::string slow_head = "POST /rizerir/tool/signup HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                          "Content-Length: 40\r\n\r\napi=";
  ::send(slow, slow_head.data(), slow_head.size(), MSG_NOSIGNAL);
  // Its time starts once the server has it.
  for (int i = 0; i < 2000 && server_->connections() != 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(server_->connections(), 1);
  // A byte now and then does not make the time longer.
  for (int i = 0; i < 4; ++i) {
    advance(kRequestTime / 4);
    ::send(slow, "r", 1, MSG_NOSIGNAL);
    EXPECT_FALSE(closedWithin(slow, 150)) << i;
  }
  advance(1);
  EXPECT_TRUE(closedWithin(slow, 3000));
  ::close(slow);
  EXPECT_EQ(count("SELECT count(*) FROM users"), 0);
}

VELK_SERVER_BACKENDS(Connections);

}  // namespace
}  // namespace velk::server::testing
