/*
 * Answers GET requests for static files from one folder, with caching and compression. A URL path
 * is first turned into a clean relative path, then the file is loaded through an in-memory cache,
 * and last the plain, precompressed or freshly gzipped copy is chosen to suit the request. Each
 * copy has its own ETag, which decides between a full answer and a 304. Both caches are shared
 * between requests and guarded by one mutex.
 */
#include "server/web_files.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace velk::server {

namespace fs = std::filesystem;

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Includes the dot, and is empty when the last dot belongs to a folder: "v1.2/readme" has no
// extension.
std::string_view extensionOf(std::string_view name) {
  auto slash = name.rfind('/');
  auto dot = name.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  return name.substr(dot);
}

bool compressible(std::string_view type) {
  return type.starts_with("text/") || type.starts_with("application/javascript") ||
         type.starts_with("application/json") || type.starts_with("application/manifest+json") ||
         type == "application/wasm" || type == "application/octet-stream" || type == "image/svg+xml";
}

std::string trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return std::string(s);
}

std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

uint64_t fnv1a(std::string_view s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::optional<std::string> gzip(const std::string& in) {
  z_stream z{};
  // Window bits of 15 plus 16 ask zlib for a gzip header and trailer instead of its own format.
  if (deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
  // deflateBound gives the worst-case size, so a single deflate call with Z_FINISH can end the
  // stream; any other result counts as failure.
  std::string out(deflateBound(&z, in.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (rc != Z_STREAM_END) return std::nullopt;
  return out;
}

// An If-None-Match header names `etag` ("*" or one of a list, weak or not).
bool matches(std::string_view ifNoneMatch, std::string_view etag) {
  std::string_view rest = ifNoneMatch;
  while (!rest.empty()) {
    auto comma = rest.find(',');
    std::string one = trim(rest.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    if (one.starts_with("W/")) one.erase(0, 2);
    if (one == "*" || one == etag) return true;
  }
  return false;
}

}  // namespace

// Turns a URL path into a relative file path, or nothing if it is malformed or names a hidden or
// parent folder. "/a//./b%20c/?x" loses its query, decodes to "/a//./b c/", keeps the segments "a"
// and "b c", and as a folder becomes "a/b c/index.html".
std::optional<std::string> webRelativePath(std::string_view urlPath) {
  auto q = urlPath.find_first_of("?#");
  // Cut before decoding, so that an encoded %3F or %23 stays part of the file name.
  if (q != std::string_view::npos) urlPath = urlPath.substr(0, q);
  if (urlPath.empty() || urlPath.front() != '/') return std::nullopt;
  std::string decoded;
  for (size_t i = 0; i < urlPath.size(); ++i) {
    char c = urlPath[i];
    if (c == '%') {
      // Both digits must be there: in "/%4" i is 1 and the size 3, so the path is refused.
      if (i + 2 >= urlPath.size()) return std::nullopt;
      int hi = hexValue(urlPath[i + 1]), lo = hexValue(urlPath[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      c = static_cast<char>(hi * 16 + lo);
      i += 2;
    }
    if (c == '\0' || c == '\\') return std::nullopt;
    decoded += c;
  }
  std::string out;
  bool folder = decoded.back() == '/';
  size_t at = 0;
  // Splitting comes after decoding, so "%2e%2e" is caught as ".." and "%2f" separates like a plain
  // slash.
  while (at <= decoded.size()) {
    size_t next = decoded.find('/', at);
    if (next == std::string::npos) next = decoded.size();
    std::string_view seg(decoded.data() + at, next - at);
    at = next + 1;
    if (seg.empty() || seg == ".") continue;
    if (seg.front() == '.') return std::nullopt;  // "..", and hidden files
    if (!out.empty()) out += '/';
    out += seg;
  }
  if (folder || out.empty()) out += out.empty() ? "index.html" : "/index.html";
  return out;
}

std::string_view webContentType(std::string_view name) {
  static const std::map<std::string, std::string_view, std::less<>> types = {
      {".html", "text/html; charset=utf-8"},
      {".js", "application/javascript; charset=utf-8"},
      {".mjs", "application/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".wasm", "application/wasm"},
      {".data", "application/octet-stream"},
      {".png", "image/png"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".txt", "text/plain; charset=utf-8"},
  };
  auto it = types.find(lower(std::string(extensionOf(name))));
  return it == types.end() ? std::string_view("application/octet-stream") : it->second;
}

// Whether the name carries 16 hex digits before its extension, which get() takes to mean that its
// content never changes. For "app.0123456789abcdef.js" ext is 20 and the inner dot is at 3, so 20
// - 3 - 1 = 16 and it counts. A name must stand before the digits, hence dot == 0 is refused.
bool contentHashed(std::string_view name) {
  auto slash = name.rfind('/');
  if (slash != std::string_view::npos) name = name.substr(slash + 1);
  auto ext = name.rfind('.');
  if (ext == std::string_view::npos || ext < 17) return false;
  std::string_view stem = name.substr(0, ext);
  auto dot = stem.rfind('.');
  if (dot == std::string_view::npos || stem.size() - dot - 1 != 16 || dot == 0) return false;
  return std::all_of(stem.begin() + dot + 1, stem.end(), [](char c) { return hexValue(c) >= 0; });
}

AcceptedEncodings parseAcceptEncoding(std::string_view header) {
  AcceptedEncodings out;
  std::string_view rest = header;
  while (!rest.empty()) {
    auto comma = rest.find(',');
    std::string item = trim(rest.substr(0, comma));
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    auto semi = item.find(';');
    std::string coding = lower(trim(std::string_view(item).substr(0, semi)));
    double q = 1;
    if (semi != std::string::npos) {
      std::string params = lower(trim(std::string_view(item).substr(semi + 1)));
      // Only whether q is above zero matters, not its rank: "br;q=0.5" accepts, "gzip;q=0"
      // refuses. A q that cannot be read counts as 0.
      if (params.starts_with("q=")) {
        try {
          q = std::stod(params.substr(2));
        } catch (...) {
          q = 0;
        }
      }
    }
    bool ok = q > 0;
    if (coding == "gzip" || coding == "x-gzip") out.gzip = ok;
    else if (coding == "br") out.brotli = ok;
    else if (coding == "*") out.gzip = out.brotli = ok;
  }
  return out;
}

// Ignores case and returns the first match, or an empty string if there is none.
std::string WebAnswer::header(std::string_view name) const {
  for (const auto& [k, v] : headers)
    if (lower(k) == lower(std::string(name))) return v;
  return {};
}

// The root is resolved once here, because load() compares it with resolved file paths.
WebFiles::WebFiles(fs::path root, CompressedElsewhere compressedElsewhere)
    : root_(fs::weakly_canonical(std::move(root))), compressedElsewhere_(std::move(compressedElsewhere)) {}

// Returns the file's content and ETag, from the cache while time and size are both unchanged.
// Nothing comes back for a missing or unreadable file, a folder, or a path that resolves outside
// the root.
std::optional<WebFiles::Loaded> WebFiles::load(const fs::path& file) const {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  // Only what lies inside the folder, a link's target included.
  fs::path real = fs::weakly_canonical(file, ec);
  if (ec) return std::nullopt;
  // Compares whole path components, so with a root of /srv/web the file /srv/web2/a is outside,
  // though the text begins alike.
  auto [r, f] = std::mismatch(root_.begin(), root_.end(), real.begin(), real.end());
  if (r != root_.end()) return std::nullopt;
  auto mtime = fs::last_write_time(real, ec);
  auto size = fs::file_size(real, ec);
  if (ec) return std::nullopt;
  // Held through the read as well, so simultaneous requests for a new file read it once.
  std::lock_guard lock(mutex_);
  auto it = cache_.find(real.string());
  if (it != cache_.end() && it->second.mtime == mtime && it->second.size == size) return it->second;
  std::ifstream in(real, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  Loaded l{mtime, size, std::make_shared<const std::string>(text.str()), {}};
  char tag[40];
  // The quotes are part of the tag, as the header wants them, and get() relies on the closing one.
  std::snprintf(tag, sizeof tag, "\"%016llx\"", static_cast<unsigned long long>(fnv1a(*l.body)));
  l.etag = tag;
  cache_[real.string()] = l;
  return l;
}

// The ETag is part of the key, so changed content never meets an old gzip copy. Compression runs
// without the lock; two threads may both do it, and the later result simply replaces an equal one.
std::shared_ptr<const std::string> WebFiles::gzipped(const std::string& key, const Loaded& plain) const {
  {
    std::lock_guard lock(mutex_);
    auto it = gzip_.find(key + plain.etag);
    if (it != gzip_.end()) return it->second;
  }
  auto z = gzip(*plain.body);
  if (!z) return nullptr;
  auto shared = std::make_shared<const std::string>(std::move(*z));
  std::lock_guard lock(mutex_);
  // Clearing everything also drops copies of outdated content. Answers in progress keep theirs
  // through the shared_ptr. The test precedes the insert, so the map holds at most 257 entries.
  if (gzip_.size() > 256) gzip_.clear();
  gzip_[key + plain.etag] = shared;
  return shared;
}

WebAnswer WebFiles::get(std::string_view urlPath, std::string_view acceptEncoding,
                        std::string_view ifNoneMatch) const {
  WebAnswer a;
  auto rel = webRelativePath(urlPath);
  if (!rel) {
    a.status = 400;
    a.body = "bad path\n";
    return a;
  }
  fs::path file = root_ / *rel;
  auto plain = load(file);
  if (!plain) {
    a.status = 404;
    a.body = "not found\n";
    return a;
  }
  std::string_view type = webContentType(*rel);
  a.contentType = std::string(type);
  // no-cache still lets a browser store the file, but it must ask again each time, which the ETag
  // makes cheap.
  a.headers.emplace_back("Cache-Control", contentHashed(*rel) ? "public, max-age=31536000, immutable" : "no-cache");
  a.headers.emplace_back("X-Content-Type-Options", "nosniff");
  // A service worker may by default control only its own folder and below; this header widens that
  // to the whole site.
  if (*rel == "sw.js") a.headers.emplace_back("Service-Worker-Allowed", "/");

  // The copy to send: a precompressed one next to the file when it is as new,
  // else the file gzipped here when it is worth it.
  std::shared_ptr<const std::string> body = plain->body;
  std::string encoding, etag = plain->etag;
  // Here the plain body goes out, but Vary is still needed because the copy sent on may differ by
  // Accept-Encoding.
  if (compressible(type) && compressedElsewhere_ && compressedElsewhere_(type)) {
    a.headers.emplace_back("Vary", "Accept-Encoding");
  } else if (compressible(type)) {
    a.headers.emplace_back("Vary", "Accept-Encoding");
    AcceptedEncodings ok = parseAcceptEncoding(acceptEncoding);
    // Takes the file with ext appended, unless a copy has been chosen already, so brotli wins over
    // gzip when both are accepted. One older than the plain file is passed over as outdated.
    auto sibling = [&](const char* ext, const char* name) {
      if (!encoding.empty()) return;
      fs::path p = file;
      p += ext;
      std::error_code ec;
      if (!fs::exists(p, ec) || fs::last_write_time(p, ec) < plain->mtime) return;
      if (auto z = load(p)) {
        body = z->body;
        encoding = name;
        etag = z->etag;
      }
    };
    if (ok.brotli) sibling(".br", "br");
    if (ok.gzip) sibling(".gz", "gzip");
    if (encoding.empty() && ok.gzip && plain->body->size() > 256) {
      if (auto z = gzipped(file.string(), *plain)) {
        body = z;
        encoding = "gzip";
        // Puts the suffix inside the quotes: "0011223344556677" becomes "0011223344556677-gz", so
        // caches do not mix up the two copies.
        etag = plain->etag.substr(0, plain->etag.size() - 1) + "-gz\"";
      }
    }
    if (!encoding.empty()) a.headers.emplace_back("Content-Encoding", encoding);
  }
  a.headers.emplace_back("ETag", etag);
  // Compared only once the copy is chosen, since the tag must be that copy's. A 304 carries the
  // headers but no body.
  if (!ifNoneMatch.empty() && matches(ifNoneMatch, etag)) {
    a.status = 304;
    return a;
  }
  a.status = 200;
  a.body = *body;
  return a;
}

}  // namespace velk::server
