// Replay files: a recorded game's seed or block colours, its frames and checks, their format, reading, writing and names beside "dex.dll".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/files.h"

// One frame of what the play screen took from input, as bits. The event is what the frame's
// one taken event did; the held and sampled actions are what the screen asked for and got
// (where it did not ask, what the frame before held); the outside pause is the pause the frame
// loop set before the frame (the window lost its focus or was minimised).
enum FrameBits : std::uint16_t {
    frame_event_mask = 7,  // a FrameEvent
    frame_left = 1 << 3,
    frame_right = 1 << 4,
    frame_drop = 1 << 5,
    frame_pause = 1 << 6,
    frame_menu = 1 << 7,
    frame_outside_pause = 1 << 8,
    frame_bits_used = (1 << 9) - 1
};

enum FrameEvent : std::uint16_t { event_none, event_key_up, event_key_down, event_rotate_ccw, event_rotate_cw, event_quit };

// The game's state is checked every check_interval frames, after the frame.
constexpr std::size_t check_interval = 16;
// The longest game a file may hold: eight hours of frames.
constexpr std::size_t longest_replay_frames = 8 * 3600 * 1000 / 16;
// Far above an hour's game (about 60 KB), far below what would cost anything.
constexpr std::size_t replay_file_bound = 1 << 20;
// The format written. The first format recorded each block's colours; the second records the
// seed of the game's own colour generator instead. Both are read.
constexpr std::uint8_t replay_format_version = 2;

struct ReplayFile {
    std::string game_version;  // the version of the game that played it
    std::string name;          // whose game: the name entered, "" until one is
    int effects_off;           // the graphics-effects switch while it was played
    // The result: the level, score and frames of unpaused play reached.
    int level;
    int score;
    int play_frames;
    std::vector<std::uint16_t> frames;  // FrameBits, one a frame
    // Version 1 only: each block's four squares, 0 the level's first colour, 1 its second.
    std::vector<std::uint8_t> colours;
    std::vector<std::uint16_t> checks;  // one after every check_interval-th frame
    std::uint8_t version;      // the format it was read in or is made for: 1 or 2
    std::uint32_t seed;        // the seed of the game's block colours; 0 and meaningless for version 1
};

// The file's bytes in the format written (version 2, whatever the version field says; the
// colours are not written).
std::string encode_replay(const ReplayFile &replay);
// The replay the bytes hold, or nothing with why in error: not a replay, an unknown format
// version, cut short, damaged (its checksum or a field out of range).
std::optional<ReplayFile> decode_replay(const std::vector<unsigned char> &bytes, std::string &error);
// Reads the file through the bounded reader; a file that cannot be read, or is no regular file
// (a folder, a device, a pipe), or is larger than replay_file_bound, or does not decode gives
// nothing, with why in error and one line in the log: "Replay NAME refused: " and why.
std::optional<ReplayFile> load_replay(const std::string &path, std::string &error);
// Writes the file with the crash-safe save; on failure logs an "Unable to save" line.
bool save_replay(const std::string &path, const ReplayFile &replay);

// Beside "dex.dll": "last.rpl", the last game played, and one file a row of the table, named
// by the row itself (its score, level, time and name), so that a row keeps its file wherever
// it moves and two rows never share one unless they are equal in everything shown.
std::string last_replay_path();
std::string row_replay_path(const HighScoreEntry &entry);
// Whether the replay is the game of that row.
bool replay_is_of(const ReplayFile &replay, const HighScoreEntry &entry);
// Removes every row replay beside "dex.dll" that no row of the table names: a row pushed off
// the table, a file written for a row whose table was never saved, or the temporary of a save
// cut short.
void remove_replays_not_in(const HighScoreTable &table);
