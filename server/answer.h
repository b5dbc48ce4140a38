// A request and its answer as the server's layers pass them, the JSON refusal each of them gives, and the bounds of what a request may carry.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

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

// The largest body and the longest game the server takes.
constexpr std::size_t request_body_bound = 1 << 20;
constexpr std::size_t longest_game_frames = 4 * 3600 * 1000 / 16;

// A JSON refusal: {"error": "line"} with the status.
ApiResponse api_error(int status, const std::string &line);
