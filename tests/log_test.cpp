// The start-up log: its exact lines for a normal start and for each set-up failure.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "core/files.h"
#include "core/log.h"
#include "render/window.h"
#include "resources/audio.h"
#include "tests/support/test_support.h"

namespace {

// Runs the window and audio set-up in a child process with the given SDL drivers, logging
// into dir, and returns the log's text. A fresh process keeps SDL's state out of the way.
std::string set_up_log(const TempDir &dir, const char *video_driver, const char *audio_driver)
{
    const pid_t child = fork();
    if (child == 0) {
        if (video_driver)
            setenv("SDL_VIDEODRIVER", video_driver, 1);
        setenv("SDL_AUDIODRIVER", audio_driver, 1);
        program_dir = dir.path;
        open_log();
        open_display("Kolvane", 800, 600, 0);
        open_audio();
        log_stream.close();
        SDL_Quit();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return read_whole_file(dir.path + "log.txt");
}

TEST(StartUpLog, NormalStartWritesFourLines)
{
    TempDir dir;
    write_file(dir.path + "log.txt", "old run\n");
    EXPECT_EQ(set_up_log(dir, nullptr, "dummy"),
              "Video initialize OK\nSDL video initialize OK\nSDL audio initialize OK\nMix_open_audio 0\n");
}

TEST(StartUpLog, NoAudioDeviceIsLoggedAndSetUpGoesOn)
{
    TempDir dir;
    EXPECT_EQ(set_up_log(dir, nullptr, "no-such-audio-driver"),
              "Video initialize OK\nSDL video initialize OK\nSDL audio initialize OK\nMix_open_audio -1\n");
}

// A refused subsystem leaves SDL's error text without a line end, so the next line of the
// log continues right after it.
TEST(StartUpLog, RefusedSubsystemLinesEndWithTheErrorText)
{
    TempDir dir;
    open_log();
    log_subsystem_start("video", 0);
    SDL_SetError("no video here");
    log_subsystem_start("video", -1);
    SDL_SetError("no audio here");
    log_subsystem_start("audio", -1);
    log_stream << "Mix_open_audio " << -1 << "\n";
    log_stream.close();
    EXPECT_EQ(read_whole_file(dir.path + "log.txt"),
              "SDL video initialize OK\nUnable initialize SDL video\nno video here"
              "Unable initialize SDL audio\nno audio hereMix_open_audio -1\n");
}

TEST(StartUpLog, FailedVideoIsLoggedAndSetUpGoesOn)
{
    TempDir dir;
    const std::string log = set_up_log(dir, "no-such-video-driver", "dummy");
    EXPECT_EQ(log.rfind("Unable to set video 800 600 ", 0), 0u) << log;
    EXPECT_NE(log.find("\nUnable initialize SDL video\n"), std::string::npos) << log;
    EXPECT_NE(log.find("SDL audio initialize OK\nMix_open_audio 0\n"), std::string::npos) << log;
}

// Each line reaches the file as it is written, with no flush and no close: a crash or a kill
// keeps every line written before it.
TEST(StartUpLog, LinesReachTheFileAtOnce)
{
    TempDir dir;
    open_log();
    log_stream << "Texture " << "back.jpg" << " loading ok\n";
    EXPECT_EQ(read_whole_file(dir.path + "log.txt"), "Texture back.jpg loading ok\n");
    SDL_SetError("no audio here");
    log_subsystem_start("audio", -1);
    EXPECT_EQ(read_whole_file(dir.path + "log.txt"),
              "Texture back.jpg loading ok\nUnable initialize SDL audio\nno audio here");
    log_stream.close();
}

TEST(StartUpLog, UnopenableLogIsSilent)
{
    program_dir = "/proc/kolvane-no-such-dir/";
    open_log();
    log_stream << "Video initialize OK\n";
    EXPECT_FALSE(log_stream.good());
    EXPECT_FALSE(file_exists(log_path));
    log_stream.clear();
    log_stream.close();
}

}  // namespace
