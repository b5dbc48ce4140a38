// The checks a submitted game passes before it is stored: its file, its seed, its time, its name, and its play again.
#pragma once

#include <cstdint>
#include <string>

#include "core/replay_file.h"
#include "server/store.h"

struct SubmissionVerdict {
    int status;        // 0 when the game may be stored, else the refusal's status
    std::string line;  // why it was refused
};

// Reads the body with the game's bounded reader and checks it against the game its seed was
// issued for, as of now_ms; plays it again with the rules when everything else holds. The
// replay read goes to replay.
SubmissionVerdict check_submission(const std::string &body, const IssuedGame &game, std::int64_t now_ms,
                                   ReplayFile &replay);
