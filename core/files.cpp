// The program directory, the settings file "opt.dat" and the high-score file "dex.dll".
#include "core/files.h"

#include <cstdio>
#include <fstream>
#include <sstream>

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

// Writes text to a temporary file beside path and renames it over path, so that a crash
// or a full disk during the save never leaves a truncated file. Failure is silent.
static void replace_file(const std::string &path, const std::string &text)
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            out.close();
            std::remove(temporary.c_str());
            return;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
        std::remove(temporary.c_str());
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
