// The server's command line: where it listens, which database it keeps, which site it serves, and its bounds.
#pragma once

#include <ostream>
#include <string>

struct ServerOptions {
    std::string listen_address;  // an IPv4 or IPv6 address
    unsigned short listen_port;
    std::string database;        // a SQLite file's path, or a postgresql:// address
    std::string site;            // the browser build's folder to serve, "" for none
    int post_limit;              // POSTs an address may make a minute (and at once)
    int threads;                 // threads answering requests (the verification has its own)
    int connection_cap;          // connections open at once; more are closed as they come
    bool behind_proxy;           // take the client's address from X-Forwarded-For sent by a loopback peer
};

enum CommandLineOutcome { serve_requests, exit_done, exit_refused };

// Reads argv into options (starting from the defaults). --help and --version print to out and
// give exit_done; a bad option prints one line and the usage to err and gives exit_refused.
CommandLineOutcome read_server_command_line(int argc, const char *const argv[], ServerOptions &options,
                                            std::ostream &out, std::ostream &err);
