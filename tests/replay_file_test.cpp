// Replay files: written and read back, every damaged, cut, oversized or unknown file refused with its reason, the rows' file names and the removal of files no row names.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/log.h"
#include "core/replay_file.h"
#include "tests/support/test_files.h"

namespace {

ReplayFile sample_replay()
{
    ReplayFile replay{"1.2.0", "ann b", 1, 3, 1234, 4000, {}, {}, {}, 2, 0xdeadbeefu};
    for (int i = 0; i < 200; ++i)
        replay.frames.push_back(static_cast<std::uint16_t>(i % 7 == 0 ? frame_left | event_rotate_cw : 0));
    replay.frames.insert(replay.frames.end(), 1000, frame_outside_pause);
    for (std::size_t i = 0; i < replay.frames.size() / check_interval; ++i)
        replay.checks.push_back(static_cast<std::uint16_t>(i * 2654435761u));
    return replay;
}

std::vector<unsigned char> bytes_of(const std::string &text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

// The checksum made again after an edit, as a hand that knew the format would.
void reseal(std::vector<unsigned char> &bytes)
{
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i + 4 < bytes.size(); ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    for (int i = 0; i < 4; ++i)
        bytes[bytes.size() - 4 + i] = static_cast<unsigned char>(hash >> (8 * i));
}

std::vector<unsigned char> recorded_bytes(const char *name)
{
    const std::string bytes = read_whole_file(std::string(SOURCE_DIR "/tests/replays/") + name);
    return bytes_of(bytes);
}

// The second format keeps the seed and no colours, whatever the record held.
TEST(ReplayFile, ReadsBackWhatItWrote)
{
    ReplayFile replay = sample_replay();
    replay.version = 1;
    replay.colours = {1, 0, 0, 1};
    std::string error;
    const std::optional<ReplayFile> back = decode_replay(bytes_of(encode_replay(replay)), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->version, 2);
    EXPECT_EQ(back->seed, 0xdeadbeefu);
    EXPECT_TRUE(back->colours.empty());
    EXPECT_EQ(back->game_version, replay.game_version);
    EXPECT_EQ(back->name, replay.name);
    EXPECT_EQ(back->effects_off, 1);
    EXPECT_EQ(back->level, 3);
    EXPECT_EQ(back->score, 1234);
    EXPECT_EQ(back->play_frames, 4000);
    EXPECT_EQ(back->frames, replay.frames);
    EXPECT_EQ(back->checks, replay.checks);
}

// A file of the first format keeps being read: its result, frames, colours and checks.
TEST(ReplayFile, ReadsTheFirstFormat)
{
    std::string error;
    const std::optional<ReplayFile> replay = decode_replay(recorded_bytes("long.rpl"), error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->version, 1);
    EXPECT_EQ(replay->seed, 0u);
    EXPECT_EQ(replay->level, 5);
    EXPECT_EQ(replay->score, 61495);
    EXPECT_EQ(replay->play_frames / 60, 403);
    EXPECT_EQ(replay->checks.size(), replay->frames.size() / check_interval);
    EXPECT_FALSE(replay->colours.empty());
    EXPECT_EQ(replay->colours.size() % 4, 0u);
}

// In both formats: the second as written, the first as the recorded game that ends soonest.
TEST(ReplayFile, EveryCutAndEveryFlippedByteIsRefused)
{
    for (const std::vector<unsigned char> &whole : {bytes_of(encode_replay(sample_replay())), recorded_bytes("game-over.rpl")}) {
        SCOPED_TRACE(whole[4]);
        std::string error;
        ASSERT_TRUE(decode_replay(whole, error)) << error;
        for (std::size_t size = 0; size < whole.size(); ++size) {
            const std::vector<unsigned char> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
            EXPECT_FALSE(decode_replay(cut, error)) << "cut to " << size << " bytes";
        }
        for (std::size_t at = 0; at < whole.size(); ++at) {
            std::vector<unsigned char> flipped = whole;
            flipped[at] ^= 0x10;
            EXPECT_FALSE(decode_replay(flipped, error)) << "byte " << at;
        }
    }
}

struct Damage {
    const char *what;
    std::size_t at;       // the byte changed, counted from the start
    unsigned char value;  // its new value
    const char *reason;   // the start of the reason given
};

// Bytes of the sample: magic 0-3, version 4, "1.2.0" 5-10, "ann b" 11-16, effects 17,
// seed 18, frame count 22, run count 26, first run 30.
class DamagedReplay : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedReplay, IsRefusedWithItsReason)
{
    std::vector<unsigned char> bytes = bytes_of(encode_replay(sample_replay()));
    bytes[GetParam().at] = GetParam().value;
    if (GetParam().at != 0)
        reseal(bytes);
    std::string error;
    EXPECT_FALSE(decode_replay(bytes, error));
    EXPECT_EQ(error.rfind(GetParam().reason, 0), 0u) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedReplay,
    ::testing::Values(Damage{"magic", 0, 'k', "not a replay"},
                      Damage{"version", 4, 3, "made in an unknown format version"},
                      Damage{"frame count beyond eight hours", 25, 0x7f, "damaged (too many frames)"},
                      Damage{"run count beyond the frames", 29, 0x7f, "damaged (its frames)"},
                      Damage{"an event past the last", 30, 7, "damaged (its frames)"},
                      Damage{"a run past the frame count", 31, 0x7f, "damaged (its frames)"}),
    [](const ::testing::TestParamInfo<Damage> &info) {
        std::string name = info.param.what;
        std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

// Each refusal says what the file is, in one line, and the log says the same.
TEST(ReplayFile, LoadRefusesMissingOversizedAndForeignFilesInOneLine)
{
    TempDir dir;
    scores_path = dir.path + "dex.dll";
    open_log(dir.path);
    write_file(dir.path + "big.rpl", std::string(replay_file_bound + 1, 'K'));
    write_file(dir.path + "text.rpl", "ann 1 10 300\n");
    ASSERT_EQ(mkdir((dir.path + "folder.rpl").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo((dir.path + "pipe.rpl").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", (dir.path + "zero.rpl").c_str()), 0);
    const std::pair<std::string, const char *> cases[] = {
        {dir.path + "none.rpl", "No such file or directory"},
        {dir.path + "big.rpl", "not a replay file (too large)"},
        {dir.path + "text.rpl", "not a replay"},
        {dir.path + "folder.rpl", "not a replay file (a folder)"},
        {dir.path + "folder.rpl/", "not a replay file (a folder)"},
        {dir.path + "pipe.rpl", "not a replay file (a pipe)"},
        {dir.path + "zero.rpl", "not a replay file (a device)"},
        {"/dev/zero", "not a replay file (a device)"},
    };
    for (const auto &[path, why] : cases) {
        std::string error;
        EXPECT_FALSE(load_replay(path, error)) << path;
        EXPECT_EQ(error, why) << path;
        const std::string line = "Replay " + path.substr(folder_of(path).size()) + " refused: " + why + "\n";
        EXPECT_NE(read_whole_file(log_path).find(line), std::string::npos) << line;
    }
    ASSERT_TRUE(save_replay(last_replay_path(), sample_replay()));
    std::string error;
    EXPECT_TRUE(load_replay(dir.path + "last.rpl", error)) << error;
}

TEST(ReplayFile, ARowKeepsItsFileWhereverItMovesAndLosesItOffTheTable)
{
    TempDir dir;
    scores_path = dir.path + "dex.dll";
    HighScoreTable table;
    for (int i = 0; i < 10; ++i)
        table.entries[i] = HighScoreEntry{"row " + std::to_string(i), 2, 30, 1000 - 10 * i};
    for (const HighScoreEntry &entry : table.entries)
        write_file(row_replay_path(entry), "x");
    const HighScoreEntry last_row = table.entries[9];
    const HighScoreEntry moved_row = table.entries[4];
    write_file(last_replay_path(), "x");
    write_file(dir.path + "replay-notes.txt", "x");
    const std::string cut_save = row_replay_path(table.entries[2]) + ".0badf00d";
    write_file(cut_save, "x");

    insert_high_score(table, HighScoreEntry{"new", 3, 40, 5000});
    write_file(row_replay_path(table.entries[0]), "x");
    remove_replays_not_in(table);

    EXPECT_FALSE(file_exists(row_replay_path(last_row)));
    EXPECT_FALSE(file_exists(cut_save));
    EXPECT_EQ(row_replay_path(table.entries[5]), row_replay_path(moved_row));
    for (const HighScoreEntry &entry : table.entries)
        EXPECT_TRUE(file_exists(row_replay_path(entry))) << entry.name;
    EXPECT_TRUE(file_exists(last_replay_path()));
    EXPECT_TRUE(file_exists(dir.path + "replay-notes.txt"));
    EXPECT_EQ(row_replay_path(HighScoreEntry{"a b", 1, 2, 3}), dir.path + "replay-3-1-2-612062.rpl");
}

}  // namespace
