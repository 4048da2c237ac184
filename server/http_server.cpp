/*
 * Accepts TCP connections, lets libmicrohttpd read and answer them on its event-loop threads, and
 * runs the requests on a separate pool of workers. onRequest gathers headers and body and hands
 * the request to a worker, which fills in the reply while the connection is suspended; onRequest
 * is then called again and queues it. The connection and request counts, shared under one mutex,
 * serve the connection limits, the time limits and the shutdown. bind() has to succeed before
 * run(), which blocks until stop() and then shuts down in a fixed order, giving requests under way
 * a grace period.
 */
#include "server/http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "online/protocol.h"

namespace velk::server {
namespace {

namespace p = velk::protocol;

// Everything of the game is under this path; the rest may be the web build.
constexpr std::string_view kGameRoot = "/rizerir/";

// Monotonic, so that setting the system's clock neither stretches nor shortens a time limit.
int64_t steadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// For example, 1500 is second 1 and 500 ms: 1970-01-01T00:00:01.500Z.
std::string utcStamp(int64_t ms) {
  std::time_t s = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  gmtime_r(&s, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms % 1000));
  return buf;
}

// The text is also the key of per_address, so the accepting side and onConnection must get the
// same one for a connection.
std::string addressText(const sockaddr* sa) {
  char buf[INET6_ADDRSTRLEN] = "?";
  if (!sa) return buf;
  if (sa->sa_family == AF_INET)
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(sa)->sin_addr, buf, sizeof buf);
  else if (sa->sa_family == AF_INET6)
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(sa)->sin6_addr, buf, sizeof buf);
  return buf;
}

// Replaces libmicrohttpd's unescaping in place; the callback has to return the string's length,
// here unchanged.
size_t keepEscapes(void*, MHD_Connection*, char* s) { return std::strlen(s); }

Answer refusal() {
  Answer a;
  a.json = {{std::string(p::kResultCode), p::kResultBadRequest},
            {std::string(p::kMessage), std::string(messageFor(p::kResultBadRequest))}};
  return a;
}

// The workers that run the endpoints.
class WorkerPool {
 public:
  WorkerPool(int n, const std::function<void()>& on_start) {
    // At least one thread, or queued jobs would never run. Each thread calls its own copy of
    // on_start before its first job.
    for (int i = 0; i < std::max(1, n); ++i)
      threads_.emplace_back([this, on_start] {
        if (on_start) on_start();
        work();
      });
  }
  // Jobs still queued are run before the threads end, since work() returns only on an empty queue.
  // run() relies on this: every suspended connection gets resumed.
  ~WorkerPool() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    cv_.notify_all();
    for (auto& t : threads_) t.join();
  }
  void enqueue(std::function<void()> fn) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(fn));
    }
    cv_.notify_one();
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
      // Called with the lock released, so that other workers can fetch jobs meanwhile.
      fn();
    }
  }
  std::vector<std::thread> threads_;
  std::deque<std::function<void()>> jobs_;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool stopping_ = false;
};

// A connection as the timekeeper sees it.
struct Conn {
  // Belongs to libmicrohttpd; kept here only so that the timekeeper can shut it down.
  int fd = -1;
  std::string address;
  // kReceiving begins once the headers are in; kWorking lasts from the hand-over to a worker until
  // the request is completed, and is exempt from the time limit.
  enum class Phase { kWaiting, kReceiving, kWorking } phase = Phase::kWaiting;
  int64_t since_ms = 0;  // of the opening, the previous answer or the work
  // Set when the socket was shut down, so it is not done again before the event loop closes the
  // connection.
  bool cut = false;
};

// One request, from its headers to its answer.
struct Request {
  Conn* conn = nullptr;
  std::string path, method, content_type, body;
  std::string accept_encoding, if_none_match;  // of a GET
  std::vector<std::pair<std::string, std::string>> headers;  // of the answer
  // Set only for a POST to a known endpoint path; answer() chooses its branch by it.
  std::optional<Endpoint> endpoint;
  bool too_large = false;
  // Handed to a worker or refused already. onRequest is called several times per request and must
  // do this once.
  bool submitted = false;
  // Stored by the worker after the reply's fields and loaded by the event loop before it reads
  // them, which makes those writes visible there.
  std::atomic<bool> ready{false};
  int status = 200;
  std::string reply, reply_type;
  bool close = false;
  std::chrono::steady_clock::time_point t0;
};

}  // namespace

