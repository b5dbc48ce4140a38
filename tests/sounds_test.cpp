// The generated sounds: they decode with the mixer, stay below full scale without DC, come out byte for byte the same, and the music loops join without a click.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace fs = std::filesystem;

// Runs the sound generator once for the suite into a temporary directory, and the tests then read
// the files it left there. The table of cases drives the checks: SDL_mixer decodes each file to
// 16-bit stereo samples, from which length, peak and mean are measured. A second run into another
// directory must give the same names and bytes. For the music the samples around the loop point
// are measured and judged by two plain functions, which one test tries on a synthetic sine without
// the generator.
struct SoundCase {
    const char *name;
    double min_seconds, max_seconds;
    bool music;
};

// The bounds in seconds are inclusive. The table is also the full list of files the generator may
// write, so a new sound needs a row here.
static const SoundCase sound_cases[] = {
    {"m1.ogg", 60.0, 120.0, true},        {"m2.ogg", 30.0, 120.0, true},
    {"explosion.ogg", 0.3, 4.0, false},   {"nextlevel.ogg", 0.3, 4.0, false},
    {"spadanie.ogg", 0.1, 2.0, false},    {"ulozone.ogg", 0.2, 3.0, false},
    {"greatscore.ogg", 0.5, 5.0, false},  {"badscore.ogg", 0.5, 5.0, false},
};

// The generator binary: KOLVANE_GEN_SOUNDS if set, else the one built under tools/ of this build tree.
static std::string generator_path()
{
    if (const char *given = std::getenv("KOLVANE_GEN_SOUNDS"))
        return given;
    // With an error code a missing tools directory ends the search instead of throwing; the empty
    // string returned then means not found.
    std::error_code error;
    for (fs::recursive_directory_iterator it(fs::path(BINARY_DIR) / "tools", error), end; !error && it != end;
         it.increment(error))
        if (it->path().filename() == "gen_sounds" && it->is_regular_file())
            return it->path().string();
    return "";
}

static bool run_generator(const std::string &out_dir)
{
    std::string command = "\"" + generator_path() + "\" \"" + out_dir + "\"";
    return std::system(command.c_str()) == 0;
}

// Interleaved 16-bit stereo frames at 44.1 kHz, as the mixer decodes them.
static std::vector<Sint16> decode(const std::string &path)
{
    // The mixer converts to the format of the open device, so Mix_OpenAudio must come first. The 1
    // makes it close the file.
    Mix_Chunk *chunk = Mix_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
    if (!chunk)
        return {};
    const Sint16 *samples = reinterpret_cast<const Sint16 *>(chunk->abuf);
    // alen counts bytes, and the copy must be made before the chunk is freed.
    std::vector<Sint16> out(samples, samples + chunk->alen / sizeof(Sint16));
    Mix_FreeChunk(chunk);
    return out;
}

class Sounds : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The 0 keeps a driver already set in the environment. SDL_Init reads the variable, so
        // this comes first.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        SDL_Init(SDL_INIT_AUDIO);
        Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 2048);
        generated = std::make_unique<TempDir>();
        generated_ok = !generator_path().empty() && run_generator(generated->path);
    }
    static void TearDownTestSuite()
    {
        generated.reset();
        Mix_CloseAudio();
        SDL_Quit();
    }
    void SetUp() override
    {
        // A fatal failure here skips the test body, so the tests can rely on the generated files.
        ASSERT_TRUE(generated_ok) << "gen_sounds not found or failed: '" << generator_path() << "'";
    }
    static std::unique_ptr<TempDir> generated;
    static bool generated_ok;
};

std::unique_ptr<TempDir> Sounds::generated;
bool Sounds::generated_ok = false;

TEST_F(Sounds, EachDecodesWithTheMixerBelowFullScaleWithoutDc)
{
    for (const SoundCase &sound : sound_cases) {
        SCOPED_TRACE(sound.name);
        std::string path = generated->path + sound.name;
        std::vector<Sint16> samples = decode(path);
        ASSERT_FALSE(samples.empty()) << Mix_GetError();
        // Two samples make a frame: 88200 samples are 44100 frames, or 1.0 second.
        double seconds = samples.size() / 2 / 44100.0;
        EXPECT_GE(seconds, sound.min_seconds);
        EXPECT_LE(seconds, sound.max_seconds);

        int peak = 0;
        double sums[2] = {0, 0};
        for (std::size_t i = 0; i < samples.size(); ++i) {
            // Widened to int first, as the absolute value of -32768 does not fit 16 bits.
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
            // One sum per channel, so that opposite offsets in left and right cannot cancel out.
            sums[i % 2] += samples[i];
        }
        EXPECT_LT(peak, 32000) << "clipping or no headroom";
        EXPECT_GT(peak, 8000) << "far too quiet";
        for (double sum : sums)
            EXPECT_LT(std::fabs(sum / (samples.size() / 2)), 30.0) << "DC offset";

        if (sound.music) {
            Mix_Music *music = Mix_LoadMUS(path.c_str());
            EXPECT_NE(music, nullptr) << Mix_GetError();
            if (music)
                Mix_FreeMusic(music);
        }
    }
}

