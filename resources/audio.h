// Sound effects and music: loading, the audio options and playback on fixed channels.
#pragma once

#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

// A sound and the mixer channel it always plays on: one channel for each kind of sound, so that
// one never cuts off another.
struct SoundEffect {
    Mix_Chunk *chunk;
    int channel;
};

struct MusicTrack {
    Mix_Music *music;
    std::vector<unsigned char> data;  // pack bytes the mixer streams from; empty for a loose file
};

// The audio module's own copies of the options; changed only by set_audio_options.
struct AudioOptions {
    int music_disabled;
    int sounds_disabled;
    int music_volume;
    int sound_volume;
};
extern AudioOptions audio_options;

// Loaded once at start-up and never released.
extern MusicTrack menu_music;
extern MusicTrack game_music;
extern SoundEffect explosion_sound;
extern SoundEffect next_level_sound;
extern SoundEffect falling_sound;
extern SoundEffect landed_sound;
extern SoundEffect great_score_sound;
extern SoundEffect bad_score_sound;

// Logs the result of starting the SDL subsystem "video" or "audio".
void log_subsystem_start(const char *subsystem, int result);
// Starts SDL's audio and opens the device, logging both; the game plays silent when either fails.
void open_audio();
// Opens the audio device (44100 Hz, signed 16-bit little-endian, stereo, chunks of 2048);
// 0 on success, -1 when it is refused.
int open_audio_device();
void load_sound(SoundEffect &effect, const std::string &folder, const std::string &name);
void load_music(MusicTrack &track, const std::string &folder, const std::string &name);
void set_audio_options(int music_off, int sound_off, int music_volume, int sound_volume);
// The game's own volumes, out of the mixer's 128.
constexpr int game_music_volume = 38;
constexpr int game_sound_volume = 128;
void play_music(const MusicTrack &track);
void halt_music();
// The menu's music from its start: back to the menu from elsewhere.
void play_menu_music();
// Plays the sound once on its channel, cutting off its own earlier play.
void play_sound(const SoundEffect &effect);