struct HttpServer::Impl {
  Service& service;
  ServerOptions& options;
  int listen_fd = -1;
  // The acceptor polls the read end; run() writes to the other to end that poll at once.
  int wake_pipe[2] = {-1, -1};
  MHD_Daemon* daemon = nullptr;
  std::unique_ptr<WorkerPool> workers;
  // The browser version's files; they compress themselves.
  std::unique_ptr<WebFiles> web;
  // Full path to endpoint. Filled in the constructor and only read afterwards, hence no lock.
  std::unordered_map<std::string, Endpoint> endpoints;

  std::mutex mutex;  // everything below
  std::condition_variable cv;
  bool stop_requested = false;
  bool running = false;
  bool finished = false;
  int in_progress = 0;  // requests between their headers and their last byte out
  // Always in steadyMs() time, even with a clock from the options: the shutdown waits in real
  // time.
  int64_t last_activity_ms = 0;
  // A Conn is erased from here under the mutex before it is deleted, so the timekeeper cannot meet
  // a deleted one.
  std::unordered_set<Conn*> conns;
  // Open connections per address: raised in acceptAll, lowered on closing or when the hand-over
  // fails.
  std::unordered_map<std::string, int> per_address;

  Impl(Service& s, ServerOptions& opts) : service(s), options(opts) {
    if (options.web_dir) web = std::make_unique<WebFiles>(*options.web_dir);
    for (Endpoint e : allEndpoints()) endpoints.emplace(std::string(p::kBasePath) + std::string(nameOf(e)), e);
  }

  int64_t clock() const { return options.clock_ms ? options.clock_ms() : steadyMs(); }

  void log(const std::string& line) {
    if (options.log) options.log(line);
  }

  // --- the event loop's callbacks -----------------------------------------------

