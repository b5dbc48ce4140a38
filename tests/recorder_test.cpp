// The frame recorder on the real screens with the game's own pictures: a recorded frame sent at
// its end gives the very pixels of the same frame drawn straight to GL, and a frame that both
// buffers already hold is not sent again.
#include "tests/screen_fixture.h"

#include "app/loop.h"
#include "game/play_screen.h"
#include "render/draw.h"
#include "render/particles.h"
#include "render/recorder.h"
#include "resources/pack.h"

namespace {

const std::string game_dir = std::string(GAME_DIR) + "/";

bool game_media_built()
{
    return file_exists(game_dir + "gfx.def") && read_whole_file(game_dir + "gfx.def") != "end 0 0\n";
}

// The particle definitions as loaded, before any particle was born.
ParticleEffect stars_start;
ParticleEffect explosion_start;

// An effect past its duration frees its particles in its next step.
void free_particles_of(ParticleEffect &effect)
{
    effect.duration = 0;
    step_particle_effect(effect);
}

// The star field and the explosion pool as start-up leaves them, with a fixed random sequence.
void restart_effects(unsigned seed)
{
    free_particles_of(stars_effect);
    stars_effect = stars_start;
    for (int i = 0; i < explosion_slots; ++i) {
        free_particles_of(explosion_pool[i]);
        explosion_pool[i] = explosion_start;
        explosion_timers[i] = 0;
    }
    std::srand(seed);
}

void step_stars(int frames)
{
    for (int i = 0; i < frames; ++i)
        step_particle_effect(stars_effect);
}

// Explosions on every squares'th square of the well, each advanced by frames steps.
void explosions_in_flight(int squares, int frames)
{
    for (int cell = 0; cell < well_columns * well_rows; cell += squares)
        spawn_explosion(static_cast<float>(cell % well_columns * 32 + 2), static_cast<float>(cell / well_columns * 32 + 86));
    for (int i = 1; i < explosion_slots; ++i) {
        for (int frame = 0; frame < frames && explosion_timers[i] > 0; ++frame) {
            step_particle_effect(explosion_pool[i]);
            --explosion_timers[i];
        }
    }
}

// Rows from first_row down filled with the level's two colours in a checkerboard, every
// marked_every'th square marked.
void fill_well_from(int first_row, int marked_every)
{
    for (int x = 0; x < well_columns; ++x) {
        for (int y = first_row; y < well_rows; ++y) {
            board.cells[x][y] = (x + y) % 2;
            if ((x * well_rows + y) % marked_every == 0)
                board.cells[x][y] += 128;
        }
    }
}

std::vector<std::uint8_t> window_pixels()
{
    std::vector<std::uint8_t> pixels(800 * 600 * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

size_t differing_pixels(const std::vector<std::uint8_t> &a, const std::vector<std::uint8_t> &b)
{
    size_t differing = 0;
    for (size_t i = 0; i < a.size(); i += 4)
        differing += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    return differing;
}

int yellow_pixels_in_row(int y, int x0, int x1)
{
    int count = 0;
    for (int x = x0; x <= x1; ++x) {
        const Rgba p = read_screen_pixel(x, y);
        count += p.r > 200 && p.g > 200 && p.b < 100;
    }
    return count;
}

class Recorder : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (!game_media_built())
            GTEST_SKIP() << "the build made no media (configured with KOLVANE_MEDIA=OFF)";
        static bool loaded = false;
        if (!loaded) {
            loaded = true;
            load_game_media();
        }
    }

    // The pictures, fonts and particle definitions of the built game, read from its directory.
    void load_game_media()
    {
        program_dir = game_dir;
        media_dir = "media/";
        load_pack_index(gfx_pack, "gfx.pak", "gfx.def");
        load_assets();
        load_game_effects();
        stars_start = stars_effect;
        explosion_start = explosion_pool[0];
        program_dir = dir.path;
    }
};

struct Scene {
    const char *name;
    void (*prepare)();  // the state the frame starts from, the same every time
    void (*draw)();
};

// A game in the mode given in its ninth second: the lower half of the well filled, the block
// falling, stars.
void play_from_start(const char *mode)
{
    restart_effects(7);
    play_mode = mode;
    new_game();
    screen = "game";
    settings.effects_off = 0;
    fill_well_from(8, 1000);
    block.row = 3;
    game.play_frames = 540;
    step_stars(400);
}

void ordinary_play()
{
    play_from_start("");
}

const Scene scenes[] = {
    {"main page, pointer on \"options\"", [] { mouse_x = 400; mouse_y = 176; }, menu_screen},
    {"options page, pointer on a value", [] { subscreen = "options"; mouse_x = 370; mouse_y = 156; }, menu_screen},
    {"credits page", [] { subscreen = "credits"; mouse_x = 100; mouse_y = 500; }, menu_screen},
    {"high-score page", [] { subscreen = "highscore"; mouse_x = 700; mouse_y = 90; }, menu_screen},
    {"play", ordinary_play, play_screen_frame},
    {"play paused", [] { ordinary_play(); pause_state = 1; }, play_screen_frame},
    {"worst case: a full well exploding, 49 explosions in flight",
     [] {
         ordinary_play();
         fill_well_from(0, 3);
         block.row = 5;
         game.countdown = 321;
         for (auto &column : board.exploded)
             for (int &flag : column)
                 flag = 1;
         game.explosion_frame = 12;
         explosions_in_flight(6, 20);
     },
     play_screen_frame},
    {"tutorial with two lines of text",
     [] {
         play_from_start("tutorial");
         game.play_frames = 22 * 60;
     },
     play_screen_frame},
    {"name entry",
     [] {
         ordinary_play();
         screen = "gameover";
         game.score = 1000000;
         entered_name = "recorder";
     },
     game_over_screen},
    {"game-over pause",
     [] {
         ordinary_play();
         screen = "gameover";
         game.score = high_scores.entries[9].score;
         game_over_frames = 40;
     },
     game_over_screen},
    {"victory screen",
     [] {
         screen = "koniecgry";
         game.score = 123456;
         victory_frames = 100;
     },
     victory_screen},
};

// The same drawing state before either drawing of a frame.
void start_from(const Scene &scene)
{
    scene.prepare();
    set_blend(Blend::normal);
    set_colour(white);
    clip_off();
}

// The window is cleared between the recording and the sending, so anything that reached GL
// while the frame was recorded is lost and shows as a difference.
TEST_F(Recorder, RecordedFrameSentAtItsEndMatchesTheFrameDrawnStraightPixelForPixel)
{
    for (const Scene &scene : scenes) {
        SCOPED_TRACE(scene.name);
        start_from(scene);
        clear_test_window();
        scene.draw();
        const std::vector<std::uint8_t> straight = window_pixels();

        start_from(scene);
        begin_frame();
        scene.draw();
        clear_test_window();
        EXPECT_TRUE(submit_frame());
        const std::vector<std::uint8_t> recorded = window_pixels();

        EXPECT_EQ(differing_pixels(straight, recorded), 0u);
        clear_test_window();
        EXPECT_GT(differing_pixels(straight, window_pixels()), 800u * 600 / 2) << "the frame covers the window";
    }
}

// Through the real loop: a screen that holds still is sent twice, once for each buffer, and
// then no more; a screen that moves is sent every frame.
TEST_F(Recorder, StillScreensAreSentUntilBothBuffersHoldThemAndMovingOnesEveryFrame)
{
    struct Case {
        const char *screen;
        const char *subscreen;
        int score;
        bool still;
    };
    const Case cases[] = {
        {"intro", "main", 0, true},     {"intro", "options", 0, true},       {"intro", "credits", 0, true},
        {"intro", "highscore", 0, true}, {"gameover", "", 1000000, true},     {"gameover", "", -1, true},
        {"game", "", 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " " + c.subscreen + " " + std::to_string(c.score));
        ordinary_play();
        screen = c.screen;
        subscreen = c.subscreen;
        game.score = c.score < 0 ? high_scores.entries[9].score : c.score;
        clear_test_window();
        std::vector<bool> sent;
        for (int frame = 0; frame < 5; ++frame) {
            run_frame();
            sent.push_back(last_frame_submitted());
        }
        EXPECT_EQ(screen, c.screen);
        EXPECT_EQ(sent, c.still ? std::vector<bool>({true, true, false, false, false}) : std::vector<bool>(5, true));
    }
}

// A re-created window loads every picture again into textures of the same names. Here the
// catalogue is loaded again and then given back its old names, so the frame is the same.
void load_assets_under_the_same_names(const std::string &folder)
{
    std::uint32_t *const names[] = {&back_sprite.texture, &intro_sprite.texture, &font1.sheet.texture,
                                    &bobcat36.sheet.texture, &tiles_sprite.texture, &glow_sprite.texture,
                                    &particle_sprite.texture, &particle2_sprite.texture, &explosion_sprite.texture};
    std::vector<std::uint32_t> old_names;
    for (std::uint32_t *name : names)
        old_names.push_back(*name);
    const std::string own_dir = program_dir;
    program_dir = folder;
    load_assets();
    program_dir = own_dir;
    for (size_t i = 0; i < old_names.size(); ++i)
        *names[i] = old_names[i];
}

// A moved pointer moves the glow and changes the hover at once; after the pictures are
// loaded again, which clears the window, the same frame is drawn again.
TEST_F(Recorder, StillMenuIsSentAgainOnAMoveAndAfterItsPicturesAreLoadedAgain)
{
    mouse_x = 100;
    mouse_y = 500;
    for (int frame = 0; frame < 3; ++frame)
        run_frame();
    ASSERT_FALSE(last_frame_submitted());

    EXPECT_EQ(yellow_pixels_in_row(120, 320, 480), 0);
    push_motion(400, 120);  // on "tutorial"
    run_frame();
    EXPECT_TRUE(last_frame_submitted());
    EXPECT_GT(yellow_pixels_in_row(120, 320, 480), 10);

    run_frame();
    run_frame();
    ASSERT_FALSE(last_frame_submitted());
    load_assets_under_the_same_names(game_dir);
    std::vector<bool> sent;
    for (int frame = 0; frame < 3; ++frame) {
        run_frame();
        sent.push_back(last_frame_submitted());
    }
    EXPECT_EQ(sent, std::vector<bool>({true, true, false}));
    EXPECT_GT(yellow_pixels_in_row(120, 320, 480), 10);
}

}  // namespace