TEST_F(Sounds, GeneratorWritesExactlyTheEightFilesWithTheSameBytesEveryRun)
{
    TempDir again;
    ASSERT_TRUE(run_generator(again.path));
    std::vector<std::string> names;
    for (const fs::directory_entry &entry : fs::directory_iterator(again.path))
        names.push_back(entry.path().filename().string());
    std::vector<std::string> expected;
    for (const SoundCase &sound : sound_cases)
        expected.push_back(sound.name);
    // A directory is listed in no set order, so both lists are sorted; a missing or an extra file
    // then shows as a difference.
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    for (const SoundCase &sound : sound_cases)
        EXPECT_TRUE(read_whole_file(generated->path + sound.name) == read_whole_file(again.path + sound.name))
            << sound.name << " differs between runs";
}

// The step from a loop's last frame to its first, and the largest step among the
// `around` frames either side of that seam, over both channels.
struct Seam {
    int step, largest_nearby;
};

// Needs more than `around` frames, since frames - k - 1 is unsigned. The seam's own step is kept
// out of largest_nearby, so a click cannot raise the limit it is judged by.
static Seam loop_seam(const std::vector<Sint16> &samples, std::size_t around)
{
    std::size_t frames = samples.size() / 2;
    auto at = [&](std::size_t frame, int channel) { return static_cast<int>(samples[(frame % frames) * 2 + channel]); };
    Seam seam{0, 0};
    for (int channel = 0; channel < 2; ++channel) {
        seam.step = std::max(seam.step, std::abs(at(0, channel) - at(frames - 1, channel)));
        for (std::size_t k = 1; k <= around; ++k) {
            seam.largest_nearby = std::max(seam.largest_nearby, std::abs(at(k, channel) - at(k - 1, channel)));
            std::size_t back = frames - k;
            seam.largest_nearby = std::max(seam.largest_nearby, std::abs(at(back, channel) - at(back - 1, channel)));
        }
    }
    return seam;
}

static bool joins_smoothly(const Seam &seam)
{
    // Integer arithmetic: a largest nearby step of 300 allows 300 * 3 / 2 + 32 = 482. The 32
    // leaves room for small steps in near silence.
    return seam.step <= seam.largest_nearby * 3 / 2 + 32;
}

// At 220 cycles the steepest step is about 376, and so is the step across the seam, under the
// limit of about 596. With a quarter cycle more the loop ends near the crest, so the seam jumps by
// almost 12000.
TEST(LoopSeam, FlagsASineCutMidCycleAndPassesWholeCycles)
{
    auto sine_loop = [](double cycles) {
        std::vector<Sint16> samples;
        const int frames = 44100;
        for (int i = 0; i < frames; ++i) {
            Sint16 s = static_cast<Sint16>(std::lround(12000.0 * std::sin(2.0 * M_PI * cycles * i / frames)));
            samples.push_back(s);
            samples.push_back(s);
        }
        return samples;
    };
    EXPECT_TRUE(joins_smoothly(loop_seam(sine_loop(220.0), 64)));
    EXPECT_FALSE(joins_smoothly(loop_seam(sine_loop(220.25), 64)));
}

TEST_F(Sounds, MusicLoopsJoinWithoutAClick)
{
    for (const char *name : {"m1.ogg", "m2.ogg"}) {
        SCOPED_TRACE(name);
        std::vector<Sint16> samples = decode(generated->path + name);
        // loop_seam divides by the frame count, so an empty decode must stop the test here.
        ASSERT_FALSE(samples.empty());
        Seam seam = loop_seam(samples, 64);
        EXPECT_TRUE(joins_smoothly(seam)) << "step across the seam " << seam.step << ", largest nearby "
                                          << seam.largest_nearby;
    }
}
