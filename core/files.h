// The settings file "opt.dat" and the high-score file "dex.dll", their paths and the crash-safe save.
#pragma once

#include <cstddef>
#include <string>

#include "core/names.h"
#include "core/program_dir.h"

// Set by start-up from the player's data folder; never changed afterwards (tests point them
// at folders of their own).
extern std::string settings_path;
extern std::string scores_path;

// The default high-score name and the credits address: one example address.
extern const char *const maker_address;

struct Settings {
    int fullscreen;
    int music_off;
    int sound_off;
    int effects_off;
};

struct HighScoreEntry {
    std::string name;
    int level;
    int time;
    int score;
};

struct HighScoreTable {
    HighScoreEntry entries[10];
};

// Read at start-up, written in place by the options page and the game-over screen.
extern Settings settings;
extern HighScoreTable high_scores;

// Whether the last save of each file failed: set or cleared by every save, cleared by the
// page that shows the failure once the player leaves it.
extern bool settings_save_failed;
extern bool scores_save_failed;
// Whether a save waits until its file and folder reach the disk: true for the whole run of
// the game; the fuzz targets switch it off, to try many more files a second.
extern bool sync_saves;

// The folder part of a path, up to and including its last '/', or "" (the working directory).
std::string folder_of(const std::string &path);
// Replaces the file at path by text whole, or leaves it as it was and returns false, with
// errno set.
bool replace_file(const std::string &path, const std::string &text);
// replace_file, and on failure an "Unable to save" line in the log; failed tells whether it
// failed (in the browser, set again if the file cannot be stored there).
void save_file(const std::string &path, const std::string &text, bool &failed);
void load_settings(Settings &s);
void save_settings(const Settings &s);
void load_high_scores(HighScoreTable &table);
void save_high_scores(const HighScoreTable &table);
bool score_qualifies(const HighScoreTable &table, int score);
void insert_high_score(HighScoreTable &table, const HighScoreEntry &entry);
