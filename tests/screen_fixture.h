// Fixture of the screen tests: plain test pictures and a block font made in GL, SDL's event
// queue through the input layer, long silent sounds whose channels can be watched.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <GL/gl.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/controls.h"
#include "core/input.h"
#include "core/files.h"
#include "core/state.h"
#include "render/window.h"
#include "game/rules.h"
#include "render/font.h"
#include "render/sprite.h"
#include "render/assets.h"
#include "resources/audio.h"
#include "resources/picture_types.h"
#include "screens/game_over.h"
#include "screens/game_screen.h"
#include "screens/menu.h"
#include "screens/menu_items.h"
#include "tests/support/test_support.h"

// Colours of the test pictures.
constexpr Rgba play_background{0, 0, 90, 255};
constexpr Rgba menu_background{90, 0, 0, 255};

// Tile k of the test sheet: a colour of its own for each code 0 to 15.
inline Rgba tile_colour(int k)
{
    return {static_cast<std::uint8_t>(40 + 12 * k), static_cast<std::uint8_t>(250 - 12 * k), 128, 255};
}

// Frame k of the test explosion sheet, 8 x 8 cells of 64 x 64: a colour of its own for each.
inline Rgba explosion_frame_colour(int k)
{
    return {static_cast<std::uint8_t>(220 - 3 * k), static_cast<std::uint8_t>(30 + 3 * k), 40, 255};
}

