// The program directory, the settings file "opt.dat" and the high-score file "dex.dll".
#pragma once

#include <string>

// Set once at start-up by program_directory; never changed afterwards.
extern std::string program_dir;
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

std::string program_directory(const std::string &path);
// The folder part of a path, up to and including its last '/', or "" (the working directory).
std::string folder_of(const std::string &path);
// Replaces the file at path by text whole, or leaves it as it was; failure is silent.
void replace_file(const std::string &path, const std::string &text);
void load_settings(Settings &s);
void save_settings(const Settings &s);
void load_high_scores(HighScoreTable &table);
void save_high_scores(const HighScoreTable &table);
bool score_qualifies(const HighScoreTable &table, int score);
void insert_high_score(HighScoreTable &table, const HighScoreEntry &entry);
