// Fuzzes the server's handler without sockets: any request (a method, a target, headers that
// matter, a body) gets an answer of a real status, and every refusal of the API is one JSON
// line. The input is split at its first two newlines: "METHOD TARGET", "If-None-Match", body.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "core/files.h"
#include "server/api.h"
#include "server/store.h"
#include "tests/fuzz/fuzz_support.h"

static Store store;
static Api api;

static void close_store() { store_close(store); }

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    sync_saves = false;
    std::string error;
    if (!store_open(store, fuzz_program_dir() + "table.db", error))
        fuzz_fail("cannot open the fuzz target's database");
    std::atexit(close_store);
    api.store = &store;
    api.site = fuzz_program_dir();
    api.behind_proxy = true;
    api.limits.per_minute = 1000000;
    api.generation = 0;
    return 0;
}

static std::string next_line(const std::string &input, std::size_t &at)
{
    const std::size_t end = std::min(input.find('\n', at), input.size());
    const std::string line = input.substr(at, end - at);
    at = std::min(end + 1, input.size());
    return line;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char *>(data), size);
    std::size_t at = 0;
    const std::string first = next_line(input, at);
    ApiRequest request;
    request.method = first.substr(0, first.find(' '));
    request.target = first.find(' ') == std::string::npos ? "/" : first.substr(first.find(' ') + 1);
    request.address = "127.0.0.1";
    request.forwarded_for = "203.0.113.9";
    request.if_none_match = next_line(input, at);
    request.body = input.substr(at);
    const ApiResponse response = api_handle(api, request);
    if (response.status < 200 || response.status > 599)
        fuzz_fail("an answer without a real status");
    if (response.status >= 400 && response.content_type == "application/json") {
        const nlohmann::json body = nlohmann::json::parse(response.body, nullptr, false);
        if (!body.is_object() || !body["error"].is_string() || body["error"].get<std::string>().find('\n') != std::string::npos)
            fuzz_fail("a refusal that is not one JSON line");
    }
    return 0;
}
