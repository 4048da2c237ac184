// The game server over HTTP: its endpoints under the base path as
// form-encoded POSTs, each answered with one JSON object.
#pragma once

#include <atomic>
#include <filesystem>
#include <optional>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "server/database.h"
#include "server/service.h"
#include "server/web_files.h"

namespace httplib {
class Server;
}

namespace velk::server {

struct ServerOptions {
  ServiceOptions service;
  // One line per request and per event, without any field of the request.
  std::function<void(std::string_view line)> log;
  int threads = 16;
  size_t max_body = 64 * 1024;
  // Runs at the start of every worker thread (the benchmark pins them).
  std::function<void()> on_worker_start;
  // The folder of the browser version's files, answered to GET and HEAD
  // (none: no files).
  std::optional<std::filesystem::path> web_dir;
};

class HttpServer {
 public:
  HttpServer(Database& db, ServerOptions options);
  ~HttpServer();

  // Binds to host:port; port 0 picks a free one. The bound port, or -1.
  int bind(const std::string& host, int port);
  // Serves until stop(); every request taken in is answered before it returns.
  bool run();
  void stop();
  // Blocks until run() is accepting connections.
  void waitUntilRunning();

  Service& service() { return service_; }

 private:
  void logLine(std::string_view line);

  Service service_;
  ServerOptions options_;
  std::unique_ptr<httplib::Server> http_;
  std::unique_ptr<WebFiles> web_;
  static constexpr int kListenBacklog = 1024;
  int listen_socket_ = -1;
  std::atomic<bool> stop_requested_{false};
  std::atomic<bool> finished_{false};
};

}  // namespace velk::server
