// The program directory, the settings file "opt.dat" and the high-score file "dex.dll".
#include "core/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

std::string program_dir;
std::string settings_path;
std::string scores_path;

const char *const maker_address = "www.example.com";

Settings settings;
HighScoreTable high_scores;

// Both separators are recognised, so a Linux path and a Windows path give the same folder.
std::string program_directory(const std::string &path)
{
    const std::string::size_type last = path.find_last_of("/\\");
    program_dir = last == std::string::npos ? std::string() : path.substr(0, last + 1);
    return program_dir;
}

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
// the existing file's mode.
static bool may_replace(const std::string &path, struct stat &old, bool &exists)
{
    exists = false;
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    exists = fstat(fd, &old) == 0 && S_ISREG(old.st_mode);
    close(fd);
    return exists;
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
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// The new entry of a renamed file reaches the disk with its folder.
static void sync_folder(const std::string &folder)
{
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
// fail then, although a rename could replace it. Failure is silent.
void replace_file(const std::string &path, const std::string &text)
{
    std::string target = path;
    struct stat old;
    bool exists = false;
    if (!follow_links(target) || !may_replace(target, old, exists))
        return;
    std::string temporary;
    const int fd = create_temporary(target, temporary);
    if (fd < 0)
        return;
    const bool written = write_all(fd, text) && (!exists || fchmod(fd, old.st_mode & 07777) == 0)
        && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), target.c_str()) != 0) {
        unlink(temporary.c_str());
        return;
    }
    sync_folder(folder_of(target));
}

void load_settings(Settings &s)
{
    s = Settings{0, 0, 0, 0};
    std::ifstream in(settings_path);
    read_int(in, s.fullscreen);
    read_int(in, s.music_off);
    read_int(in, s.sound_off);
    read_int(in, s.effects_off);
}

void save_settings(const Settings &s)
{
    std::ostringstream text;
    text << s.fullscreen << '\n' << s.music_off << '\n' << s.sound_off << '\n' << s.effects_off << '\n';
    replace_file(settings_path, text.str());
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
    std::ifstream in(scores_path);
    for (HighScoreEntry &entry : table.entries) {
        std::string word;
        if (in >> word)
            entry.name = decode_name(word);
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
    replace_file(scores_path, text.str());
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
