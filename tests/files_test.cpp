// Settings and high-score files, the program directory.
#include <gtest/gtest.h>

#include "core/files.h"
#include "tests/support/test_support.h"

TEST(ScoreQualifies, MustBeatTheTenthEntry)
{
    TempDir dir;
    scores_path = dir.path + "dex.dll";
    load_high_scores(high_scores);
    EXPECT_FALSE(score_qualifies(high_scores, 210));
    EXPECT_TRUE(score_qualifies(high_scores, 211));
}
