// The world table as the screens show it: which game was played with a world seed, its sending after the name entry, and the two lines the player reads.
#include "screens/world_table.h"

#include <SDL.h>

#include <cstdint>

#include "core/world.h"
#include "game/replay.h"
#include "render/assets.h"
#include "render/draw.h"
#include "render/font.h"
#include "screens/menu_items.h"

// The world table's id of the game being played or last played with its seed, 0 for a game of
// this copy's own seed; set at each recorded game's start, cleared once the game is sent.
static std::int64_t world_game = 0;

constexpr Colour notice_yellow{1, 1, 0, 1};

void begin_world_game()
{
    world_game = 0;
    std::int64_t game = 0;
    std::uint32_t seed = 0;
    if (!take_world_seed(game, seed))
        return;
    set_next_game_seed(seed);
    world_game = game;
}

void send_world_game(const ReplayFile &replay)
{
    if (world_game == 0 || !world_sending_on())
        return;
    send_world_score(world_game, encode_replay(replay));
    world_game = 0;
}

void draw_world_notice()
{
    if (world_game == 0 || !world_table_available())
        return;
    set_scale(0.5f);
    set_colour(white);
    if (world_sending_on()) {
        draw_centred(bobcat36, "the name will be shown to everyone on the world table", 400, 300);
        draw_centred(bobcat36, "tab: keep this game off the world table", 400, 330);
    } else {
        draw_centred(bobcat36, "this game stays off the world table", 400, 300);
        draw_centred(bobcat36, "tab: send it to the world table", 400, 330);
    }
    set_scale(1.0f);
}

void take_world_notice_key(int code)
{
    if (code == SDLK_TAB && world_game != 0 && world_table_available())
        switch_world_sending();
}

void draw_world_result(float y)
{
    const std::string line = world_result_line();
    if (line.empty())
        return;
    set_scale(0.5f);
    set_colour(notice_yellow);
    draw_centred(bobcat36, line, 400, y);
    set_colour(white);
}
