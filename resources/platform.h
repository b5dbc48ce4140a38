// The platform's edge of the resources: decoding pictures, opening music, the mixer's device.
#pragma once

#include <vector>

#include "resources/picture_types.h"

struct SDL_RWops;

typedef struct _Mix_Music Mix_Music;

// The picture whose header read_picture_header has read and found fitting, decoded and padded.
Picture decode_fitting_picture(const std::vector<unsigned char> &bytes, const PictureHeader &header);
// The Ogg music over the stream, which the mixer then owns; null when it cannot be read.
Mix_Music *open_ogg_music(SDL_RWops *stream);
// Stops every sound effect; nothing to stop while the device is not open.
void halt_all_channels();
// Starts the music, looped; false when it does not start (never while the device is not open).
bool play_looped_music(Mix_Music *music);
// Sets one channel's volume; nothing to set while the device is not open. A replay checked with
// no sound plays the game's music and sounds with none.
void set_channel_volume(int channel, int volume);
