// The API's routes (games, scores, replays, health), their refusals, the table's cached pages, and the site's files.
#include "server/api.h"

#include <sys/random.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "server/site.h"
#include "server/submission.h"

std::int64_t unix_ms()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A table page answered within this many milliseconds is answered again as it was; another
// server on the same PostgreSQL may have stored a score meanwhile, which shows a second later.
constexpr std::int64_t page_life_ms = 1000;
constexpr std::size_t pages_kept = 256;
constexpr int longest_page = 100;
constexpr int furthest_offset = 1000000;

static ApiResponse json_answer(int status, const nlohmann::json &body)
{
    return ApiResponse{status, "application/json", body.dump(), {}};
}

// Text from the request as a JSON string, whatever bytes it holds.
static std::string quoted(const std::string &text)
{
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

static ApiResponse database_down() { return api_error(503, "the database is not answering"); }

static std::string path_of(const std::string &target) { return target.substr(0, target.find('?')); }

// The value of name in the target's query, or nothing.
static std::optional<std::string> query_value(const std::string &target, const std::string &name)
{
    const std::size_t question = target.find('?');
    if (question == std::string::npos)
        return std::nullopt;
    std::size_t start = question + 1;
    while (start <= target.size()) {
        std::size_t end = target.find('&', start);
        if (end == std::string::npos)
            end = target.size();
        const std::string pair = target.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        if (pair.substr(0, equals) == name)
            return equals == std::string::npos ? "" : pair.substr(equals + 1);
        start = end + 1;
    }
    return std::nullopt;
}

// A decimal number from lowest to highest, or nothing.
static std::optional<std::int64_t> read_number(const std::string &text, std::int64_t lowest, std::int64_t highest)
{
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const std::int64_t number = std::stoll(text);
    if (number < lowest || number > highest)
        return std::nullopt;
    return number;
}

// The client's address: the peer's, or behind a proxy on this machine the last address the
// proxy added to X-Forwarded-For (what came before it the client may have written itself).
static std::string client_address(const Api &api, const ApiRequest &request)
{
    const bool from_loopback = request.address.rfind("127.", 0) == 0 || request.address == "::1";
    if (!api.behind_proxy || !from_loopback || request.forwarded_for.empty())
        return request.address;
    std::string last = request.forwarded_for.substr(request.forwarded_for.rfind(',') + 1);
    const std::size_t first = last.find_first_not_of(' ');
    return first == std::string::npos ? request.address : last.substr(first);
}

static std::uint32_t random_seed()
{
    std::uint32_t seed = 0;
    // getrandom from the kernel's generator; it blocks only before the kernel has gathered
    // its first entropy, never later.
    while (getrandom(&seed, sizeof seed, 0) != static_cast<ssize_t>(sizeof seed)) {
    }
    return seed;
}

static ApiResponse issue_game(Api &api)
{
    const std::uint32_t seed = random_seed();
    std::int64_t id = 0;
    if (store_issue_game(*api.store, seed, unix_ms(), id) != store_done)
        return database_down();
    return json_answer(201, {{"game", id}, {"seed", seed}});
}

static ApiResponse submit_score(Api &api, const ApiRequest &request)
{
    const std::optional<std::string> game_text = query_value(request.target, "game");
    if (!game_text)
        return api_error(400, "the game is missing: POST /api/scores?game=ID");
    const std::optional<std::int64_t> game_id = read_number(*game_text, 1, INT64_MAX / 2);
    if (!game_id)
        return api_error(404, "there is no game " + quoted(*game_text));
    IssuedGame game{};
    const StoreOutcome found = store_find_game(*api.store, *game_id, game);
    if (found == store_down)
        return database_down();
    if (found == store_missing)
        return api_error(404, "there is no game " + std::to_string(*game_id));
    if (game.used)
        return api_error(409, "the seed of game " + std::to_string(*game_id) + " has been used already");
    ReplayFile replay{};
    const SubmissionVerdict verdict = check_submission(request.body, game, unix_ms(), replay);
    if (verdict.status != 0)
        return api_error(verdict.status, verdict.line);
    const NewScore score{*game_id, replay.name, replay.level, replay.play_frames, replay.score, unix_ms(), request.body};
    std::int64_t id = 0, rank = 0;
    const StoreOutcome stored = store_add_score(*api.store, score, id, rank);
    if (stored == store_used)
        return api_error(409, "the seed of game " + std::to_string(*game_id) + " has been used already");
    if (stored != store_done)
        return database_down();
    {
        std::lock_guard<std::mutex> hold(api.pages_lock);
        ++api.generation;
    }
    return json_answer(201, {{"id", id}, {"rank", rank}});
}

static std::string utc_date(std::int64_t ms)
{
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
    return text;
}

// The ETag of a body: its FNV-1a hash, quoted.
static std::string etag_of(const std::string &body)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char byte : body)
        hash = (hash ^ byte) * 1099511628211ull;
    char text[24];
    std::snprintf(text, sizeof text, "\"%016llx\"", static_cast<unsigned long long>(hash));
    return text;
}

static std::optional<CachedPage> cached_page(Api &api, int limit, int offset, std::int64_t now_ms)
{
    std::lock_guard<std::mutex> hold(api.pages_lock);
    const auto found = api.pages.find({limit, offset});
    if (found == api.pages.end() || found->second.generation != api.generation
        || now_ms - found->second.made_ms >= page_life_ms)
        return std::nullopt;
    return found->second;
}

