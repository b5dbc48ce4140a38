// The named scenes the benches put the real game into: the menu and its pages, the name entry, play, the worst case, the tutorial, scripted games.
#pragma once

#include <string>

// Starts the game as its executable does, from a program directory holding the game's files
// (game_dir ends with a separator), with the window taken as focused.
void start_game_in(const std::string &game_dir);
// Puts the started game into the named scene; false for a name that is no scene. Scenes: menu,
// options, credits, highscore (a page with the pointer still), menu-moving (the main page with
// the pointer moving every frame), name (the name entry), play, worst, tutorial, heavy (the
// figure games of bench/players.h).
bool enter_scene(const std::string &name);
// Called before each frame: holds the entered scene where it was put (the falling block of
// an ordinary game is lifted back before it lands, the worst case stays at its peak), or
// moves it on (the pointer, the player of the figure games).
void keep_scene();
