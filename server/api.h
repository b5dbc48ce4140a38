// The server's requests and answers without sockets: the API's routes, their checks and refusals, and the site's files.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/limits.h"
#include "server/store.h"

// A request as the HTTP layer read it (or a test or fuzz target made it).
struct ApiRequest {
    std::string method;
    std::string target;         // the path with its query
    std::string address;        // the peer's address
    std::string forwarded_for;  // X-Forwarded-For, "" without one
    std::string if_none_match;  // If-None-Match, "" without one
    std::string body;
};

struct ApiResponse {
    int status;
    std::string content_type;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  // beside Content-Type
};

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

// The largest body and the longest game the server takes.
constexpr std::size_t request_body_bound = 1 << 20;
constexpr std::size_t longest_game_frames = 4 * 3600 * 1000 / 16;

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
// A JSON refusal: {"error": "line"} with the status.
ApiResponse api_error(int status, const std::string &line);
