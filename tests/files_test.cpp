// The settings and high-score files and the program directory, against bad input too.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/log.h"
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
    write_file(settings_path + ".tmp", "");  // a file at the old temporary name is not in the way
    save_settings(Settings{0, 0, 0, 0});
    EXPECT_EQ(read_whole_file(settings_path), "0\n0\n0\n0\n");
}

// The two saves, each writing contents of its own that differ from the defaults, and the flag
// that tells whether the last one failed.
struct SavedFile {
    const char *name;
    std::string &path;
    void (*save)();
    bool &failed;
};

void save_new_settings()
{
    save_settings(Settings{0, 1, 0, 1});
}

void save_new_scores()
{
    HighScoreTable table;
    for (int i = 0; i < 10; ++i)
        table.entries[i] = HighScoreEntry{"new", 2, 3, 500 - i};
    save_high_scores(table);
}

const SavedFile saved_files[] = {{"opt.dat", settings_path, save_new_settings, settings_save_failed},
                                 {"dex.dll", scores_path, save_new_scores, scores_save_failed}};

// What the save writes, taken from a save into a folder of its own.
std::string new_text(const SavedFile &file)
{
    TempDir dir;
    const std::string kept = file.path;
    file.path = dir.path + file.name;
    file.save();
    const std::string text = read_whole_file(file.path);
    file.path = kept;
    return text;
}