  static void onConnection(void* cls, MHD_Connection* c, void** socket_context, MHD_ConnectionNotificationCode code) {
    auto* self = static_cast<Impl*>(cls);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
      auto* conn = new Conn;
      const MHD_ConnectionInfo* fd = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CONNECTION_FD);
      const MHD_ConnectionInfo* addr = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
      conn->fd = fd ? fd->connect_fd : -1;
      conn->address = addressText(addr ? addr->client_addr : nullptr);
      conn->since_ms = self->clock();
      *socket_context = conn;
      std::lock_guard lock(self->mutex);
      self->conns.insert(conn);
    } else if (code == MHD_CONNECTION_NOTIFY_CLOSED) {
      auto* conn = static_cast<Conn*>(*socket_context);
      if (!conn) return;
      {
        std::lock_guard lock(self->mutex);
        self->conns.erase(conn);
        // Takes back what acceptAll counted. An address with no connection left keeps no entry, so
        // the map does not grow with every visitor.
        if (auto it = self->per_address.find(conn->address); it != self->per_address.end() && --it->second <= 0)
          self->per_address.erase(it);
      }
      self->cv.notify_all();
      delete conn;
      *socket_context = nullptr;
    }
  }

  static void onCompleted(void* cls, MHD_Connection*, void** con_cls, MHD_RequestTerminationCode) {
    auto* self = static_cast<Impl*>(cls);
    auto* req = static_cast<Request*>(*con_cls);
    if (!req) return;
    {
      std::lock_guard lock(self->mutex);
      if (req->conn) {
        req->conn->phase = Conn::Phase::kWaiting;
        req->conn->since_ms = self->clock();
      }
      --self->in_progress;
      // Stamped under the same lock as the count, so run() cannot see no requests together with an
      // outdated time and stop too early.
      self->last_activity_ms = steadyMs();
    }
    self->cv.notify_all();
    delete req;
    *con_cls = nullptr;
  }

  static MHD_Result onRequest(void* cls, MHD_Connection* c, const char* url, const char* method, const char*,
                              const char* data, size_t* size, void** con_cls) {
    // libmicrohttpd calls this repeatedly for one request: with the headers alone, with each piece
    // of the body, with size 0 at its end, and again after a resume. con_cls carries the Request
    // from call to call.
    auto* self = static_cast<Impl*>(cls);
    auto* req = static_cast<Request*>(*con_cls);
    if (!req) {
      req = new Request;
      *con_cls = req;
      req->t0 = std::chrono::steady_clock::now();
      req->path = url ? url : "";
      req->method = method ? method : "";
      auto header = [c](const char* name) {
        const char* v = MHD_lookup_connection_value(c, MHD_HEADER_KIND, name);
        return std::string(v ? v : "");
      };
      req->content_type = header(MHD_HTTP_HEADER_CONTENT_TYPE);
      req->accept_encoding = header(MHD_HTTP_HEADER_ACCEPT_ENCODING);
      req->if_none_match = header(MHD_HTTP_HEADER_IF_NONE_MATCH);
      if (req->method == MHD_HTTP_METHOD_POST)
        if (auto it = self->endpoints.find(req->path); it != self->endpoints.end()) req->endpoint = it->second;
      const MHD_ConnectionInfo* ctx = MHD_get_connection_info(c, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
      {
        std::lock_guard lock(self->mutex);
        // onCompleted makes the matching decrement.
        ++self->in_progress;
        req->conn = ctx ? static_cast<Conn*>(ctx->socket_context) : nullptr;
        // The time for the whole request runs on from the connection's
        // opening or its previous answer.
        if (req->conn) req->conn->phase = Conn::Phase::kReceiving;
      }
      // A body announced over the limit is refused before it is read, and
      // the connection closed rather than read to its end.
      const char* length = MHD_lookup_connection_value(c, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
      // A length of exactly max_body is still accepted.
      if (length && std::strtoull(length, nullptr, 10) > self->options.max_body) {
        req->submitted = true;
        self->answerTooLarge(*req);
        return self->queue(c, *req);
      }
      return MHD_YES;
    }
    if (*size > 0) {
      // A body that comes without its length is kept up to the limit; the
      // rest goes unread, until its end or the connection's time is up.
      if (!req->too_large && !req->submitted) {
        req->body.append(data, *size);
        // Tested after appending, so the body kept exceeds the limit by at most one piece; the
        // flag then stops further appending.
        if (req->body.size() > self->options.max_body) {
          req->too_large = true;
          req->body.clear();
        }
      }
      *size = 0;
      return MHD_YES;
    }
    if (req->too_large && !req->submitted) {
      req->submitted = true;
      self->answerTooLarge(*req);
      return self->queue(c, *req);
    }
    // The call after the resume: the worker is done and the reply can go out.
    if (req->ready) return self->queue(c, *req);
    if (req->submitted) return MHD_YES;
    req->submitted = true;
    {
      std::lock_guard lock(self->mutex);
      if (req->conn) {
        req->conn->phase = Conn::Phase::kWorking;
        req->conn->since_ms = self->clock();
      }
    }
    // Must come before the enqueue: a worker may finish at once, and its resume has to find the
    // connection suspended.
    MHD_suspend_connection(c);
    self->workers->enqueue([self, c, req] {
      self->answer(*req);
      // Set before the resume, as the event loop then calls onRequest, which looks at it. After
      // the resume the request may be completed and deleted at any time, so the worker must not
      // touch it again.
      req->ready = true;
      MHD_resume_connection(c);
    });
    return MHD_YES;
  }

  // The library copies the reply, so the response does not depend on the Request's lifetime.
  // Queueing takes a reference of its own; the destroy only gives up the one held here.
  MHD_Result queue(MHD_Connection* c, Request& req) {
    MHD_Response* res =
        MHD_create_response_from_buffer(req.reply.size(), req.reply.data(), MHD_RESPMEM_MUST_COPY);
    if (!res) return MHD_NO;
    if (!req.reply_type.empty()) MHD_add_response_header(res, MHD_HTTP_HEADER_CONTENT_TYPE, req.reply_type.c_str());
    if (req.close) MHD_add_response_header(res, MHD_HTTP_HEADER_CONNECTION, "close");
    for (const auto& [k, v] : req.headers) MHD_add_response_header(res, k.c_str(), v.c_str());
    MHD_Result r = MHD_queue_response(c, static_cast<unsigned>(req.status), res);
    MHD_destroy_response(res);
    return r;
  }

  void setJson(Request& req, const Answer& a) {
    req.reply = a.text();
    req.reply_type = "application/json; charset=utf-8";
  }

  std::string address(const Request& req) { return req.conn ? req.conn->address : std::string("?"); }

  // Runs on the event loop, not on a worker: the reply is fixed and needs no lookup.
  void answerTooLarge(Request& req) {
    req.status = 413;
    req.close = true;
    setJson(req, refusal());
    log(utcStamp(service.now()) + " " + address(req) + " - " + std::to_string(p::kResultBadRequest) + " http 413");
  }

  // Runs on a worker.
  void answer(Request& req) {
    if (req.endpoint) {
      Answer a;
      if (req.content_type.rfind("multipart/", 0) == 0) {
        // No request of the game: refused unread.
        a = refusal();
        req.status = 400;
        req.close = true;
      } else {
        // The HTTP status stays 200 even when the service refuses; the outcome is in the JSON
        // result code.
        a = service.handle(*req.endpoint, req.content_type, req.body, address(req));
      }
      setJson(req, a);
      // Counted from the headers' arrival, so it includes receiving the body and waiting for a
      // worker.
      auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - req.t0)
                    .count();
      // Only the address, the endpoint and the outcome: never a field.
      log(utcStamp(service.now()) + " " + address(req) + " " + std::string(nameOf(*req.endpoint)) + " " +
          std::to_string(a.code()) + " " + std::to_string(us) + "us");
      return;
    }
    const bool get = req.method == MHD_HTTP_METHOD_GET || req.method == MHD_HTTP_METHOD_HEAD;
    // Paths under the game's root never reach the web files: a GET of an endpoint gets the JSON
    // 404 below.
    if (get && web && req.path.rfind(kGameRoot, 0) != 0) {
      WebAnswer a = web->get(req.path, req.accept_encoding, req.if_none_match);
      req.status = a.status;
      req.headers = std::move(a.headers);
      // A 304 carries no body, only its headers.
      if (a.status != 304) {
        req.reply = std::move(a.body);
        req.reply_type = std::move(a.contentType);
      }
      log(utcStamp(service.now()) + " " + address(req) + " GET " + std::to_string(a.status));
      return;
    }
    // Anything else (another path or method) still gets an answer the game
    // can read.
    req.status = 404;
    setJson(req, refusal());
    log(utcStamp(service.now()) + " " + address(req) + " - " + std::to_string(p::kResultBadRequest) + " http 404");
  }

  // --- taking connections in ----------------------------------------------------

  // Hands every connection waiting on the listening socket to the event loop.
  void acceptAll() {
    for (;;) {
      sockaddr_storage sa{};
      socklen_t len = sizeof sa;
      int fd = accept4(listen_fd, reinterpret_cast<sockaddr*>(&sa), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) {
        // An interrupted call or a client already gone says nothing about the next connection in
        // the queue.
        if (errno == EINTR || errno == ECONNABORTED) continue;
        return;  // EAGAIN: none left (or out of descriptors: the next round)
      }
      const std::string addr = addressText(reinterpret_cast<sockaddr*>(&sa));
      {
        std::lock_guard lock(mutex);
        // Creates the entry at 0 for a new address, which is why a refusal with n == 0 removes it
        // again. With a limit of 2, connections pass at n = 0 and 1, and the third is closed.
        int& n = per_address[addr];
        if (n >= options.max_connections_per_address ||
            static_cast<int>(conns.size()) >= options.max_connections) {
          if (n == 0) per_address.erase(addr);
          ::close(fd);
          continue;
        }
        // Counted before the hand-over, because the connection may be closed on another thread as
        // soon as the library has it.
        ++n;
      }
      int yes = 1;
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
      if (MHD_add_connection(daemon, fd, reinterpret_cast<sockaddr*>(&sa), len) != MHD_YES) {
        // No connection came of it, so no closing will lower the count. The socket is the
        // library's from the call on, even when it fails, and is not closed here.
        std::lock_guard lock(mutex);
        if (--per_address[addr] <= 0) per_address.erase(addr);
      }
    }
  }

  void acceptLoop() {
    pollfd fds[2] = {{listen_fd, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}};
    for (;;) {
      fds[0].revents = fds[1].revents = 0;
      // The one-second limit lets stop_requested be noticed even without the wake-up byte.
      int n = ::poll(fds, 2, 1000);
      if (n < 0 && errno != EINTR) break;
      {
        std::lock_guard lock(mutex);
        if (stop_requested) break;
      }
      if (fds[0].revents & POLLIN) acceptAll();
    }
    // What the kernel has taken in is taken in: answered like the rest.
    acceptAll();
    ::close(listen_fd);
    // Keeps the destructor from closing the same descriptor number again.
    listen_fd = -1;
  }

  // Closes connections that took too long to send a request or its body
  // (shutting the socket down: the event loop then closes it as usual).
  void timekeeper() {
    // Held except during the wait, so no Conn can be deleted while the loop walks over them.
    std::unique_lock lock(mutex);
    while (!finished) {
      cv.wait_for(lock, std::chrono::milliseconds(100));
      const int64_t now = clock();
      for (Conn* conn : conns) {
        if (conn->cut || conn->phase == Conn::Phase::kWorking || conn->fd < 0) continue;
        // With a limit of 5000 ms and since_ms at 1000, the cut comes from 6001 on. Closing the
        // descriptor here instead would free its number for reuse while the library still works
        // with it.
        if (now - conn->since_ms > options.request_timeout_ms) {
          ::shutdown(conn->fd, SHUT_RDWR);
          conn->cut = true;
        }
      }
    }
  }
};

