// Encodes a stereo sound as an Ogg Vorbis file.
#pragma once

#include <string>

#include "tools/sounds/synth.h"

// Writes `sound` (samples in [-1, 1]) to `path` at VBR `quality` (0 to 1) with a fixed
// stream serial number, so the same sound always gives the same bytes. False on failure.
bool write_ogg_vorbis(const std::string &path, const Stereo &sound, int serial, float quality);
