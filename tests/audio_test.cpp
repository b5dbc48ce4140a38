// Sound effects and music: loading with its log lines, the audio options, playback on channels.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/files.h"
#include "core/log.h"
#include "resources/audio.h"
#include "resources/pack.h"
#include "tests/support/test_support.h"

static const std::string fixtures = std::string(SOURCE_DIR) + "/tests/fixtures/";

static SoundEffect *const all_sounds[] = {&explosion_sound, &next_level_sound, &falling_sound,
                                          &landed_sound, &great_score_sound, &bad_score_sound};

static int channels_finished = 0;
static void count_finished(int) { ++channels_finished; }

// Each test gets a program directory with the two fixtures in "media/", no sound pack, a fresh
// log and the options all on. The device, once a test opens it, stays open for the process (the
// mixer's channel calls crash after a close) and is paused so that nothing ends by itself.
class Audio : public ::testing::Test {
protected:
    TempDir dir;
    std::string media;

    void SetUp() override
    {
        media = dir.path + "media/";
        std::filesystem::create_directory(media);
        std::filesystem::copy_file(fixtures + "tone.ogg", media + "tone.ogg");
        std::filesystem::copy_file(fixtures + "chime.ogg", media + "chime.ogg");
        msx_pack = PackIndex();
        log_stream.close();
        open_log();
        set_audio_options(0, 0, 38, 128);
        channels_finished = 0;
        Mix_ChannelFinished(nullptr);
    }

    void TearDown() override
    {
        Mix_HaltChannel(-1);
        halt_music();
        for (SoundEffect *sound : all_sounds) {
            Mix_FreeChunk(sound->chunk);
            sound->chunk = nullptr;
        }
    }

    static bool audio_open() { return Mix_QuerySpec(nullptr, nullptr, nullptr) != 0; }

    static void open_audio()
    {
        if (!audio_open()) {
            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
            ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 2048), 0);
        }
        SDL_PauseAudio(1);
    }

    std::string log_text()
    {
        log_stream.flush();
        return read_whole_file(dir.path + "log.txt");
    }

    // The one line the call writes to the log.
    template <typename Load>
    std::string logged_by(Load load)
    {
        const std::size_t before = log_text().size();
        load();
        return log_text().substr(before);
    }

    // "msx.def" and "msx.pak" holding the entries one after the other, then the index read.
    void write_sound_pack(const std::vector<std::pair<std::string, std::string>> &entries)
    {
        std::string def, pak;
        for (const auto &[name, bytes] : entries) {
            def += name + " " + std::to_string(pak.size()) + " " + std::to_string(bytes.size()) + "\n";
            pak += bytes;
        }
        write_file(dir.path + "msx.def", def + "end 0 0\n");
        write_file(dir.path + "msx.pak", pak);
        load_pack_index(msx_pack, "msx.pak", "msx.def");
    }
};

TEST_F(Audio, EveryLoadWritesOneLineAndAFailureLeavesNoHandle)
{
    open_audio();
    write_file(media + "empty.ogg", "");
    write_file(media + "text.ogg", "this is not a sound at all\n");
    for (const char *name : {"missing.ogg", "empty.ogg", "text.ogg"}) {
        SCOPED_TRACE(name);
        SoundEffect sound{};
        const std::string wav = logged_by([&] { load_sound(sound, "media/", name); });
        const std::string wav_prefix = std::string("Mix_LoadWAV ") + name + " ";
        EXPECT_EQ(wav.compare(0, wav_prefix.size(), wav_prefix), 0) << wav;
        EXPECT_GT(wav.size(), wav_prefix.size() + 1) << "no error text";
        EXPECT_EQ(wav.find('\n'), wav.size() - 1) << "exactly one line";
        EXPECT_EQ(sound.chunk, nullptr);

        const std::string mus = logged_by([&] { load_music(game_music, "media/", name); });
        const std::string mus_prefix = std::string("Mix_LoadMUS ") + name + " ";
        EXPECT_EQ(mus.compare(0, mus_prefix.size(), mus_prefix), 0) << mus;
        EXPECT_GT(mus.size(), mus_prefix.size() + 1) << "no error text";
        EXPECT_EQ(mus.find('\n'), mus.size() - 1) << "exactly one line";
        EXPECT_EQ(game_music.music, nullptr);
        play_music(game_music);
        EXPECT_EQ(Mix_PlayingMusic(), 0);
    }
    EXPECT_EQ(logged_by([&] { load_sound(explosion_sound, "media/", "tone.ogg"); }),
              "Mix_LoadWAV tone.ogg OK\n");
    EXPECT_NE(explosion_sound.chunk, nullptr);
    EXPECT_EQ(logged_by([&] { load_music(game_music, "media/", "tone.ogg"); }),
              "Mix_LoadMUS tone.ogg OK\n");
    EXPECT_NE(game_music.music, nullptr);
    EXPECT_TRUE(game_music.data.empty()) << "a loose file keeps no bytes";
}

