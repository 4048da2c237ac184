#include "server/database.h"

#include <cstdlib>

namespace velk::server {

namespace {
const std::string kEmpty;
}

const std::string& Row::text(size_t i) const {
  const auto& c = cols.at(i);
  return c ? *c : kEmpty;
}

int64_t Row::integer(size_t i) const {
  const auto& c = cols.at(i);
  if (!c || c->empty()) return 0;
  return std::strtoll(c->c_str(), nullptr, 10);
}

std::unique_ptr<Database> openDatabase(const std::string& target, std::string* error) {
  if (target.rfind("postgresql://", 0) == 0 || target.rfind("postgres://", 0) == 0)
    return openPostgres(target, 16, error);
  return openSqlite(target, error);
}

}  // namespace velk::server
