// The server's requests and answers without sockets: the API's routes, their checks and refusals, and the site's files.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/answer.h"
#include "server/limits.h"
#include "server/store.h"

// One table page as last answered, kept for a second.
struct CachedPage {
    std::string body;
    std::string etag;
    std::int64_t made_ms;
    std::uint64_t generation;
};

// What every request is answered from; one for the process, shared by its threads.
struct Api {
    Store *store;
    std::string site;    // the browser build's folder, "" for none
    bool behind_proxy;
    RateLimits limits;
    std::mutex pages_lock;
    std::map<std::pair<int, int>, CachedPage> pages;  // by limit and offset
    std::uint64_t generation;                         // moved on by every score this process stores
};

std::int64_t unix_ms();

// Whether the request plays a game again (POST /api/scores): the HTTP layer gives those to
// the verification's own thread, one at a time, so that they never hold up the reads.
bool api_runs_verification(const ApiRequest &request);
// The refusal a request gets before any work is done for it (too many POSTs from its
// address), or nothing.
std::optional<ApiResponse> api_refuse_early(Api &api, const ApiRequest &request);
// The answer to an admitted request.
ApiResponse api_answer(Api &api, const ApiRequest &request);
// Both, in order: what the server answers to a request.
ApiResponse api_handle(Api &api, const ApiRequest &request);
