// Real games for the server's tests: a player's recorded input played by the rules alone with a seed, and recorded as the game records it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/replay_file.h"

// The input frames of a recorded game in tests/replays.
std::vector<std::uint16_t> recorded_frames(const std::string &name);
// Plays the frames (at most the first count of them) as a new game with the seed and records
// it with the name: the file's bytes as the game writes them.
std::string play_and_record(std::uint32_t seed, const std::vector<std::uint16_t> &frames, const std::string &name,
                            std::size_t count = SIZE_MAX);
// The file read back, changed by change, and written again with its checksum made good.
std::string edited(const std::string &bytes, void (*change)(ReplayFile &));
ReplayFile read_replay(const std::string &bytes);
