// Where the per-user files live: the installed-copy marker, the XDG folders, their creation.
#include "core/user_files.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

const char *const per_user_marker = "per-user-files";

// No folder can ever be made under a character device, so with no usable home every read
// fails and every save fails silently, and nothing lands in the working directory.
static const char *const unreachable_folder = "/dev/null/";

bool marked_per_user(const std::string &program_dir)
{
    struct stat info;
    return lstat((program_dir + per_user_marker).c_str(), &info) == 0;
}

static std::string environment_value(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

static bool absolute(const std::string &path)
{
    return !path.empty() && path[0] == '/';
}

static std::string password_home()
{
    const struct passwd *entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

UserEnvironment read_user_environment()
{
    UserEnvironment environment{environment_value("HOME"), environment_value("XDG_DATA_HOME"),
                                environment_value("XDG_STATE_HOME")};
    if (!absolute(environment.home))
        environment.home = password_home();
    return environment;
}

// base + "/" + rest, without doubling a separator at the end of base.
static std::string joined(std::string base, const std::string &rest)
{
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + "/" + rest;
}

static std::string kolvane_folder(const std::string &xdg_value, const std::string &home, const char *home_default)
{
    if (absolute(xdg_value))
        return joined(xdg_value, "kolvane/");
    if (absolute(home))
        return joined(joined(home, home_default), "kolvane/");
    return unreachable_folder;
}

UserFolders choose_user_folders(const std::string &program_dir, bool per_user, const UserEnvironment &environment)
{
    if (!per_user)
        return UserFolders{program_dir, program_dir};
    return UserFolders{kolvane_folder(environment.xdg_data_home, environment.home, ".local/share"),
                       kolvane_folder(environment.xdg_state_home, environment.home, ".local/state")};
}

void make_folder_path(const std::string &folder)
{
    for (std::string::size_type end = folder.find('/', 1); end != std::string::npos; end = folder.find('/', end + 1))
        mkdir(folder.substr(0, end).c_str(), 0700);
    if (!folder.empty() && folder.back() != '/')
        mkdir(folder.c_str(), 0700);
}

UserFolders place_user_files(const std::string &program_dir)
{
    const bool per_user = marked_per_user(program_dir);
    const UserFolders folders = choose_user_folders(program_dir, per_user, read_user_environment());
    if (per_user) {
        make_folder_path(folders.data);
        make_folder_path(folders.state);
    }
    return folders;
}
