// The HTTP side of the server: listening, connections and their bounds, and the verification's own thread.
#pragma once

#include <string>

#include "server/api.h"
#include "server/options.h"

// Listens where options say and answers from api until SIGINT or SIGTERM. False with one line
// in error when it cannot listen.
bool serve(Api &api, const ServerOptions &options, std::string &error);
