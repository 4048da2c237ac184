// The simulator's command line: orders, options, exit codes and its PNG output.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/sim_options.h"
#include "app/sim_run.h"

namespace velk::sim {
namespace {

// Tests the simulator on two levels. The first tests call the order check, the argument parser and
// the job count directly with tables of inputs; the later ones start the built velk-sim program
// through a shell and judge its exit status, printed lines and pictures. Tests that need files
// share a fixture that gives each test its own temporary folder, and the fixture that runs the
// program derives from it, so orders files, pictures and error output land in that folder. The
// program tests need the binary to be built under VELK_TEST_BINARY_DIR first.
struct OrderCase {
  const char* stage;
  const char* order;
  bool ok;
};

TEST(SimOrders, OnlyEverySlotOfTheStageExactlyOnceIsAnOrder) {
  // Some refused rows break a single rule: "p1p2p3p4p6" has the right length and no repeat for the
  // secret stage, so only the range check of its slots can refuse it.
  const OrderCase cases[] = {
      {"normal", "p3e6i5f3a3z3m6l3", true},
      {"normal", "p1r6i4d0c6r9a8t7", true},
      {"secret", "p5p4p3p2p1", true},
      {"normal", "p3p1p2p8p4p5p6", false},      // a slot short
      {"normal", "p3e6i5f3a3z3m6l3p7", false},  // too long
      {"normal", "p3p1p2p8p4p5p6p6", false},    // twice
      {"normal", "p3p1p2p9p4p5p6p7", false},    // no such slot
      {"normal", "p0p1p2p3p4p5p6p7", false},
      {"secret", "p1p2p3p4p6", false},          // p6 is a normal slot only
      {"secret", "p1r6i4d0c6r9a8t7", false},
      {"normal", "P3p1p2p8p4p5p6p7", false},
      {"normal", "", false},
      {"normal", "q3p1p2p8p4p5p6p7", false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.stage) + " " + c.order);
    // checkOrder returns a complaint or nothing, so an empty result is the good case and is
    // negated to match ok.
    EXPECT_EQ(!checkOrder(c.stage, c.order).has_value(), c.ok);
  }
  // The slots come back as written, not sorted.
  EXPECT_EQ(slotsOf("p3e6i5f3a3z3m6l3"), (std::vector<int>{3, 1, 2, 8, 4, 5, 6, 7}));
}

TEST(SimArgs, AreParsedOrRefusedWithAReason) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    // A piece of text that the refusal must contain; it is looked up only when parse returns one.
    const char* mentions;
  };
  // Several refused rows give no order either, such as "normal --jobs 0". They must still mention
  // the bad option, so its complaint has to come before the one about a missing order.
  const Case cases[] = {
      {{"normal", "--order", "p3e6i5f3a3z3m6l3"}, true, ""},
      {{"secret", "--order", "p1p2p3p4p5", "--seed", "42", "--json", "--trace"}, true, ""},
      {{"normal", "--order", "p3e6i5f3a3z3m6l3", "--png-at", "30:a.png", "--png-at", "60:b.png"}, true, ""},
      {{"--order", "p3e6i5f3a3z3m6l3"}, false, "STAGE"},
      {{"hard", "--order", "p3e6i5f3a3z3m6l3"}, false, "normal or secret"},
      {{"normal", "--order"}, false, "--order"},
      {{"normal", "--order", "p1p1p2p3p4p5p6p7"}, false, "twice"},
      {{"normal", "--seed", "x1"}, false, "--seed"},
      {{"normal", "--png-at", "30"}, false, "TICK:FILE"},
      {{"normal", "--png-at", "x:a.png"}, false, "TICK:FILE"},
      {{"normal", "--png-at", "5:"}, false, "TICK:FILE"},
      {{"normal", "--order", "p3e6i5f3a3z3m6l3", "--no-play", "--tap-at", "130:footer.sonota.sonota_btn"}, true, ""},
      {{"normal", "--tap-at", "130"}, false, "TICK:PATH"},
      {{"normal", "--tap-at", "x:back"}, false, "TICK:PATH"},
      {{"normal", "--bogus"}, false, "--bogus"},
      {{"normal", "extra", "--order", "p3e6i5f3a3z3m6l3"}, false, "extra"},
      {{"normal", "--orders-file", "/nonexistent/orders.txt"}, false, "cannot read"},
      {{"normal", "--order", "p3e6i5f3a3z3m6l3", "--jobs", "3"}, true, ""},
      {{"normal", "--jobs", "0"}, false, "--jobs"},
      {{"normal", "--jobs", "two"}, false, "--jobs"},
      {{"normal", "--jobs"}, false, "--jobs"},
      {{"secret", "--no-play"}, true, ""},
  };
  for (auto& c : cases) {
    std::string joined;
    for (auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    // A fresh object for each row, so that nothing an earlier row stored can reach this one.
    Options o;
    auto e = parse(c.args, o);
    // The reason is dereferenced only when there is one; reading an empty optional would be
    // undefined.
    EXPECT_EQ(!e.has_value(), c.ok) << (e ? *e : "");
    if (e) EXPECT_NE(e->find(c.mentions), std::string::npos) << *e;
  }
  Options o;
  ASSERT_FALSE(parse({"normal", "--order", "p3e6i5f3a3z3m6l3", "--png-at", "30:a.png", "--seed", "9"}, o));
  EXPECT_EQ(o.seed, 9u);
  ASSERT_EQ(o.pngAt.size(), 1u);
  // "30:a.png" is split at the colon into tick 30 and the file name.
  EXPECT_EQ(o.pngAt[0].first, 30u);
  EXPECT_EQ(o.pngAt[0].second, "a.png");
}

