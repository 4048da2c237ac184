#include "server/http_server.h"

#include <httplib.h>

#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <mutex>
#include <thread>

#include "online/protocol.h"

namespace velk::server {
namespace {

namespace p = velk::protocol;

// httplib's pool, with a start hook for every worker.
class WorkerPool : public httplib::TaskQueue {
 public:
  WorkerPool(int n, std::function<void()> on_start) {
    for (int i = 0; i < n; ++i)
      threads_.emplace_back([this, on_start] {
        if (on_start) on_start();
        work();
      });
  }
  void enqueue(std::function<void()> fn) override {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(fn));
    }
    cv_.notify_one();
  }
  void shutdown() override {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    cv_.notify_all();
    for (auto& t : threads_) t.join();
  }

 private:
  void work() {
    for (;;) {
      std::function<void()> fn;
      {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;
        fn = std::move(jobs_.front());
        jobs_.pop_front();
      }
      fn();
    }
  }
  std::vector<std::thread> threads_;
  std::deque<std::function<void()>> jobs_;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool stopping_ = false;
};

std::string utcStamp(int64_t ms) {
  std::time_t s = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  gmtime_r(&s, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms % 1000));
  return buf;
}

void setJson(httplib::Response& res, const Answer& a) {
  res.set_content(a.text(), "application/json; charset=utf-8");
}

}  // namespace

HttpServer::HttpServer(Database& db, ServerOptions options)
    : service_(db, options.service), options_(std::move(options)), http_(std::make_unique<httplib::Server>()) {
  auto& s = *http_;
  const int threads = options_.threads < 1 ? 1 : options_.threads;
  auto on_start = options_.on_worker_start;
  s.new_task_queue = [threads, on_start] { return new WorkerPool(threads, on_start); };
  s.set_payload_max_length(options_.max_body);
  s.set_keep_alive_max_count(1000);
  s.set_tcp_nodelay(true);
  // httplib listens with a backlog of 5, too short for a burst of players:
  // note the socket here and listen again with a longer queue after the bind.
  s.set_socket_options([this](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listen_socket_ = static_cast<int>(sock);
  });

  for (Endpoint e : allEndpoints()) {
    std::string path = std::string(p::kBasePath) + std::string(nameOf(e));
    // The body is read here rather than by httplib, which refuses form
    // bodies over 8 KiB on its own.
    s.Post(path, [this, e](const httplib::Request& req, httplib::Response& res,
                           const httplib::ContentReader& reader) {
      auto t0 = std::chrono::steady_clock::now();
      std::string body;
      bool read;
      if (req.is_multipart_form_data()) {
        // No request of the game: the parts are read past and refused.
        reader([](const httplib::MultipartFormData&) { return true; }, [](const char*, size_t) { return true; });
        read = false;
      } else {
        read = reader([&](const char* data, size_t n) {
          body.append(data, n);
          return body.size() <= options_.max_body;
        });
      }
      Answer a = read ? service_.handle(e, req.get_header_value("Content-Type"), body, req.remote_addr)
                      : Answer{{{std::string(p::kResultCode), p::kResultBadRequest},
                                {std::string(p::kMessage), std::string(messageFor(p::kResultBadRequest))}}};
      if (!read) {
        res.status = body.size() > options_.max_body || res.status == 413 ? 413 : 400;
        res.set_header("Connection", "close");
      }
      setJson(res, a);
      auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
      // Only the address, the endpoint and the outcome: never a field.
      logLine(utcStamp(service_.now()) + " " + req.remote_addr + " " + std::string(nameOf(e)) + " " +
              std::to_string(a.code()) + " " + std::to_string(us.count()) + "us");
    });
  }
  if (options_.web_dir) {
    // httplib compresses these answers itself (with what the request takes).
    auto httplibCompresses = [](std::string_view type) {
      return (type.starts_with("text/") && type != "text/event-stream") || type == "image/svg+xml" ||
             type == "application/javascript" || type == "application/json" || type == "application/xml" ||
             type == "application/xhtml+xml";
    };
    web_ = std::make_unique<WebFiles>(*options_.web_dir, httplibCompresses);
    s.Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
      WebAnswer a = web_->get(req.path, req.get_header_value("Accept-Encoding"),
                                      req.get_header_value("If-None-Match"));
      res.status = a.status;
      for (const auto& [k, v] : a.headers) res.set_header(k.c_str(), v);
      if (a.status != 304) res.set_content(std::move(a.body), a.contentType.c_str());
      logLine(utcStamp(service_.now()) + " " + req.remote_addr + " GET " + std::to_string(a.status));
    });
  }
  // Anything else (another path or method, a body over the limit, a request
  // httplib cannot read) still gets an answer the game can read.
  s.set_error_handler([this](const httplib::Request& req, httplib::Response& res) {
    if (!res.body.empty()) return;  // an endpoint's own refusal
    Answer a;
    a.json = {{std::string(p::kResultCode), p::kResultBadRequest},
              {std::string(p::kMessage), std::string(messageFor(p::kResultBadRequest))}};
    setJson(res, a);
    logLine(utcStamp(service_.now()) + " " + req.remote_addr + " - " + std::to_string(p::kResultBadRequest) +
            " http " + std::to_string(res.status));
  });
}

HttpServer::~HttpServer() = default;

int HttpServer::bind(const std::string& host, int port) {
  int bound = port == 0 ? http_->bind_to_any_port(host) : (http_->bind_to_port(host, port) ? port : -1);
  if (bound > 0 && listen_socket_ >= 0) ::listen(listen_socket_, kListenBacklog);
  return bound;
}

bool HttpServer::run() {
  bool ok = stop_requested_ ? true : http_->listen_after_bind();
  finished_ = true;
  return ok;
}

void HttpServer::stop() {
  stop_requested_ = true;
  // httplib ignores a stop before its loop runs: wait for the loop (or for
  // run() to have given up) first.
  while (!http_->is_running() && !finished_) std::this_thread::yield();
  http_->stop();
}

void HttpServer::waitUntilRunning() {
  while (!http_->is_running() && !finished_) std::this_thread::yield();
}

void HttpServer::logLine(std::string_view line) {
  if (options_.log) options_.log(line);
}

}  // namespace velk::server
