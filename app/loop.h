// Start-up sequence, the frame loop and its absolute 16 ms schedule.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

constexpr std::uint32_t frame_ms = 16;

// Milliseconds from now until deadline, 0 when the deadline has passed (unsigned ticks).
std::uint32_t ms_until_at(std::uint32_t deadline, std::uint32_t now);
std::uint32_t ms_until(std::uint32_t deadline);

void start_up(const char *program_path);
// The sound device and the game's particle effects, neither of which the menu's first frame needs:
// on the desktop at start-up, after the window; in the browser once the first menu frame is shown.
void open_sound_and_effects();
// The pictures, the sounds and the music, and the music started: on the desktop all of them at
// start-up; in the browser only what the first menu frame shows, the rest once it is shown.
void load_start_up_media();
// Every sound and music, from the sound pack once its index is read.
void load_sounds_and_music();
// One pass of the frame loop without its wait: the input's events, pause requests, the
// screens with their drawing recorded, the frame presented (sent and swapped unless both
// buffers already show it), the full-screen recovery.
void run_frame();
// The wait owed at tick now for the frame due at next_frame_ticks; moves the schedule
// on by one frame. Frames are never skipped: after an overrun the waits are 0 until
// the loop is back on its schedule. More than 250 ms behind, the schedule restarts at now.
std::uint32_t next_wait(std::uint32_t now);
// The wait at the end of a pass, then the schedule moves on by one frame.
void wait_for_next_frame();
// The frame loop, until the game quits, then SDL is closed: on the desktop each pass and its
// wait in turn; in the browser, at each of its animation frames, the passes the schedule owes.
void run_until_quit();
// Runs the game until it is closed; with a file given to --replay, that replay is watched first
// (a file refused ends the program at once, status 1, its reason on the standard error).
int run_game(const char *program_path);
// Plays each replay file back with no window and no sound, one line each on out; 0 when every
// one reaches its recorded result, 1 otherwise.
int check_replay_files(const std::vector<std::string> &paths, std::ostream &out);
