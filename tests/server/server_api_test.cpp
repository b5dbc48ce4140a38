// The world table's API end to end, on SQLite and on a PostgreSQL of the test's own: real games ranked, refusals, nothing acknowledged lost to SIGKILL.
#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <thread>

#include "server/api.h"
#include "tests/server/recorded_games.h"
#include "tests/server/server_test_fixture.h"

class ServerApi : public ::testing::TestWithParam<TestDatabase> {
protected:
    TestStore store;
    ServerProcess server{0, 0};

    void SetUp() override
    {
        ASSERT_TRUE(make_test_store(store, GetParam())) << "the test's database could not be made";
        server = start_server({"--database", store.database, "--post-limit", "1000"});
        ASSERT_NE(server.pid, 0) << "kolvane-server did not start";
    }
    void TearDown() override
    {
        kill_server(server);
        if (store.postgres)
            end_postgres(*store.postgres);
    }

    HttpReply submit(std::int64_t game, const std::string &body)
    {
        return http_request(server.port, "POST", "/api/scores?game=" + std::to_string(game), body);
    }
};

TEST_P(ServerApi, RanksRealGamesByScoreAndKeepsThemAcrossARestart)
{
    const std::vector<std::pair<std::string, std::string>> games = {
        {"pause.rpl", "pia"}, {"level-six.rpl", "sol"}, {"long.rpl", "lux"}};
    std::map<std::string, std::string> bodies;  // by name
    std::map<std::string, int> scores;
    for (std::size_t i = 0; i < games.size(); ++i) {
        const std::uint32_t seed = 1000 + static_cast<std::uint32_t>(i);
        const std::string body = play_and_record(seed, recorded_frames(games[i].first), games[i].second);
        bodies[games[i].second] = body;
        scores[games[i].second] = read_replay(body).score;
        const HttpReply reply = submit(plant_game(store, seed, 7200), body);
        ASSERT_EQ(reply.status, 201) << games[i].first << ": " << reply.body;
        EXPECT_GT(json_number(reply, "rank"), 0);
    }
    const auto check_table = [&](int port) {
        const HttpReply table = http_request(port, "GET", "/api/scores?limit=10");
        ASSERT_EQ(table.status, 200) << table.body;
        EXPECT_EQ(header_of(table, "content-type"), "application/json");
        EXPECT_NE(header_of(table, "cache-control").find("max-age="), std::string::npos);
        const nlohmann::json body = nlohmann::json::parse(table.body);
        EXPECT_EQ(body["total"], 3);
        ASSERT_EQ(body["scores"].size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            const nlohmann::json &row = body["scores"][i];
            EXPECT_EQ(row["rank"], i + 1);
            const std::string name = row["name"];
            EXPECT_EQ(row["score"], scores[name]);
            if (i > 0) {
                EXPECT_LE(row["score"].get<int>(), body["scores"][i - 1]["score"].get<int>());
            }
            const HttpReply replay = http_request(port, "GET", "/api/replays/" + std::to_string(row["replay"].get<int>()));
            EXPECT_EQ(replay.status, 200);
            EXPECT_EQ(replay.body, bodies[name]);
            EXPECT_NE(header_of(replay, "cache-control").find("immutable"), std::string::npos);
        }
        const HttpReply again = http_request(port, "GET", "/api/scores?limit=10", "", {{"If-None-Match", header_of(table, "etag")}});
        EXPECT_EQ(again.status, 304);
        EXPECT_TRUE(again.body.empty());
        const HttpReply page = http_request(port, "GET", "/api/scores?limit=1&offset=2");
        EXPECT_EQ(nlohmann::json::parse(page.body)["scores"][0]["rank"], 3);
    };
    check_table(server.port);
    kill_server(server);
    server = start_server({"--database", store.database});
    ASSERT_NE(server.pid, 0);
    check_table(server.port);
}

struct Refusal {
    const char *what;
    int status;
    const char *line;  // a part of the error line
};

