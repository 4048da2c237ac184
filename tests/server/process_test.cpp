// velk-server as a program: its command line, and a stop on SIGTERM that
// keeps every write it acknowledged.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "server/database.h"
#include "server/options.h"
#include "tests/server/fixture.h"

namespace velk::server::testing {
namespace {

// Starts the server binary as a child process and checks it from outside, through its exit status,
// its standard output, its log and the database file it leaves behind. A spawned child reports its
// chosen port on its first output line, and the tests read that line before connecting. The
// shutdown tests then send requests, raise SIGTERM, wait for the exit and reopen the database in
// the test's own process to count the stored rows. The command line parser is also called
// directly, without a child.
const std::string kServer = std::string(VELK_TEST_BINARY_DIR) + "/server/velk-server";

// The caller owns both parts: the stream has to be closed with fclose and the process reaped with
// waitExit. The defaults stand for a child that was not started.
struct Child {
  pid_t pid = -1;
  FILE* out = nullptr;  // its standard output
};

// Forks and replaces the child with the server, its standard output tied to a pipe that the parent
// reads as a stream. If pipe fails, the result is the default Child; if fork fails, pid is -1,
// which the shutdown tests catch by asserting pid > 0.
Child spawn(const std::vector<std::string>& args) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  std::vector<std::string> all = {kServer};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers refer into the strings of the full argument list, so that list must be complete
  // before this loop and must outlive execv.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    // After dup2, descriptor 1 is the child's write end, so both original descriptors can go.
    close(fds[1]);
    execv(argv[0], argv.data());
    // Reached only when execv fails. Unlike exit, _exit does not flush stdio buffers copied from
    // the parent, which would print their contents twice.
    _exit(127);
  }
  // While the parent held its own write end, reading the pipe would never reach end of file, even
  // after the child had exited.
  close(fds[1]);
  return {pid, fdopen(fds[0], "r")};
}

// Blocks until the child ends. A child killed by a signal gives -1, so a server that merely died
// of SIGTERM cannot pass for one that exited with 0.
int waitExit(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ServerProgram, CommandLine) {
  std::string error;
  auto cl = parseCommandLine({"--listen", "127.0.0.1:0", "--db", "x.db", "--maintenance-message", "休止中",
                              "--log-file", "l.txt", "--web", "build-web/site"},
                             &error);
  ASSERT_TRUE(cl) << error;
  EXPECT_EQ(cl->host, "127.0.0.1");
  EXPECT_EQ(cl->port, 0);
  EXPECT_EQ(cl->db, "x.db");
  EXPECT_EQ(cl->maintenance_message, std::optional<std::string>("休止中"));
  EXPECT_EQ(cl->log_file, std::optional<std::string>("l.txt"));
  EXPECT_EQ(cl->web_dir, std::optional<std::string>("build-web/site"));

  // Each entry breaks one rule: no port, a port one above the maximum of 65535, no host, trailing
  // text after the number, a missing value, an unknown option or an empty folder name.
  const std::vector<std::vector<std::string>> bad = {
      {"--listen", "127.0.0.1"}, {"--listen", "127.0.0.1:65536"}, {"--listen", ":80"},
      {"--listen", "127.0.0.1:8x"}, {"--db"}, {"--port", "8080"}, {"--web"}, {"--web", ""}};
  for (const auto& args : bad) {
    SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
    EXPECT_FALSE(parseCommandLine(args, &error));
    EXPECT_FALSE(error.empty());
  }

  Child help = spawn({"--help"});
  char line[256] = {};
  ASSERT_TRUE(fgets(line, sizeof line, help.out));
  EXPECT_NE(std::string(line).find("usage: velk-server"), std::string::npos);
  fclose(help.out);
  EXPECT_EQ(waitExit(help.pid), 0);
  Child wrong = spawn({"--frobnicate"});
  fclose(wrong.out);
  // Status 2 marks a command line that was not understood, while the folder refused below gives 1.
  EXPECT_EQ(waitExit(wrong.pid), 2);
  // A folder without the page is refused before anything listens.
  Child noPage = spawn({"--listen", "127.0.0.1:0", "--db", ":memory:", "--web", "/nonexistent-velk-site"});
  fclose(noPage.out);
  EXPECT_EQ(waitExit(noPage.pid), 1);
}

