// The recorded games kept: the last game's file, "last.rpl", and each row's file of the high-score table.
#include "screens/kept_games.h"

#include "core/replay_file.h"
#include "game/replay.h"
#include "game/rules.h"

// The game that ended last, recorded, until the next one ends; its name is filled in by the
// name entry.
static ReplayFile finished_game;
static bool game_finished = false;

void keep_finished_game()
{
    finished_game = recorded_game(game.level, game.score, game.play_frames, "");
    game_finished = true;
    stop_game_record();
    save_replay(last_replay_path(), finished_game);
}

void save_row_replay(const HighScoreEntry &entry)
{
    if (!game_finished)
        return;
    finished_game.name = entry.name;
    if (replay_is_of(finished_game, entry))
        save_replay(row_replay_path(entry), finished_game);
    save_replay(last_replay_path(), finished_game);
}