std::vector<std::string> names_in(const std::string &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool is_link(const std::string &path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The exit status of a child that could not give up root.
constexpr int still_root = 3;

// Root opens a file for writing whatever its permission bits, so a save by root first gives
// root up for the unprivileged user "nobody".
void without_root()
{
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
        _exit(still_root);
}

// A file size limit of 4 bytes makes the write fail part-way, as a full disk does. SIGXFSZ
// keeps its default action, which ends the process: the save must take it as a failed write.
void disk_fills()
{
    without_root();
    const rlimit limit{4, 4};
    setrlimit(RLIMIT_FSIZE, &limit);
}

// The exit status of a child whose save says it failed.
constexpr int save_said_failed = 4;

// The save runs in a child process under the restriction, logging into log_dir; returns the
// child's exit status.
int save_in_child(const SavedFile &file, void (*restrict_child)(), const std::string &log_dir)
{
    const pid_t child = fork();
    if (child == 0) {
        open_log(log_dir);
        restrict_child();
        file.failed = false;
        file.save();
        _exit(file.failed ? save_said_failed : 0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// A read-only file is one the save cannot open for writing, so the save fails and the file
// keeps its contents, although a rename could replace it; a save whose write fails keeps the
// old file too. Neither leaves a temporary file behind, and both say so, in the flag and in
// the log (under the size limit the log line cannot be written whole either). Where root
// cannot give up root (a user namespace without "nobody"), the cases are skipped: root
// writes any file.
TEST(SaveFiles, FailingSaveLeavesTheOldFileAsItWasAndSaysSo)
{
    const struct {
        const char *what;
        void (*restrict_child)();
        const char *error;  // in the log line; nullptr: not checked
    } failures[] = {{"read-only file", without_root, "Permission denied"}, {"disk full", disk_fills, nullptr}};
    bool skipped = false;
    for (const SavedFile &file : saved_files) {
        for (const auto &failure : failures) {
            SCOPED_TRACE(std::string(file.name) + ", " + failure.what);
            TempDir dir, log_dir;
            chmod(dir.path.c_str(), 0777);
            file.path = dir.path + file.name;
            write_file(file.path, "old contents\n");
            chmod(file.path.c_str(), failure.restrict_child == without_root ? 0444 : 0666);
            const int status = save_in_child(file, failure.restrict_child, log_dir.path);
            if (status == still_root) {
                skipped = true;
                continue;
            }
            EXPECT_EQ(status, save_said_failed);
            EXPECT_EQ(read_whole_file(file.path), "old contents\n");
            EXPECT_EQ(names_in(dir.path), std::vector<std::string>{file.name});
            if (failure.error) {
                EXPECT_EQ(read_whole_file(log_dir.path + "log.txt"),
                          std::string("Unable to save ") + file.name + " " + failure.error + "\n");
            }
        }
    }
    if (skipped)
        GTEST_SKIP() << "running as root, and root could not give up root: the cases were not run";
}

// The save used to write through path + ".tmp": a link planted there made it overwrite the
// link's target and then put the link in the file's place.
TEST(SaveFiles, LinkPlantedAtTheOldTemporaryNameIsNotFollowed)
{
    for (const SavedFile &file : saved_files) {
        SCOPED_TRACE(file.name);
        TempDir dir, elsewhere;
        file.path = dir.path + file.name;
        const std::string victim = elsewhere.path + "victim";
        const std::string planted = file.path + ".tmp";
        write_file(victim, "not yours\n");
        ASSERT_EQ(symlink(victim.c_str(), planted.c_str()), 0);
        file.save();
        EXPECT_EQ(read_whole_file(victim), "not yours\n");
        EXPECT_FALSE(is_link(file.path));
        EXPECT_EQ(read_whole_file(file.path), new_text(file));
        EXPECT_TRUE(is_link(planted));
    }
}

struct LinkCase {
    const char *what;
    const char *link;    // the save file's link; "@" stands for the other folder
    bool middle;         // a second link, "@middle", leads on to "kept"
    bool target_exists;
};

// A save file that is a link (a player who keeps the scores elsewhere) stays that link, and
// the file at its end gets the new contents, replaced beside itself.
TEST(SaveFiles, SaveFileThatIsALinkStaysOne)
{
    const LinkCase cases[] = {
        {"absolute link", "@kept", false, true},
        {"relative link", "../@kept", false, true},
        {"chain of two links", "@middle", true, true},
        {"link to a file not made yet", "@kept", false, false},
    };
    for (const SavedFile &file : saved_files) {
        for (const LinkCase &c : cases) {
            SCOPED_TRACE(std::string(file.name) + ", " + c.what);
            TempDir dir, elsewhere;
            file.path = dir.path + file.name;
            std::string link = c.link;
            const std::string other = link.rfind("../", 0) == 0
                ? std::filesystem::path(elsewhere.path).parent_path().filename().string() + "/"
                : elsewhere.path;
            link.replace(link.find('@'), 1, other);
            ASSERT_EQ(symlink(link.c_str(), file.path.c_str()), 0);
            if (c.middle) {
                ASSERT_EQ(symlink("kept", (elsewhere.path + "middle").c_str()), 0);
            }
            if (c.target_exists)
                write_file(elsewhere.path + "kept", "old contents\n");
            file.save();
            EXPECT_TRUE(is_link(file.path));
            EXPECT_EQ(std::filesystem::read_symlink(file.path).string(), link);
            EXPECT_EQ(read_whole_file(elsewhere.path + "kept"), new_text(file));
            EXPECT_EQ(names_in(dir.path), std::vector<std::string>{file.name});
            const std::vector<std::string> at_the_end = {"kept", "middle"};
            EXPECT_EQ(names_in(elsewhere.path),
                      std::vector<std::string>(at_the_end.begin(), at_the_end.begin() + (c.middle ? 2 : 1)));
        }
    }
}

// The replaced file keeps its permissions and, after a save by root, its owner and group, so
// the player whose file it is can still save it in their own later runs.
TEST(SaveFiles, ReplacedFileKeepsItsPermissions)
{
    const bool root = geteuid() == 0;
    for (const SavedFile &file : saved_files) {
        SCOPED_TRACE(file.name);
        TempDir dir;
        file.path = dir.path + file.name;
        write_file(file.path, "old contents\n");
        chmod(file.path.c_str(), 0640);
        if (root) {
            ASSERT_EQ(chown(file.path.c_str(), 65534, 65534), 0);
        }
        file.save();
        struct stat st;
        ASSERT_EQ(stat(file.path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        if (root) {
            EXPECT_EQ(st.st_uid, 65534u);
            EXPECT_EQ(st.st_gid, 65534u);
        }
        EXPECT_EQ(read_whole_file(file.path), new_text(file));
    }
}

// A save killed before its rename leaves its temporary; the next save of the same file removes
// every such temporary and touches no other name. That save works, and clears the failure
// an earlier save left.
TEST(SaveFiles, TemporariesOfInterruptedSavesAreRemoved)
{
    for (const SavedFile &file : saved_files) {
        SCOPED_TRACE(file.name);
        TempDir dir;
        file.path = dir.path + file.name;
        const std::string name = file.name;
        const std::vector<std::string> left = {name + ".0badf00d", name + ".12345678"};
        std::vector<std::string> kept = {name + ".0BADF00D", name + ".1234567", name + ".123456789",
                                         name + ".tmp", "other.0badf00d", name};
        for (const std::string &other : left)
            write_file(dir.path + other, "cut short\n");
        for (const std::string &other : kept)
            write_file(dir.path + other, "not a temporary\n");
        file.failed = true;
        file.save();
        EXPECT_FALSE(file.failed);
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(names_in(dir.path), kept);
        EXPECT_EQ(read_whole_file(file.path), new_text(file));
    }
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

    // A word of ten thousand characters is a name cut to the name entry's 16.
    const std::string huge(10000, 'w');
    table = loaded_table((huge + " 4 5 6\n").c_str());
    EXPECT_EQ(table.entries[0].name, huge.substr(0, 16));
    EXPECT_EQ(table.entries[0].score, 6);
    expect_default_entry(table.entries[1], 1);

    // Binary bytes: whatever forms a word is a name, the numbers after it fail.
    table = loaded_table("\x01\x02\xff \x80\x90 7 8");
    EXPECT_EQ(table.entries[0].name, "\x01\x02\xff");
    EXPECT_EQ(table.entries[0].level, 1);
}

// A name is cut to 16 characters once its escapes are undone.
TEST(HighScoreFile, LongNamesAreCutToTheNameEntrysLength)
{
    const std::pair<std::string, std::string> cases[] = {
        {"sixteen_chars_ok", "sixteen_chars_ok"},
        {"seventeen_chars_x", "seventeen_chars_"},
        {"%20%20%20%20%20%20%20%20%20%20%20%20%20%20%20%20%20%20", std::string(16, ' ')},
        {"a%20b%20c%20d%20e%20f%20g%20h%20i", "a b c d e f g h "},
    };
    for (const auto &[word, name] : cases) {
        const HighScoreTable table = loaded_table((word + " 2 3 4\n").c_str());
        EXPECT_EQ(table.entries[0].name, name) << word;
        EXPECT_EQ(table.entries[0].score, 4) << word;
    }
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
