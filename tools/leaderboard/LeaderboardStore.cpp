/*
 * Keeps players, sessions, best scores and seen submissions in an SQL database, over a fixed pool
 * of connections. LeaderboardStore::Open connects once, lets Migrate check the database and bring
 * its schema up to date, and only then opens the remaining connections and hands them to an
 * SqlStore. The store's queries are lambdas passed to Read or Transact, which both go through
 * Attempt: it borrows a connection, retries passing failures and, for writes, commits or rolls
 * back. The scores table and the per-score tallies in board_counts must change in the same
 * transaction, because ranks are computed from both. The last error and the retry flag are kept
 * per thread, so requests running side by side do not mix them up.
 */
#include "tools/leaderboard/LeaderboardStore.h"

#include "tools/leaderboard/SqlLink.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace tools
{
namespace
{
// Each step moves the schema from one version to the next; a database is brought up to the
// newest in one transaction, and one newer than this list is refused.
const char* const kMigrations[] = {
    R"(
CREATE TABLE players (id TEXT PRIMARY KEY, secret_hash TEXT NOT NULL, name TEXT NOT NULL, created BIGINT NOT NULL);
CREATE TABLE sessions (token_hash TEXT PRIMARY KEY, player TEXT NOT NULL REFERENCES players(id),
                       expires BIGINT NOT NULL);
CREATE INDEX sessions_by_expiry ON sessions(expires);
CREATE TABLE scores (board TEXT NOT NULL, player TEXT NOT NULL REFERENCES players(id), score BIGINT NOT NULL,
                     early BIGINT NOT NULL, PRIMARY KEY (board, player));
CREATE INDEX scores_by_rank ON scores(board, score, early, player);
CREATE TABLE board_counts (board TEXT NOT NULL, score BIGINT NOT NULL, players BIGINT NOT NULL,
                           PRIMARY KEY (board, score));
CREATE TABLE submissions (player TEXT NOT NULL, id TEXT NOT NULL, taken BIGINT NOT NULL, PRIMARY KEY (player, id));
CREATE INDEX submissions_by_age ON submissions(taken);
)",
};

// The `early` column stores this minus the current time, so an earlier moment gives a larger
// number: a score made at 1000 gets 2^62 - 1000 and beats an equal one made at 2000, which gets
// 2^62 - 2000. Score, early and player can then all be sorted in one direction, which lets a
// single index and plain row comparisons do the ranking.
constexpr std::int64_t kEarliest = std::int64_t{1} << 62;
// board_counts holds, per board, how many players have each score, and under this score (below
// every real one) how many players the board has.
constexpr std::int64_t kPlayersRow = -1;

// Wall-clock time rather than a steady clock, because the values are stored and compared across
// restarts and between servers.
std::int64_t Micros()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Null, empty, unparsable and out-of-range text all read as 0, so a caller that must tell "no
// value" from a real 0 has to look at the rows themselves.
std::int64_t Number(const std::optional<std::string>& text)
{
    if (!text || text->empty())
        return 0;
    try
    {
        return std::stoll(*text);
    }
    catch (...)
    {
        return 0;
    }
}

// Per thread, so LastError() must be called on the thread whose call failed. A later success does
// not clear it.
thread_local std::string t_lastError;

// One store shared by the server's threads. A call borrows one link for its whole duration,
// retries included, and no link serves two calls at once.
class SqlStore final : public LeaderboardStore
{
  public:
    // Takes ownership of the links; the list must hold at least one, as the kind is read from the
    // first.
    SqlStore(std::vector<std::unique_ptr<SqlLink>> links) : m_links(std::move(links))
    {
        m_kind = m_links.front()->Kind();
        // PostgreSQL lets writers run side by side, so Submit has to lock the score row it is
        // about to replace. For SQLite the suffix stays empty and m_writeMutex queues the writers
        // instead.
        m_forUpdate = m_kind == std::string("postgresql") ? " FOR UPDATE" : "";
        m_serialWrites = m_kind == std::string("sqlite");
        for (auto& l : m_links)
            m_free.push_back(l.get());
    }

    bool AddPlayer(const StoredPlayer& p, std::int64_t now) override
    {
        return Transact(
            [&](SqlLink& l)
            {
                return Ok(l.Run("INSERT INTO players(id, secret_hash, name, created) VALUES($1, $2, $3, $4)",
                                {p.id, p.secretHash, p.name, now}));
            });
    }

    // The outer optional is empty when the database failed, the inner one when there is no such
    // player. Callers need both: the first is an outage, the second a plain answer.
    std::optional<std::optional<StoredPlayer>> Player(const std::string& id) override
    {
        std::optional<std::optional<StoredPlayer>> out;
        Read(
            [&](SqlLink& l)
            {
                SqlResult r = l.Run("SELECT secret_hash, name FROM players WHERE id = $1", {id});
                if (!Ok(r))
                    return false;
                // From here on the query counts as answered; the inner value stays empty unless a
                // row was found.
                out.emplace();
                if (!r.rows.empty())
                    *out = StoredPlayer{id, r.rows[0][0].value_or(""), r.rows[0][1].value_or("")};
                return true;
            });
        return out;
    }

    // An unchanged name matches no row and so writes nothing. An unknown id also returns true,
    // since the number of changed rows is not looked at.
    bool Rename(const std::string& id, const std::string& name) override
    {
        return Transact(
            [&](SqlLink& l) {
                return Ok(l.Run("UPDATE players SET name = $1 WHERE id = $2 AND name <> $1", {name, id}));
            });
    }

    bool AddSession(const std::string& tokenHash, const std::string& player, std::int64_t expires) override
    {
        return Transact(
            [&](SqlLink& l)
            {
                return Ok(l.Run("INSERT INTO sessions(token_hash, player, expires) VALUES($1, $2, $3)",
                                {tokenHash, player, expires}));
            });
    }

    // Same two levels as Player: outer empty for a failed database, inner empty for no live
    // session. A session whose expiry equals `now` is already over, which agrees with the `<=` in
    // Prune.
    std::optional<std::optional<std::string>> SessionPlayer(const std::string& tokenHash, std::int64_t now) override
    {
        std::optional<std::optional<std::string>> out;
        Read(
            [&](SqlLink& l)
            {
                SqlResult r =
                    l.Run("SELECT player FROM sessions WHERE token_hash = $1 AND expires > $2", {tokenHash, now});
                if (!Ok(r))
                    return false;
                out.emplace();
                if (!r.rows.empty())
                    *out = r.rows[0][0];
                return true;
            });
        return out;
    }

    // Records one score and keeps the player's highest. With 500 held, a 700 moves one player from
    // the 500 tally to the 700 tally and gives best 700; a 400 changes no score and gives best
    // 500, yet still counts as taken. An empty submission id skips the check for repeats.
    std::optional<SubmitOutcome> Submit(const std::string& board, const std::string& player, std::int64_t score,
                                        const std::string& submission, std::int64_t now) override
    {
        SubmitOutcome out;
        const bool ok = Transact(
            [&](SqlLink& l)
            {
                // The lambda may run several times, so whatever a rolled-back attempt left here
                // has to go.
                out = {};
                if (!submission.empty())
                {
                    // The insert itself is the test for a repeat: the primary key lets a player's
                    // submission id in once, even when two copies arrive together. Being in the
                    // same transaction as the score, the id disappears again if the score cannot
                    // be written, so a retry is not mistaken for a repeat.
                    SqlResult r = l.Run("INSERT INTO submissions(player, id, taken) VALUES($1, $2, $3) "
                                        "ON CONFLICT DO NOTHING",
                                        {player, submission, now});
                    if (!Ok(r))
                        return false;
                    // This id was counted before: answer with the best as it stands now, or 0
                    // without one, and leave `taken` false.
                    if (r.changed == 0)
                    {
                        SqlResult b =
                            l.Run("SELECT score FROM scores WHERE board = $1 AND player = $2", {board, player});
                        if (!Ok(b))
                            return false;
                        out.best = b.rows.empty() ? 0 : Number(b.rows[0][0]);
                        return true;
                    }
                }
                // On PostgreSQL this holds the row until commit, so two submissions of one player
                // cannot both compare against the same old score. A first score has no row to
                // lock; the conflict check after the insert covers that case.
                SqlResult held =
                    l.Run("SELECT score FROM scores WHERE board = $1 AND player = $2" + m_forUpdate, {board, player});
                if (!Ok(held))
                    return false;
                out.taken = true;
                if (held.rows.empty())
                {
                    SqlResult r = l.Run("INSERT INTO scores(board, player, score, early) VALUES($1, $2, $3, $4) "
                                        "ON CONFLICT DO NOTHING",
                                        {board, player, score, kEarliest - Micros()});
                    if (!Ok(r))
                        return false;
                    if (r.changed == 0) // another server wrote this player's first score meanwhile
                    {
                        // The insert succeeded without changing a row, so Ok() saw no error and
                        // the retry has to be asked for by hand. The next attempt starts a new
                        // transaction, finds the other writer's row and takes the update path.
                        t_lastError = "a concurrent first score";
                        m_retryThis = true;
                        return false;
                    }
                    out.best = score;
                    // The board's player count first (its row sorts lowest), then the score's.
                    return Count(l, board, kPlayersRow, 1) && Count(l, board, score, 1);
                }
                const std::int64_t old = Number(held.rows[0][0]);
                out.best = std::max(old, score);
                // An equal score stops here too, which keeps the old `early` value and with it the
                // player's place among ties.
                if (score <= old)
                    return true;
                // `early` is renewed with the score, so a player who climbs to a score others
                // already hold ranks behind them.
                SqlResult r = l.Run("UPDATE scores SET score = $1, early = $2 WHERE board = $3 AND player = $4",
                                    {score, kEarliest - Micros(), board, player});
                // The lower score's count first, then the higher: every writer takes them in
                // the same order.
                return Ok(r) && Count(l, board, old, -1) &&
                       Ok(l.Run("DELETE FROM board_counts WHERE board = $1 AND score = $2 AND players <= 0",
                                {board, old})) &&
                       Count(l, board, score, 1);
            });
        if (!ok)
            return std::nullopt;
        return out;
    }

    // Builds the board's top and, for a player with a score on it, their rank and up to `around`
    // neighbours on either side. A player without a score gets the top and the player count only;
    // nullopt means the database failed.
    std::optional<eng::LeaderboardView> View(const std::string& board, const std::string& player, int top,
                                             int around) override
    {
        eng::LeaderboardView v;
        const bool ok = Read(
            [&](SqlLink& l)
            {
                v = {};
                v.board = board;
                // MAX with COALESCE yields one row even for a board nobody has played, so reading
                // rows[0] below holds and gives 0.
                SqlResult n =
                    l.Run("SELECT COALESCE(MAX(players), 0) FROM board_counts WHERE board = $1 AND score = $2",
                          {board, kPlayersRow});
                if (!Ok(n))
                    return false;
                v.players = static_cast<int>(std::min<std::int64_t>(Number(n.rows[0][0]), INT32_MAX));
                // The sort runs through score, early and player, the same order as the
                // scores_by_rank index, read backwards. The third column says whether the row is
                // the asking player's, which Entry turns into the "you" mark.
                SqlResult t = l.Run("SELECT s.score, p.name, s.player = $2 FROM scores s JOIN players p ON "
                                    "p.id = s.player WHERE s.board = $1 ORDER BY s.score DESC, s.early DESC, "
                                    "s.player DESC LIMIT $3",
                                    {board, player, std::int64_t{top}});
                if (!Ok(t))
                    return false;
                for (std::size_t i = 0; i < t.rows.size(); ++i)
                    v.top.push_back(Entry(static_cast<int>(i) + 1, t.rows[i]));
                if (player.empty())
                    return true;
                SqlResult me = l.Run("SELECT s.score, s.early, p.name FROM scores s JOIN players p ON p.id = "
                                     "s.player WHERE s.board = $1 AND s.player = $2",
                                     {board, player});
                if (!Ok(me))
                    return false;
                if (me.rows.empty())
                    return true;
                const std::int64_t score = Number(me.rows[0][0]), early = Number(me.rows[0][1]);
                // Adds up tallies per distinct score instead of counting the score rows of
                // everyone ahead. The player-count row is stored under -1 and stays out of the sum
                // because real scores lie above it.
                SqlResult above =
                    l.Run("SELECT COALESCE(SUM(players), 0) FROM board_counts WHERE board = $1 AND score > $2",
                          {board, score});
                // Players with the same score who rank ahead. If two players have 900 and this one
                // is second among those at 700, `above` is 2 and `ties` is 1, which makes the rank
                // 4.
                SqlResult ties = l.Run("SELECT count(*) FROM scores WHERE board = $1 AND score = $2 AND "
                                       "(early, player) > ($3, $4)",
                                       {board, score, early, player});
                if (!Ok(above) || !Ok(ties))
                    return false;
                const int rank = static_cast<int>(
                    std::min<std::int64_t>(Number(above.rows[0][0]) + Number(ties.rows[0][0]) + 1, INT32_MAX));
                v.me = eng::LeaderboardEntry{rank, "you", me.rows[0][2].value_or(""), score};
                // Sorted upwards so that the limit keeps the entries closest above the player, not
                // the leaders of the board. The constant 0 in the third column leaves these
                // entries unmarked.
                SqlResult better = l.Run("SELECT s.score, p.name, 0 FROM scores s JOIN players p ON p.id = s.player "
                                         "WHERE s.board = $1 AND (s.score, s.early, s.player) > ($2, $3, $4) "
                                         "ORDER BY s.score, s.early, s.player LIMIT $5",
                                         {board, score, early, player, std::int64_t{around}});
                SqlResult worse = l.Run("SELECT s.score, p.name, 0 FROM scores s JOIN players p ON p.id = s.player "
                                        "WHERE s.board = $1 AND (s.score, s.early, s.player) < ($2, $3, $4) "
                                        "ORDER BY s.score DESC, s.early DESC, s.player DESC LIMIT $5",
                                        {board, score, early, player, std::int64_t{around}});
                if (!Ok(better) || !Ok(worse))
                    return false;
                // The rows come nearest first, while `nearby` runs from best to worst, so they are
                // added back to front. At rank 10 with three rows, i goes 2, 1, 0 and the ranks
                // come out as 7, 8, 9.
                for (std::size_t i = better.rows.size(); i-- > 0;)
                    v.nearby.push_back(Entry(rank - static_cast<int>(i) - 1, better.rows[i]));
                v.nearby.push_back(*v.me);
                for (std::size_t i = 0; i < worse.rows.size(); ++i)
                    v.nearby.push_back(Entry(rank + static_cast<int>(i) + 1, worse.rows[i]));
                return true;
            });
        if (!ok)
            return std::nullopt;
        return v;
    }

    // Outer empty: the database failed. Inner empty: the player has no score on this board, which
    // differs from a best of 0.
    std::optional<std::optional<std::int64_t>> Best(const std::string& board, const std::string& player) override
    {
        std::optional<std::optional<std::int64_t>> out;
        Read(
            [&](SqlLink& l)
            {
                SqlResult r = l.Run("SELECT score FROM scores WHERE board = $1 AND player = $2", {board, player});
                if (!Ok(r))
                    return false;
                out.emplace();
                if (!r.rows.empty())
                    *out = Number(r.rows[0][0]);
                return true;
            });
        return out;
    }

    // Deletes ended sessions and submission ids taken before the cutoff. Once an id is gone, the
    // same submission sent again counts as new, so the cutoff must lie further back than the
    // longest time a client may go on resending.
    bool Prune(std::int64_t now, std::int64_t submissionsBefore) override
    {
        return Transact(
            [&](SqlLink& l)
            {
                return Ok(l.Run("DELETE FROM sessions WHERE expires <= $1", {now})) &&
                       Ok(l.Run("DELETE FROM submissions WHERE taken < $1", {submissionsBefore}));
            });
    }

    // Counts the ids still stored, so pruned ones and submissions sent without an id are not in
    // it; -1 when the database fails.
    std::int64_t SubmissionsCounted() override
    {
        std::int64_t n = -1;
        Read(
            [&](SqlLink& l)
            {
                SqlResult r = l.Run("SELECT count(*) FROM submissions");
                if (!Ok(r))
                    return false;
                n = Number(r.rows[0][0]);
                return true;
            });
        return n;
    }

    // Fills the database with `count` made-up players who have a score on each given board. The
    // ids and tallies are inserted without conflict handling, so boards that already have tallies,
    // or a second run, make the whole transaction fail and roll back.
    bool Seed(std::int64_t count, const std::vector<std::string>& boards, std::int64_t maxScore) override
    {
        const std::string numbers =
            "WITH RECURSIVE g(n) AS (SELECT CAST(1 AS BIGINT) UNION ALL SELECT n + 1 FROM g WHERE n < $1) ";
        return Transact(
            [&](SqlLink& l)
            {
                if (!Ok(l.Run(numbers + "INSERT INTO players(id, secret_hash, name, created) "
                                        "SELECT 'seed' || n, '', 'Player ' || n, 0 FROM g",
                              {count})))
                    return false;
                for (const std::string& b : boards)
                {
                    // The multiplication scatters scores over 0 to maxScore: with maxScore 9999,
                    // player 1 gets 7919 and player 2 gets 15838 % 10000 = 5838. Subtracting n
                    // from `early` gives the players of a board different times, the lower n
                    // ranking first among equals.
                    if (!Ok(l.Run(numbers + "INSERT INTO scores(board, player, score, early) "
                                            "SELECT $2, 'seed' || n, (n * 7919) % $3, $4 - n FROM g",
                                  {count, b, maxScore + 1, kEarliest - Micros()})) ||
                        !Ok(l.Run("INSERT INTO board_counts(board, score, players) SELECT board, score, count(*) "
                                  "FROM scores WHERE board = $1 GROUP BY board, score",
                                  {b})) ||
                        !Ok(l.Run("INSERT INTO board_counts(board, score, players) SELECT board, $2, count(*) "
                                  "FROM scores WHERE board = $1 GROUP BY board",
                                  {b, kPlayersRow})))
                        return false;
                }
                return true;
            });
    }

    std::string LastError() override { return t_lastError; }
    const char* Kind() const override { return m_kind; }

  private:
    // Expects the columns score, name and, optionally, whether the row is the asking player's.
    // That flag arrives as text: "1" from SQLite, "t" from PostgreSQL.
    static eng::LeaderboardEntry Entry(int rank, const SqlRow& row)
    {
        const bool mine = row.size() > 2 && row[2] && (*row[2] == "1" || *row[2] == "t");
        return eng::LeaderboardEntry{rank, mine ? "you" : "", row[1].value_or(""), Number(row[0])};
    }

    // Results inside an attempt pass through here so that Attempt learns why its work failed. The
    // retry flag only gets set, not cleared, so a later error in the same attempt cannot hide that
    // an earlier one was worth retrying.
    bool Ok(const SqlResult& r)
    {
        if (!r.ok)
        {
            t_lastError = r.error;
            m_retryThis = m_retryThis || r.retry;
        }
        return r.ok;
    }

    // Adds `delta` to the tally, creating the row when it is missing: 3 players at a score and a
    // delta of -1 leave 2. Taking a tally down to 0 leaves a row behind, which Submit deletes
    // itself.
    bool Count(SqlLink& l, const std::string& board, std::int64_t score, std::int64_t delta)
    {
        return Ok(l.Run("INSERT INTO board_counts(board, score, players) VALUES($1, $2, $3) ON CONFLICT(board, score) "
                        "DO UPDATE SET players = board_counts.players + excluded.players",
                        {board, score, delta}));
    }

    // Waits without a time limit until a link is free. Each Take needs its Give, or the pool
    // shrinks for good.
    SqlLink* Take()
    {
        std::unique_lock lock(m_mutex);
        m_freed.wait(lock, [this] { return !m_free.empty(); });
        SqlLink* l = m_free.back();
        m_free.pop_back();
        return l;
    }
    void Give(SqlLink* l)
    {
        {
            std::lock_guard lock(m_mutex);
            m_free.push_back(l);
        }
        // Notified after the lock is released, so the woken thread does not run straight into a
        // held mutex.
        m_freed.notify_one();
    }

    // Runs `work` in a transaction, again (a few times, a little later each) when the
    // database was busy, the connection was lost or another writer got in the way.
    template <class F> bool Transact(F work) { return Attempt(work, true); }
    // Retries like Transact but opens no transaction, so the statements of one read each see the
    // database as it is at their own moment.
    template <class F> bool Read(F work) { return Attempt(work, false); }

    // Makes up to four attempts, sleeping 40, 80 and 160 ms before the second, third and fourth.
    // `work` returns false on failure and must be repeatable: it has to reset the results it
    // captures, as an earlier run may have half filled them.
    template <class F> bool Attempt(F& work, bool write)
    {
        // SQLite takes one writer at a time: this server's writers queue here rather than in
        // the database's busy wait, which sleeps in steps of many milliseconds.
        std::unique_lock<std::mutex> writing(m_writeMutex, std::defer_lock);
        if (write && m_serialWrites)
            writing.lock();
        // Taken after the writers' lock, so that writers waiting their turn do not sit on links
        // that readers could use.
        SqlLink* l = Take();
        bool done = false;
        for (int attempt = 0; attempt < 4 && !done; ++attempt)
        {
            if (attempt > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(20 << attempt));
            // Cleared for each attempt, otherwise a passing failure in an earlier one would make a
            // lasting failure look worth repeating.
            m_retryThis = false;
            if (!l->Healthy())
            {
                t_lastError = "the database cannot be reached";
                continue;
            }
            if (write && !Ok(l->Begin()))
            {
                if (!m_retryThis)
                    break;
                continue;
            }
            done = work(*l);
            // A write is done only when its COMMIT succeeds, whatever `work` returned. The
            // ROLLBACK bypasses Ok() so that its own result does not replace the error that caused
            // it.
            if (write)
                done = done ? Ok(l->Script("COMMIT")) : (l->Script("ROLLBACK"), false);
            // A failure not marked for retry, such as a broken constraint, would only repeat
            // itself, so the loop ends at once.
            if (!done && !m_retryThis)
                break;
        }
        Give(l);
        return done;
    }

    // Owns the connections for the store's lifetime; m_free only points into them, and its entries
    // are guarded by m_mutex.
    std::vector<std::unique_ptr<SqlLink>> m_links;
    std::mutex m_mutex;
    std::condition_variable m_freed;
    std::vector<SqlLink*> m_free;
    const char* m_kind = "";
    std::string m_forUpdate;
    bool m_serialWrites = false;
    std::mutex m_writeMutex;
    // Carries the verdict from Ok(), deep inside `work`, back to Attempt. Both run on the same
    // thread, so one flag per thread is enough and concurrent calls do not see each other's.
    static thread_local bool m_retryThis;
};

thread_local bool SqlStore::m_retryThis = false;

// Returns an empty string when the schema is current, otherwise the reason the database cannot be
// used. The changes from Begin to COMMIT form one transaction, so a failed step leaves the earlier
// schema in place.
std::string Migrate(SqlLink& l)
{
    // A damaged SQLite file shows here first; it is left untouched.
    if (l.Kind() == std::string("sqlite"))
    {
        SqlResult check = l.Run("PRAGMA quick_check");
        if (!check.ok)
            return "the database is damaged or not a leaderboard database (" + check.error + ")";
        // SQLite answers a passed check with the single row "ok"; other text describes the damage
        // and goes into the message.
        if (check.rows.empty() || check.rows[0][0].value_or("") != "ok")
            return "the database is damaged (" + (check.rows.empty() ? "" : check.rows[0][0].value_or("")) + ")";
    }
    if (SqlResult r = l.Begin(); !r.ok)
        return "the database cannot be written (" + r.error + ")";
    // For failures after Begin: undoes what was done so far, then adds the database's own error to
    // the message.
    auto fail = [&](const std::string& what, const SqlResult& r)
    {
        l.Script("ROLLBACK");
        return what + " (" + r.error + ")";
    };
    // Locked before the version is read, so that servers starting together on one database do not
    // both decide to run the same step.
    if (SqlResult r = l.LockForMigration(); !r.ok)
        return fail("the database cannot be locked for its update", r);
    if (SqlResult r = l.Script("CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)"); !r.ok)
        return fail("the database cannot be written", r);
    // The aggregates give one row even for an empty table, where max is null and reads as version
    // 0. The count tells that fresh table apart from one with a stored version.
    SqlResult v = l.Run("SELECT max(version), count(*) FROM schema_version");
    if (!v.ok)
        return fail("the database's version cannot be read", v);
    const std::int64_t rows = Number(v.rows[0][1]);
    std::int64_t version = Number(v.rows[0][0]);
    const auto known = static_cast<std::int64_t>(std::size(kMigrations));
    if (version > known)
    {
        l.Script("ROLLBACK");
        return "the database is of a newer server (schema " + std::to_string(version) + ", this server knows " +
               std::to_string(known) + ")";
    }
    if (rows == 0)
    {
        // A database with tables but no version is someone else's; it is not taken over.
        SqlResult t = l.Kind() == std::string("sqlite")
                          ? l.Run("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'players'")
                          : l.Run("SELECT count(*) FROM information_schema.tables WHERE table_name = 'players' AND "
                                  "table_schema = current_schema()");
        if (!t.ok)
            return fail("the database cannot be read", t);
        if (Number(t.rows[0][0]) > 0)
        {
            l.Script("ROLLBACK");
            return "the database holds tables of another program";
        }
    }
    // Entry `version` of the list leads to version + 1, so a database at 0 starts with the first
    // entry and a current one runs none. New steps belong at the end: databases that have passed
    // an entry do not run it again, so changing one would not reach them.
    for (; version < known; ++version)
        if (SqlResult r = l.Script(kMigrations[version]); !r.ok)
            return fail("the database cannot be brought to schema " + std::to_string(version + 1), r);
    // The table holds a single row, inserted the first time and overwritten afterwards, which is
    // why the update needs no WHERE.
    if (SqlResult r = rows == 0 ? l.Run("INSERT INTO schema_version(version) VALUES($1)", {version})
                                : l.Run("UPDATE schema_version SET version = $1", {version});
        !r.ok)
        return fail("the database's version cannot be written", r);
    if (SqlResult r = l.Script("COMMIT"); !r.ok)
        return fail("the database's update cannot be written", r);
    return "";
}
} // namespace

// Returns null with the reason in `error` when the database cannot be opened or brought up to
// date. The first connection migrates alone, so the others are opened on a finished schema.
std::unique_ptr<LeaderboardStore> LeaderboardStore::Open(const std::string& where, std::string& error, int connections)
{
    std::vector<std::unique_ptr<SqlLink>> links;
    auto first = OpenSqlLink(where, error);
    if (!first)
        return nullptr;
    if (std::string why = Migrate(*first); !why.empty())
    {
        error = where + ": " + why + "; the server does not start and leaves the database as it is";
        return nullptr;
    }
    links.push_back(std::move(first));
    // Starts at 1 because the migrating link is already in the list: 16 connections mean 15 more
    // here, while 0 or a negative number leaves just the first.
    for (int i = 1; i < std::max(1, connections); ++i)
    {
        auto l = OpenSqlLink(where, error);
        // One failed connection gives up the whole store; the links opened so far are released
        // with the vector.
        if (!l)
            return nullptr;
        links.push_back(std::move(l));
    }
    return std::make_unique<SqlStore>(std::move(links));
}

} // namespace tools
