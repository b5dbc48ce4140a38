// The options, credits and high-score pages of the menu.
#include "screens/pages.h"

#include <SDL.h>

#include <sys/stat.h>

#include <optional>
#include <string>

#include "core/files.h"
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
#include "screens/replays.h"

static const Colour value_hover{1, 1, 0, 1};
static const Colour back_hover{1, 1, 0, 0.9f};
static const Colour dim_white{1, 1, 1, 0.6f};
static const Colour failure_red{1, 0.45f, 0.4f, 1};

// Deliberate: only exactly 1 reads "off", although the audio module takes any non-zero value
// as off; a hand-edited 2 shows "on" and one click turns it into -1.
static std::string off_text(int flag)
{
    return flag == 1 ? "off" : "on";
}

// A label in dim white at x = 220 and its value after it; only the value is a hover target.
// The value text is taken before a click toggles the flag, so the new value shows next frame.
// Returns whether the value was clicked.
static bool option_row(const char *label, float y, const std::string &value)
{
    set_scale(1.0f);
    set_colour(dim_white);
    draw_at(label, 220, y);
    set_colour(white);
    return item_at_pen(value, value_hover);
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
    set_audio_options(settings.music_off, settings.sound_off, 38, 128);
    halt_music();
    play_music(menu_music);
    if (fullscreen_changed == 1) {
        fullscreen_changed = 0;
        recreate_window("Kolvane", settings.fullscreen);
        load_assets();
    }
}

void options_page()
{
    begin_items("options", 6);
    // "controls" stands above the rows, clear of them and of the picture's title below "back".
    // Mended: it was drawn last, so the keyboard's first Up or Down went past it to
    // "fullscreen"; drawn first, the keyboard's order is the order on the page.
    set_colour(dim_white);
    set_scale(1.0f);
    const bool to_controls = centred_item("controls", 10, back_hover);
    if (option_row("fullscreen: ", 70, settings.fullscreen != 0 ? "true" : "false")) {
        toggle(settings.fullscreen);
        fullscreen_changed = 1;
    }
    if (option_row("music: ", 140, off_text(settings.music_off)))
        toggle(settings.music_off);
    if (option_row("sound effects: ", 210, off_text(settings.sound_off)))
        toggle(settings.sound_off);
    if (option_row("graphics effects: ", 280, off_text(settings.effects_off)))
        toggle(settings.effects_off);

    set_colour(dim_white);
    set_scale(1.0f);
    // "back" leaves the way Escape does.
    bool leave = false;
    if (centred_item("back", 370, back_hover)) {
        leave = true;
        clicked = false;
    }
    if (leave || key_held(SDLK_ESCAPE)) {
        leave_options();
    } else if (to_controls) {
        clicked = false;
        open_controls_page();
    }
}

void draw_save_failure(const char *text)
{
    set_scale(0.6f);
    set_colour(failure_red);
    draw_centred(bobcat36, text, 400, 562);
    set_colour(white);
}

// Any held key with a code up to 253, or any pad input, held. The page it leaves for does not
// see the key until it has been released (Escape would quit the main page).
bool any_key_held()
{
    return any_key_held_up_to(253);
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
    set_scale(1.0f);
    draw_centred(bobcat36, "all works were done by orvandel", 400, 50);
    draw_centred(bobcat36, "developed in 2006 by brantel's games", 400, 120);
    static const std::string visit_line = std::string("for more games visit ") + maker_address;
    draw_centred(bobcat36, visit_line, 400, 220);
    set_scale(0.6f);
    draw_centred(bobcat36, "if you like this game please support us. more details on our webpage", 400, 320);
    draw_centred(bobcat36, "press any key to continue", 400, 420);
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
            row_replays.refused = "the replay of row " + int_to_text(i + 1) + " is refused: " + error;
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
    const bool hit = box_item(100, y, 700, y + 30, highlighted);
    set_colour(highlighted ? value_hover : dim_white);
    draw_at(">", 95, y);
    set_colour(highlighted ? value_hover : white);
    return hit && row_replays.replays[i];
}

// The headings stand left of the columns they name; nothing is right-aligned. Rows with a
// replay are items (Up, Down and Return, or a click): a departure from the page of ten plain
// rows, where Return left it like any other key. A click off them and any other key leave.
void high_score_page()
{
    if (!row_replays.read)
        read_row_replays();
    begin_items("highscore", marked_rows());
    set_scale(0.7f);
    draw_at("level", 370, 30);
    draw_at("time", 470, 30);
    draw_at("score", 580, 30);

    set_scale(0.6f);
    int watched = -1;
    for (int i = 0; i < 10; ++i) {
        const HighScoreEntry &entry = high_scores.entries[i];
        const float y = 70 + 30 * i;
        set_colour(white);
        if (row_replays.replays[i] && row_item(i, y))
            watched = i;
        draw_at(int_to_text(i + 1), 120, y);
        draw_at(entry.name, 170, y);
        draw_at(int_to_text(entry.level), 420, y);
        draw_at(int_to_text(entry.time), 500, y);
        draw_at(int_to_text(entry.score), 600, y);
    }
    set_colour(white);

    set_scale(0.7f);
    draw_centred(bobcat36, "press any key to continue", 400, 400);
    if (!row_replays.refused.empty()) {
        set_scale(0.5f);
        set_colour(failure_red);
        draw_centred(bobcat36, row_replays.refused, 400, 372);
        set_colour(white);
    }
    if (scores_save_failed)
        draw_save_failure("the high scores could not be saved");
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
    }
}
