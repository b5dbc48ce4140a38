// The settings file "opt.dat" and the high-score file "dex.dll", their paths and the crash-safe save.
#include "core/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>
#include <vector>

#include "core/log.h"
#include "core/read_file.h"
#include "core/saves.h"

std::string settings_path;
std::string scores_path;

const char *const maker_address = "www.example.com";

Settings settings;
HighScoreTable high_scores;

bool settings_save_failed;
bool scores_save_failed;
bool sync_saves = true;

// Far above what the game writes (48 and about 900 bytes), far below what would cost anything.
constexpr std::size_t settings_file_bound = 4096;
constexpr std::size_t scores_file_bound = 16384;

// Both separators are recognised, so a Linux path and a Windows path give the same folder.
// Reads the next integer into field; on failure the field keeps its value and the
// stream stays failed, so every later read is skipped as well.
static void read_int(std::istream &in, int &field)
{
    int value = 0;
    if (in >> value)
        field = value;
}

std::string folder_of(const std::string &path)
{
    const std::string::size_type last = path.rfind('/');
    return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

// The file a save replaces: path itself or, when path is a symbolic link (a player who keeps
// the file elsewhere), the file at the end of its links, which need not exist yet. False for
// a loop of links.
static bool follow_links(std::string &path)
{
    for (int hop = 0; hop < 40; ++hop) {
        struct stat link;
        if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
            return true;
        std::vector<char> target(static_cast<std::size_t>(link.st_size) + 2);
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size())
            return false;
        const std::string next(target.data(), static_cast<std::size_t>(length));
        path = next[0] == '/' ? next : folder_of(path) + next;
    }
    return false;
}

// Whether a save may replace the file: it does not exist yet (the save creates it), or it is
// a regular file that can be opened for writing. It is opened without truncating, so a file
// that fails keeps its contents; without blocking, so a pipe cannot stall the game. old gets
// the existing file's owner and mode.
static bool may_replace(const std::string &path, struct stat &old, bool &exists)
{
    const int fd = open_regular_file(path, O_WRONLY | O_NOFOLLOW, old);
    exists = fd >= 0;
    if (fd < 0)
        return errno == ENOENT;
    close(fd);
    return true;
}

// A save's temporary is the file's name, a dot and eight lowercase hex digits.
static bool is_temporary_of(const std::string &name, const std::string &file_name)
{
    if (name.size() != file_name.size() + 9 || name.compare(0, file_name.size(), file_name) != 0
        || name[file_name.size()] != '.')
        return false;
    for (std::size_t i = file_name.size() + 1; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i])) && (name[i] < 'a' || name[i] > 'f'))
            return false;
    }
    return true;
}

// Mended: a save cut short by a kill or a power cut left its temporary for ever; the next save
// of the file removes every one of them. (A second copy of the game saving the same file at
// that moment would lose its temporary, and that save fails and says so.)
static void remove_stale_temporaries(const std::string &path)
{
    const std::string folder = folder_of(path);
    DIR *listing = opendir(folder.empty() ? "." : folder.c_str());
    if (!listing)
        return;
    const std::string file_name = path.substr(folder.size());
    while (const dirent *entry = readdir(listing)) {
        if (is_temporary_of(entry->d_name, file_name))
            unlinkat(dirfd(listing), entry->d_name, 0);
    }
    closedir(listing);
}

// Creates a new file of its own beside path, under a random name: created exclusively, so it
// never opens an existing file or follows a link planted at its name. -1 on failure.
static int create_temporary(const std::string &path, std::string &temporary)
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x", static_cast<unsigned>(random()));
        temporary = path + suffix;
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

static bool write_all(int fd, const std::string &text)
{
    return move_all(text.size(), [&](std::size_t done) { return write(fd, text.data() + done, text.size() - done); });
}

// The new file takes the old one's mode and, as root, its owner and group: a root run used to
// leave the player a file of root's that their own saves could no longer replace.
static bool keep_owner_and_mode(int fd, const struct stat &old)
{
    if (geteuid() == 0 && fchown(fd, old.st_uid, old.st_gid) != 0) {
        // An owner root cannot give (one a user namespace does not map) leaves the file root's,
        // as before, and the save goes on.
    }
    return fchmod(fd, old.st_mode & 07777) == 0;
}

