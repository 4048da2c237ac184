/*
 * Runs PostgreSQL's own command-line tools as child processes to make, start and stop a cluster.
 * start() finds the tools, makes the folder, settles which user owns it, then runs initdb, appends
 * the settings and starts the server. Creating a database and shutting down go through the same
 * command runner. The folder ties it together: it holds the data, logs and socket, and an empty
 * dir_ means there is nothing to clean up.
 */
#include "server/testkit/scratch_postgres.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace velk::server {

namespace fs = std::filesystem;

std::string ScratchPostgres::binDir() {
  auto usable = [](const fs::path& d) {
    return fs::exists(d / "initdb") && fs::exists(d / "pg_ctl") && fs::exists(d / "postgres") &&
           fs::exists(d / "createdb");
  };
  // When the variable is set it decides alone: an unusable folder gives "", not a search.
  if (const char* env = std::getenv("VELK_PG_BIN")) return usable(env) ? std::string(env) : std::string();
  std::error_code ec;
  std::vector<fs::path> found;
  for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec))
    if (usable(e.path() / "bin")) found.push_back(e.path() / "bin");
  if (found.empty()) return {};
  // Sorts by version as a number: for /usr/lib/postgresql/16/bin the key is 16. As text, "9.6"
  // would come after "16"; here 9 < 16, so back() is the newest.
  std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
    return std::atoi(a.parent_path().filename().c_str()) < std::atoi(b.parent_path().filename().c_str());
  });
  return found.back().string();
}

// Waits for the command and returns its exit code, or -1 if it could not be forked or waited for,
// or died by a signal. 126 means the child could not switch user or folder, 127 that execv failed.
int ScratchPostgres::runAsOwner(const std::vector<std::string>& argv) {
  // Everything the child needs is made before the fork: it only calls
  // async-signal-safe functions.
  std::string log = dir_ + "/commands.log";
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const bool switch_user = switch_user_;
  const uid_t uid = uid_;
  const gid_t gid = gid_;
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
      close(fd);
    }
    int null_in = open("/dev/null", O_RDONLY);
    if (null_in >= 0) dup2(null_in, 0);
    if (switch_user) {
      // Groups and gid go first, because after setuid the process may no longer change them.
      if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) _exit(126);
    }
    if (chdir(dir_.c_str()) != 0) _exit(126);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::unique_ptr<ScratchPostgres> ScratchPostgres::start(bool durable, std::string* error) {
  std::unique_ptr<ScratchPostgres> pg(new ScratchPostgres);
  pg->bin_ = binDir();
  if (pg->bin_.empty()) {
    *error = "PostgreSQL is not installed";
    return nullptr;
  }
  char tmpl[] = "/tmp/velk-pg-XXXXXX";
  if (!mkdtemp(tmpl)) {
    *error = "cannot make a temporary folder";
    return nullptr;
  }
  pg->dir_ = tmpl;
  if (geteuid() == 0) {
    struct passwd* pw = getpwnam("nobody");
    if (!pw) {
      *error = "running as root, and there is no user nobody to run PostgreSQL as";
      return nullptr;
    }
    pg->switch_user_ = true;
    pg->uid_ = pw->pw_uid;
    pg->gid_ = pw->pw_gid;
    if (chown(pg->dir_.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
      *error = "cannot hand the temporary folder to nobody";
      return nullptr;
    }
  }
  const std::string data = pg->dir_ + "/data";
  if (pg->runAsOwner({pg->bin_ + "/initdb", "-D", data, "-U", "velk", "-A", "trust", "-E", "UTF8",
                      "--no-locale", "--no-sync"}) != 0) {
    *error = "initdb failed (see " + pg->dir_ + "/commands.log)";
    pg->dir_.clear();  // keep the folder for a look
    return nullptr;
  }
  {
    // The last setting of a name wins in this file, so appending overrides what initdb wrote. The
    // block closes, and so flushes, the file before the server reads it. The fixed port only names
    // the socket file, so clusters in different folders do not clash.
    std::ofstream conf(data + "/postgresql.conf", std::ios::app);
    conf << "\nlisten_addresses = ''\n"
         << "unix_socket_directories = '" << pg->dir_ << "'\n"
         << "port = 5432\n"
         << "max_connections = 200\n"
         << "shared_buffers = 64MB\n";
    if (!durable) conf << "fsync = off\nsynchronous_commit = off\nfull_page_writes = off\n";
  }
  if (pg->runAsOwner({pg->bin_ + "/pg_ctl", "-D", data, "-l", pg->dir_ + "/server.log", "-w", "-t", "60",
                      "start"}) != 0) {
    *error = "PostgreSQL did not start (see " + pg->dir_ + "/server.log)";
    pg->dir_.clear();
    return nullptr;
  }
  return pg;
}

ScratchPostgres::~ScratchPostgres() {
  // Empty when no folder was made, or when start() gave it up so that the logs survive.
  if (dir_.empty()) return;
  // An immediate stop skips the shutdown checkpoint, which is no loss as the data is deleted next.
  // -w waits for the server to stop before the folder goes.
  runAsOwner({bin_ + "/pg_ctl", "-D", dir_ + "/data", "-m", "immediate", "-w", "stop"});
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

bool ScratchPostgres::createDatabase(const std::string& name, std::string* error) {
  if (runAsOwner({bin_ + "/createdb", "-h", dir_, "-p", "5432", "-U", "velk", name}) != 0) {
    *error = "createdb " + name + " failed";
    return false;
  }
  return true;
}

std::string ScratchPostgres::uri(const std::string& database) const {
  // libpq takes a host that begins with a slash as a socket folder. The name is inserted as it is,
  // so it must need no percent-encoding.
  return "postgresql:///" + database + "?host=" + dir_ + "&port=5432&user=velk";
}

}  // namespace velk::server
