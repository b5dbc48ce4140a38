// Per-address limits on POST requests: a bucket of tokens for each address, filled at the limit's pace.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

struct Bucket {
    double tokens;
    std::int64_t filled_ms;  // when tokens was last brought up to date
};

// Shared by every thread answering requests, under lock.
struct RateLimits {
    int per_minute;  // POSTs an address may make a minute, and the most it may make at once
    std::mutex lock;
    std::unordered_map<std::string, Bucket> buckets;
};

// Whether the address may make one more POST now; takes its token when it may.
bool take_post_token(RateLimits &limits, const std::string &address, std::int64_t now_ms);
