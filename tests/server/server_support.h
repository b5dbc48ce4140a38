// Helpers of the server's tests: the real kolvane-server started and stopped, plain HTTP over loopback, and a PostgreSQL cluster of the test's own.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

// A scratch folder, removed with what it holds when the value goes.
struct ScratchDir {
    std::string path;  // no trailing '/'
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir &) = delete;
    ScratchDir &operator=(const ScratchDir &) = delete;
};

// A running kolvane-server on 127.0.0.1 and a port of its own.
struct ServerProcess {
    pid_t pid;
    int port;
};

// Starts the server with these arguments (after --listen 127.0.0.1:0) and waits for the line
// naming its port; pid 0 when it ended or did not say within 20 s.
ServerProcess start_server(const std::vector<std::string> &arguments);
// SIGTERM and waits: its exit status. kill_server sends SIGKILL instead.
int stop_server(ServerProcess &server);
void kill_server(ServerProcess &server);

// The program run to its end: its exit status and what it wrote to standard error and output.
struct ProgramRun {
    int status;
    std::string out;
    std::string err;
};
ProgramRun run_server_program(const std::vector<std::string> &arguments);

// A connection to 127.0.0.1:port, -1 when none could be made.
int connect_loopback(int port);

struct HttpReply {
    int status;  // 0 when no answer came
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};
// One request on a connection of its own (Connection: close), waiting 30 s at most.
HttpReply http_request(int port, const std::string &method, const std::string &target, const std::string &body = "",
                       const std::map<std::string, std::string> &headers = {});
// The value of the header (its name in lower case), "" without it.
std::string header_of(const HttpReply &reply, const std::string &name);
// The "error" line of a JSON refusal, "" when the body holds none.
std::string error_line(const HttpReply &reply);

// A PostgreSQL cluster in a scratch folder, listening only on a socket in that folder. As root
// its programs run as nobody, since PostgreSQL refuses to run as root.
struct PostgresCluster {
    ScratchDir dir;
    std::string address;  // postgresql://... for kolvane-server's --database
    bool running = false;
};
// initdb, start, and a database "kolvane"; false (with why on standard error) when any fails.
bool start_postgres(PostgresCluster &cluster);
bool stop_postgres(PostgresCluster &cluster);
bool restart_postgres(PostgresCluster &cluster);
void end_postgres(PostgresCluster &cluster);

// A test's file from the source tree's tests/ folder.
std::string read_test_file(const std::string &relative);
