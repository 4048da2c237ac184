// The browser version's files served by the game server: paths stay inside
// the folder, each file has its type, compression and caching, and the game's
// endpoints answer beside them on the same address.
#include <gtest/gtest.h>
#include <httplib.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "online/protocol.h"
#include "server/http_server.h"
#include "server/secrets.h"
#include "server/web_files.h"
#include "tests/server/fixture.h"

namespace velk::server::testing {
namespace {

namespace fs = std::filesystem;

// Checks the serving of static files in layers, from pure functions up to a running server. The
// first tests cover turning a URL into a relative path, choosing a content type, recognising
// hashed names and parsing Accept-Encoding. The fixture then builds a small site in a temporary
// folder, with a secret file just outside it, and asks WebFiles directly for answers. The last
// test puts the same folder behind the real HTTP server and requests pages and a game endpoint
// through one client.
TEST(WebPathTest, ResolvesInsideTheFolderOrNotAtAll) {
  struct Case {
    const char* url;
    std::optional<std::string> file;
  };
  // The query is dropped, repeated slashes and single dots vanish, and a folder gets its index
  // page. Rules apply to the decoded text, so %2e%2e is refused just like two dots, as are a
  // decoded backslash (%5c) and a zero byte (%00). Names starting with a dot and incomplete or
  // non-hex escapes are refused too.
  const Case cases[] = {
      {"/", "index.html"},
      {"/index.html", "index.html"},
      {"/index.html?server=none", "index.html"},
      {"/sub/", "sub/index.html"},
      {"//velk.js", "velk.js"},
      {"/./a/./b.png", "a/b.png"},
      {"/icon%2D192.png", "icon-192.png"},
      {"/%E3%83%99.txt", "\xE3\x83\x99.txt"},
      {"/../etc/passwd", std::nullopt},
      {"/a/../../x", std::nullopt},
      {"/%2e%2e/x", std::nullopt},
      {"/a/%2E%2E/x", std::nullopt},
      {"/.git/config", std::nullopt},
      {"/a%5c..%5cb", std::nullopt},
      {"/a%00.html", std::nullopt},
      {"/bad%4", std::nullopt},
      {"/bad%zz", std::nullopt},
      {"relative", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(webRelativePath(c.url), c.file) << c.url;
}

TEST(WebPathTest, TypesAndHashedNames) {
  EXPECT_EQ(webContentType("velk.0123456789abcdef.wasm"), "application/wasm");
  EXPECT_EQ(webContentType("manifest.webmanifest"), "application/manifest+json");
  EXPECT_EQ(webContentType("index.html"), "text/html; charset=utf-8");
  EXPECT_EQ(webContentType("sw.js"), "application/javascript; charset=utf-8");
  // Extensions match regardless of case.
  EXPECT_EQ(webContentType("ICON.PNG"), "image/png");
  // The dot belongs to the folder, so the file itself has no extension and gets the generic type.
  EXPECT_EQ(webContentType("dir.v1/noext"), "application/octet-stream");
  // A hashed name needs exactly 16 hex digits between two dots, with a name in front. The bare
  // digits further down fail for lack of that name.
  EXPECT_TRUE(contentHashed("velk.0123456789abcdef.wasm"));
  EXPECT_TRUE(contentHashed("sub/velk.0123456789abcdef.js"));
  EXPECT_FALSE(contentHashed("velk.0123456789abcde.wasm"));   // 15 digits
  EXPECT_FALSE(contentHashed("velk.0123456789abcdeg.wasm"));  // not hex
  EXPECT_FALSE(contentHashed("0123456789abcdef.wasm"));
  EXPECT_FALSE(contentHashed("index.html"));
}

TEST(WebPathTest, AcceptEncoding) {
  struct Case {
    const char* header;
    bool gzip, brotli;
  };
  // A weight of zero refuses an encoding, and an unreadable weight counts as refusal too. A star
  // covers encodings not named, so "*;q=0, gzip" leaves gzip accepted and brotli refused.
  const Case cases[] = {
      {"", false, false},
      {"gzip, deflate, br", true, true},
      {"gzip;q=0.5, br;q=0", true, false},
      {"BR", false, true},
      {"*", true, true},
      {"*;q=0, gzip", true, false},
      {"identity", false, false},
      {"gzip;q=oops", false, false},
  };
  for (const auto& c : cases) {
    auto a = parseAcceptEncoding(c.header);
    EXPECT_EQ(a.gzip, c.gzip) << c.header;
    EXPECT_EQ(a.brotli, c.brotli) << c.header;
  }
}

// Unpacks in one call and returns a marker text unless the stream ends properly, so plain input
// makes the comparison fail visibly. Output is limited to 1 MiB (1 << 20); anything larger would
// also give the marker.
std::string gunzip(const std::string& in) {
  z_stream z{};
  // 15 is the largest window size, and adding 16 tells zlib to expect a gzip header and trailer
  // instead of its own format.
  inflateInit2(&z, 15 + 16);
  std::string out(1 << 20, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  int rc = inflate(&z, Z_FINISH);
  out.resize(z.total_out);
  inflateEnd(&z);
  return rc == Z_STREAM_END ? out : "(not gzip)";
}

// Gives each test its own site folder and removes it afterwards. The process id and test name in
// the path keep parallel runs apart. The secret file lies in the parent of the served root, so any
// answer containing it means a path got out.
class WebFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = fs::temp_directory_path() / ("velk-web-files-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted run with the same process id may have left.
    fs::remove_all(base_);
    root_ = base_ / "site";
    fs::create_directories(root_ / "sub");
    write("index.html", "<!doctype html><title>VELK</title>" + std::string(400, ' '));
    write("sw.js", "self.addEventListener('fetch', () => {});");
    write(kWasm, std::string(5000, 'w'));
    write("icon-192.png", std::string(1000, 'p'));
    write("sub/index.html", "sub page");
    std::ofstream(base_ / "secret.txt") << "outside";
  }
  void TearDown() override { fs::remove_all(base_); }
  // Replaces existing content. The temporary stream closes at the end of the statement, so the
  // bytes are written out before the next line reads the file.
  void write(const std::string& name, const std::string& text) { std::ofstream(root_ / name, std::ios::binary) << text; }

  static constexpr const char* kWasm = "velk.0123456789abcdef.wasm";
  fs::path base_, root_;
};

TEST_F(WebFilesTest, EachFileWithItsTypeAndCaching) {
  WebFiles web(root_);
  // The arguments after the URL are the client's Accept-Encoding and the entity tags it already
  // holds; empty strings mean neither was sent.
  auto page = web.get("/", "", "");
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.contentType, "text/html; charset=utf-8");
  // With no-cache a browser may keep the page but must ask again before using it, which is how it
  // learns of new hashed file names.
  EXPECT_EQ(page.header("Cache-Control"), "no-cache");
  EXPECT_TRUE(page.body.starts_with("<!doctype html>"));
  EXPECT_EQ(web.get("/sw.js", "", "").header("Cache-Control"), "no-cache");
  auto wasm = web.get(std::string("/") + kWasm, "", "");
  EXPECT_EQ(wasm.contentType, "application/wasm");
  // 31536000 seconds are 365 days. So long a lifetime works because changed contents are expected
  // under a new hashed name.
  EXPECT_EQ(wasm.header("Cache-Control"), "public, max-age=31536000, immutable");
  EXPECT_EQ(wasm.body, std::string(5000, 'w'));
  EXPECT_EQ(web.get("/sub/", "", "").body, "sub page");
  EXPECT_EQ(web.get("/nothing.js", "", "").status, 404);
  // A path that is refused gives 400, while an acceptable path with no file behind it gives 404.
  EXPECT_EQ(web.get("/../secret.txt", "", "").status, 400);
}

TEST_F(WebFilesTest, ALinkOutOfTheFolderIsNotFollowed) {
  fs::create_symlink(base_ / "secret.txt", root_ / "link.txt");
  fs::create_directory_symlink(base_, root_ / "up");
  WebFiles web(root_);
  // These URLs contain nothing forbidden, so it is the place the link leads to that must be
  // checked. The answer is the same 404 as for a missing file.
  EXPECT_EQ(web.get("/link.txt", "", "").status, 404);
  EXPECT_EQ(web.get("/up/secret.txt", "", "").status, 404);
}

TEST_F(WebFilesTest, PrecompressedCopiesOnlyWhenTakenAndAsNew) {
  // The texts are not real compressed data. Getting them back unchanged shows that the stored copy
  // was sent, not a fresh compression.
  write(std::string(kWasm) + ".br", "brotli bytes");
  write(std::string(kWasm) + ".gz", "gzip bytes");
  WebFiles web(root_);
  const std::string url = std::string("/") + kWasm;
  // When the client takes both encodings, brotli wins.
  auto br = web.get(url, "gzip, br", "");
  EXPECT_EQ(br.header("Content-Encoding"), "br");
  EXPECT_EQ(br.body, "brotli bytes");
  // Tells caches in between to keep a separate answer for each Accept-Encoding.
  EXPECT_EQ(br.header("Vary"), "Accept-Encoding");
  auto gz = web.get(url, "gzip", "");
  EXPECT_EQ(gz.header("Content-Encoding"), "gzip");
  EXPECT_EQ(gz.body, "gzip bytes");
  auto plain = web.get(url, "", "");
  EXPECT_EQ(plain.header("Content-Encoding"), "");
  EXPECT_EQ(plain.body, std::string(5000, 'w'));
  // Each representation needs its own tag, or a client holding one could be told that another is
  // unchanged.
  EXPECT_NE(br.header("ETag"), plain.header("ETag"));
  EXPECT_NE(gz.header("ETag"), plain.header("ETag"));

  // A copy older than its file is stale: the file goes out, gzipped here.
  auto old = fs::last_write_time(root_ / kWasm) - std::chrono::hours(1);
  fs::last_write_time(root_ / (std::string(kWasm) + ".br"), old);
  fs::last_write_time(root_ / (std::string(kWasm) + ".gz"), old);
  auto fresh = web.get(url, "gzip, br", "");
  // Brotli was accepted as well, but compression on the fly gives gzip. Unpacking to the original
  // 5000 bytes rules out the stale placeholder.
  EXPECT_EQ(fresh.header("Content-Encoding"), "gzip");
  EXPECT_EQ(gunzip(fresh.body), std::string(5000, 'w'));
}

TEST_F(WebFilesTest, GzipsOnTheFlyButNotPictures) {
  WebFiles web(root_);
  auto page = web.get("/index.html", "gzip", "");
  EXPECT_EQ(page.header("Content-Encoding"), "gzip");
  EXPECT_EQ(gunzip(page.body), web.get("/index.html", "", "").body);
  auto png = web.get("/icon-192.png", "gzip, br", "");
  EXPECT_EQ(png.header("Content-Encoding"), "");
  // The picture goes out the same whatever the client accepts, so there is nothing for caches to
  // tell apart.
  EXPECT_EQ(png.header("Vary"), "");
}

TEST_F(WebFilesTest, AnUnchangedFileIsNotSentAgain) {
  WebFiles web(root_);
  auto first = web.get("/index.html", "gzip", "");
  std::string etag = first.header("ETag");
  ASSERT_FALSE(etag.empty());
  auto again = web.get("/index.html", "gzip", etag);
  EXPECT_EQ(again.status, 304);
  EXPECT_TRUE(again.body.empty());
  // The header may list several tags, and the W/ prefix of a weak tag is ignored in the
  // comparison.
  EXPECT_EQ(web.get("/index.html", "gzip", "\"other\", W/" + etag).status, 304);
  // The plain copy has its own tag; a changed file a new one.
  EXPECT_EQ(web.get("/index.html", "", etag).status, 200);
  write("index.html", "<!doctype html><title>new</title>" + std::string(400, ' '));
  // Moves the time forward by 2 seconds so that it differs from the first version's even where
  // file times are coarse.
  fs::last_write_time(root_ / "index.html", fs::last_write_time(root_ / "index.html") + std::chrono::seconds(2));
  auto changed = web.get("/index.html", "gzip", etag);
  EXPECT_EQ(changed.status, 200);
  EXPECT_NE(changed.header("ETag"), etag);
}

TEST_F(WebFilesTest, TheGameServerServesThePageBesideItsEndpoints) {
  std::string error;
  // The database sits beside the served folder, not in it, so it has no URL.
  auto db = openDatabase((base_ / "server.db").string(), &error);
  ASSERT_TRUE(db) << error;
  ServerOptions o;
  o.service.hash_cost = HashCost::minimal();
  o.threads = 2;
  o.web_dir = root_;
  HttpServer server(*db, o);
  int port = server.bind("127.0.0.1", 0);
  ASSERT_GT(port, 0);
  std::thread t([&] { server.run(); });
  server.waitUntilRunning();
  {
    httplib::Client c("127.0.0.1", port);
    // Asking for identity gives an uncompressed body to compare the gzip answer with.
    auto page = c.Get("/?server=none", {{"Accept-Encoding", "identity"}});
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_TRUE(page->body.starts_with("<!doctype html>"));
    // Sent once, compressed once: the page (httplib's own compression) and
    // the wasm (this folder's copy) both come back whole.
    c.set_decompress(true);
    auto gzPage = c.Get("/", {{"Accept-Encoding", "gzip"}});
    ASSERT_TRUE(gzPage);
    EXPECT_EQ(gzPage->body, page->body);
    // Unlike the placeholders in the earlier test, this copy must be real gzip, because the client
    // unpacks it.
    write(std::string(kWasm) + ".gz", [] {
      std::string out;
      z_stream z{};
      deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
      std::string in(5000, 'w');
      // deflateBound gives an upper limit for the compressed size, so a single deflate call with
      // Z_FINISH can complete; the string is then cut to the bytes produced.
      out.resize(deflateBound(&z, in.size()));
      z.next_in = reinterpret_cast<Bytef*>(in.data());
      z.avail_in = static_cast<uInt>(in.size());
      z.next_out = reinterpret_cast<Bytef*>(out.data());
      z.avail_out = static_cast<uInt>(out.size());
      deflate(&z, Z_FINISH);
      out.resize(z.total_out);
      deflateEnd(&z);
      return out;
    }());
    auto wasm = c.Get(std::string("/") + kWasm, {{"Accept-Encoding", "gzip"}});
    ASSERT_TRUE(wasm);
    EXPECT_EQ(wasm->get_header_value("Content-Encoding"), "gzip");
    // The client removes one layer of compression, so a body compressed twice would still be gzip
    // bytes here and fail to match.
    EXPECT_EQ(wasm->body, std::string(5000, 'w'));
    EXPECT_EQ(wasm->get_header_value("Content-Type"), "application/wasm");
    EXPECT_EQ(wasm->get_header_value("Cache-Control"), "public, max-age=31536000, immutable");
    auto head = c.Head("/sw.js");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    EXPECT_TRUE(head->body.empty());
    auto missing = c.Get("/no-such-file.js");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    auto escape = c.Get("/%2e%2e/secret.txt");
    ASSERT_TRUE(escape);
    EXPECT_EQ(escape->status, 400);
    EXPECT_EQ(escape->body.find("outside"), std::string::npos);
    // The game's requests on the same address.
    auto signUp = c.Post(std::string(protocol::kBasePath) + std::string(protocol::kSignUp), "", "application/x-www-form-urlencoded");
    ASSERT_TRUE(signUp);
    // The sign-up form was empty, so only the JSON type is checked: it shows that the game
    // endpoint answered and not the file lookup.
    EXPECT_EQ(signUp->get_header_value("Content-Type"), "application/json; charset=utf-8");
  }
  // The client's scope has ended, which closes its connection. Stopping must come before the join,
  // since the thread stays in run until then.
  server.stop();
  t.join();
}

}  // namespace
}  // namespace velk::server::testing
