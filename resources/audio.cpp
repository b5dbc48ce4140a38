// Sound effects and music: loading from the sound pack or loose files, the audio options, playback.
#include "resources/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "core/files.h"
#include "core/log.h"
#include "resources/pack.h"
#include "resources/platform.h"

AudioOptions audio_options;
MusicTrack menu_music;
MusicTrack game_music;
SoundEffect explosion_sound{nullptr, 0};
SoundEffect next_level_sound{nullptr, 1};
SoundEffect falling_sound{nullptr, 2};
SoundEffect landed_sound{nullptr, 3};
SoundEffect great_score_sound{nullptr, 4};
SoundEffect bad_score_sound{nullptr, 5};

// The music play_music last started, so that a reload knows whether it streams from the
// buffer about to be released.
static Mix_Music *started_music = nullptr;

// A stream over the bytes, or none (with SDL's error text set) when there are none.
static SDL_RWops *memory_stream(std::vector<unsigned char> &bytes)
{
    if (bytes.empty()) {
        SDL_SetError("Empty or unreadable pack entry");
        return nullptr;
    }
    return SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
}

// The mixer closes the stream itself; a stream that could not be opened keeps SDL's error text.
static Mix_Chunk *decode_sample(SDL_RWops *stream)
{
    return stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
}

static Mix_Music *open_music(SDL_RWops *stream)
{
    return stream ? open_ogg_music(stream) : nullptr;
}

void log_subsystem_start(const char *subsystem, int result)
{
    if (result < 0)
        log_stream << "Unable initialize SDL " << subsystem << "\n" << SDL_GetError();
    else
        log_stream << "SDL " << subsystem << " initialize OK\n";
}

void open_audio()
{
    log_subsystem_start("audio", SDL_InitSubSystem(SDL_INIT_AUDIO));
    log_stream << "Mix_open_audio " << open_audio_device() << "\n";
}

void load_sound(SoundEffect &effect, const std::string &folder, const std::string &name)
{
    const std::string path = program_dir + folder + name;
    if (msx_pack.entry_count == 0) {
        effect.chunk = decode_sample(SDL_RWFromFile(path.c_str(), "rb"));
    } else {
        std::vector<unsigned char> bytes = read_pack_entry(msx_pack, find_pack_entry(msx_pack, name));
        effect.chunk = decode_sample(memory_stream(bytes));
    }
    if (effect.chunk)
        log_stream << "Mix_LoadWAV " << name << " OK\n";
    else
        log_stream << "Mix_LoadWAV " << name << " " << SDL_GetError() << "\n";
}

// Stops the track if it is the music playing, frees its handle and its pack bytes.
static void release_music(MusicTrack &track)
{
    if (track.music && track.music == started_music) {
        Mix_HaltMusic();
        started_music = nullptr;
    }
    // Mended on purpose: the old handle streams from the bytes released here, so it is freed
    // with them instead of being left behind pointing at freed memory.
    if (track.music)
        Mix_FreeMusic(track.music);
    track.music = nullptr;
    std::vector<unsigned char>().swap(track.data);
}

void load_music(MusicTrack &track, const std::string &folder, const std::string &name)
{
    const std::string path = program_dir + folder + name;
    release_music(track);
    if (msx_pack.entry_count == 0) {
        track.music = open_music(SDL_RWFromFile(path.c_str(), "rb"));
    } else {
        // The mixer streams from these bytes while the music plays: they live in the track.
        track.data = read_pack_entry(msx_pack, find_pack_entry(msx_pack, name));
        track.music = open_music(memory_stream(track.data));
    }
    if (track.music)
        log_stream << "Mix_LoadMUS " << name << " OK\n";
    else
        log_stream << "Mix_LoadMUS " << name << " " << SDL_GetError() << "\n";
}

void set_audio_options(int music_off, int sound_off, int music_volume, int sound_volume)
{
    audio_options.music_disabled = music_off;
    audio_options.sounds_disabled = sound_off;
    audio_options.music_volume = music_volume;
    audio_options.sound_volume = sound_volume;
    halt_all_channels();
}

void play_music(const MusicTrack &track)
{
    if (audio_options.music_disabled == 0 && play_looped_music(track.music))
        started_music = track.music;
    Mix_VolumeMusic(audio_options.music_volume);
}

void halt_music()
{
    Mix_HaltMusic();
}

void play_menu_music()
{
    halt_music();
    play_music(menu_music);
}

void play_sound(const SoundEffect &effect)
{
    if (audio_options.sounds_disabled == 0)
        Mix_PlayChannelTimed(effect.channel, effect.chunk, 0, -1);
    set_channel_volume(effect.channel, audio_options.sound_volume);
}
