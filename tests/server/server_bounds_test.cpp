// The server's command line and its bounds against hostile clients: POST limits, large and slow requests, the connection cap, and the site's files.
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <gtest/gtest.h>

#include "tests/server/server_test_fixture.h"

TEST(ServerCommandLine, PrintsHelpAndVersionAndRefusesWhatItCannotUse)
{
    const ProgramRun help = run_server_program({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: kolvane-server"), std::string::npos);
    const ProgramRun version = run_server_program({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("kolvane-server " KOLVANE_VERSION "\n", 0), 0u) << version.out;
    ScratchDir dir;
    const std::string ok = dir.path + "/ok.db";
    const std::vector<std::pair<std::vector<std::string>, std::string>> refused = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--listen", "8080"}, "--listen needs ADDRESS:PORT"},
        {{"--post-limit", "0"}, "--post-limit needs a number"},
        {{"--database"}, "--database needs a value"},
        {{"--database", ok, "--listen", "localhost:80"}, "not an IP address"},
        {{"--database", dir.path + "/no/such/folder/table.db"}, "cannot open the SQLite file"},
        {{"--database", "postgresql://nobody@/none?host=" + dir.path + "&port=1"}, "cannot reach the PostgreSQL database"},
    };
    for (const auto &c : refused) {
        const std::vector<std::string> &arguments = c.first;
        const ProgramRun run = run_server_program(arguments);
        EXPECT_EQ(run.status, 2) << c.second;
        EXPECT_EQ(run.err.rfind("kolvane-server: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.substr(0, run.err.find('\n')).find(c.second), std::string::npos) << run.err;
    }
}

class ServerBounds : public ::testing::Test {
protected:
    ScratchDir dir;
    ServerProcess server{0, 0};
    void start(const std::vector<std::string> &more)
    {
        std::vector<std::string> arguments{"--database", dir.path + "/table.db"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        server = start_server(arguments);
        ASSERT_NE(server.pid, 0);
    }
    void TearDown() override { kill_server(server); }
};

static int open_connection(int port)
{
    const int fd = connect_loopback(port);
    EXPECT_GE(fd, 0);
    return fd;
}

// How long until the server closes the connection (reads give 0 or fail), at most limit_ms.
static long ms_until_closed(int fd, int limit_ms)
{
    const auto start = std::chrono::steady_clock::now();
    const auto spent = [&] {
        return static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    };
    char buffer[4096];
    for (;;) {
        pollfd wait{fd, POLLIN, 0};
        if (spent() >= limit_ms || poll(&wait, 1, static_cast<int>(limit_ms - spent())) <= 0)
            return limit_ms;
        if (read(fd, buffer, sizeof buffer) <= 0)
            return spent();
    }
}

TEST_F(ServerBounds, LimitsThePostsOfOneAddress)
{
    start({"--post-limit", "3"});
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(http_request(server.port, "POST", "/api/games").status, 201) << i;
    const HttpReply refused = http_request(server.port, "POST", "/api/games");
    EXPECT_EQ(refused.status, 429);
    EXPECT_NE(error_line(refused).find("too many"), std::string::npos);
    EXPECT_EQ(header_of(refused, "retry-after"), "60");
    EXPECT_EQ(http_request(server.port, "POST", "/api/scores?game=1", "x").status, 429) << "every POST counts";
    EXPECT_EQ(http_request(server.port, "GET", "/api/scores").status, 200) << "reads are not limited";
}

// Behind a proxy on this machine each client is counted by the address the proxy added last;
// what a client wrote into the header itself before it counts for nothing.
TEST_F(ServerBounds, CountsEachClientBehindAProxy)
{
    start({"--post-limit", "2", "--behind-proxy"});
    const auto post_from = [&](const std::string &forwarded) {
        return http_request(server.port, "POST", "/api/games", "", {{"X-Forwarded-For", forwarded}}).status;
    };
    EXPECT_EQ(post_from("198.51.100.7"), 201);
    EXPECT_EQ(post_from("198.51.100.7"), 201);
    EXPECT_EQ(post_from("198.51.100.7"), 429);
    EXPECT_EQ(post_from("203.0.113.1, 198.51.100.7"), 429) << "a forged first entry changes nothing";
    EXPECT_EQ(post_from("198.51.100.8"), 201) << "another client has its own limit";
}

TEST_F(ServerBounds, RefusesLargeRequestsAndClosesOnSlowClients)
{
    start({});
    // A body announced over the bound is refused from its headers, before it is sent.
    const int big = open_connection(server.port);
    const std::string announce = "POST /api/scores?game=1 HTTP/1.1\r\nHost: x\r\nContent-Length: 5000000\r\n\r\n";
    ASSERT_EQ(write(big, announce.data(), announce.size()), static_cast<ssize_t>(announce.size()));
    char reply[512] = {};
    ASSERT_GT(read(big, reply, sizeof reply - 1), 0);
    EXPECT_EQ(std::string(reply).rfind("HTTP/1.1 413", 0), 0u) << reply;
    close(big);
    const HttpReply headers = http_request(server.port, "GET", "/api/scores", "", {{"X-Filler", std::string(20000, 'a')}});
    EXPECT_EQ(headers.status, 431);
    // A client sending its request a byte at a time never finishes it: it is closed at the
    // deadline, and meanwhile the server answers others.
    const int slow = open_connection(server.port);
    ASSERT_EQ(write(slow, "GET /api/scores HTTP/1.1\r\n", 26), 26);
    EXPECT_EQ(http_request(server.port, "GET", "/api/health").status, 200);
    const long closed_after = ms_until_closed(slow, 20000);
    EXPECT_GE(closed_after, 5000);
    EXPECT_LT(closed_after, 15000);
    close(slow);
    const HttpReply nonsense = http_request(server.port, "BREW", "/api/health");
    EXPECT_EQ(nonsense.status, 405);
}

TEST_F(ServerBounds, ClosesConnectionsOverTheCap)
{
    start({"--connections", "2"});
    const int first = open_connection(server.port), second = open_connection(server.port);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const int third = open_connection(server.port);
    EXPECT_LT(ms_until_closed(third, 3000), 3000) << "the third connection is closed at once";
    close(third);
    close(first);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(http_request(server.port, "GET", "/api/health").status, 200) << "a place freed is taken again";
    close(second);
}

TEST_F(ServerBounds, ServesTheSiteWithItsTypesAndCaching)
{
    const std::string site = dir.path + "/site";
    ASSERT_EQ(system(("mkdir -p " + site + "/media").c_str()), 0);
    const std::vector<std::pair<std::string, std::string>> files = {
        {"index.html", "text/html; charset=utf-8"}, {"kolvane.wasm", "application/wasm"},
        {"kolvane.js", "text/javascript; charset=utf-8"}, {"media/icon.png", "image/png"},
        {"kolvane.data", "application/octet-stream"}};
    for (const auto &file : files)
        std::ofstream(site + "/" + file.first) << "contents of " << file.first;
    std::ofstream(dir.path + "/secret.txt") << "outside";
    std::ofstream(site + "/.hidden") << "hidden";
    start({"--site", site});
    for (const auto &file : files) {
        const HttpReply reply = http_request(server.port, "GET", "/" + file.first);
        EXPECT_EQ(reply.status, 200) << file.first;
        EXPECT_EQ(header_of(reply, "content-type"), file.second);
        EXPECT_EQ(reply.body, "contents of " + file.first);
        EXPECT_EQ(header_of(reply, "cache-control"), file.first.find(".png") != std::string::npos ? "public, max-age=3600" : "no-cache");
        const HttpReply again = http_request(server.port, "GET", "/" + file.first, "", {{"If-None-Match", header_of(reply, "etag")}});
        EXPECT_EQ(again.status, 304) << file.first;
    }
    EXPECT_EQ(http_request(server.port, "GET", "/").body, "contents of index.html");
    for (const std::string target : {"/../secret.txt", "/media/../../secret.txt", "/.hidden", "/%2e%2e/secret.txt", "/missing.js", "/media"})
        EXPECT_EQ(http_request(server.port, "GET", target).status, 404) << target;
    EXPECT_EQ(http_request(server.port, "GET", "/api/nothing").status, 404);
}