// Needs service_ declared before options_, so that options.service is read before the move, and
// both before impl_, which keeps references to them.
HttpServer::HttpServer(Database& db, ServerOptions options)
    : service_(db, options.service), options_(std::move(options)), impl_(std::make_unique<Impl>(service_, options_)) {}

// run() must have returned by now. It sets listen_fd to -1 once its acceptor has closed the
// socket, so after a full run only the pipe is left.
HttpServer::~HttpServer() {
  if (impl_->listen_fd >= 0) ::close(impl_->listen_fd);
  for (int fd : impl_->wake_pipe)
    if (fd >= 0) ::close(fd);
}

// Returns the port really bound, or -1. With port 0 the system picks one, and the result is how
// the caller learns it.
int HttpServer::bind(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  // For an empty host the name passed on is null, and AI_PASSIVE makes that the wildcard address.
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (getaddrinfo(host.empty() ? nullptr : host.c_str(), service.c_str(), &hints, &found) != 0) return -1;
  int fd = -1;
  for (addrinfo* a = found; a; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // A burst of players fills a short queue at once.
    if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, 4096) == 0) break;
    ::close(fd);
    fd = -1;
  }
  freeaddrinfo(found);
  if (fd < 0) return -1;
  sockaddr_storage sa{};
  socklen_t len = sizeof sa;
  getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
  int bound = sa.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&sa)->sin6_port)
                                       : ntohs(reinterpret_cast<sockaddr_in*>(&sa)->sin_port);
  // An earlier socket is replaced only now, so a failed bind leaves it in place.
  if (impl_->listen_fd >= 0) ::close(impl_->listen_fd);
  impl_->listen_fd = fd;
  return bound;
}

