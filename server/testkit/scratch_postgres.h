// A throw-away PostgreSQL cluster for the tests and the benchmark: initdb in
// a temporary folder, listening only on a Unix socket in that folder, stopped
// and deleted with the object. Root may not run a cluster, so as root the
// cluster runs as the user "nobody".
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace velk::server {

class ScratchPostgres {
 public:
  // The folder of initdb, pg_ctl and postgres, or "" when PostgreSQL is not
  // installed ($VELK_PG_BIN overrides the search of /usr/lib/postgresql/*/bin).
  static std::string binDir();

  // Nothing (with `error` set) if the cluster cannot be made. With `durable`
  // the cluster syncs its writes as a real one does; tests run without.
  static std::unique_ptr<ScratchPostgres> start(bool durable, std::string* error);
  ~ScratchPostgres();

  // Creates an empty database; false with `error` set on failure.
  bool createDatabase(const std::string& name, std::string* error);
  // A libpq URI for the database.
  std::string uri(const std::string& database) const;

 private:
  ScratchPostgres() = default;
  int runAsOwner(const std::vector<std::string>& argv);

  std::string bin_;
  std::string dir_;
  bool switch_user_ = false;
  unsigned uid_ = 0, gid_ = 0;
};

}  // namespace velk::server
