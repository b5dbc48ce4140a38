// "dex.dll" survives the game being killed at any moment: a child saves two tables in turn without
// pause and is killed at random instants; each time the file holds one of them, whole.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "core/files.h"
#include "tests/support/test_support.h"

constexpr int kills = 300;

static HighScoreTable table_of(const std::string &prefix, int base)
{
    HighScoreTable table;
    for (int i = 0; i < 10; ++i)
        table.entries[i] = HighScoreEntry{prefix + " player " + std::to_string(i), i + 2, 40 + i, base - i};
    return table;
}

static bool same(const HighScoreTable &a, const HighScoreTable &b)
{
    for (int i = 0; i < 10; ++i) {
        const HighScoreEntry &x = a.entries[i];
        const HighScoreEntry &y = b.entries[i];
        if (x.name != y.name || x.level != y.level || x.time != y.time || x.score != y.score)
            return false;
    }
    return true;
}

// The exact text a save of the table writes.
static std::string saved_text(const HighScoreTable &table)
{
    save_high_scores(table);
    return read_whole_file(scores_path);
}

TEST(ScoresKill, KilledWhileSavingLeavesTheOldOrTheNewTableWhole)
{
    TempDir dir;
    scores_path = dir.path + "dex.dll";
    const HighScoreTable old_table = table_of("old", 9000);
    const HighScoreTable new_table = table_of("new", 5000);
    // The kills land anywhere in the first two saves of the child; how long a save takes
    // depends on the disk, since each waits until its file and folder are written through.
    const auto start = std::chrono::steady_clock::now();
    const std::string new_text = saved_text(new_table);
    const std::string old_text = saved_text(old_table);
    const auto two_saves = std::chrono::steady_clock::now() - start;
    const unsigned spread = 3000 + static_cast<unsigned>(
        std::chrono::duration_cast<std::chrono::microseconds>(two_saves).count());

    std::mt19937 random(7);
    int saw_old = 0, saw_new = 0;
    for (int k = 0; k < kills; ++k) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) {
                save_high_scores(new_table);
                save_high_scores(old_table);
            }
        }
        usleep(200 + random() % spread);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::string text = read_whole_file(scores_path);
        ASSERT_TRUE(text == old_text || text == new_text) << "after kill " << k << " the file holds:\n" << text;
        HighScoreTable loaded;
        load_high_scores(loaded);
        ASSERT_TRUE(same(loaded, old_table) || same(loaded, new_table)) << "after kill " << k;
        (same(loaded, old_table) ? saw_old : saw_new) += 1;
    }
    // Both outcomes occur, so the kills did land between and during saves.
    EXPECT_GT(saw_old, 0);
    EXPECT_GT(saw_new, 0);
}