bool HttpServer::run() {
  Impl& m = *impl_;
  // Every early way out sets finished; otherwise waitUntilRunning() would block for good.
  auto give_up = [&](bool ok) {
    {
      std::lock_guard lock(m.mutex);
      m.finished = true;
    }
    m.cv.notify_all();
    return ok;
  };
  {
    std::lock_guard lock(m.mutex);
    // stop() may come before run(): nothing is started then, and that counts as success.
    if (m.stop_requested) {
      m.finished = true;
      m.cv.notify_all();
      return true;
    }
  }
  if (m.listen_fd < 0 || pipe2(m.wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return give_up(false);
  // Made before the daemon, whose first request may enqueue a job at once.
  m.workers = std::make_unique<WorkerPool>(options_.threads, options_.on_worker_start);
  // No listening socket for the daemon: acceptAll hands it connections after counting them.
  // onRequest needs suspend and resume, and the inter-thread channel lets a worker's resume wake
  // the event loop.
  const unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_USE_NO_LISTEN_SOCKET | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ITC;
  // The library's idle timeout is in whole seconds and 0 would switch it off, so a limit of 500 ms
  // becomes 1 here; the timekeeper applies the exact one.
  m.daemon = MHD_start_daemon(
      flags, 0, nullptr, nullptr, &Impl::onRequest, &m, MHD_OPTION_THREAD_POOL_SIZE,
      static_cast<unsigned>(std::max(1, options_.poll_threads)), MHD_OPTION_CONNECTION_LIMIT,
      static_cast<unsigned>(options_.max_connections + 16), MHD_OPTION_CONNECTION_TIMEOUT,
      static_cast<unsigned>(std::max(1, options_.request_timeout_ms / 1000)), MHD_OPTION_NOTIFY_CONNECTION,
      &Impl::onConnection, &m, MHD_OPTION_NOTIFY_COMPLETED, &Impl::onCompleted, &m,
      // Paths reach the endpoints and the files as they were sent: the files
      // decode their own.
      MHD_OPTION_UNESCAPE_CALLBACK, &keepEscapes, nullptr, MHD_OPTION_END);
  if (!m.daemon) {
    m.workers.reset();
    return give_up(false);
  }
  std::thread timekeeper([&] { m.timekeeper(); });
  std::thread acceptor([&] { m.acceptLoop(); });
  {
    std::lock_guard lock(m.mutex);
    m.running = true;
  }
  m.cv.notify_all();

  {
    std::unique_lock lock(m.mutex);
    m.cv.wait(lock, [&] { return m.stop_requested; });
  }
  // stop_requested is set by now, so the acceptor finds it on waking. The result may be ignored,
  // since its poll ends within a second anyway.
  [[maybe_unused]] auto w = ::write(m.wake_pipe[1], "x", 1);
  acceptor.join();  // nothing new comes in; the last waiting ones are in
  // Every request taken in is answered: wait until none is under way and
  // none has begun for a moment (data already sent on an open connection
  // is read within it), or the grace runs out.
  {
    const int64_t deadline = steadyMs() + options_.stop_grace_ms;
    std::unique_lock lock(m.mutex);
    // Starts the quiet period now, so even an idle server waits 200 ms for requests still on their
    // way.
    m.last_activity_ms = steadyMs();
    while (steadyMs() < deadline) {
      if (m.in_progress == 0 && steadyMs() - m.last_activity_ms >= 200) break;
      // Releases the mutex while waiting; onRequest and onCompleted need it to update the count.
      m.cv.wait_for(lock, std::chrono::milliseconds(20));
    }
  }
  // Workers still at a request (the grace ran out) finish it and hand its
  // connection back before the event loop stops.
  m.workers.reset();
  MHD_stop_daemon(m.daemon);
  m.daemon = nullptr;
  {
    std::lock_guard lock(m.mutex);
    // Ends the timekeeper, and only after the daemon has stopped, so slow connections are still
    // cut during the shutdown.
    m.finished = true;
    m.running = false;
  }
  m.cv.notify_all();
  timekeeper.join();
  return true;
}

// Only asks for the stop and returns; run() does the work. It locks a mutex, so it must not be
// called from a signal handler.
void HttpServer::stop() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stop_requested = true;
  }
  impl_->cv.notify_all();
}

void HttpServer::waitUntilRunning() {
  std::unique_lock lock(impl_->mutex);
  // Also returns when run() gave up or has ended, so a return alone does not mean that the server
  // is up.
  impl_->cv.wait(lock, [&] { return impl_->running || impl_->finished; });
}

int HttpServer::connections() const {
  std::lock_guard lock(impl_->mutex);
  return static_cast<int>(impl_->conns.size());
}

}  // namespace velk::server
