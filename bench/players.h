// Scripted players of whole games: one that drops every block in a random column, one that builds big figures of one colour.
#pragma once

// Plays whole games from the menu with a player that drops every block in a random column,
// through the game-over screen (a qualifying score is entered) back to the menu.
void play_games(int games);

// The heavy scene's games: each starts at the next level (1 to 8 in turn, the well empty). The
// player builds the level's first colour on the left half of the well and its second on the
// right, so figures of one colour grow while their countdown runs and explode in chains of
// dozens of squares; after a game's first explosion it piles its blocks in the first two
// columns, so that the game ends and the next one begins.
void start_figure_games();
// Called before each frame of the heavy scene: the player's move, the frame before counted.
void keep_building_figures();
// Prints the games played, the levels seen, the largest chain and the most explosion effects
// in flight at once; nothing when no figure games were played.
void report_figure_games();
