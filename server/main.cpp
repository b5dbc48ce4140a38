// The server's entry point: its command line, its database, then its requests until it is stopped.
#include <iostream>
#include <string>

#include "server/api.h"
#include "server/http.h"
#include "server/options.h"
#include "server/store.h"

int main(int argc, char **argv)
{
    ServerOptions options;
    const CommandLineOutcome outcome = read_server_command_line(argc, argv, options, std::cout, std::cerr);
    if (outcome != serve_requests)
        return outcome == exit_done ? 0 : 2;
    Store store;
    std::string error;
    if (!store_open(store, options.database, error)) {
        std::cerr << "kolvane-server: " << error << "\n";
        return 2;
    }
    Api api;
    api.store = &store;
    api.site = options.site;
    api.behind_proxy = options.behind_proxy;
    api.limits.per_minute = options.post_limit;
    api.generation = 0;
    const bool served = serve(api, options, error);
    store_close(store);
    if (!served) {
        std::cerr << "kolvane-server: " << error << "\n";
        return 2;
    }
    return 0;
}