// The new entry of a renamed file reaches the disk with its folder.
static void sync_folder(const std::string &folder)
{
    if (!sync_saves)
        return;
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

// Mended: saves now finish the way careful programs do. The text goes to a temporary file
// of its own beside the file (created exclusively under a random name, so a link planted at
// the name the save used to take, path + ".tmp", is never followed), reaches the disk before
// it is renamed over the file and the folder after, and every failure removes it, so a crash,
// a power cut or a full disk leaves the old file or the new one, whole. A file that is a link
// stays one: the file it leads to is replaced, beside itself. A file that cannot be opened
// for writing (read-only, not a regular file) is left as it was, since the save is meant to
// fail then, although a rename could replace it. False on failure, with errno set.
// Mended: a file-size limit (ulimit -f) sent SIGXFSZ, which ended the game in the middle of
// the save; the signal is ignored from the first save on, so the write fails with EFBIG.
bool replace_file(const std::string &path, const std::string &text)
{
    std::signal(SIGXFSZ, SIG_IGN);
    std::string target = path;
    struct stat old;
    bool exists = false;
    if (!follow_links(target)) {
        errno = ELOOP;
        return false;
    }
    if (!may_replace(target, old, exists))
        return false;
    remove_stale_temporaries(target);
    std::string temporary;
    const int fd = create_temporary(target, temporary);
    if (fd < 0)
        return false;
    const bool written = write_all(fd, text) && (!exists || keep_owner_and_mode(fd, old))
        && (!sync_saves || fsync(fd) == 0);
    const int write_error = errno;
    const bool closed = close(fd) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = written ? errno : write_error;
        unlink(temporary.c_str());
        errno = error;
        return false;
    }
    sync_folder(folder_of(target));
    return true;
}

// Mended: a save that failed was silent, and the table or the options shown stood as saved
// until the next start lost them. A failure now gets a log line and its flag, which the page
// the player sees next shows; a success clears the flag. Every save is made to last here, so
// that no file the game keeps is left out of the browser's store.
void save_file(const std::string &path, const std::string &text, bool &failed)
{
    failed = !replace_file(path, text);
    if (!failed) {
        make_save_last(path, failed);
        return;
    }
    const int error = errno;
    log_stream << "Unable to save " << path.substr(folder_of(path).size()) << " " << std::strerror(error) << "\n";
}

void load_settings(Settings &s)
{
    s = Settings{0, 0, 0, 0};
    std::istringstream in = read_text_file(settings_path, settings_file_bound);
    read_int(in, s.fullscreen);
    read_int(in, s.music_off);
    read_int(in, s.sound_off);
    read_int(in, s.effects_off);
}

void save_settings(const Settings &s)
{
    std::ostringstream text;
    text << s.fullscreen << '\n' << s.music_off << '\n' << s.sound_off << '\n' << s.effects_off << '\n';
    save_file(settings_path, text.str(), settings_save_failed);
}

// A name is stored as one whitespace-free word. Names the name entry can make with a
// space, and the empty name, are written with percent escapes ("%" alone is the empty
// name); a word is decoded only when it holds a '%'.
static bool needs_escape(char c)
{
    return static_cast<unsigned char>(c) <= ' ' || c == '%' || c == 127;
}

static std::string encode_name(const std::string &name)
{
    if (name.empty())
        return "%";
    bool plain = true;
    for (char c : name)
        plain = plain && !needs_escape(c);
    if (plain)
        return name;
    std::string word;
    char hex[4];
    for (char c : name) {
        if (needs_escape(c)) {
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            word += hex;
        } else {
            word += c;
        }
    }
    return word;
}

static int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

static std::string decode_name(const std::string &word)
{
    if (word == "%")
        return std::string();
    std::string name;
    for (std::string::size_type i = 0; i < word.size(); ++i) {
        int high = -1, low = -1;
        if (word[i] == '%' && i + 2 < word.size()) {
            high = hex_digit(word[i + 1]);
            low = hex_digit(word[i + 2]);
        }
        if (high >= 0 && low >= 0) {
            name += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            name += word[i];
        }
    }
    return name;
}

void load_high_scores(HighScoreTable &table)
{
    for (int i = 0; i < 10; ++i)
        table.entries[i] = HighScoreEntry{maker_address, 1, 10, 300 - 10 * i};
    std::istringstream in = read_text_file(scores_path, scores_file_bound);
    for (HighScoreEntry &entry : table.entries) {
        std::string word;
        // Mended: a name was taken at any length, and one word of megabytes made the high-score
        // page take seconds and gigabytes to draw; it is cut to what the name entry allows.
        if (in >> word)
            entry.name = decode_name(word).substr(0, longest_name);
        read_int(in, entry.level);
        read_int(in, entry.time);
        read_int(in, entry.score);
    }
}

void save_high_scores(const HighScoreTable &table)
{
    std::ostringstream text;
    for (const HighScoreEntry &entry : table.entries)
        text << encode_name(entry.name) << ' ' << entry.level << ' ' << entry.time << ' ' << entry.score << '\n';
    save_file(scores_path, text.str(), scores_save_failed);
}

bool score_qualifies(const HighScoreTable &table, int score)
{
    return score > table.entries[9].score;
}

void insert_high_score(HighScoreTable &table, const HighScoreEntry &entry)
{
    int place = 0;
    while (place < 10 && table.entries[place].score >= entry.score)
        ++place;
    if (place == 10)
        return;
    for (int i = 9; i > place; --i)
        table.entries[i] = table.entries[i - 1];
    table.entries[place] = entry;
}
