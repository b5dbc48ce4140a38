// The browser's world table: the page's script (pre.js, Module.kolvaneWorld) asks the site's own address, and the game reads its answers each frame.
#include "core/world.h"

#include <emscripten.h>

#include <cstdlib>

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
