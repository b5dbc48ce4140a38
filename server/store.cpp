// The world table's operations and its numbered migrations, written once for both databases over sql.h.
#include "server/store.h"

#include <cstdio>
#include <cstdlib>

#include "server/sql.h"

// The schema, one numbered step after another; a database records the steps it has had in
// schema_migrations and is given the rest, in order, as it is opened. Steps are never changed
// once released: a change of the schema is a new step.
struct Migration {
    int version;
    std::vector<std::string> sqlite;
    std::vector<std::string> postgres;
};

static const std::vector<Migration> migrations = {
    {1,
     {"CREATE TABLE games (id INTEGER PRIMARY KEY AUTOINCREMENT, seed BIGINT NOT NULL, issued_ms BIGINT NOT NULL, "
      "used INTEGER NOT NULL DEFAULT 0)",
      "CREATE TABLE scores (id INTEGER PRIMARY KEY AUTOINCREMENT, game BIGINT NOT NULL UNIQUE REFERENCES games (id), "
      "name TEXT NOT NULL, level INTEGER NOT NULL, play_frames INTEGER NOT NULL, score INTEGER NOT NULL, "
      "submitted_ms BIGINT NOT NULL, replay BLOB NOT NULL)",
      "CREATE INDEX scores_by_rank ON scores (score DESC, id)"},
     {"CREATE TABLE games (id BIGSERIAL PRIMARY KEY, seed BIGINT NOT NULL, issued_ms BIGINT NOT NULL, "
      "used INTEGER NOT NULL DEFAULT 0)",
      "CREATE TABLE scores (id BIGSERIAL PRIMARY KEY, game BIGINT NOT NULL UNIQUE REFERENCES games (id), "
      "name TEXT NOT NULL, level INTEGER NOT NULL, play_frames INTEGER NOT NULL, score INTEGER NOT NULL, "
      "submitted_ms BIGINT NOT NULL, replay BYTEA NOT NULL)",
      "CREATE INDEX scores_by_rank ON scores (score DESC, id)"}},
};

static bool is_postgres_address(const std::string &where)
{
    return where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0;
}

// A connection from the idle ones, or a new one; nullptr when the database cannot be reached.
static void *take_connection(Store &store, std::string &error)
{
    {
        std::lock_guard<std::mutex> hold(store.idle_lock);
        if (!store.idle.empty()) {
            void *connection = store.idle.back();
            store.idle.pop_back();
            return connection;
        }
    }
    return sql_connect(store.kind, store.where, error);
}

static void give_back(Store &store, void *connection)
{
    std::lock_guard<std::mutex> hold(store.idle_lock);
    store.idle.push_back(connection);
}

// One use of a connection: its statements run through run(); a statement that fails marks the
// use failed, and a failed use closes its connection (a PostgreSQL that went away, a
// transaction left open) instead of giving it back.
struct Session {
    Store &store;
    void *connection;
    bool failed;
    std::string error;
};

static bool run(Session &session, const std::string &statement, const std::vector<SqlValue> &values, SqlRows &rows)
{
    if (session.failed)
        return false;
    if (!sql_run(session.store.kind, session.connection, statement, values, rows, session.error))
        session.failed = true;
    return !session.failed;
}

static bool run(Session &session, const std::string &statement, const std::vector<SqlValue> &values = {})
{
    SqlRows ignored;
    return run(session, statement, values, ignored);
}

static void end_session(Session &session)
{
    if (session.failed)
        sql_disconnect(session.store.kind, session.connection);
    else
        give_back(session.store, session.connection);
}

static std::int64_t number(const std::string &text) { return std::strtoll(text.c_str(), nullptr, 10); }

static const char *begin_writing(const Store &store)
{
    // SQLite takes its one writer's lock at the start, so that no reader's lock turns into a
    // deadlock with another writer later in the transaction.
    return store.kind == store_sqlite ? "BEGIN IMMEDIATE" : "BEGIN";
}

static bool migrate(Session &session)
{
    const Store &store = session.store;
    run(session, begin_writing(store));
    // Servers starting together on one PostgreSQL migrate one after the other.
    if (store.kind == store_postgres)
        run(session, "SELECT pg_advisory_xact_lock(3600036)");
    run(session, "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY)");
    SqlRows rows;
    run(session, "SELECT coalesce(max(version), 0) FROM schema_migrations", {}, rows);
    const std::int64_t have = rows.empty() ? 0 : number(rows[0][0]);
    for (const Migration &migration : migrations) {
        if (migration.version <= have)
            continue;
        for (const std::string &statement : store.kind == store_sqlite ? migration.sqlite : migration.postgres)
            run(session, statement);
        run(session, "INSERT INTO schema_migrations (version) VALUES ($1)", {sql_integer(migration.version)});
    }
    run(session, "COMMIT");
    return !session.failed;
}

