// The options, credits and high-score pages of the menu.
#include "screens/pages.h"

#include <SDL.h>

#include <sys/stat.h>

#include <optional>
#include <string>

#include "core/files.h"
#include "core/world.h"
#include "core/language.h"
#include "core/replay_file.h"
#include "core/input.h"
#include "core/state.h"
#include "render/assets.h"
#include "render/draw.h"
#include "render/font.h"
#include "render/window.h"
#include "resources/audio.h"
#include "screens/controls_page.h"
#include "screens/menu_items.h"
#include "screens/game_screen.h"
#include "screens/world_table.h"

// Deliberate: only exactly 1 reads "off", although the audio module takes any non-zero value
// as off; a hand-edited 2 shows "on" and one click turns it into -1.
static std::string_view off_text(int flag)
{
    return flag == 1 ? tr("off") : tr("on");
}

// A label in dim white at x = 220 and its value after it; only the value is a hover target.
// The value text is taken before a click toggles the flag, so the new value shows next frame.
// Returns whether the value was clicked.
static bool option_row(std::string_view label, float y, std::string_view value)
{
    set_scale(bobcat36, 1.0f);
    set_colour(dim_white);
    draw_at(label, 220, y);
    set_colour(white);
    return item_at_pen(value, yellow);
}

static void toggle(int &flag)
{
    flag = 1 - flag;
}

// Saves the switches and applies them: the audio options (which stop every effect), the menu
// music from its beginning, and a new window with fresh textures when full screen changed.
// Escape, still held, belongs to this page: the main page, from this frame on, does not see it
// until it has been released.
static void leave_options()
{
    subscreen = "main";
    save_settings(settings);
    set_audio_options(settings.music_off, settings.sound_off, game_music_volume, game_sound_volume);
    play_menu_music();
    if (fullscreen_changed == 1) {
        fullscreen_changed = 0;
        recreate_window(window_caption, settings.fullscreen);
        load_assets();
    }
}

// Shows the next language of the game's list, English after the last, with its glyphs, and
// keeps the choice in its own file.
static void show_next_language()
{
    set_language((language + 1) % language_count);
    change_language_glyphs();
    save_language_file(language_path(), language, settings_save_failed);
}

void options_page()
{
    begin_items("options", 7);
    // "controls" stands above the rows, clear of them and of the picture's title below "back".
    // Mended: it was drawn last, so the keyboard's first Up or Down went past it to
    // "fullscreen"; drawn first, the keyboard's order is the order on the page.
    set_colour(dim_white);
    set_scale(bobcat36, 1.0f);
    const bool to_controls = centred_item(tr("controls"), 10, item_hover);
    if (option_row(tr("fullscreen: "), 70, settings.fullscreen != 0 ? tr("true") : tr("false"))) {
        toggle(settings.fullscreen);
        fullscreen_changed = 1;
    }
    if (option_row(tr("music: "), 140, off_text(settings.music_off)))
        toggle(settings.music_off);
    if (option_row(tr("sound effects: "), 210, off_text(settings.sound_off)))
        toggle(settings.sound_off);
    if (option_row(tr("graphics effects: "), 280, off_text(settings.effects_off)))
        toggle(settings.effects_off);
    // The language row, between the switches and "back", names the language shown in that
    // language; a click shows the next one.
    // TRANSLATORS: "English" is the name of this catalogue's language, written in it ("Deutsch").
    const bool next_language = option_row(tr("language: "), 325, tr("English"));

    set_colour(dim_white);
    set_scale(bobcat36, 1.0f);
    // "back" leaves the way Escape does.
    bool leave = false;
    if (centred_item(tr("back"), 370, item_hover)) {
        leave = true;
        clicked = false;
    }
    // The page is drawn whole in one language: the next is shown from the next frame.
    if (next_language)
        show_next_language();
    if (leave || key_held(SDLK_ESCAPE)) {
        leave_options();
    } else if (to_controls) {
        clicked = false;
        open_controls_page();
    }
}

// A click or any held key goes back to the main page.
static void leave_test()
{
    const bool key_held = any_key_held();
    if (clicked || key_held) {
        subscreen = "main";
        clicked = false;
    }
}

