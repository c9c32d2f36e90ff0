// One connection to the leaderboard database, as the store uses it: statements with numbered
// parameters ($1, $2 ...) whose rows come back as text. Two kinds: an SQLite file (the
// default, one file beside the server) and a PostgreSQL server reached through libpq (a
// studio's deployment, shared by several leaderboard servers).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tools
{

using SqlParam = std::variant<std::int64_t, std::string>;
using SqlRow = std::vector<std::optional<std::string>>;

struct SqlResult
{
    bool ok = false;
    std::vector<SqlRow> rows;
    std::int64_t changed = 0; // rows written by an INSERT, UPDATE or DELETE
    std::string error;
    bool retry = false; // a busy database, a lost connection or a conflict: the same work may succeed again
};

class SqlLink
{
  public:
    virtual ~SqlLink() = default;
    virtual SqlResult Run(const std::string& sql, const std::vector<SqlParam>& params = {}) = 0;
    // A transaction that takes the write lock at once (SQLite) or a plain one (PostgreSQL).
    virtual SqlResult Begin() = 0;
    // Called before work is handed out: reconnects a lost connection; false when it cannot.
    virtual bool Healthy() = 0;
    // Runs a series of statements with no parameters (the migrations).
    virtual SqlResult Script(const std::string& sql) = 0;
    // Takes the lock that keeps two servers from migrating one database at once (inside a
    // transaction).
    virtual SqlResult LockForMigration() = 0;
    virtual const char* Kind() const = 0;
};

// "sqlite:PATH" or a plain path: an SQLite file, made when missing. Anything starting with
// "postgresql://", "postgres://" or holding "host=" / "dbname=": PostgreSQL. Null with a
// reason when it cannot be opened; a file that is not a database is never overwritten.
std::unique_ptr<SqlLink> OpenSqlLink(const std::string& where, std::string& error);
bool IsPostgres(const std::string& where);

} // namespace tools