bool store_open(Store &store, const std::string &where, std::string &error)
{
    store.kind = is_postgres_address(where) ? store_postgres : store_sqlite;
    store.where = where;
    void *connection = sql_connect(store.kind, where, error);
    if (!connection)
        return false;
    Session session{store, connection, false, ""};
    const bool migrated = migrate(session);
    if (!migrated)
        error = "cannot bring the database's schema up to date: " + session.error;
    end_session(session);
    return migrated;
}

void store_close(Store &store)
{
    std::lock_guard<std::mutex> hold(store.idle_lock);
    for (void *connection : store.idle)
        sql_disconnect(store.kind, connection);
    store.idle.clear();
}

// Runs work on a connection of the store; store_down when none can be had or a statement failed.
template <typename Work> static StoreOutcome with_session(Store &store, Work work)
{
    std::string error;
    void *connection = take_connection(store, error);
    if (!connection)
        return store_down;
    Session session{store, connection, false, ""};
    StoreOutcome outcome = work(session);
    if (session.failed) {
        // A transaction may still be open on SQLite's connection; it is closed with it.
        outcome = store_down;
    }
    end_session(session);
    return outcome;
}

StoreOutcome store_ping(Store &store)
{
    return with_session(store, [](Session &session) {
        run(session, "SELECT 1");
        return store_done;
    });
}

StoreOutcome store_issue_game(Store &store, std::uint32_t seed, std::int64_t issued_ms, std::int64_t &id)
{
    return with_session(store, [&](Session &session) {
        SqlRows rows;
        run(session, "INSERT INTO games (seed, issued_ms) VALUES ($1, $2) RETURNING id",
            {sql_integer(seed), sql_integer(issued_ms)}, rows);
        if (!session.failed && rows.size() == 1)
            id = number(rows[0][0]);
        return store_done;
    });
}

StoreOutcome store_find_game(Store &store, std::int64_t id, IssuedGame &game)
{
    return with_session(store, [&](Session &session) {
        SqlRows rows;
        if (!run(session, "SELECT seed, issued_ms, used FROM games WHERE id = $1", {sql_integer(id)}, rows))
            return store_down;
        if (rows.empty())
            return store_missing;
        game = IssuedGame{id, static_cast<std::uint32_t>(number(rows[0][0])), number(rows[0][1]),
                          number(rows[0][2]) != 0};
        return store_done;
    });
}

StoreOutcome store_add_score(Store &store, const NewScore &score, std::int64_t &id, std::int64_t &rank)
{
    return with_session(store, [&](Session &session) {
        SqlRows rows;
        run(session, begin_writing(session.store));
        run(session, "UPDATE games SET used = 1 WHERE id = $1 AND used = 0 RETURNING id", {sql_integer(score.game)},
            rows);
        if (session.failed)
            return store_down;
        if (rows.empty()) {
            run(session, "ROLLBACK");
            return store_used;
        }
        run(session,
            "INSERT INTO scores (game, name, level, play_frames, score, submitted_ms, replay) "
            "VALUES ($1, $2, $3, $4, $5, $6, $7) RETURNING id",
            {sql_integer(score.game), sql_text(score.name), sql_integer(score.level), sql_integer(score.play_frames),
             sql_integer(score.score), sql_integer(score.submitted_ms), sql_blob(score.replay)},
            rows);
        if (session.failed || rows.size() != 1)
            return store_down;
        id = number(rows[0][0]);
        run(session, "SELECT count(*) FROM scores WHERE score > $1 OR (score = $1 AND id < $2)",
            {sql_integer(score.score), sql_integer(id)}, rows);
        if (session.failed || rows.size() != 1)
            return store_down;
        rank = number(rows[0][0]) + 1;
        // Only a commit that returned makes the score acknowledged.
        run(session, "COMMIT");
        return store_done;
    });
}

StoreOutcome store_scores(Store &store, int limit, int offset, std::int64_t &total, std::vector<ScoreRow> &rows)
{
    return with_session(store, [&](Session &session) {
        SqlRows found;
        // One transaction, so that the size and the rows are of the same table.
        run(session, "BEGIN");
        run(session, "SELECT count(*) FROM scores", {}, found);
        if (!session.failed && found.size() == 1)
            total = number(found[0][0]);
        run(session,
            "SELECT id, name, level, play_frames, score, submitted_ms FROM scores "
            "ORDER BY score DESC, id LIMIT $1 OFFSET $2",
            {sql_integer(limit), sql_integer(offset)}, found);
        run(session, "COMMIT");
        rows.clear();
        for (const std::vector<std::string> &row : found)
            rows.push_back(ScoreRow{number(row[0]), row[1], static_cast<int>(number(row[2])),
                                    static_cast<int>(number(row[3])), static_cast<int>(number(row[4])),
                                    number(row[5])});
        return store_done;
    });
}

StoreOutcome store_replay(Store &store, std::int64_t id, std::string &bytes)
{
    return with_session(store, [&](Session &session) {
        SqlRows rows;
        if (!run(session, "SELECT replay FROM scores WHERE id = $1", {sql_integer(id)}, rows))
            return store_down;
        if (rows.empty())
            return store_missing;
        bytes = rows[0][0];
        return store_done;
    });
}
