// The server's command line: its options, their defaults, --help and --version.
#include "server/options.h"

#include <cstdlib>
#include <string>

#ifndef KOLVANE_VERSION
#error "the build defines KOLVANE_VERSION from the project's version"
#endif

static const char *const usage =
    "Usage: kolvane-server [--help | --version]\n"
    "       kolvane-server [--listen ADDRESS:PORT] [--database PATH | --database postgresql://...]\n"
    "                      [--site DIR] [--post-limit N] [--threads N] [--connections N] [--behind-proxy]\n"
    "The world table of the falling-block puzzle game: it plays every submitted game again\n"
    "before it ranks it, and serves the table, the games' replays and (with --site) the game.\n"
    "\n"
    "  --help                  print this help and exit\n"
    "  --version               print the version and the licence and exit\n"
    "  --listen ADDRESS:PORT   where to listen (default 127.0.0.1:8080; [::1]:PORT for IPv6;\n"
    "                          port 0 takes a free one, named in the line it prints)\n"
    "  --database PATH         the SQLite file (default kolvane-server.db in the working folder)\n"
    "  --database postgresql://USER@HOST/NAME\n"
    "                          a PostgreSQL database instead, which several servers may share\n"
    "  --site DIR              also serve the browser build's files from DIR\n"
    "  --post-limit N          POST requests an address may make a minute (default 30)\n"
    "  --threads N             threads answering requests (default 4)\n"
    "  --connections N         connections open at once (default 512)\n"
    "  --behind-proxy          a proxy on this machine forwards the requests: take each client's\n"
    "                          address from the last entry of its X-Forwarded-For header\n";

static const char *const version_and_licence =
    "kolvane-server " KOLVANE_VERSION "\n"
    "Copyright (C) 2026 the Kolvane developers\n"
    "License GPLv3+: GNU GPL version 3 or later <https://www.gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

static CommandLineOutcome refuse(std::ostream &err, const std::string &line)
{
    err << "kolvane-server: " << line << "\n" << usage;
    return exit_refused;
}

// "127.0.0.1:8080" or "[::1]:8080" into its address and port.
static bool read_listen(const std::string &text, ServerOptions &options)
{
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    std::string address = text.substr(0, colon);
    if (address.size() >= 2 && address.front() == '[' && address.back() == ']')
        address = address.substr(1, address.size() - 2);
    const std::string port = text.substr(colon + 1);
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const long number = std::strtol(port.c_str(), nullptr, 10);
    if (number > 65535 || address.empty())
        return false;
    options.listen_address = address;
    options.listen_port = static_cast<unsigned short>(number);
    return true;
}

static bool read_count(const std::string &text, int lowest, int highest, int &count)
{
    if (text.empty() || text.size() > 7 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const long number = std::strtol(text.c_str(), nullptr, 10);
    if (number < lowest || number > highest)
        return false;
    count = static_cast<int>(number);
    return true;
}

CommandLineOutcome read_server_command_line(int argc, const char *const argv[], ServerOptions &options,
                                            std::ostream &out, std::ostream &err)
{
    options = ServerOptions{"127.0.0.1", 8080, "kolvane-server.db", "", 30, 4, 512, false};
    bool help = false, version = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool has_value = i + 1 < argc;
        if (argument == "--help") {
            help = true;
        } else if (argument == "--version") {
            version = true;
        } else if (argument == "--behind-proxy") {
            options.behind_proxy = true;
        } else if (argument == "--listen" || argument == "--database" || argument == "--site"
                   || argument == "--post-limit" || argument == "--threads" || argument == "--connections") {
            if (!has_value)
                return refuse(err, argument + " needs a value");
            const std::string value = argv[++i];
            if (argument == "--listen" && !read_listen(value, options))
                return refuse(err, "--listen needs ADDRESS:PORT, not '" + value + "'");
            if (argument == "--database") {
                if (value.empty())
                    return refuse(err, "--database needs a file or a postgresql:// address");
                options.database = value;
            }
            if (argument == "--site")
                options.site = value;
            if (argument == "--post-limit" && !read_count(value, 1, 1000000, options.post_limit))
                return refuse(err, "--post-limit needs a number from 1 to 1000000, not '" + value + "'");
            if (argument == "--threads" && !read_count(value, 1, 256, options.threads))
                return refuse(err, "--threads needs a number from 1 to 256, not '" + value + "'");
            if (argument == "--connections" && !read_count(value, 1, 100000, options.connection_cap))
                return refuse(err, "--connections needs a number from 1 to 100000, not '" + value + "'");
        } else {
            return refuse(err, "unknown option '" + argument + "'");
        }
    }
    if (help)
        out << usage;
    else if (version)
        out << version_and_licence;
    return help || version ? exit_done : serve_requests;
}
