// The named scenes the benches put the real game into: menu, play, worst, tutorial.
#pragma once

#include <string>

// Starts the game as its executable does, from a program directory holding the game's files
// (game_dir ends with a separator), with the window taken as focused.
void start_game_in(const std::string &game_dir);
// Puts the started game into the named scene; false for a name that is no scene.
bool enter_scene(const std::string &name);
// Called before each frame: holds the entered scene where it was put (the falling block of
// an ordinary game is lifted back before it lands, the worst case stays at its peak).
void keep_scene();
// Plays whole games from the menu with a player that drops every block in a random column,
// through the game-over screen (a qualifying score is entered) back to the menu.
void play_games(int games);
