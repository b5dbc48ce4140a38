// The world table as the screens show it: which game was played with a world seed, its sending after the name entry, and the two lines the player reads.
#include "screens/world_table.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/language.h"
#include "core/state.h"
#include "core/world.h"
#include "game/replay.h"
#include "render/assets.h"
#include "render/draw.h"
#include "render/font.h"
#include "screens/menu_items.h"

// The world table's id of the game being played or last played with its seed, 0 for a game of
// this copy's own seed; set at each recorded game's start, cleared once the game is sent.
static std::int64_t world_game = 0;

// Whether the high-score page shows the world table's rows, and the reason the last shared
// game could not be watched, "" for none; both cleared when their page is left.
static bool showing_world = false;
static std::string arrived_failure;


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
    set_scale(bobcat36, 0.5f);
    set_colour(white);
    if (world_sending_on()) {
        draw_centred(bobcat36, tr("the name will be shown to everyone on the world table"), 400, 300);
        draw_centred(bobcat36, tr("tab: keep this game off the world table"), 400, 330);
    } else {
        draw_centred(bobcat36, tr("this game stays off the world table"), 400, 300);
        draw_centred(bobcat36, tr("tab: send it to the world table"), 400, 330);
    }
    set_scale(bobcat36, 1.0f);
}

void take_world_notice_key(int code)
{
    if (code == SDLK_TAB && world_game != 0 && world_table_available())
        switch_world_sending();
}

void draw_world_result(float y)
{
    const std::string line = page_line(world_result_line());
    if (line.empty())
        return;
    set_scale(bobcat36, 0.5f);
    set_colour(yellow);
    draw_centred(bobcat36, line, 400, y);
    set_colour(white);
}

std::optional<ReplayFile> take_arrived_game()
{
    std::string bytes, failure;
    if (!take_arrived_replay(bytes, failure))
        return std::nullopt;
    std::string error;
    std::optional<ReplayFile> replay =
        failure.empty() ? decode_replay(std::vector<unsigned char>(bytes.begin(), bytes.end()), error) : std::nullopt;
    if (replay)
        arrived_failure.clear();
    else
        arrived_failure = failure.empty() ? fill_text(tr("the shared game is refused: %s"), {error}) : page_line(failure);
    return replay;
}

void draw_arrived_failure()
{
    if (arrived_failure.empty())
        return;
    set_scale(bobcat36, 0.5f);
    set_colour(failure_red);
    draw_centred(bobcat36, arrived_failure, 400, 400);
    set_colour(white);
}

void forget_arrived_failure() { arrived_failure.clear(); }

bool world_view_shown() { return showing_world && world_table_available(); }

int world_items()
{
    if (!world_table_available())
        return 0;
    int items = 1;
    if (showing_world)
        for (const WorldRow &row : world_rows())
            items += row.replay > 0;
    return items;
}

void draw_world_switch()
{
    if (!world_table_available())
        return;
    set_scale(bobcat36, 0.6f);
    bobcat36.sheet.x = 100;
    bobcat36.sheet.y = 30;
    if (item_at_pen(showing_world ? tr("this copy's table") : tr("world table"), item_hover, 180)) {
        showing_world = !showing_world;
        clicked = false;
    }
}

void draw_world_rows()
{
    set_scale(bobcat36, 0.6f);
    const std::vector<WorldRow> rows = world_rows();
    for (std::size_t i = 0; i < rows.size() && i < 10; ++i) {
        const WorldRow &row = rows[i];
        const float y = 70 + 30 * static_cast<float>(i);
        bool highlighted = false;
        const bool hit = row.replay > 0 && box_item(100, y, row_right(), y + 30, highlighted);
        if (row.replay > 0) {
            set_colour(highlighted ? yellow : dim_white);
            draw_at(">", 95, y);
        }
        set_colour(highlighted ? yellow : white);
        draw_at(int_to_text(row.rank), 120, y);
        draw_at(row.name, 170, y);
        draw_at(int_to_text(row.level), 420, y);
        draw_at(int_to_text(row.time), 500, y);
        draw_at(int_to_text(row.score), score_column, y);
        if (hit) {
            request_world_replay(row.replay);
            clicked = false;
        }
        if (row.replay > 0 && share_clicked(y, row.score))
            share_game_link(row.replay, "");
    }
    set_colour(white);
}

void leave_world_view() { showing_world = false; }

float row_right() { return sharing_available() ? 645 : 700; }

// Mended: the mark stood at 660 whatever the score, over the last digits of a six-digit one
// (which end at 668); a score that wide now pushes it right, clear of its last digit.
bool share_clicked(float y, int score)
{
    if (!sharing_available())
        return false;
    set_scale(bobcat36, 0.6f);
    const float score_end = score_column + static_cast<float>(text_width(bobcat36, int_to_text(score)));
    const float left = std::max(660.0f, score_end + 10);
    const bool hovered = mouse_x > left - 10 && mouse_x < left + 70 && mouse_y > y && mouse_y < y + 30;
    set_scale(bobcat36, 0.45f);
    set_colour(hovered ? item_hover : translucent_white);
    draw_at(tr("share"), left, y + 4);
    set_colour(white);
    set_scale(bobcat36, 0.6f);
    if (!hovered || !clicked)
        return false;
    clicked = false;
    return true;
}
