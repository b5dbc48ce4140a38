// The well, the falling block, the game counters, the level table and the rules on them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int well_columns = 20;
constexpr int well_rows = 15;
constexpr int column_slots = 16;  // rows stored per column; the 16th slot is never a square
constexpr int level_count = 8;

// cells: -1 empty, 0..15 colour code, code + 128 marked. Indexed [column][row].
struct Board {
    int cells[well_columns][column_slots];
    int exploded[well_columns][column_slots];
};

// colours: top-left, top-right, bottom-right, bottom-left.
struct FallingBlock {
    int column;
    int row;
    int colours[4];
    int split;  // 0 whole, 1 left half landed, 2 right half landed
};

struct GameState {
    int level;
    int score;
    int explosions_left;
    int drop_interval;
    int drop_counter;
    int countdown;
    int play_frames;
    int gravity_pending;
    int key_repeat;
    int explosion_frame;
};

extern const int explosions_needed[level_count];
extern const int drop_intervals[level_count];

// What the rules did that is seen or heard rather than kept: the play screen turns each into its
// sound or effect, in this order, in the frame it happened.
enum class GameEventKind {
    block_dropped,      // drop mode began (the player's drop or the tutorial's)
    countdown_started,  // a figure was marked with no countdown running
    square_exploded,    // a marked square was removed: at column, row
    explosion,          // every marked square has been removed
    next_level,         // the level's explosions are done (also after the last level)
    great_score,        // the game ended in the top row with a score for the table
    back_to_menu        // the player left the game for the menu
};
struct GameEvent {
    GameEventKind kind;
    int column;
    int row;
};

// Reset by new_game; changed only by the rules and the game's step.
extern Board board;
extern FallingBlock block;
extern GameState game;
// The game-over screen's name entry and pause counter, reset by new_game with the game they end.
extern std::string entered_name;
extern int game_over_frames;
// The events of the frame being stepped: cleared by new_game and as each step begins, added to
// by the rules and the step.
extern std::vector<GameEvent> game_events;

void report(GameEventKind kind, int column = 0, int row = 0);

void new_game();
void new_block();
void rotate_colours_ccw();
void rotate_colours_cw();
void shift_left();
void shift_right();
void land_halves();
int gravity_step();
void mark_figures();
void tick_countdown();
void explode_marked();

// Sixteen bits that follow the well, the falling block, the score, the level, the countdown and
// the frames of play: two games whose checks differ differ in that field. A replay records one
// every few frames, so that playing it back finds where a changed rule first changes the game.
std::uint16_t state_check();
// The first of "well", "block", "score", "level", "countdown" and "time" whose bits differ, or "".
const char *first_differing_field(std::uint16_t a, std::uint16_t b);
