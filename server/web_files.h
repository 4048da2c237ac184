// The browser version's files, served by the game server beside its
// endpoints (velk-server --web DIR), so that the page and the server share
// one origin. Paths resolve only inside DIR; a file is sent precompressed
// (its ".br" or ".gz" copy beside it) or gzipped on the fly when the browser
// takes it; files whose names carry a content hash are cached for good, the
// page, the service worker and the rest are revalidated by their ETag.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velk::server {

// The file a URL path names, relative to the served folder: percent-decoded,
// "." and empty segments dropped, a folder's path ("/" or ending in "/")
// naming its index.html. Nothing for ".." segments, hidden names (".git"),
// backslashes, NUL or a malformed percent sign.
std::optional<std::string> webRelativePath(std::string_view urlPath);

// The Content-Type of a file by its name (scripts as
// "application/javascript; charset=utf-8").
std::string_view webContentType(std::string_view name);

// A name such as "velk.0123456789abcdef.wasm": its contents never change.
bool contentHashed(std::string_view name);

enum class Encoding { Identity, Gzip, Brotli };
// The encodings an Accept-Encoding header takes (q=0 refuses one).
struct AcceptedEncodings {
  bool gzip = false, brotli = false;
};
AcceptedEncodings parseAcceptEncoding(std::string_view header);

struct WebAnswer {
  int status = 404;
  std::string contentType = "text/plain; charset=utf-8";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string header(std::string_view name) const;
};

class WebFiles {
 public:
  // Types that the HTTP layer compresses on its own: sent plain (with Vary).
  using CompressedElsewhere = std::function<bool(std::string_view contentType)>;

  // Serves the files under `root` (which must be a folder).
  explicit WebFiles(std::filesystem::path root, CompressedElsewhere compressedElsewhere = {});

  // The answer to a GET of `urlPath` with the request's Accept-Encoding and
  // If-None-Match headers.
  WebAnswer get(std::string_view urlPath, std::string_view acceptEncoding, std::string_view ifNoneMatch) const;

 private:
  struct Loaded {
    std::filesystem::file_time_type mtime;
    uintmax_t size = 0;
    std::shared_ptr<const std::string> body;
    std::string etag;
  };
  std::optional<Loaded> load(const std::filesystem::path& file) const;
  std::shared_ptr<const std::string> gzipped(const std::string& key, const Loaded& plain) const;

  std::filesystem::path root_;
  CompressedElsewhere compressedElsewhere_;
  mutable std::mutex mutex_;
  mutable std::map<std::string, Loaded> cache_;                               // by file path
  mutable std::map<std::string, std::shared_ptr<const std::string>> gzip_;  // by path + etag
};

}  // namespace velk::server
