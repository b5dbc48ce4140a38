// The server tests' fixture: a database of the test's own (a SQLite file, or a PostgreSQL cluster started for it) and games planted in it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "server/store.h"
#include "tests/server/server_support.h"

enum TestDatabase { on_sqlite, on_postgres };

struct TestStore {
    ScratchDir dir;
    std::unique_ptr<PostgresCluster> postgres;
    std::string database;  // what --database is given
};

// Makes the database; false when PostgreSQL could not be started.
bool make_test_store(TestStore &store, TestDatabase kind);
// An issued game with this seed, as if POST /api/games had given it seconds_ago seconds ago.
std::int64_t plant_game(const TestStore &store, std::uint32_t seed, std::int64_t seconds_ago);
// The number of games marked used that have no score: a half entry.
std::int64_t half_entries(const TestStore &store);

// The body of a JSON answer, parsed.
std::int64_t json_number(const HttpReply &reply, const std::string &field);
