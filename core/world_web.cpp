// The browser's world table: the page's script (pre.js, Module.kolvaneWorld) asks the site's own address, and the game reads its answers each frame.
#include "core/world.h"

#include <emscripten.h>

#include <cstdlib>
#include <sstream>

EM_JS(int, page_world_available, (), { return Module.kolvaneWorld.available ? 1 : 0; });
// The seed's game id and seed as one text "ID SEED", or 0 without one; the text is malloc'd.
EM_JS(char *, page_take_world_seed, (), {
    var issued = Module.kolvaneWorldTakeSeed();
    return issued ? stringToNewUTF8(issued.game + ' ' + issued.seed) : 0;
});
EM_JS(void, page_send_world_score, (double game, const char *bytes, int size), {
    Module.kolvaneWorldSend(game, HEAPU8.slice(bytes, bytes + size));
});
EM_JS(char *, page_world_result, (), { return stringToNewUTF8(Module.kolvaneWorld.result); });
EM_JS(int, page_world_sending, (), { return Module.kolvaneWorld.sending ? 1 : 0; });
EM_JS(void, page_switch_world_sending, (), { Module.kolvaneWorldSwitchSending(); });

// The rows as lines of tab-separated fields: rank, name, level, time, score, replay.
// (No backslash in the script: EM_JS keeps it as a C string.)
EM_JS(char *, page_world_rows, (), {
    var tab = String.fromCharCode(9), newline = String.fromCharCode(10);
    return stringToNewUTF8(Module.kolvaneWorld.rows.map(function (row) {
        var name = String(row.name).split(tab).join(' ').split(newline).join(' ');
        return [row.rank, name, row.level, row.time, row.score, row.replay].join(tab);
    }).join(newline));
});
EM_JS(void, page_request_world_replay, (double id), { Module.kolvaneWorldFetchReplay(id); });
// The arrived replay: its size (-1 for a link that could not be read, with why in the text),
// its bytes copied to a malloc'd buffer; 0 (and nothing) while none has arrived.
EM_JS(char *, page_take_arrived_replay, (int *size), {
    var arrived = Module.kolvaneWorld.arrived;
    if (!arrived) return 0;
    Module.kolvaneWorld.arrived = null;
    if (arrived.failure) {
        HEAP32[size >> 2] = -1;
        return stringToNewUTF8(arrived.failure);
    }
    var bytes = _malloc(arrived.bytes.length + 1);
    HEAPU8.set(arrived.bytes, bytes);
    HEAP32[size >> 2] = arrived.bytes.length;
    return bytes;
});

EM_JS(void, page_share_game_link, (double id, const char *bytes, int size), {
    Module.kolvaneShareGame(id, HEAPU8.slice(bytes, bytes + size));
});

bool world_table_available() { return page_world_available() != 0; }

bool take_world_seed(std::int64_t &game, std::uint32_t &seed)
{
    char *text = page_take_world_seed();
    if (!text)
        return false;
    char *end = nullptr;
    game = std::strtoll(text, &end, 10);
    seed = static_cast<std::uint32_t>(std::strtoul(end, nullptr, 10));
    std::free(text);
    return game > 0;
}

void send_world_score(std::int64_t game, const std::string &replay)
{
    page_send_world_score(static_cast<double>(game), replay.data(), static_cast<int>(replay.size()));
}

std::string world_result_line()
{
    char *text = page_world_result();
    const std::string line = text ? text : "";
    std::free(text);
    return line;
}

bool world_sending_on() { return page_world_sending() != 0; }
void switch_world_sending() { page_switch_world_sending(); }

std::vector<WorldRow> world_rows()
{
    char *text = page_world_rows();
    std::istringstream lines(text ? text : "");
    std::free(text);
    std::vector<WorldRow> rows;
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        WorldRow row{};
        std::string field;
        std::getline(fields, field, '\t');
        row.rank = std::atoi(field.c_str());
        std::getline(fields, row.name, '\t');
        fields >> row.level >> row.time >> row.score >> row.replay;
        if (fields)
            rows.push_back(row);
    }
    return rows;
}

void request_world_replay(std::int64_t id) { page_request_world_replay(static_cast<double>(id)); }

bool take_arrived_replay(std::string &bytes, std::string &failure)
{
    int size = 0;
    char *arrived = page_take_arrived_replay(&size);
    if (!arrived)
        return false;
    bytes.clear();
    failure.clear();
    if (size < 0)
        failure = arrived;
    else
        bytes.assign(arrived, static_cast<std::size_t>(size));
    std::free(arrived);
    return true;
}

bool sharing_available() { return true; }

void share_game_link(std::int64_t world_id, const std::string &replay)
{
    page_share_game_link(static_cast<double>(world_id), replay.data(), static_cast<int>(replay.size()));
}
