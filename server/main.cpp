// velk-server: the game server. Stops on SIGTERM or SIGINT after answering
// every request it has taken in.
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <atomic>
#include <filesystem>
#include <cstdio>
#include <mutex>
#include <thread>

#include "server/database.h"
#include "server/http_server.h"
#include "server/options.h"
#include "server/secrets.h"

using namespace velk::server;

int main(int argc, char** argv) {
  std::string error;
  auto cl = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), &error);
  if (!cl) {
    std::fprintf(stderr, "velk-server: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  if (cl->help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!initSecrets()) {
    std::fprintf(stderr, "velk-server: libsodium cannot start\n");
    return 1;
  }

  std::FILE* log = stderr;
  if (cl->log_file) {
    log = std::fopen(cl->log_file->c_str(), "a");
    if (!log) {
      std::fprintf(stderr, "velk-server: cannot open the log file %s\n", cl->log_file->c_str());
      return 1;
    }
  }
  std::mutex log_mutex;
  auto write_log = [&](std::string_view line) {
    std::lock_guard lock(log_mutex);
    std::fwrite(line.data(), 1, line.size(), log);
    std::fputc('\n', log);
    std::fflush(log);
  };

  // Every open connection is a descriptor: take as many as the system allows.
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }

  // The signals are taken by one thread; every other thread inherits the mask.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  auto db = openDatabase(cl->db, &error);
  if (!db) {
    std::fprintf(stderr, "velk-server: %s\n", error.c_str());
    return 1;
  }

  ServerOptions options;
  options.service.maintenance_message = cl->maintenance_message;
  if (cl->web_dir) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::path(*cl->web_dir) / "index.html", ec)) {
      std::fprintf(stderr, "velk-server: %s has no index.html (build the browser version first)\n",
                   cl->web_dir->c_str());
      return 1;
    }
    options.web_dir = *cl->web_dir;
  }
  options.log = write_log;
  HttpServer server(*db, options);
  int port = server.bind(cl->host, cl->port);
  if (port < 0) {
    std::fprintf(stderr, "velk-server: cannot listen on %s:%d\n", cl->host.c_str(), cl->port);
    return 1;
  }
  std::printf("listening on %s:%d\n", cl->host.c_str(), port);
  std::fflush(stdout);
  write_log("velk-server listening on " + cl->host + ":" + std::to_string(port) +
            (cl->maintenance_message ? " (maintenance)" : "") + (cl->web_dir ? " with the web files of " + *cl->web_dir : ""));

  std::atomic<bool> finished{false};
  std::thread waiter([&] {
    int sig = 0;
    sigwait(&signals, &sig);
    if (finished) return;  // woken by the main thread below
    write_log(std::string("velk-server stopping on ") + (sig == SIGTERM ? "SIGTERM" : "SIGINT"));
    server.stop();
  });
  bool ok = server.run();
  // run() returns only after stop(), or if serving failed: then wake the waiter.
  finished = true;
  pthread_kill(waiter.native_handle(), SIGTERM);
  waiter.join();
  db.reset();  // closes the storage after the last answer
  write_log("velk-server stopped");
  if (log != stderr) std::fclose(log);
  return ok ? 0 : 1;
}