TEST_F(Audio, OptionsOffStartNothingButStillSetTheVolume)
{
    open_audio();
    load_sound(landed_sound, "media/", "chime.ogg");
    load_music(game_music, "media/", "tone.ogg");
    set_audio_options(1, 1, 38, 128);
    Mix_Volume(3, 7);
    Mix_VolumeMusic(7);

    play_sound(landed_sound);
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(Mix_Volume(3, -1), 128);

    play_music(game_music);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(Mix_VolumeMusic(-1), 38);
}

TEST_F(Audio, MusicSwitchedOffLeavesPlayingMusicAloneAndTheOptionsHaltOnlyChannels)
{
    open_audio();
    load_sound(explosion_sound, "media/", "tone.ogg");
    load_sound(bad_score_sound, "media/", "chime.ogg");
    load_music(menu_music, "media/", "tone.ogg");
    load_music(game_music, "media/", "chime.ogg");
    play_music(menu_music);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_VolumeMusic(-1), 38);
    play_sound(explosion_sound);
    play_sound(bad_score_sound);
    EXPECT_EQ(Mix_Playing(-1), 2);

    set_audio_options(1, 0, 20, 128);
    EXPECT_EQ(Mix_Playing(-1), 0) << "every channel halted";
    EXPECT_EQ(Mix_PlayingMusic(), 1) << "the music is left alone";

    play_music(game_music);
    EXPECT_EQ(Mix_PlayingMusic(), 1) << "music off stops nothing";
    EXPECT_EQ(Mix_VolumeMusic(-1), 20);
    halt_music();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(Audio, PlaysOnItsOwnChannelAndASecondPlayRestartsIt)
{
    open_audio();
    load_sound(explosion_sound, "media/", "tone.ogg");
    load_sound(landed_sound, "media/", "chime.ogg");
    Mix_ChannelFinished(count_finished);

    play_sound(explosion_sound);
    EXPECT_EQ(Mix_Playing(0), 1);
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_EQ(Mix_GetChunk(0), explosion_sound.chunk);

    play_sound(explosion_sound);
    EXPECT_EQ(channels_finished, 1) << "the first play was cut off";
    EXPECT_EQ(Mix_Playing(0), 1);

    play_sound(landed_sound);
    EXPECT_EQ(Mix_Playing(-1), 2) << "another channel does not cut channel 0";
    EXPECT_EQ(channels_finished, 1);
}

TEST_F(Audio, LoadsFromThePackAndKeepsTheMusicBytesWhileTheyPlay)
{
    open_audio();
    const std::string tone = read_whole_file(fixtures + "tone.ogg");
    const std::string chime = read_whole_file(fixtures + "chime.ogg");
    write_sound_pack({{"chime.ogg", chime}, {"broken.ogg", "not an ogg file at all"}, {"tone.ogg", tone}});
    std::filesystem::remove_all(media);

    EXPECT_EQ(logged_by([&] { load_sound(landed_sound, "media/", "chime.ogg"); }),
              "Mix_LoadWAV chime.ogg OK\n");
    const std::string broken = logged_by([&] { load_sound(falling_sound, "media/", "broken.ogg"); });
    EXPECT_EQ(broken.rfind("Mix_LoadWAV broken.ogg ", 0), 0u) << broken;
    EXPECT_EQ(falling_sound.chunk, nullptr);

    EXPECT_EQ(logged_by([&] { load_music(game_music, "media/", "tone.ogg"); }),
              "Mix_LoadMUS tone.ogg OK\n");
    EXPECT_EQ(std::string(game_music.data.begin(), game_music.data.end()), tone);
    play_music(game_music);
    SDL_PauseAudio(0);
    SDL_Delay(300);  // the mixer's thread streams from the bytes (AddressSanitizer watches)
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(std::string(game_music.data.begin(), game_music.data.end()), tone);

    // A reload releases the bytes the playing music streams from, so that music is halted first.
    load_music(game_music, "media/", "tone.ogg");
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    play_music(game_music);
    SDL_Delay(200);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
}

TEST_F(Audio, WithoutADeviceEveryCallIsHarmless)
{
    if (audio_open())
        GTEST_SKIP() << "an earlier test in this process opened the device";
    EXPECT_EQ(logged_by([&] { load_sound(explosion_sound, "media/", "tone.ogg"); }).rfind(
                  "Mix_LoadWAV tone.ogg ", 0),
              0u);
    EXPECT_EQ(explosion_sound.chunk, nullptr);
    load_music(menu_music, "media/", "tone.ogg");
    set_audio_options(0, 0, 38, 128);
    play_sound(explosion_sound);
    play_sound(explosion_sound);
    play_music(menu_music);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    halt_music();
}
