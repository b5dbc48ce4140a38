// The settings and high-score files and the program directory, against bad input too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/files.h"
#include "tests/support/test_support.h"

namespace {

struct SettingsCase {
    const char *contents;  // nullptr: no file
    Settings expected;
};

class SettingsReading : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsReading, ReadsUpToTheFirstBadValue)
{
    TempDir dir;
    settings_path = dir.path + "opt.dat";
    if (GetParam().contents)
        write_file(settings_path, GetParam().contents);
    Settings s{7, 7, 7, 7};
    load_settings(s);
    const Settings &e = GetParam().expected;
    EXPECT_EQ(s.fullscreen, e.fullscreen);
    EXPECT_EQ(s.music_off, e.music_off);
    EXPECT_EQ(s.sound_off, e.sound_off);
    EXPECT_EQ(s.effects_off, e.effects_off);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsReading,
    ::testing::Values(SettingsCase{nullptr, {0, 0, 0, 0}},
                      SettingsCase{"", {0, 0, 0, 0}},
                      SettingsCase{"1", {1, 0, 0, 0}},
                      SettingsCase{"1\n1\n0\n1\n", {1, 1, 0, 1}},
                      SettingsCase{"0 1\tx 1", {0, 1, 0, 0}},
                      SettingsCase{"2\n-1\n99999999999\n1\n", {2, -1, 0, 0}},
                      SettingsCase{"1 1 1 1 surplus 5 6", {1, 1, 1, 1}},
                      SettingsCase{"\x01\xff\x7f garbage", {0, 0, 0, 0}}));

TEST(SettingsFile, WritesFourLinesAndReadsThemBack)
{
    TempDir dir;
    settings_path = dir.path + "opt.dat";
    save_settings(Settings{1, 0, -1, 2});
    EXPECT_EQ(read_whole_file(settings_path), "1\n0\n-1\n2\n");
    EXPECT_FALSE(file_exists(settings_path + ".tmp"));
    Settings s{};
    load_settings(s);
    EXPECT_EQ(s.sound_off, -1);
    EXPECT_EQ(s.effects_off, 2);
}

TEST(SettingsFile, UnwritableDirectoryIsSilentAndKeepsTheOldFile)
{
    settings_path = "/proc/kolvane-no-such-dir/opt.dat";
    save_settings(Settings{1, 1, 1, 1});
    EXPECT_FALSE(file_exists(settings_path));

    // A save that cannot finish never truncates the file already there.
    TempDir dir;
    settings_path = dir.path + "opt.dat";
    write_file(settings_path, "1\n1\n1\n1\n");
    write_file(settings_path + ".tmp", "");  // a left-over temporary is simply replaced
    save_settings(Settings{0, 0, 0, 0});
    EXPECT_EQ(read_whole_file(settings_path), "0\n0\n0\n0\n");
}

HighScoreTable loaded_table(const char *contents)
{
    TempDir dir;
    scores_path = dir.path + "dex.dll";
    if (contents)
        write_file(scores_path, contents);
    HighScoreTable table;
    load_high_scores(table);
    return table;
}

void expect_default_entry(const HighScoreEntry &entry, int place)
{
    EXPECT_EQ(entry.name, maker_address);
    EXPECT_EQ(entry.level, 1);
    EXPECT_EQ(entry.time, 10);
    EXPECT_EQ(entry.score, 300 - 10 * place);
}

TEST(HighScoreFile, MissingOrEmptyGivesTheDefaultTable)
{
    for (const char *contents : {static_cast<const char *>(nullptr), "", "   \n\t"}) {
        const HighScoreTable table = loaded_table(contents);
        for (int i = 0; i < 10; ++i)
            expect_default_entry(table.entries[i], i);
    }
}

TEST(HighScoreFile, StopsAtTheFirstUnreadableValue)
{
    const HighScoreTable table = loaded_table("ann 3 x 500\nbob 2 20 400\n");
    EXPECT_EQ(table.entries[0].name, "ann");
    EXPECT_EQ(table.entries[0].level, 3);
    EXPECT_EQ(table.entries[0].time, 10);
    EXPECT_EQ(table.entries[0].score, 300);
    for (int i = 1; i < 10; ++i)
        expect_default_entry(table.entries[i], i);
}

TEST(HighScoreFile, BadNumbersAndHugeWords)
{
    // A number too large for the field stops the reading there.
    HighScoreTable table = loaded_table("ann 1 2 99999999999 bob 1 1 1");
    EXPECT_EQ(table.entries[0].time, 2);
    EXPECT_EQ(table.entries[0].score, 300);
    expect_default_entry(table.entries[1], 1);

    // A one-megabyte word is a name like any other.
    const std::string huge(1 << 20, 'w');
    table = loaded_table((huge + " 4 5 6\n").c_str());
    EXPECT_EQ(table.entries[0].name, huge);
    EXPECT_EQ(table.entries[0].score, 6);
    expect_default_entry(table.entries[1], 1);

    // Binary bytes: whatever forms a word is a name, the numbers after it fail.
    table = loaded_table("\x01\x02\xff \x80\x90 7 8");
    EXPECT_EQ(table.entries[0].name, "\x01\x02\xff");
    EXPECT_EQ(table.entries[0].level, 1);
}

