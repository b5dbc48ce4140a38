// Sound effects and music.
#include "resources/audio.h"

AudioOptions audio_options;
MusicTrack menu_music;
MusicTrack game_music;
SoundEffect explosion_sound;
SoundEffect next_level_sound;
SoundEffect falling_sound;
SoundEffect landed_sound;
SoundEffect great_score_sound;
SoundEffect bad_score_sound;

void load_sound(SoundEffect &, const std::string &, const std::string &) {}
void load_music(MusicTrack &, const std::string &, const std::string &) {}
void set_audio_options(int, int, int, int) {}
void play_music(const MusicTrack &) {}
void halt_music() {}
void play_sound(const SoundEffect &, int, int) {}
