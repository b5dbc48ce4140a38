// Where the per-user files go: the installed-copy marker, the XDG folders and their creation.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "core/files.h"
#include "core/user_files.h"
#include "tests/support/test_support.h"

namespace {

// Tests the choice of folders in two layers. The table hands the program folder, the marker flag
// and the environment values straight to choose_user_folders, while the later tests set real
// variables and marker files and call place_user_files, which also makes folders on disk. The
// variables belong to the whole process, so each change is held in a ScopedVariable that undoes it
// at the end of its scope. Paths from TempDir are joined to file names with no separator between,
// so they have to end in one.
struct FolderCase {
    const char *what;
    bool per_user;
    UserEnvironment environment;
    const char *data;
    const char *state;
};

// Each expected folder ends in exactly one separator, because file names are appended directly:
// "/x/data//" gives "/x/data/kolvane/", and "/" gives "/kolvane/". Data and state are decided
// separately, so one can follow its variable while the other falls back to the home. With neither
// a usable variable nor a home the result is "/dev/null/"; that is a device and not a folder, so
// no file can be opened below it.
const FolderCase folder_cases[] = {
    {"build-tree copy: beside the executable, whatever the environment", false,
     {"/home/p", "/x/data", "/x/state"}, "/opt/game/", "/opt/game/"},
    {"build-tree copy without a home", false, {"", "", ""}, "/opt/game/", "/opt/game/"},
    {"installed, variables unset or empty", true, {"/home/p", "", ""},
     "/home/p/.local/share/kolvane/", "/home/p/.local/state/kolvane/"},
    {"installed, both variables absolute", true, {"/home/p", "/x/data", "/x/state"},
     "/x/data/kolvane/", "/x/state/kolvane/"},
    {"installed, trailing separators", true, {"/home/p/", "/x/data//", ""},
     "/x/data/kolvane/", "/home/p/.local/state/kolvane/"},
    {"installed, relative variables are ignored", true, {"/home/p", "x/data", "./state"},
     "/home/p/.local/share/kolvane/", "/home/p/.local/state/kolvane/"},
    {"installed, the root folder as a variable and as home", true, {"/", "/", ""},
     "/kolvane/", "/.local/state/kolvane/"},
    {"installed, no home but absolute variables", true, {"", "/x/data", "/x/state"},
     "/x/data/kolvane/", "/x/state/kolvane/"},
    {"installed, no home and no variables: nowhere writable", true, {"", "", "rel"},
     "/dev/null/", "/dev/null/"},
    {"installed, a relative home counts as none", true, {"home/p", "", ""}, "/dev/null/", "/dev/null/"},
};

TEST(UserFolders, ChosenFromTheMarkerAndTheEnvironment)
{
    for (const FolderCase &c : folder_cases) {
        const UserFolders folders = choose_user_folders("/opt/game/", c.per_user, c.environment);
        EXPECT_EQ(folders.data, c.data) << c.what;
        EXPECT_EQ(folders.state, c.state) << c.what;
    }
}

TEST(UserFolders, TheMarkerCountsByItsPresenceOnly)
{
    TempDir dir;
    EXPECT_FALSE(marked_per_user(dir.path));
    // An empty file is enough, so the marker's contents carry no meaning.
    write_file(dir.path + per_user_marker, "");
    EXPECT_TRUE(marked_per_user(dir.path));
    EXPECT_FALSE(marked_per_user(dir.path + "elsewhere/"));
}

// Sets or unsets an environment variable for the life of the record.
struct ScopedVariable {
    std::string name;
    std::string old_value;
    // Tells an unset variable from an empty one, since old_value is "" for both and the destructor
    // has to restore the right state.
    bool had_value;
    ScopedVariable(const char *variable, const char *value) : name(variable)
    {
        // The pointer refers to the environment itself, which the calls below change, so its text
        // is copied into old_value first.
        const char *old = std::getenv(variable);
        had_value = old != nullptr;
        old_value = old ? old : "";
        // Null unsets the variable, while "" sets it to an empty string.
        if (value)
            setenv(variable, value, 1);
        else
            unsetenv(variable);
    }
    ~ScopedVariable()
    {
        if (had_value)
            setenv(name.c_str(), old_value.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

// Looks the home up by user id, so the HOME set by a test has no effect on it; gives "" if the
// user has no entry.
std::string password_home()
{
    const struct passwd *entry = getpwuid(getuid());
    return entry ? entry->pw_dir : "";
}

TEST(UserEnvironment, ReadsTheVariablesAndFallsBackToThePasswordHome)
{
    const struct Case {
        const char *home;
        const char *data;
        const char *state;
        std::string expected_home;
    } cases[] = {
        {"/tmp/some-home", "/d", "/s", "/tmp/some-home"},
        {nullptr, nullptr, nullptr, password_home()},
        {"", "", "", password_home()},
        {"relative/home", "rel", nullptr, password_home()},
    };
    for (const Case &c : cases) {
        // Built inside the loop, so the old values are back before the next case starts.
        ScopedVariable home("HOME", c.home), data("XDG_DATA_HOME", c.data), state("XDG_STATE_HOME", c.state);
        const UserEnvironment environment = read_user_environment();
        EXPECT_EQ(environment.home, c.expected_home) << (c.home ? c.home : "(unset)");
        // A relative value such as "rel" comes through unchanged here; it is choose_user_folders
        // that ignores it. Unset and empty both read as "".
        EXPECT_EQ(environment.xdg_data_home, c.data ? c.data : "");
        EXPECT_EQ(environment.xdg_state_home, c.state ? c.state : "");
    }
}

// Gives the permission bits without the file type, so a private folder yields 0700. A missing path
// or a plain file yields 0, which can't match an expected 0700.
mode_t folder_mode(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? info.st_mode & 07777 : 0;
}

TEST(UserFolders, AnInstalledCopyMakesItsFoldersPrivate)
{
    TempDir program, home;
    write_file(program.path + per_user_marker, "");
    ScopedVariable home_variable("HOME", home.path.c_str()), data("XDG_DATA_HOME", nullptr),
        state("XDG_STATE_HOME", (home.path + "st").c_str());
    const UserFolders folders = place_user_files(program.path);
    EXPECT_EQ(folders.data, home.path + ".local/share/kolvane/");
    EXPECT_EQ(folders.state, home.path + "st/kolvane/");
    // The parents ".local" and "st" did not exist either, so they must come out as private as the
    // folders below them.
    for (const std::string &made : {home.path + ".local", folders.data, home.path + "st", folders.state})
        EXPECT_EQ(folder_mode(made), 0700u) << made;
    // A second start finds them there.
    EXPECT_EQ(place_user_files(program.path).data, folders.data);
}

TEST(UserFolders, TheBuildTreeCopyMakesNothingInTheHome)
{
    TempDir program, home;
    // An absolute data variable is set on purpose: without the marker it must be ignored and its
    // folder not made.
    ScopedVariable home_variable("HOME", home.path.c_str()), data("XDG_DATA_HOME", (home.path + "d").c_str());
    const UserFolders folders = place_user_files(program.path);
    EXPECT_EQ(folders.data, program.path);
    EXPECT_EQ(folders.state, program.path);
    EXPECT_FALSE(file_exists(home.path + ".local"));
    EXPECT_FALSE(file_exists(home.path + "d"));
}

TEST(UserFolders, AFolderThatCannotBeMadeLeavesSavesSilent)
{
    TempDir program, home;
    write_file(program.path + per_user_marker, "");
    // A plain file named ".local" stops any folder from being made below it.
    write_file(home.path + ".local", "a file where the folder belongs");
    ScopedVariable home_variable("HOME", home.path.c_str()), data("XDG_DATA_HOME", nullptr);
    const UserFolders folders = place_user_files(program.path);
    EXPECT_FALSE(file_exists(folders.data));
    settings_path = folders.data + "opt.dat";
    save_settings(Settings{1, 1, 1, 1});
    // Starts at 7, which is neither the saved 1 nor the expected 0, so a 0 shows that
    // load_settings filled the field although nothing was saved.
    Settings read_back{7, 7, 7, 7};
    load_settings(read_back);
    EXPECT_EQ(read_back.fullscreen, 0);
    EXPECT_EQ(read_whole_file(home.path + ".local"), "a file where the folder belongs");
}

TEST(UserFolders, MakingAPathMakesEveryMissingFolder)
{
    TempDir dir;
    // The order matters: the third path finds a/b/c already made by the first, so only d is
    // missing.
    const std::pair<std::string, std::string> cases[] = {
        {dir.path + "a/b/c/", dir.path + "a/b/c"},
        {dir.path + "x/y", dir.path + "x/y"},
        {dir.path + "a/b/c/d//", dir.path + "a/b/c/d"},
    };
    for (const auto &c : cases) {
        make_folder_path(c.first);
        EXPECT_EQ(folder_mode(c.second), 0700u) << c.first;
    }
}

}  // namespace