TEST_P(ServerApi, RefusesWhatDoesNotPlayAsItClaims)
{
    const std::vector<std::uint16_t> frames = recorded_frames("long.rpl");
    const std::string good = play_and_record(77, frames, "rex");
    ASSERT_GT(read_replay(good).score, 0);
    const std::string other_seed = edited(good, [](ReplayFile &r) { r.seed = 78; });
    const std::string oversized(request_body_bound + 1, 'x');
    struct Case {
        Refusal expected;
        std::string body;
        std::uint32_t planted_seed;
        std::int64_t seconds_ago;
    };
    const std::vector<Case> cases = {
        {{"the score edited, the checksum made good", 422, "score differs"},
         edited(good, [](ReplayFile &r) { r.score += 1000; }), 77, 7200},
        {{"one input frame edited", 422, "does not play to what it claims"},
         edited(good, [](ReplayFile &r) { r.frames[200] = (r.frames[200] & ~frame_event_mask) | event_rotate_cw; }), 77, 7200},
        {{"the seed changed, the issued one kept", 422, "not played with the seed issued"}, other_seed, 77, 7200},
        {{"the seed changed and issued so", 422, "does not play to what it claims"}, other_seed, 78, 7200},
        {{"a game longer than the time since its seed", 422, "do not fit in the 0 s"}, good, 77, 0},
        {{"a name the name entry cannot give", 422, "name"}, edited(good, [](ReplayFile &r) { r.name = "<b>"; }), 77,
         7200},
        {{"a file of the first format version", 400, "format version 1"}, read_test_file("replays/long.rpl"), 77,
         7200},
        {{"garbage", 400, "replay is refused"}, "this is not a replay at all", 77, 7200},
        {{"a file cut short", 400, "replay is refused"}, good.substr(0, good.size() / 2), 77, 7200},
        {{"an empty body", 400, "replay is refused"}, "", 77, 7200},
        {{"a body over the bound", 413, "larger than"}, oversized, 77, 7200},
    };
    for (const Case &c : cases) {
        const HttpReply reply = submit(plant_game(store, c.planted_seed, c.seconds_ago), c.body);
        EXPECT_EQ(reply.status, c.expected.status) << c.expected.what << ": " << reply.body;
        EXPECT_NE(error_line(reply).find(c.expected.line), std::string::npos) << c.expected.what << ": " << reply.body;
    }
    const std::vector<std::pair<std::string, Refusal>> targets = {
        {"/api/scores?game=999999", {"an unknown game", 404, "there is no game"}},
        {"/api/scores?game=x'1", {"a game that is no number", 404, "there is no game"}},
        {"/api/scores", {"no game named", 400, "the game is missing"}},
    };
    for (const auto &target : targets) {
        const HttpReply reply = http_request(server.port, "POST", target.first, good);
        EXPECT_EQ(reply.status, target.second.status) << target.second.what << ": " << reply.body;
        EXPECT_NE(error_line(reply).find(target.second.line), std::string::npos) << reply.body;
    }
    EXPECT_EQ(json_number(http_request(server.port, "GET", "/api/scores"), "total"), 0) << "nothing refused was stored";
}

TEST_P(ServerApi, AcceptsASeedOnceAndIssuesFreshOnes)
{
    const HttpReply issued = http_request(server.port, "POST", "/api/games");
    ASSERT_EQ(issued.status, 201) << issued.body;
    const HttpReply second = http_request(server.port, "POST", "/api/games");
    EXPECT_NE(json_number(issued, "game"), json_number(second, "game"));
    EXPECT_NE(json_number(issued, "seed"), json_number(second, "seed"));
    // A short game (its 3 s of play within the slack of its seed's issue a moment ago).
    const std::uint32_t seed = static_cast<std::uint32_t>(json_number(issued, "seed"));
    const std::string body = play_and_record(seed, recorded_frames("long.rpl"), "ada", 180);
    const HttpReply first = submit(json_number(issued, "game"), body);
    ASSERT_EQ(first.status, 201) << first.body;
    EXPECT_EQ(json_number(first, "rank"), 1);
    const HttpReply again = submit(json_number(issued, "game"), body);
    EXPECT_EQ(again.status, 409);
    EXPECT_NE(error_line(again).find("used already"), std::string::npos) << again.body;
    EXPECT_EQ(http_request(server.port, "GET", "/api/health").status, 200);
}

TEST_P(ServerApi, KilledMidFloodLosesNothingAcknowledged)
{
    constexpr int clients = 8, games_each = 6;
    std::vector<std::int64_t> game_ids;
    std::vector<std::string> bodies;
    const std::vector<std::uint16_t> frames = recorded_frames("long.rpl");
    for (int i = 0; i < clients * games_each; ++i) {
        bodies.push_back(play_and_record(500 + i, frames, "kim", 1500));
        game_ids.push_back(plant_game(store, 500 + i, 3600));
    }
    std::mutex lock;
    std::map<std::int64_t, std::string> acknowledged;  // replay id: body
    std::atomic<int> answered{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            for (int g = 0; g < games_each; ++g) {
                const int i = c * games_each + g;
                const HttpReply reply = submit(game_ids[i], bodies[i]);
                if (reply.status == 201) {
                    std::lock_guard<std::mutex> hold(lock);
                    acknowledged[json_number(reply, "id")] = bodies[i];
                }
                ++answered;
            }
        });
    while (answered.load() < clients * games_each / 3)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    kill_server(server);
    for (std::thread &thread : threads)
        thread.join();
    ASSERT_FALSE(acknowledged.empty());
    server = start_server({"--database", store.database});
    ASSERT_NE(server.pid, 0);
    for (const auto &entry : acknowledged) {
        const HttpReply replay = http_request(server.port, "GET", "/api/replays/" + std::to_string(entry.first));
        EXPECT_EQ(replay.status, 200) << "acknowledged score " << entry.first << " lost";
        EXPECT_EQ(replay.body, entry.second);
    }
    EXPECT_GE(json_number(http_request(server.port, "GET", "/api/scores"), "total"),
              static_cast<std::int64_t>(acknowledged.size()));
    EXPECT_EQ(half_entries(store), 0);
}

INSTANTIATE_TEST_SUITE_P(Databases, ServerApi, ::testing::Values(on_sqlite, on_postgres),
                         [](const ::testing::TestParamInfo<TestDatabase> &info) {
                             return std::string(info.param == on_sqlite ? "SQLite" : "PostgreSQL");
                         });
