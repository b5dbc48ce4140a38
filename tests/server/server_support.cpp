// The server tests' helpers: processes started with posix_spawn, HTTP written and read by hand on loopback sockets, PostgreSQL's own programs.
#include "tests/server/server_support.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

extern char **environ;

ScratchDir::ScratchDir()
{
    char pattern[] = "/tmp/kolvane-server-test-XXXXXX";
    path = mkdtemp(pattern);
}

ScratchDir::~ScratchDir()
{
    if (!path.empty())
        std::system(("rm -rf '" + path + "'").c_str());
}

static pid_t spawn(const std::vector<std::string> &command, int out_fd, int err_fd)
{
    std::vector<char *> argv;
    for (const std::string &argument : command)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out_fd >= 0)
        posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    if (err_fd >= 0)
        posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Reads from fd until it closes or deadline_ms passes; what came.
static std::string read_until_closed(int fd, int deadline_ms)
{
    std::string got;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadline_ms);
    char buffer[65536];
    for (;;) {
        const int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
        pollfd wait{fd, POLLIN, 0};
        if (left <= 0 || poll(&wait, 1, left) <= 0)
            break;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
}

ServerProcess start_server(const std::vector<std::string> &arguments)
{
    std::vector<std::string> command{SERVER_BINARY, "--listen", "127.0.0.1:0"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0)
        return ServerProcess{0, 0};
    const pid_t pid = spawn(command, pipe_fds[1], -1);
    close(pipe_fds[1]);
    std::string said;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::size_t at = std::string::npos;
    while (pid != 0 && (at = said.find("listening on 127.0.0.1:")) == std::string::npos
           && std::chrono::steady_clock::now() < end) {
        pollfd wait{pipe_fds[0], POLLIN, 0};
        char buffer[256];
        if (poll(&wait, 1, 200) <= 0)
            continue;
        const ssize_t n = read(pipe_fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        said.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipe_fds[0]);
    if (pid == 0 || at == std::string::npos || said.find('\n', at) == std::string::npos) {
        if (pid != 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        return ServerProcess{0, 0};
    }
    return ServerProcess{pid, std::atoi(said.c_str() + at + 23)};
}

int stop_server(ServerProcess &server)
{
    int status = -1;
    if (server.pid != 0) {
        kill(server.pid, SIGTERM);
        waitpid(server.pid, &status, 0);
    }
    server.pid = 0;
    return status;
}

void kill_server(ServerProcess &server)
{
    if (server.pid != 0) {
        kill(server.pid, SIGKILL);
        waitpid(server.pid, nullptr, 0);
    }
    server.pid = 0;
}

ProgramRun run_server_program(const std::vector<std::string> &arguments)
{
    std::vector<std::string> command{SERVER_BINARY};
    command.insert(command.end(), arguments.begin(), arguments.end());
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0)
        return ProgramRun{-1, "", ""};
    const pid_t pid = spawn(command, out[1], err[1]);
    close(out[1]);
    close(err[1]);
    ProgramRun run{-1, read_until_closed(out[0], 20000), read_until_closed(err[0], 20000)};
    close(out[0]);
    close(err[0]);
    int status = 0;
    if (pid != 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    return run;
}

int connect_loopback(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0)
        return fd;
    if (fd >= 0)
        close(fd);
    return -1;
}

static HttpReply parse_reply(const std::string &raw)
{
    HttpReply reply{0, {}, ""};
    const std::size_t head_end = raw.find("\r\n\r\n");
    if (raw.rfind("HTTP/1.1 ", 0) != 0 || head_end == std::string::npos)
        return reply;
    reply.status = std::atoi(raw.c_str() + 9);
    std::istringstream head(raw.substr(0, head_end));
    std::string line;
    std::getline(head, line);
    while (std::getline(head, line)) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string name = line.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(), ::tolower);
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        reply.headers[name] = value;
    }
    reply.body = raw.substr(head_end + 4);
    return reply;
}

HttpReply http_request(int port, const std::string &method, const std::string &target, const std::string &body,
                       const std::map<std::string, std::string> &headers)
{
    const int fd = connect_loopback(port);
    if (fd < 0)
        return HttpReply{0, {}, ""};
    std::string request = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    for (const auto &header : headers)
        request += header.first + ": " + header.second + "\r\n";
    if (!body.empty() || method == "POST")
        request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    request += "\r\n" + body;
    std::size_t sent = 0;
    while (sent < request.size()) {
        const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += static_cast<std::size_t>(n);
    }
    const std::string raw = read_until_closed(fd, 30000);
    close(fd);
    return parse_reply(raw);
}

std::string header_of(const HttpReply &reply, const std::string &name)
{
    const auto found = reply.headers.find(name);
    return found == reply.headers.end() ? "" : found->second;
}

std::string error_line(const HttpReply &reply)
{
    const nlohmann::json body = nlohmann::json::parse(reply.body, nullptr, false);
    return body.is_object() && body.contains("error") && body["error"].is_string() ? body["error"].get<std::string>()
                                                                                   : "";
}

// PostgreSQL's programs run as nobody when the tests run as root.
static int run_postgres_program(const std::vector<std::string> &command)
{
    std::vector<std::string> full;
    if (getuid() == 0)
        full = {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"};
    full.insert(full.end(), command.begin(), command.end());
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t pid = spawn(full, quiet, -1);
    close(quiet);
    int status = -1;
    if (pid == 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

static const std::string postgres_bin = "/usr/lib/postgresql/15/bin/";

bool restart_postgres(PostgresCluster &cluster)
{
    const std::string &dir = cluster.dir.path;
    // Only a socket in the scratch folder: no TCP port at all.
    const int status = run_postgres_program({postgres_bin + "pg_ctl", "-D", dir + "/data", "-l", dir + "/log", "-w",
                                             "-t", "30", "-o", "-k " + dir + " -c listen_addresses= -p 5432",
                                             "start"});
    cluster.running = status == 0;
    if (!cluster.running)
        std::cerr << "pg_ctl start failed: see " << dir << "/log\n";
    return cluster.running;
}

bool stop_postgres(PostgresCluster &cluster)
{
    const int status =
        run_postgres_program({postgres_bin + "pg_ctl", "-D", cluster.dir.path + "/data", "-w", "-m", "fast", "stop"});
    cluster.running = status != 0;
    return status == 0;
}

bool start_postgres(PostgresCluster &cluster)
{
    const std::string &dir = cluster.dir.path;
    if (getuid() == 0 && chown(dir.c_str(), 65534, 65534) != 0)
        return false;
    if (run_postgres_program({postgres_bin + "initdb", "-D", dir + "/data", "-A", "trust", "-U", "kolvane", "-E",
                              "UTF8", "--no-sync"})
        != 0) {
        std::cerr << "initdb failed\n";
        return false;
    }
    if (!restart_postgres(cluster))
        return false;
    if (run_postgres_program({"/usr/bin/createdb", "-h", dir, "-p", "5432", "-U", "kolvane", "kolvane"}) != 0) {
        std::cerr << "createdb failed\n";
        return false;
    }
    cluster.address = "postgresql://kolvane@/kolvane?host=" + dir + "&port=5432";
    return true;
}

void end_postgres(PostgresCluster &cluster)
{
    if (cluster.running)
        run_postgres_program(
            {postgres_bin + "pg_ctl", "-D", cluster.dir.path + "/data", "-w", "-m", "immediate", "stop"});
    cluster.running = false;
}

std::string read_test_file(const std::string &relative)
{
    std::ifstream in(std::string(SOURCE_DIR) + "/tests/" + relative, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
