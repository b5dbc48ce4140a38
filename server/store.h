// The world table's storage: the issued games and the verified scores, in SQLite or PostgreSQL, behind one set of operations.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/sql.h"

// One open database. Connections are opened as requests need them and kept in idle for the
// next; one that fails is closed, so that a database that comes back is reached again.
struct Store {
    StoreKind kind;
    std::string where;          // the SQLite file's path or the PostgreSQL address
    std::mutex idle_lock;
    std::vector<void *> idle;   // connections not in use: sqlite3 * or PGconn *
};

// What an operation met: done, the row it names is not there, the game has its score already,
// or the database did not answer (the request gets 503).
enum StoreOutcome { store_done, store_missing, store_used, store_down };

struct IssuedGame {
    std::int64_t id;
    std::uint32_t seed;
    std::int64_t issued_ms;  // Unix time in milliseconds
    bool used;               // a score has been stored for it
};

struct ScoreRow {
    std::int64_t id;  // the replay's id
    std::string name;
    int level;
    int play_frames;
    int score;
    std::int64_t submitted_ms;
};

struct NewScore {
    std::int64_t game;
    std::string name;
    int level;
    int play_frames;
    int score;
    std::int64_t submitted_ms;
    std::string replay;  // the file's bytes as sent
};

// Opens the database named by where (postgresql:// or postgres:// addresses, any other text a
// SQLite file) and applies the numbered migrations it lacks. False with one line in error when
// it cannot be reached or migrated.
bool store_open(Store &store, const std::string &where, std::string &error);
void store_close(Store &store);

StoreOutcome store_ping(Store &store);
StoreOutcome store_issue_game(Store &store, std::uint32_t seed, std::int64_t issued_ms, std::int64_t &id);
StoreOutcome store_find_game(Store &store, std::int64_t id, IssuedGame &game);
// Marks the game used and stores its score in one transaction; the id and rank are those of
// the committed row. store_used when the game had its score already.
StoreOutcome store_add_score(Store &store, const NewScore &score, std::int64_t &id, std::int64_t &rank);
// The table from offset on, best first (higher score, then the earlier submitted), and its size.
StoreOutcome store_scores(Store &store, int limit, int offset, std::int64_t &total, std::vector<ScoreRow> &rows);
StoreOutcome store_replay(Store &store, std::int64_t id, std::string &bytes);