TEST(ServerProgram, SigtermStopsAfterAnsweringAndKeepsTheWrites) {
  char tmpl[] = "/tmp/velk-server-proc-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl, db = dir + "/s.db", log = dir + "/log.txt";
  Child c = spawn({"--listen", "127.0.0.1:0", "--db", db, "--log-file", log});
  ASSERT_GT(c.pid, 0);
  char line[256] = {};
  // Blocks until the server prints its first line. Port 0 lets the system pick a free port, so
  // this line is the only way to learn it.
  ASSERT_TRUE(fgets(line, sizeof line, c.out));
  int port = 0;
  ASSERT_EQ(std::sscanf(line, "listening on 127.0.0.1:%d", &port), 1) << line;

  httplib::Client client("127.0.0.1", port);
  auto post = [&](const std::string& endpoint, const Fields& f) {
    auto res = client.Post("/rizerir/tool/" + endpoint, formEncode(f), "application/x-www-form-urlencoded");
    return res ? nlohmann::json::parse(res->body, nullptr, false) : nlohmann::json();
  };
  auto up = post("signup", {{"api", "rizerir"}, {"version", "1"}, {"lang", "ja"}});
  const std::string usr = up.value("usrId", ""), key = up.value("device_key", "");
  ASSERT_FALSE(usr.empty());
  std::vector<std::string> orders = {"s_p1p2p3p4p5", "s_p2p1p3p4p5", "s_p3p1p2p5p4p8p7p6"};
  for (const auto& o : orders)
    ASSERT_EQ(post("upload_order", {{"api", "rizerir"}, {"version", "1"}, {"usrId", usr}, {"device_key", key}, {"lang", "ja"},
                                    {"order[" + o + "]", o}})
                  .value("result_code", 0),
              200);
  client.stop();  // close the kept-alive connection

  kill(c.pid, SIGTERM);
  EXPECT_EQ(waitExit(c.pid), 0);
  fclose(c.out);

  std::string error;
  // Opened only after the child has exited, so the rows counted here come from the file and not
  // from the server's memory.
  auto reopened = openDatabase(db, &error);
  ASSERT_TRUE(reopened) << error;
  // Starting at -1 keeps a query that never ran apart from one that found no rows.
  int64_t stored = -1;
  reopened->run([&](Tx& tx) {
    stored = tx.exec("SELECT count(*) FROM player_orders WHERE usr_id = ?1", {usr}).rows.at(0).integer(0);
  });
  EXPECT_EQ(stored, 3);
  reopened.reset();
  // The log says it stopped on SIGTERM, and nothing of the id.
  std::string text;
  if (FILE* f = fopen(log.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    fclose(f);
  }
  EXPECT_NE(text.find("stopping on SIGTERM"), std::string::npos) << text;
  EXPECT_NE(text.find("velk-server stopped"), std::string::npos) << text;
  EXPECT_EQ(text.find(usr), std::string::npos);
  EXPECT_EQ(text.find(key), std::string::npos);
  std::filesystem::remove_all(dir);
}

// Requests fully sent when SIGTERM comes, on open connections or still
// waiting to be taken in, are all answered, and what they stored is kept.
TEST(ServerProgram, SigtermAnswersEveryRequestSentBeforeIt) {
  char tmpl[] = "/tmp/velk-server-proc-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl, db = dir + "/s.db";
  Child c = spawn({"--listen", "127.0.0.1:0", "--db", db});
  ASSERT_GT(c.pid, 0);
  char line[256] = {};
  ASSERT_TRUE(fgets(line, sizeof line, c.out));
  int port = 0;
  ASSERT_EQ(std::sscanf(line, "listening on 127.0.0.1:%d", &port), 1) << line;
  httplib::Client client("127.0.0.1", port);
  auto up = client.Post("/rizerir/tool/signup", "api=rizerir&version=1&lang=ja", "application/x-www-form-urlencoded");
  ASSERT_TRUE(up);
  auto j = nlohmann::json::parse(up->body, nullptr, false);
  const std::string usr = j.value("usrId", ""), key = j.value("device_key", "");
  client.stop();

  // 48 different orders, one request each on a connection of its own.
  std::vector<std::string> orders;
  std::vector<int> perm = {1, 2, 3, 4, 5, 6, 7, 8};
  // Starting from the sorted sequence, next_permutation gives a new arrangement each time, and 8!
  // = 40320 is far more than 48. The first two orders end in p7p8 and p8p7.
  while (orders.size() < 48) {
    std::string o = "s_";
    for (int k : perm) o += "p" + std::to_string(k);
    orders.push_back(o);
    std::next_permutation(perm.begin(), perm.end());
  }
  std::vector<int> fds;
  for (const auto& o : orders) {
    std::string body = formEncode({{"api", "rizerir"}, {"version", "1"}, {"usrId", usr}, {"device_key", key},
                                   {"lang", "ja"}, {"order[" + o + "]", o}});
    std::string request = "POST /rizerir/tool/upload_order HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                          "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                          std::to_string(body.size()) + "\r\n\r\n" + body;
    // Plain sockets allow every request to be sent without waiting for an answer, which the
    // blocking client calls above would do.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    // The full length must be accepted here, since the test is about requests sent completely
    // before the signal. MSG_NOSIGNAL turns a closed peer into an error return instead of a
    // SIGPIPE that would end the test process.
    ASSERT_EQ(::send(fd, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
    fds.push_back(fd);
  }
  // No answer has been read yet, so the requests may be at different stages when the signal
  // arrives.
  kill(c.pid, SIGTERM);
  int answered = 0;
  for (int fd : fds) {
    std::string got;
    char buf[4096];
    pollfd pfd{fd, POLLIN, 0};
    // Stops at the first closing brace, which ends a flat JSON object, so the server need not
    // close the connection. Otherwise the loop ends on a closed or failed socket, or after 10
    // seconds without data.
    while (got.find("}") == std::string::npos && ::poll(&pfd, 1, 10000) > 0) {
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
    }
    // The condition adds 1 or 0. Searching backwards from position 0 can match only at the start,
    // so this demands a 200 status line as well as a result code of 200 in the body.
    answered += got.rfind("HTTP/1.1 200", 0) == 0 && got.find("\"result_code\":200") != std::string::npos;
    ::close(fd);
  }
  EXPECT_EQ(answered, 48);
  EXPECT_EQ(waitExit(c.pid), 0);
  fclose(c.out);

  std::string error;
  auto reopened = openDatabase(db, &error);
  ASSERT_TRUE(reopened) << error;
  int64_t stored = -1;
  reopened->run([&](Tx& tx) {
    stored = tx.exec("SELECT count(*) FROM player_orders WHERE usr_id = ?1", {usr}).rows.at(0).integer(0);
  });
  // One row for each request, because the 48 orders all differ.
  EXPECT_EQ(stored, 48);
  reopened.reset();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace velk::server::testing
