// The world table's benchmark helper: the verification's speed, a table filled for the reads, and real games submitted by many clients while the reads are measured.
// Usage: server_bench verify SECONDS
//        server_bench fill DATABASE COUNT
//        server_bench submit PORT DATABASE CLIENTS SECONDS
//        server_bench rss PORT PID
//        server_bench get PORT TARGET
//        server_bench free-port
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/replay_check.h"
#include "server/api.h"
#include "server/sql.h"
#include "server/store.h"
#include "tests/server/recorded_games.h"
#include "tests/server/server_support.h"

static double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The longest recorded game, as it was played.
static ReplayFile longest_game() { return read_replay(read_test_file("replays/level-six.rpl")); }

static int measure_verification(double seconds)
{
    const ReplayFile game = longest_game();
    if (!verify_replay(game).matches)
        return 1;
    int games = 0;
    const auto start = std::chrono::steady_clock::now();
    while (seconds_since(start) < seconds) {
        verify_replay(game);
        ++games;
    }
    const double spent = seconds_since(start);
    const double play_s = game.frames.size() * 0.016;
    std::printf("games_per_s=%.1f play_s=%.0f verify_ms=%.2f share_pct=%.4f\n", games / spent, play_s,
                1000.0 * spent / games, 100.0 * spent / games / play_s);
    return 0;
}

// COUNT short real games straight into the table, in one transaction (a benchmark's table,
// not submissions: the server's own path commits each).
static int fill_table(const std::string &database, int count)
{
    Store store;
    std::string error;
    if (!store_open(store, database, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    void *connection = sql_connect(store.kind, store.where, error);
    SqlRows rows;
    bool ok = connection && sql_run(store.kind, connection, "BEGIN", {}, rows, error);
    const std::vector<std::uint16_t> frames = recorded_frames("long.rpl");
    const std::string replay = play_and_record(7, frames, "fill", 300);
    const ReplayFile read = read_replay(replay);
    for (int i = 0; ok && i < count; ++i) {
        ok = sql_run(store.kind, connection, "INSERT INTO games (seed, issued_ms, used) VALUES ($1, $2, 1) RETURNING id",
                     {sql_integer(7), sql_integer(unix_ms())}, rows, error)
             && sql_run(store.kind, connection,
                        "INSERT INTO scores (game, name, level, play_frames, score, submitted_ms, replay) "
                        "VALUES ($1, $2, $3, $4, $5, $6, $7)",
                        {sql_integer(std::stoll(rows[0][0])), sql_text("fill"), sql_integer(read.level),
                         sql_integer(read.play_frames), sql_integer(read.score + i % 5000), sql_integer(unix_ms()),
                         sql_blob(replay)},
                        rows, error);
    }
    ok = ok && sql_run(store.kind, connection, "COMMIT", {}, rows, error);
    if (connection)
        sql_disconnect(store.kind, connection);
    store_close(store);
    if (!ok)
        std::fprintf(stderr, "%s\n", error.c_str());
    return ok ? 0 : 1;
}

// CLIENTS threads submitting real games (each planted as issued an hour ago) for SECONDS;
// prints how many of each status came back.
static int submit_games(int port, const std::string &database, int clients, double seconds)
{
    constexpr int games_each = 400;
    std::vector<std::string> bodies;
    const std::vector<std::uint16_t> frames = recorded_frames("long.rpl");
    for (int i = 0; i < 8; ++i)
        bodies.push_back(play_and_record(9000 + i, frames, "flood"));
    Store store;
    std::string error;
    if (!store_open(store, database, error))
        return 1;
    std::vector<std::int64_t> games;
    for (int i = 0; i < clients * games_each; ++i) {
        std::int64_t id = 0;
        store_issue_game(store, 9000 + i % 8, unix_ms() - 3600000, id);
        games.push_back(id);
    }
    store_close(store);
    std::mutex lock;
    std::map<int, int> statuses;
    std::vector<std::thread> threads;
    const auto start = std::chrono::steady_clock::now();
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            for (int g = 0; g < games_each && seconds_since(start) < seconds; ++g) {
                const int i = c * games_each + g;
                const HttpReply reply = http_request(port, "POST", "/api/scores?game=" + std::to_string(games[i]),
                                                     bodies[i % 8]);
                std::lock_guard<std::mutex> hold(lock);
                ++statuses[reply.status];
            }
        });
    for (std::thread &thread : threads)
        thread.join();
    std::string line;
    for (const auto &status : statuses)
        line += " status_" + std::to_string(status.first) + "=" + std::to_string(status.second);
    std::printf("seconds=%.1f%s\n", seconds_since(start), line.c_str());
    return 0;
}

// Reads pages and replays of the table as a crowd would, then prints the server's resident set.
static int measure_rss(int port, const std::string &pid)
{
    for (int i = 0; i < 2000; ++i) {
        http_request(port, "GET", "/api/scores?limit=100&offset=" + std::to_string((i * 97) % 100000));
        http_request(port, "GET", "/api/replays/" + std::to_string(1 + (i * 7919) % 100000));
    }
    std::ifstream status("/proc/" + pid + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            std::printf("rss_kb=%ld\n", std::atol(line.c_str() + 6));
    return 0;
}

// A loopback port free now, for nginx.
static int print_free_port()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || getsockname(fd, reinterpret_cast<sockaddr *>(&address), &size) != 0)
        return 1;
    std::printf("%d\n", ntohs(address.sin_port));
    close(fd);
    return 0;
}

int main(int argc, char **argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "verify" && argc == 3)
        return measure_verification(std::atof(argv[2]));
    if (mode == "fill" && argc == 4)
        return fill_table(argv[2], std::atoi(argv[3]));
    if (mode == "submit" && argc == 6)
        return submit_games(std::atoi(argv[2]), argv[3], std::atoi(argv[4]), std::atof(argv[5]));
    if (mode == "rss" && argc == 4)
        return measure_rss(std::atoi(argv[2]), argv[3]);
    if (mode == "get" && argc == 4) {
        const HttpReply reply = http_request(std::atoi(argv[2]), "GET", argv[3]);
        std::fwrite(reply.body.data(), 1, reply.body.size(), stdout);
        return reply.status == 200 ? 0 : 1;
    }
    if (mode == "free-port" && argc == 2)
        return print_free_port();
    std::fprintf(stderr, "usage: server_bench verify SECONDS | fill DATABASE COUNT | submit PORT DATABASE CLIENTS "
                         "SECONDS | rss PORT PID | get PORT TARGET | free-port\n");
    return 2;
}
