// The server tests' databases and the games planted in them through the server's own store.
#include "tests/server/server_test_fixture.h"

#include <nlohmann/json.hpp>

#include "server/api.h"
#include "server/sql.h"

bool make_test_store(TestStore &store, TestDatabase kind)
{
    if (kind == on_sqlite) {
        store.database = store.dir.path + "/table.db";
        return true;
    }
    store.postgres = std::make_unique<PostgresCluster>();
    if (!start_postgres(*store.postgres))
        return false;
    store.database = store.postgres->address;
    return true;
}

std::int64_t plant_game(const TestStore &store, std::uint32_t seed, std::int64_t seconds_ago)
{
    Store opened;
    std::string error;
    std::int64_t id = 0;
    if (store_open(opened, store.database, error))
        store_issue_game(opened, seed, unix_ms() - seconds_ago * 1000, id);
    store_close(opened);
    return id;
}

std::int64_t half_entries(const TestStore &store)
{
    Store opened;
    std::string error;
    std::int64_t count = -1;
    if (store_open(opened, store.database, error)) {
        void *connection = sql_connect(opened.kind, opened.where, error);
        SqlRows rows;
        if (connection
            && sql_run(opened.kind, connection,
                       "SELECT count(*) FROM games WHERE used = 1 AND id NOT IN (SELECT game FROM scores)", {}, rows,
                       error))
            count = std::stoll(rows[0][0]);
        if (connection)
            sql_disconnect(opened.kind, connection);
    }
    store_close(opened);
    return count;
}

std::int64_t json_number(const HttpReply &reply, const std::string &field)
{
    const nlohmann::json body = nlohmann::json::parse(reply.body, nullptr, false);
    return body.is_object() && body.contains(field) && body[field].is_number_integer() ? body[field].get<std::int64_t>()
                                                                                       : -1;
}