inline bool same_colour(const Rgba &a, const Rgba &b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// An image of width x height pixels, each coloured by pixel(x, y), in a padded texture.
template <typename PixelColour>
void make_picture(Sprite &sprite, int width, int height, PixelColour pixel)
{
    const int tw = power_of_two_at_least(width);
    const int th = power_of_two_at_least(height);
    std::vector<std::uint8_t> rgba(static_cast<size_t>(tw) * th * 4, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba c = pixel(x, y);
            std::uint8_t *p = &rgba[(static_cast<size_t>(y) * tw + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    sprite.image_width = width;
    sprite.image_height = height;
    sprite.texture_width = tw;
    sprite.texture_height = th;
    sprite.texture = name;
    sprite_reset(sprite);
}

// A font whose every glyph is a solid white box 20 pixels wide and 32 high with an advance
// of 20, so a text is a solid bar: "new game" is 7 x 20 + 16 = 156 pixels at scale 1.
inline void make_block_font(Font &font)
{
    make_picture(font.sheet, 20, 32, [](int, int) { return Rgba{255, 255, 255, 255}; });
    font.glyph_count = 1;
    std::memset(font.char_map, 0, sizeof font.char_map);
    font.advance[0] = 20;
    font.glyph_rects[0] = GlyphRect{0, 0, 20, 32};
    font.space_width = 16;
    font.scale_x = 1;
    font.scale_y = 1;
}

// One sheet cell of size x size at that size, as the asset catalogue sets it up.
inline void show_first_cell(Sprite &sheet, int size)
{
    sheet.width = sheet.height = static_cast<float>(size);
    sheet.src_left = sheet.src_top = 0;
    sheet.src_right = sheet.src_bottom = size;
    sprite_update_texcoords(sheet);
}

inline void make_test_pictures()
{
    make_picture(back_sprite, 800, 600, [](int, int) { return play_background; });
    make_picture(intro_sprite, 800, 600, [](int, int) { return menu_background; });
    make_picture(tiles_sprite, 256, 256, [](int x, int y) { return tile_colour(x / 32 + 8 * (y / 32)); });
    show_first_cell(tiles_sprite, 32);
    make_picture(glow_sprite, 1, 1, [](int, int) { return Rgba{0, 0, 0, 0}; });
    make_picture(explosion_sprite, 512, 512, [](int x, int y) { return explosion_frame_colour(x / 64 + 8 * (y / 64)); });
    show_first_cell(explosion_sprite, 64);
    make_block_font(bobcat36);
    make_block_font(font1);
}

// Ten seconds of silence: it keeps its channel busy for the whole of a test.
inline Mix_Chunk *silent_chunk()
{
    static std::vector<std::uint8_t> silence(44100 * 4 * 10, 0);
    return Mix_QuickLoad_RAW(silence.data(), static_cast<Uint32>(silence.size()));
}

inline std::uint8_t focused_app_state()
{
    return SDL_APPACTIVE | SDL_APPINPUTFOCUS | SDL_APPMOUSEFOCUS;
}

// Takes every event waiting for the screens, SDL's and the input layer's.
inline void drain_events()
{
    SDL_Event event;
    for (int round = 0; round < 3; ++round)
        while (take_event(event)) {
        }
}

// A key pressed and held until let_go.
inline void hold_key(SDLKey key)
{
    push_key(SDL_KEYDOWN, key);
}

inline void let_go(SDLKey key)
{
    push_key(SDL_KEYUP, key);
}

// The keys a scripted player holds: a press or a release is posted only when a key's state
// changes, as SDL posts them.
struct Hands {
    bool held[SDLK_LAST] = {};
};

inline void set_key(Hands &hands, SDLKey key, bool held)
{
    if (hands.held[key] == held)
        return;
    hands.held[key] = held;
    push_key(held ? SDL_KEYDOWN : SDL_KEYUP, key);
}

inline void push_motion(int x, int y)
{
    SDL_Event event = pointer_motion(x, y);
    SDL_PushEvent(&event);
}

inline void push_click()
{
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = SDL_PRESSED;
    SDL_PushEvent(&event);
}

inline void push_quit()
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

inline int pending_events()
{
    return events_waiting();
}

// Whitish pixels in the screen row y from x0 to x1: text of the block font, each channel above
// minimum (text at 70 % white over a dark picture is about 180).
inline int white_pixels_in_row(int y, int x0, int x1, int minimum = 200)
{
    int count = 0;
    for (int x = x0; x <= x1; ++x) {
        const Rgba p = read_screen_pixel(x, y);
        if (p.r > minimum && p.g > minimum && p.b > minimum)
            ++count;
    }
    return count;
}

// The runs of whitish pixels in the screen row y from x0 to x1, each as its first and last x.
inline std::vector<std::pair<int, int>> white_runs(int y, int x0, int x1, int minimum = 200)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = x0; x <= x1; ++x) {
        const Rgba p = read_screen_pixel(x, y);
        if (p.r <= minimum || p.g <= minimum || p.b <= minimum)
            continue;
        if (!runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.emplace_back(x, x);
    }
    return runs;
}

// Every test starts from the menu's start state in a fresh program directory, with an
// empty queue, no key held, the default controls, the pad's layout of 11 buttons, effects off, no sound playing and the default high scores.
class ScreenTest : public ::testing::Test {
protected:
    TempDir dir;
    Mix_Chunk *falling_chunk = nullptr;

    void SetUp() override
    {
        open_test_window();
        static bool made = false;
        if (!made) {
            made = true;
            make_test_pictures();
            falling_sound.chunk = silent_chunk();
            great_score_sound.chunk = silent_chunk();
            bad_score_sound.chunk = silent_chunk();
            landed_sound.chunk = silent_chunk();
        }
        read_app_state = focused_app_state;
        set_pad_layout(11, 6, 1);
        settings_path = dir.path + "opt.dat";
        scores_path = dir.path + "dex.dll";
        controls_path = dir.path + "controls.dat";
        controls = default_controls();
        settings = Settings{0, 0, 0, 1};
        set_audio_options(0, 0, 38, 128);
        load_high_scores(high_scores);
        drain_events();
        reset_input();
        new_game();
        screen = "intro";
        subscreen = "main";
        play_mode.clear();
        running = 1;
        pause_state = 0;
        iconify_requested = 0;
        fullscreen_changed = 0;
        mouse_x = mouse_y = 0;
        clicked = false;
        forget_focus();
        victory_frames = 0;
        bobcat36.scale_x = bobcat36.scale_y = 1;
        clear_test_window();
    }

    void TearDown() override
    {
        drain_events();
        reset_input();
    }

    // A game as the main menu starts it, without the menu.
    void start_game(const char *mode)
    {
        play_mode = mode;
        new_game();
        screen = "game";
    }
};