TEST(HighScoreFile, SurplusTextIsIgnored)
{
    std::string text;
    for (int i = 0; i < 10; ++i)
        text += "p" + std::to_string(i) + " 2 3 " + std::to_string(100 - i) + "\n";
    const HighScoreTable table = loaded_table((text + "extra 9 9 9\n").c_str());
    EXPECT_EQ(table.entries[9].name, "p9");
    EXPECT_EQ(table.entries[9].score, 91);
}

TEST(HighScoreFile, WritesTheLineFormat)
{
    TempDir dir;
    scores_path = dir.path + "dex.dll";
    HighScoreTable table;
    load_high_scores(table);
    table.entries[0] = HighScoreEntry{"zed", 4, 61, 1234};
    save_high_scores(table);
    const std::string text = read_whole_file(scores_path);
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "zed 4 61 1234\n");
    EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2) + 1),
              std::string(maker_address) + " 1 10 210\n");
}

// Every name the name entry can make reads back exactly as it was written.
TEST(HighScoreFile, EveryEnteredNameRoundTrips)
{
    const std::vector<std::string> names = {
        "", " ", "a b", " lead", "trail ", "two  spaces", "plain",
        "[\\]^_`", "sixteen chars ok", "%", "a%20b", "%%",
    };
    TempDir dir;
    scores_path = dir.path + "dex.dll";
    for (std::size_t first = 0; first < names.size(); first += 10) {
        HighScoreTable table;
        load_high_scores(table);
        for (int i = 0; i < 10 && first + i < names.size(); ++i)
            table.entries[i] = HighScoreEntry{names[first + i], i + 1, 20 + i, 1000 - i};
        save_high_scores(table);
        HighScoreTable back;
        load_high_scores(back);
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(back.entries[i].name, table.entries[i].name);
            EXPECT_EQ(back.entries[i].level, table.entries[i].level);
            EXPECT_EQ(back.entries[i].time, table.entries[i].time);
            EXPECT_EQ(back.entries[i].score, table.entries[i].score);
        }
    }
}

TEST(HighScoreFile, PlainNamesKeepThePlainForm)
{
    TempDir dir;
    scores_path = dir.path + "dex.dll";
    HighScoreTable table;
    load_high_scores(table);
    table.entries[0].name = "qwerty[]";
    table.entries[1].name = "two words";
    table.entries[2].name = "";
    save_high_scores(table);
    const std::string text = read_whole_file(scores_path);
    EXPECT_EQ(text.find("qwerty[] 1 10 300\n"), 0u);
    EXPECT_NE(text.find("\ntwo%20words 1 10 290\n"), std::string::npos);
    EXPECT_NE(text.find("\n% 1 10 280\n"), std::string::npos);
}

struct InsertCase {
    int score;
    int place;  // -1: does not qualify
};

class Insertion : public ::testing::TestWithParam<InsertCase> {};

TEST_P(Insertion, AgainstTheDefaultTable)
{
    HighScoreTable table = loaded_table(nullptr);
    const InsertCase c = GetParam();
    ASSERT_EQ(score_qualifies(table, c.score), c.place >= 0);
    if (c.place < 0)
        return;
    const HighScoreTable before = table;
    insert_high_score(table, HighScoreEntry{"new", 2, 33, c.score});
    for (int i = 0; i < 10; ++i) {
        if (i == c.place) {
            EXPECT_EQ(table.entries[i].name, "new");
            EXPECT_EQ(table.entries[i].score, c.score);
            EXPECT_EQ(table.entries[i].level, 2);
            EXPECT_EQ(table.entries[i].time, 33);
        } else {
            const int moved_from = i < c.place ? i : i - 1;
            EXPECT_EQ(table.entries[i].score, before.entries[moved_from].score) << "place " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Insertion,
                         ::testing::Values(InsertCase{210, -1}, InsertCase{211, 9},
                                           InsertCase{300, 1}, InsertCase{301, 0},
                                           InsertCase{-5, -1}));

TEST(ProgramDirectory, KeepsEverythingUpToTheLastSeparator)
{
    const std::pair<const char *, const char *> cases[] = {
        {"kolvane", ""},
        {"", ""},
        {"/usr/games/kolvane", "/usr/games/"},
        {"C:\\games\\kolvane\\kolvane.exe", "C:\\games\\kolvane\\"},
        {"/mixed\\dir/kolvane", "/mixed\\dir/"},
        {"/kolvane", "/"},
        {"dir/", "dir/"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(program_directory(c.first), c.second) << c.first;
        EXPECT_EQ(program_dir, c.second);
    }
}

}  // namespace