static void keep_page(Api &api, int limit, int offset, const CachedPage &page)
{
    std::lock_guard<std::mutex> hold(api.pages_lock);
    if (page.generation != api.generation)
        return;
    if (api.pages.size() >= pages_kept)
        api.pages.clear();
    api.pages[{limit, offset}] = page;
}

static std::optional<CachedPage> make_page(Api &api, int limit, int offset, std::int64_t now_ms)
{
    std::uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> hold(api.pages_lock);
        generation = api.generation;
    }
    std::int64_t total = 0;
    std::vector<ScoreRow> rows;
    if (store_scores(*api.store, limit, offset, total, rows) != store_done)
        return std::nullopt;
    nlohmann::json scores = nlohmann::json::array();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ScoreRow &row = rows[i];
        scores.push_back({{"rank", offset + static_cast<std::int64_t>(i) + 1},
                          {"name", row.name},
                          {"level", row.level},
                          {"time", row.play_frames / 60},
                          {"score", row.score},
                          {"date", utc_date(row.submitted_ms)},
                          {"replay", row.id}});
    }
    // Names are kept as given; the dump escapes whatever they hold.
    const std::string body =
        nlohmann::json{{"total", total}, {"scores", scores}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return CachedPage{body, etag_of(body), now_ms, generation};
}

static ApiResponse list_scores(Api &api, const ApiRequest &request)
{
    const std::optional<std::string> limit_text = query_value(request.target, "limit");
    const std::optional<std::string> offset_text = query_value(request.target, "offset");
    const std::optional<std::int64_t> limit = limit_text ? read_number(*limit_text, 1, longest_page) : 10;
    const std::optional<std::int64_t> offset = offset_text ? read_number(*offset_text, 0, furthest_offset) : 0;
    if (!limit)
        return api_error(400, "limit must be a number from 1 to " + std::to_string(longest_page));
    if (!offset)
        return api_error(400, "offset must be a number from 0 to " + std::to_string(furthest_offset));
    const std::int64_t now_ms = unix_ms();
    std::optional<CachedPage> page = cached_page(api, static_cast<int>(*limit), static_cast<int>(*offset), now_ms);
    if (!page) {
        page = make_page(api, static_cast<int>(*limit), static_cast<int>(*offset), now_ms);
        if (!page)
            return database_down();
        keep_page(api, static_cast<int>(*limit), static_cast<int>(*offset), *page);
    }
    ApiResponse response{200, "application/json", page->body,
                         {{"ETag", page->etag}, {"Cache-Control", "public, max-age=5"}}};
    if (request.if_none_match == page->etag) {
        response.status = 304;
        response.body.clear();
    }
    return response;
}

static ApiResponse send_replay(Api &api, const std::string &id_text)
{
    const std::optional<std::int64_t> id = read_number(id_text, 1, INT64_MAX / 2);
    std::string bytes;
    const StoreOutcome found = id ? store_replay(*api.store, *id, bytes) : store_missing;
    if (found == store_down)
        return database_down();
    if (found == store_missing)
        return api_error(404, "there is no replay " + quoted(id_text));
    // A stored replay never changes.
    return ApiResponse{200, "application/octet-stream", bytes,
                       {{"Cache-Control", "public, max-age=31536000, immutable"}}};
}

static ApiResponse health(Api &api)
{
    if (store_ping(*api.store) != store_done)
        return database_down();
    return json_answer(200, {{"database", api.store->kind == store_sqlite ? "sqlite" : "postgresql"}});
}

bool api_runs_verification(const ApiRequest &request)
{
    return request.method == "POST" && path_of(request.target) == "/api/scores";
}

std::optional<ApiResponse> api_refuse_early(Api &api, const ApiRequest &request)
{
    if (request.method == "POST" && !take_post_token(api.limits, client_address(api, request), unix_ms())) {
        ApiResponse refusal = api_error(429, "too many submissions from this address: wait a minute");
        refusal.headers.push_back({"Retry-After", "60"});
        return refusal;
    }
    return std::nullopt;
}

static ApiResponse answer_api(Api &api, const ApiRequest &request, const std::string &path)
{
    const bool get = request.method == "GET" || request.method == "HEAD";
    if (path == "/api/games")
        return request.method == "POST" ? issue_game(api) : api_error(405, "use POST /api/games");
    if (path == "/api/scores") {
        if (request.method == "POST")
            return submit_score(api, request);
        return get ? list_scores(api, request) : api_error(405, "use GET or POST /api/scores");
    }
    if (path.rfind("/api/replays/", 0) == 0)
        return get ? send_replay(api, path.substr(13)) : api_error(405, "use GET /api/replays/ID");
    if (path == "/api/health")
        return get ? health(api) : api_error(405, "use GET /api/health");
    return api_error(404, "there is no " + quoted(path));
}

ApiResponse api_answer(Api &api, const ApiRequest &request)
{
    const std::string path = path_of(request.target);
    ApiResponse response = path.rfind("/api/", 0) == 0 ? answer_api(api, request, path)
                                                       : site_file(api.site, request.method, path, request.if_none_match);
    response.headers.push_back({"X-Content-Type-Options", "nosniff"});
    return response;
}

ApiResponse api_handle(Api &api, const ApiRequest &request)
{
    std::optional<ApiResponse> refusal = api_refuse_early(api, request);
    return refusal ? *refusal : api_answer(api, request);
}
