/*
 * Sends statements with numbered parameters to SQLite or PostgreSQL and turns either answer into
 * the same result: rows of optional text, a change count and a retry flag. OpenSqlLink picks the
 * kind from the connection string and returns an opened link, or null with a reason. Run prepares
 * a statement text the first time it sees it and keeps it under that text, so later calls only
 * bind values and execute. Both classes hold their connection and statement map without a lock, so
 * a link must not be used by two threads at once.
 */
#include "tools/leaderboard/SqlLink.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <sys/stat.h>

#include <chrono>
#include <map>
#include <thread>

namespace tools
{
namespace
{
// ---- SQLite ----

class SqliteLink final : public SqlLink
{
  public:
    ~SqliteLink() override
    {
        // Statements go first: sqlite3_close refuses to close a connection that still has
        // unfinalized ones.
        for (auto& [sql, st] : m_statements)
            sqlite3_finalize(st);
        if (m_db)
            sqlite3_close(m_db);
    }

    bool Open(const std::string& path, std::string& error)
    {
        struct stat st
        {
        };
        const bool exists = stat(path.c_str(), &st) == 0;
        // A file that is there is opened as it is, never made afresh; only a missing one is made.
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (exists ? 0 : SQLITE_OPEN_CREATE);
        // A failed open usually still yields a handle, which carries the message and is closed by
        // the destructor; it is null only when memory ran out.
        if (sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr) != SQLITE_OK)
        {
            error = "cannot open " + path + ": " + (m_db ? sqlite3_errmsg(m_db) : "out of memory");
            return false;
        }
        sqlite3_busy_timeout(m_db, 5000);
        sqlite3_extended_result_codes(m_db, 1);
        // Pages are read through a mapping of the file: every write by another connection empties
        // each connection's page cache, and reading the pages again from the mapping costs
        // little.
        for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON",
                                   "PRAGMA mmap_size=1073741824"})
            if (const SqlResult r = Script(pragma); !r.ok)
            {
                error = path + " is not a leaderboard database or is damaged (" + r.error +
                        "); the server does not start and leaves the database as it is";
                return false;
            }
        return true;
    }

    SqlResult Run(const std::string& sql, const std::vector<SqlParam>& params) override
    {
        SqlResult r;
        // A new text gets a null entry here, which the prepare below fills through the reference.
        sqlite3_stmt*& st = m_statements[sql];
        if (!st)
        {
            // Parameters are written $1, $2 ... for both databases; SQLite numbers them ?1, ?2 ...
            std::string text = sql;
            // Every dollar sign is replaced, also inside a quoted literal, so statement texts may
            // use it for parameters only.
            for (char& c : text)
                if (c == '$')
                    c = '?';
            if (sqlite3_prepare_v3(m_db, text.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
            {
                // The entry is removed so that the next call prepares again; st refers into it and
                // must not be used after the erase.
                st = nullptr;
                m_statements.erase(sql);
                return Fail(r);
            }
        }
        // A statement that has been stepped must be reset before it accepts new bindings. Clearing
        // them makes a parameter left out of this call NULL instead of the last call's value.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        for (std::size_t i = 0; i < params.size(); ++i)
        {
            // SQLite counts parameters from 1, so params[0] fills ?1.
            const int at = static_cast<int>(i) + 1;
            if (const auto* n = std::get_if<std::int64_t>(&params[i]))
                sqlite3_bind_int64(st, at, *n);
            else
            {
                const std::string& s = std::get<std::string>(params[i]);
                sqlite3_bind_text(st, at, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
        }
        for (;;)
        {
            const int rc = sqlite3_step(st);
            if (rc == SQLITE_DONE)
                break;
            if (rc != SQLITE_ROW)
            {
                // Rows read before the failure stay in the result, so callers must check ok before
                // using them.
                Fail(r);
                sqlite3_reset(st);
                return r;
            }
            SqlRow row;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
            {
                // Asked before the text is fetched, because fetching may convert the value.
                // Integers arrive as decimal text, 42 as "42".
                if (sqlite3_column_type(st, c) == SQLITE_NULL)
                    row.emplace_back(std::nullopt);
                else
                {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                    row.emplace_back(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(st, c))));
                }
            }
            r.rows.push_back(std::move(row));
        }
        // Counts the latest INSERT, UPDATE or DELETE on this connection. A SELECT does not set it
        // to zero, so the number means something only after a write.
        r.changed = sqlite3_changes64(m_db);
        // Ends the read the statement holds open; a cached statement left unfinished would keep
        // its snapshot.
        sqlite3_reset(st);
        r.ok = true;
        return r;
    }

    // A plain BEGIN that reads first and writes later can be refused when another connection has
    // written in between.
    SqlResult Begin() override { return Script("BEGIN IMMEDIATE"); }
    bool Healthy() override { return m_db != nullptr; }
    SqlResult LockForMigration() override { return SqlResult{.ok = true}; } // BEGIN IMMEDIATE holds it

    SqlResult Script(const std::string& sql) override
    {
        SqlResult r;
        char* message = nullptr;
        // Runs the statements in order and stops at the first error. Earlier ones stay applied
        // unless the caller has opened a transaction.
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
        {
            Fail(r);
            if (message)
                r.error = message;
            sqlite3_free(message);
            return r;
        }
        r.ok = true;
        return r;
    }
    const char* Kind() const override { return "sqlite"; }

  private:
    // Reads the connection's latest error, so it must run before another call on m_db replaces it.
    // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT, 517, gives 5, which is SQLITE_BUSY,
    // and so allows a retry.
    SqlResult& Fail(SqlResult& r)
    {
        const int code = sqlite3_extended_errcode(m_db);
        r.ok = false;
        r.error = sqlite3_errmsg(m_db);
        r.retry = (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
        return r;
    }

    sqlite3* m_db = nullptr;
    std::map<std::string, sqlite3_stmt*> m_statements;
};

// ---- PostgreSQL ----

class PostgresLink final : public SqlLink
{
  public:
    ~PostgresLink() override
    {
        if (m_conn)
            PQfinish(m_conn);
    }

    bool Open(const std::string& where, std::string& error)
    {
        m_conn = PQconnectdb(where.c_str());
        if (!m_conn || PQstatus(m_conn) != CONNECTION_OK)
        {
            error = "cannot reach the PostgreSQL database: " + Message();
            return false;
        }
        // Without this, libpq prints the server's notices to stderr.
        PQsetNoticeProcessor(
            m_conn, [](void*, const char*) {}, nullptr);
        return true;
    }

    SqlResult Run(const std::string& sql, const std::vector<SqlParam>& params) override
    {
        std::string& name = m_prepared[sql];
        // Owns the characters that values points to, so it is sized once and must live until the
        // statement has run.
        std::vector<std::string> text(params.size());
        std::vector<const char*> values(params.size());
        std::vector<Oid> types(params.size());
        for (std::size_t i = 0; i < params.size(); ++i)
        {
            if (const auto* n = std::get_if<std::int64_t>(&params[i]))
            {
                text[i] = std::to_string(*n);
                types[i] = 20; // int8
            }
            else
            {
                text[i] = std::get<std::string>(params[i]);
                types[i] = 25; // text
            }
            values[i] = text[i].c_str();
        }
        // An empty name means not yet prepared in this session. The new entry is already counted,
        // so the first statement becomes s1; if a third fails, its entry is erased and the next
        // one is s3 again. Parameter types are fixed here, by the first call with this text.
        if (name.empty())
        {
            const std::string candidate = "s" + std::to_string(m_prepared.size());
            PGresult* p =
                PQprepare(m_conn, candidate.c_str(), sql.c_str(), static_cast<int>(params.size()), types.data());
            SqlResult r = Take(p);
            if (!r.ok)
            {
                m_prepared.erase(sql);
                return r;
            }
            name = candidate;
        }
        return Take(
            PQexecPrepared(m_conn, name.c_str(), static_cast<int>(params.size()), values.data(), nullptr, nullptr, 0));
    }

    SqlResult Begin() override { return Script("BEGIN"); }

    bool Healthy() override
    {
        // Looks only at the local state and sends nothing. A connection that dropped unnoticed
        // passes here, fails in its next statement, and is reset on the following call.
        if (PQstatus(m_conn) == CONNECTION_OK)
            return true;
        PQreset(m_conn);
        m_prepared.clear(); // a new session has no prepared statements
        return PQstatus(m_conn) == CONNECTION_OK;
    }

    SqlResult Script(const std::string& sql) override { return Take(PQexec(m_conn, sql.c_str())); }
    // Waits for any other holder and is released when the transaction ends. Servers sharing a
    // database must use the same key to exclude each other.
    SqlResult LockForMigration() override { return Script("SELECT pg_advisory_xact_lock(2424)"); }
    const char* Kind() const override { return "postgresql"; }

  private:
    std::string Message() const
    {
        std::string m = m_conn ? PQerrorMessage(m_conn) : "out of memory";
        while (!m.empty() && (m.back() == '\n' || m.back() == ' '))
            m.pop_back();
        return m;
    }

    // Takes ownership of p and clears it on both paths, after copying out what is needed. A null p
    // counts as a fatal error.
    SqlResult Take(PGresult* p)
    {
        SqlResult r;
        const ExecStatusType status = p ? PQresultStatus(p) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        {
            // Without an SQLSTATE only the connection's status decides on a retry. For example,
            // 40001 matches "40" and is retried, while 23505, a duplicate key, is not.
            const char* state = p ? PQresultErrorField(p, PG_DIAG_SQLSTATE) : nullptr;
            const std::string code = state ? state : "";
            r.error = p && PQresultErrorMessage(p)[0] ? PQresultErrorMessage(p) : Message();
            while (!r.error.empty() && r.error.back() == '\n')
                r.error.pop_back();
            // Lost connections, serialization failures and deadlocks: the work may be done again.
            r.retry = PQstatus(m_conn) != CONNECTION_OK || code.rfind("40", 0) == 0 || code.rfind("08", 0) == 0 ||
                      code.rfind("57P", 0) == 0 || code == "55P03";
            if (p)
                PQclear(p);
            return r;
        }
        for (int i = 0; i < PQntuples(p); ++i)
        {
            SqlRow row;
            for (int c = 0; c < PQnfields(p); ++c)
            {
                // PQgetvalue gives an empty string for NULL too, so only this test tells them
                // apart.
                if (PQgetisnull(p, i, c))
                    row.emplace_back(std::nullopt);
                else
                    row.emplace_back(std::string(PQgetvalue(p, i, c), static_cast<std::size_t>(PQgetlength(p, i, c))));
            }
            r.rows.push_back(std::move(row));
        }
        const char* changed = PQcmdTuples(p);
        // The count is empty for commands such as BEGIN, and stoll would throw on that. The text
        // belongs to p, so it is read before PQclear.
        r.changed = changed && *changed ? std::stoll(changed) : 0;
        PQclear(p);
        r.ok = true;
        return r;
    }

    PGconn* m_conn = nullptr;
    std::map<std::string, std::string> m_prepared; // statement -> its name on the server
};
} // namespace

bool IsPostgres(const std::string& where)
{
    return where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0 ||
           where.find("host=") != std::string::npos || where.find("dbname=") != std::string::npos;
}

std::unique_ptr<SqlLink> OpenSqlLink(const std::string& where, std::string& error)
{
    // Each connection is used by one thread at a time, and the allocator keeps no statistics:
    // both spare a lock every thread would otherwise wait on. (Ignored when SQLite is running
    // already.)
    static const bool configured = []
    {
        // Has to happen before SQLite initializes; the static makes it run once even when several
        // threads open links together.
        sqlite3_config(SQLITE_CONFIG_MULTITHREAD);
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)configured;
    if (IsPostgres(where))
    {
        // A database that is still starting (or restarting) is given ten seconds.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;)
        {
            auto link = std::make_unique<PostgresLink>();
            if (link->Open(where, error))
                return link;
            // PQPING_NO_ATTEMPT means the settings themselves are unusable, so waiting cannot
            // help. Otherwise it tries again until the time is up, and error keeps the last
            // reason.
            if (std::chrono::steady_clock::now() >= end || PQping(where.c_str()) == PQPING_NO_ATTEMPT)
                return nullptr;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    }
    // The prefix is seven characters: "sqlite:a.db" opens "a.db".
    const std::string path = where.rfind("sqlite:", 0) == 0 ? where.substr(7) : where;
    auto link = std::make_unique<SqliteLink>();
    if (!link->Open(path, error))
        return nullptr;
    return link;
}

} // namespace tools