TEST(SimJobs, OrdersThatShareSomethingAreNotPlayedAtOnce) {
  struct Case {
    std::vector<std::string> args;
    // The number of orders played at once in the end, not the number asked for: two orders with
    // --jobs 8 give 2.
    unsigned jobs;
  };
  const Case cases[] = {
      {{"normal", "--order", "p3e6i5f3a3z3m6l3", "--order", "p1r6i4d0c6r9a8t7", "--jobs", "8"}, 2},  // no more than orders
      {{"normal", "--order", "p3e6i5f3a3z3m6l3", "--order", "p1r6i4d0c6r9a8t7", "--jobs", "1"}, 1},
      {{"secret", "--no-play", "--jobs", "4"}, 1},
      // One save folder, one game server, one picture file: one after another.
      {{"normal", "--order", "p3e6i5f3a3z3m6l3", "--order", "p1r6i4d0c6r9a8t7", "--jobs", "2", "--data-dir", "/tmp/x"}, 1},
      {{"normal", "--order", "p3e6i5f3a3z3m6l3", "--order", "p1r6i4d0c6r9a8t7", "--jobs", "2", "--server",
        "http://127.0.0.1:9"},
       1},
      {{"normal", "--order", "p3e6i5f3a3z3m6l3", "--order", "p1r6i4d0c6r9a8t7", "--jobs", "2", "--png-at", "9:a.png"}, 1},
  };
  for (auto& c : cases) {
    std::string joined;
    for (auto& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    Options o;
    ASSERT_FALSE(parse(c.args, o));
    EXPECT_EQ(jobsFor(o), c.jobs);
  }
  Options all;
  ASSERT_FALSE(parse({"normal", "--order", "p3e6i5f3a3z3m6l3", "--order", "p1r6i4d0c6r9a8t7"}, all));
  // Without --jobs only the lower bound is checked, so the test does not depend on a particular
  // default.
  EXPECT_GE(jobsFor(all), 1u);
}

struct OrdersFile : ::testing::Test {
  // The process id keeps test processes that run side by side apart, and the test name keeps the
  // tests of one process apart.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("velk-sim-test-" + std::to_string(::getpid()) + "-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { std::filesystem::create_directories(dir); }
  // GoogleTest calls this after a failed ASSERT too, so a failing test does not leave its folder
  // behind.
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The file name is fixed, so a second call in the same test replaces the first text. The stream
  // is a temporary that closes at the end of its statement, so the text is on disk before the path
  // is returned.
  std::string write(const std::string& text) {
    auto p = dir / "orders.txt";
    std::ofstream(p) << text;
    return p.string();
  }
};

TEST_F(OrdersFile, KeepsInputOrderAndSkipsBlankAndCommentLines) {
  Options o;
  // The second order has spaces on both sides and a carriage return before the newline; all of it
  // must be trimmed for the comparison below to hold.
  std::string f = write("p3e6i5f3a3z3m6l3\n\n# a comment\n  p1r6i4d0c6r9a8t7  \r\n");
  ASSERT_FALSE(parse({"normal", "--orders-file", f}, o));
  EXPECT_EQ(o.orders, (std::vector<std::string>{"p3e6i5f3a3z3m6l3", "p1r6i4d0c6r9a8t7"}));
}

TEST_F(OrdersFile, NamesTheLineOfAMalformedOrder) {
  Options o;
  std::string f = write("p3e6i5f3a3z3m6l3\np3p1p2\n");
  auto e = parse({"normal", "--orders-file", f}, o);
  ASSERT_TRUE(e);
  // Lines are counted from 1, so the short order on the second line is reported as ":2:".
  EXPECT_NE(e->find(":2:"), std::string::npos) << *e;
}

// --- the program itself ---------------------------------------------------------

struct Program : OrdersFile {
  struct Result {
    // The exit code, or -1 when the shell could not be started or did not exit normally.
    int status;
    std::string out;
  };
  // The arguments go into the shell command unquoted, so paths in them must hold no spaces or
  // shell characters. popen carries only standard output; the error text goes to err.txt, which
  // each run overwrites, so a test must read it before the next run.
  Result run(const std::string& args) {
    std::string bin = std::string(VELK_TEST_BINARY_DIR) + "/app/velk-sim";
    std::string cmd = bin + " " + args + " 2>" + (dir / "err.txt").string();
    Result r{-1, {}};
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    // pclose waits for the child and returns a wait status, not an exit code; WEXITSTATUS has a
    // meaning only when WIFEXITED holds.
    int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
  }
};

// The JSON lines of a run, in output order.
std::vector<std::string> linesOf(const std::string& out) {
  std::vector<std::string> lines;
  size_t at = 0;
  // Only text ended by a newline counts as a line: "a\nb" gives just "a", so an unfinished last
  // line shows up as a wrong line count.
  for (size_t nl; (nl = out.find('\n', at)) != std::string::npos; at = nl + 1) lines.push_back(out.substr(at, nl - at));
  return lines;
}

// Many orders in one process: every order is played on a fresh game, so an
// order's line is the same whether it is played alone, first or last, and on
// however many threads. Orders of different endings and side paths, so that
// anything one round leaves behind shows in the next.
TEST_F(Program, AnOrderGivesTheSameLineAloneFirstAndLastAndOnAnyNumberOfThreads) {
  struct Case {
    const char* stage;
    std::vector<std::string> orders;
  };
  const Case cases[] = {
      {"normal", {"p3e6i5f3a3z3m6l3", "p1r6i4d0c6r9a8t7", "p8p7p6p5p4p3p2p1", "p5p4p6p3p7p2p8p1", "p2p8p1p3p4p5p6p7"}},
      {"secret", {"p1p2p3p4p5", "p5p4p3p1p2", "p3p1p2p5p4", "p4p1p2p3p5", "p2p3p4p5p1"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.stage);
    const std::string& first = c.orders.front();
    // The reference run: one order in a process of its own, with nothing played before it.
    auto alone = run(std::string(c.stage) + " --json --jobs 1 --order " + first);
    ASSERT_EQ(alone.status, 0);
    auto aloneLines = linesOf(alone.out);
    ASSERT_EQ(aloneLines.size(), 1u);
    // first, the others, first again
    std::string text;
    for (auto& o : c.orders) text += o + "\n";
    text += first + "\n";
    std::string file = write(text);
    auto serial = run(std::string(c.stage) + " --json --jobs 1 --orders-file " + file);
    ASSERT_EQ(serial.status, 0);
    auto lines = linesOf(serial.out);
    // Five orders and the repeated first one make six lines.
    ASSERT_EQ(lines.size(), c.orders.size() + 1);
    EXPECT_EQ(lines.front(), aloneLines[0]);
    EXPECT_EQ(lines.back(), aloneLines[0]);
    // The loop stops before the repeated order, which is already compared above.
    for (size_t i = 0; i < c.orders.size(); ++i)
      EXPECT_EQ(nlohmann::json::parse(lines[i])["order"], c.orders[i]) << "lines in input order";
    // The same lines, in the same order, from threads playing side by side.
    auto threaded = run(std::string(c.stage) + " --json --jobs 3 --orders-file " + file);
    ASSERT_EQ(threaded.status, 0);
    // Comparing whole vectors checks contents and order together: threads may finish in another
    // order, but the lines must not show it.
    EXPECT_EQ(linesOf(threaded.out), lines);
  }
}

// The flags are those of the world the hero meets: the moon that rises after
// the last turn is up when the finale starts.
TEST_F(Program, ReportsTheWorldFlagsAsTheFinaleStarts) {
  auto r = run("secret --json --order p1p2p3p4p5");
  ASSERT_EQ(r.status, 0);
  // at(0) throws when nothing was printed, which fails the test instead of reading past an empty
  // vector.
  auto j = nlohmann::json::parse(linesOf(r.out).at(0));
  EXPECT_EQ(j["flags"]["moon_ready"], true) << j.dump();
}

TEST_F(Program, NoPlayNeedsNoOrder) {
  auto r = run("normal --no-play");
  ASSERT_EQ(r.status, 0);
  auto lines = linesOf(r.out);
  ASSERT_EQ(lines.size(), 1u);
  // The line is parsed as JSON although --json was not given.
  auto j = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(j["result"], "not played");
  // Without an order the key is left out, not written as an empty text.
  EXPECT_FALSE(j.contains("order"));
}

TEST_F(Program, ExitStatusesAndHelp) {
  auto help = run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: velk-sim"), std::string::npos);
  // No stage, an order of the wrong length and no order at all share exit status 2.
  EXPECT_EQ(run("").status, 2);
  EXPECT_EQ(run("normal --order p1p2").status, 2);
  EXPECT_EQ(run("normal").status, 2);  // no order
}

TEST_F(Program, PrintsOneJsonLinePerOrderInInputOrder) {
  std::string f = write("p3e6i5f3a3z3m6l3\np1r6i4d0c6r9a8t7\n");
  auto r = run("normal --json --orders-file " + f);
  ASSERT_EQ(r.status, 0);
  auto first = r.out.find("p3e6i5f3a3z3m6l3"), second = r.out.find("p1r6i4d0c6r9a8t7");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
  // Exactly two newlines, so any further line on standard output would fail here.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2);
}

// Width and height from a PNG's header, or {0, 0}.
std::pair<int, int> pngSize(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  // A PNG starts with 8 signature bytes, then 4 of chunk length and 4 of chunk type, so the width
  // begins at byte 16 and the height at byte 20; 24 bytes are enough.
  unsigned char h[24] = {};
  in.read(reinterpret_cast<char*>(h), 24);
  // A file that is absent or shorter than 24 bytes leaves the stream failed, which gives {0, 0} as
  // well.
  if (!in || h[0] != 0x89 || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
  // PNG numbers are big-endian: the bytes 0, 0, 1, 224 give 256 + 224 = 480.
  auto be = [&](int i) { return (h[i] << 24) | (h[i + 1] << 16) | (h[i + 2] << 8) | h[i + 3]; };
  return {be(16), be(20)};
}

TEST_F(Program, WritesTheStageAsPngAtTicksAndAtTheEnd) {
  auto a = dir / "at10.png", end = dir / "end.png";
  auto r = run("normal --order p3e6i5f3a3z3m6l3 --png-at 10:" + a.string() + " --png-at-end " + end.string());
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(pngSize(a), (std::pair<int, int>{480, 800}));
  EXPECT_EQ(pngSize(end), (std::pair<int, int>{480, 800}));
}

TEST_F(Program, TapsClipsAtTicksWithoutPlayingTheRound) {
  auto read = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  auto title = dir / "title.png", menu = dir / "menu.png";
  // Both pictures are taken at tick 150 and the runs differ only in the tap at tick 130, so a
  // difference between the files comes from the tap.
  auto plain = run("normal --order p3e6i5f3a3z3m6l3 --no-play --png-at 150:" + title.string());
  ASSERT_EQ(plain.status, 0);
  EXPECT_NE(plain.out.find("not played"), std::string::npos);
  auto tapped = run("normal --order p3e6i5f3a3z3m6l3 --no-play --tap-at 130:footer.sonota.sonota_btn --png-at 150:" +
                    menu.string());
  ASSERT_EQ(tapped.status, 0);
  EXPECT_EQ(pngSize(menu), (std::pair<int, int>{480, 800}));
  EXPECT_NE(read(title), read(menu));  // the menu is open over the title
  // A tap that no clip takes is said, and the run goes on.
  auto missed = run("normal --order p3e6i5f3a3z3m6l3 --no-play --tap-at 130:footer.nothing_here");
  EXPECT_EQ(missed.status, 0);
  EXPECT_NE(read(dir / "err.txt").find("was not taken"), std::string::npos);
}

}  // namespace
}  // namespace velk::sim
