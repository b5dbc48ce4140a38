// Where the per-user files ("opt.dat", "dex.dll", "log.txt") live: beside the executable, or,
// for an installed copy, in the player's XDG data and state folders.
#pragma once

#include <string>

// The file whose presence beside the executable marks an installed copy. Only its presence
// counts, never the path: a build tree moved anywhere keeps its files beside itself, an unpacked
// installed tree keeps them in the player's home wherever it lies.
extern const char *const per_user_marker;

// Each folder is empty (the working directory) or ends with '/'.
struct UserFolders {
    std::string data;   // "opt.dat" and "dex.dll"
    std::string state;  // "log.txt"
};

// What the per-user folders depend on. An unset variable reads as empty.
struct UserEnvironment {
    std::string home;            // $HOME, or the password database's home when $HOME is not absolute
    std::string xdg_data_home;   // $XDG_DATA_HOME
    std::string xdg_state_home;  // $XDG_STATE_HOME
};

bool marked_per_user(const std::string &program_dir);
UserEnvironment read_user_environment();
// Without the marker both folders are program_dir. With it, "kolvane/" under $XDG_DATA_HOME and
// $XDG_STATE_HOME, or under ~/.local/share and ~/.local/state when a variable is empty or
// relative; without an absolute home either, a folder under which nothing can be made.
UserFolders choose_user_folders(const std::string &program_dir, bool per_user, const UserEnvironment &environment);
// Creates every missing folder of the path with mode 0700; failure is silent.
void make_folder_path(const std::string &folder);
// The start-up choice for the program directory: the folders chosen and, for an installed copy, made.
UserFolders place_user_files(const std::string &program_dir);
