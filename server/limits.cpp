// Per-address POST limits: token buckets, and their forgetting once full again so that the table stays small.
#include "server/limits.h"

#include <algorithm>

// Past this many addresses, the buckets that have filled up again (addresses quiet for a
// minute) are dropped: they would give their address a full bucket anyway.
constexpr std::size_t addresses_before_pruning = 100000;

static void fill(Bucket &bucket, int per_minute, std::int64_t now_ms)
{
    const double gained = static_cast<double>(now_ms - bucket.filled_ms) * per_minute / 60000.0;
    bucket.tokens = std::min<double>(per_minute, bucket.tokens + std::max(0.0, gained));
    bucket.filled_ms = std::max(bucket.filled_ms, now_ms);
}

static void prune_full_buckets(RateLimits &limits, std::int64_t now_ms)
{
    for (auto it = limits.buckets.begin(); it != limits.buckets.end();) {
        fill(it->second, limits.per_minute, now_ms);
        if (it->second.tokens >= limits.per_minute)
            it = limits.buckets.erase(it);
        else
            ++it;
    }
}

bool take_post_token(RateLimits &limits, const std::string &address, std::int64_t now_ms)
{
    std::lock_guard<std::mutex> hold(limits.lock);
    if (limits.buckets.size() >= addresses_before_pruning)
        prune_full_buckets(limits, now_ms);
    auto found = limits.buckets.try_emplace(address, Bucket{static_cast<double>(limits.per_minute), now_ms});
    Bucket &bucket = found.first->second;
    fill(bucket, limits.per_minute, now_ms);
    if (bucket.tokens < 1.0)
        return false;
    bucket.tokens -= 1.0;
    return true;
}
