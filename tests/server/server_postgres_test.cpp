// Servers on a PostgreSQL of the test's own: the database stopped and started again under a running server, and two servers keeping one table.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "tests/server/recorded_games.h"
#include "tests/server/server_test_fixture.h"

// Polls target until it answers with status, for up to 20 s.
static bool answers_in_time(int port, const std::string &target, int status)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
        if (http_request(port, "GET", target).status == status)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

TEST(ServerOnPostgres, Answers503WhileTheDatabaseIsDownAndRecoversByItself)
{
    TestStore store;
    ASSERT_TRUE(make_test_store(store, on_postgres));
    ServerProcess server = start_server({"--database", store.database});
    ASSERT_NE(server.pid, 0);
    ASSERT_EQ(http_request(server.port, "POST", "/api/games").status, 201);
    ASSERT_TRUE(stop_postgres(*store.postgres));
    EXPECT_TRUE(answers_in_time(server.port, "/api/health", 503));
    const HttpReply game = http_request(server.port, "POST", "/api/games");
    EXPECT_EQ(game.status, 503);
    EXPECT_EQ(error_line(game), "the database is not answering");
    EXPECT_EQ(http_request(server.port, "GET", "/api/scores?limit=7").status, 503);
    ASSERT_TRUE(restart_postgres(*store.postgres));
    EXPECT_TRUE(answers_in_time(server.port, "/api/health", 200));
    EXPECT_EQ(http_request(server.port, "POST", "/api/games").status, 201);
    EXPECT_EQ(http_request(server.port, "GET", "/api/scores?limit=7").status, 200);
    kill_server(server);
    end_postgres(*store.postgres);
}

TEST(ServerOnPostgres, TwoServersKeepOneTable)
{
    TestStore store;
    ASSERT_TRUE(make_test_store(store, on_postgres));
    ServerProcess first = start_server({"--database", store.database});
    ServerProcess second = start_server({"--database", store.database});
    ASSERT_NE(first.pid, 0);
    ASSERT_NE(second.pid, 0);
    const HttpReply issued = http_request(first.port, "POST", "/api/games");
    ASSERT_EQ(issued.status, 201);
    const std::string body = play_and_record(static_cast<std::uint32_t>(json_number(issued, "seed")),
                                             recorded_frames("long.rpl"), "duo", 180);
    const std::string target = "/api/scores?game=" + std::to_string(json_number(issued, "game"));
    const HttpReply stored = http_request(second.port, "POST", target, body);
    EXPECT_EQ(stored.status, 201) << "a seed issued by one server is taken by the other: " << stored.body;
    EXPECT_EQ(http_request(first.port, "POST", target, body).status, 409) << "and used on both";
    for (int port : {first.port, second.port}) {
        const nlohmann::json table = nlohmann::json::parse(http_request(port, "GET", "/api/scores").body);
        EXPECT_EQ(table["total"], 1);
        EXPECT_EQ(table["scores"][0]["name"], "duo");
    }
    kill_server(first);
    kill_server(second);
    end_postgres(*store.postgres);
}
