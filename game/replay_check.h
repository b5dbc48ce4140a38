// The headless check of a recorded game: played again from its input records with the rules alone, and compared.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

#include "core/replay_file.h"

struct ReplayVerdict {
    bool matches;        // the game played again met every recorded check and the result
    std::size_t frame;   // the first frame (from 1) that differs, 0 when none does
    std::string field;   // what differed first, one short phrase ("state check", "level",
                         // "score", "time", "frames"), empty when it matches
};

// What playing the replay again reached: the verdict, the level, score and play frames, the
// frames played, and for a state check that differed the first of its fields that did.
struct ReplayRun {
    ReplayVerdict verdict;
    int level;
    int score;
    int play_frames;
    std::size_t frames;
    std::string check_field;
};

// Plays the whole game from the file's input records, its seed or its recorded colours, with
// no window, sound or screen; the game's global state (the rules, the state strings and the
// record) is left as a new game leaves it, so that it can be called again. It uses global
// state, so callers run it on one thread at a time.
ReplayRun run_replay(const ReplayFile &replay);
ReplayVerdict verify_replay(const ReplayFile &replay);

// Reads the file and checks it, and prints one line: the level, score and time reached and
// whether they match the recorded result, or the first checked frame and field that differ,
// or the frame the game ended at, or why the file was refused. True when it matches.
bool check_replay(const std::string &path, std::ostream &out);
// The same line for a replay already read, named by name.
bool report_replay_check(const std::string &name, const ReplayFile &replay, std::ostream &out);
