// The game server over HTTP: its endpoints under the base path as
// form-encoded POSTs, each answered with one JSON object.
//
// The connections live in libmicrohttpd's event loop, so a connection that
// only holds itself open, or sends a byte now and then, costs a socket and
// a little memory but never a thread: the endpoints run on a pool of
// workers of their own, and only once a request is complete. Every
// connection has a bounded time to send each request, and one address a
// bounded number of connections.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "server/database.h"
#include "server/service.h"
#include "server/web_files.h"

namespace velk::server {

struct ServerOptions {
  ServiceOptions service;
  // One line per request and per event, without any field of the request.
  std::function<void(std::string_view line)> log;
  // Workers that run the endpoints.
  int threads = 16;
  // Threads of the event loop that read and write the connections.
  int poll_threads = 2;
  size_t max_body = 64 * 1024;
  // Connections open at once, in all and from one address.
  int max_connections = 20000;
  int max_connections_per_address = 100;
  // A connection has this long to send a whole request, headers and body,
  // from its opening or from its previous answer; so kept-alive connections
  // idle that long are closed too.
  int request_timeout_ms = 20000;
  // A stop answers the requests taken in for at most this long.
  int stop_grace_ms = 30000;
  // The clock of those times, in milliseconds; a steady clock when empty
  // (the tests move their own).
  std::function<int64_t()> clock_ms;
  // Runs at the start of every worker thread (the benchmark pins them).
  std::function<void()> on_worker_start;
  // The folder of the browser version's files, answered to GET and HEAD
  // outside the game's own paths (none: no files).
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
  // Asks run() to stop (also before it started); returns at once.
  void stop();
  // Blocks until run() is accepting connections (or has given up).
  void waitUntilRunning();

  Service& service() { return service_; }
  // Connections open now.
  int connections() const;

  struct Impl;

 private:
  Service service_;
  ServerOptions options_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace velk::server