void credits_page()
{
    set_scale(bobcat36, 1.0f);
    draw_centred(bobcat36, tr("all works were done by orvandel"), 400, 50);
    draw_centred(bobcat36, tr("developed in 2006 by brantel's games"), 400, 120);
    draw_centred(bobcat36, fill_text(tr("for more games visit %s"), {maker_address}), 400, 220);
    set_scale(bobcat36, 0.6f);
    draw_centred(bobcat36, tr("if you like this game please support us. more details on our webpage"), 400, 320);
    draw_centred(bobcat36, tr("press any key to continue"), 400, 420);
    leave_test();
}

// Which rows have a replay, read when the page opens: a row's file that is missing has none;
// one that is refused has none either, and the page says so at its foot.
struct RowReplays {
    bool read = false;
    std::optional<ReplayFile> replays[10];
    std::string refused;
};
static RowReplays row_replays;

static void read_row_replays()
{
    row_replays = RowReplays{};
    row_replays.read = true;
    for (int i = 0; i < 10; ++i) {
        const HighScoreEntry &entry = high_scores.entries[i];
        struct stat status;
        if (stat(row_replay_path(entry).c_str(), &status) != 0)
            continue;
        std::string error;
        std::optional<ReplayFile> replay = load_replay(row_replay_path(entry), error);
        if (replay && replay_is_of(*replay, entry))
            row_replays.replays[i] = std::move(replay);
        else if (!replay && row_replays.refused.empty())
            row_replays.refused = fill_text(tr("the replay of row %s is refused: %s"), {int_to_text(i + 1), error});
    }
}

static int marked_rows()
{
    int count = 0;
    for (const std::optional<ReplayFile> &replay : row_replays.replays)
        count += replay.has_value();
    return count;
}

// A row with a replay is an item: a mark before its place, the whole row highlighted in yellow
// while chosen with Up and Down or under the mouse. Returns whether it was clicked.
static bool row_item(int i, float y)
{
    bool highlighted = false;
    const bool hit = box_item(100, y, row_right(), y + 30, highlighted);
    set_colour(highlighted ? yellow : dim_white);
    draw_at(">", 95, y);
    set_colour(highlighted ? yellow : white);
    return hit && row_replays.replays[i];
}

// The headings stand left of the columns they name; nothing is right-aligned. Rows with a
// replay are items (Up, Down and Return, or a click): a departure from the page of ten plain
// rows, where Return left it like any other key. A click off them and any other key leave.
void high_score_page()
{
    if (!row_replays.read)
        read_row_replays();
    begin_items("highscore", (world_view_shown() ? 0 : marked_rows()) + world_items());
    draw_world_switch();
    set_scale(bobcat36, 0.7f);
    draw_at(tr("level"), 370, 30);
    draw_at(tr("time"), 470, 30);
    draw_at(tr("score"), 580, 30);

    set_scale(bobcat36, 0.6f);
    int watched = -1;
    if (world_view_shown())
        draw_world_rows();
    for (int i = 0; i < 10 && !world_view_shown(); ++i) {
        const HighScoreEntry &entry = high_scores.entries[i];
        const float y = 70 + 30 * i;
        set_colour(white);
        if (row_replays.replays[i] && row_item(i, y))
            watched = i;
        if (row_replays.replays[i] && share_clicked(y, entry.score))
            share_game_link(0, encode_replay(*row_replays.replays[i]));
        draw_at(int_to_text(i + 1), 120, y);
        draw_at(entry.name, 170, y);
        draw_at(int_to_text(entry.level), 420, y);
        draw_at(int_to_text(entry.time), 500, y);
        draw_at(int_to_text(entry.score), score_column, y);
    }
    set_colour(white);

    set_scale(bobcat36, 0.7f);
    draw_centred(bobcat36, tr("press any key to continue"), 400, 400);
    // Between the rows and the line above, unless a row's replay was refused: then below it.
    draw_world_result(row_replays.refused.empty() ? 372 : 432);
    if (!row_replays.refused.empty()) {
        set_scale(bobcat36, 0.5f);
        set_colour(failure_red);
        draw_centred(bobcat36, row_replays.refused, 400, 372);
        set_colour(white);
    }
    if (scores_save_failed)
        draw_save_failure(tr("the high scores could not be saved"));
    // The replay watched is the one read when the page opened.
    if (watched >= 0) {
        clicked = false;
        watch_replay(*row_replays.replays[watched], false);
        row_replays.read = false;
        return;
    }
    leave_test();
    if (subscreen != "highscore") {
        scores_save_failed = false;
        row_replays.read = false;
        leave_world_view();
    }
}
