// The kept window size, "window.dat": what is read from good and damaged files, and a save read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/files.h"
#include "core/window_size.h"
#include "tests/support/test_support.h"

namespace {

// What a file with the contents gives (nullptr: no file at all).
WindowSize read_from(const char *contents)
{
    // The object is built anew on each call, so no case sees the file an earlier case wrote.
    TempDir dir;
    // An empty string is still a non-null pointer, so the "" case writes a file of no bytes, while
    // nullptr skips the write.
    if (contents)
        write_file(dir.path + "window.dat", contents);
    return read_window_size(dir.path + "window.dat");
}

TEST(WindowSizeFile, GivesTheKeptSizeOrTheDesignedOne)
{
    // The limits are tried from both sides: 100 and 16384 are kept, 99 and 16385 are not. One bad
    // number drops the pair, so "99 700" expects 800 x 600 and not 800 x 700.
    const struct {
        const char *contents;
        int width, height;
    } cases[] = {
        {nullptr, 800, 600}, {"1000 700\n", 1000, 700}, {"1000 700", 1000, 700}, {"100 16384\n", 100, 16384},
        {"", 800, 600}, {"99 700\n", 800, 600}, {"1000 16385\n", 800, 600}, {"1000 99999\n", 800, 600},
        {"1000 -700\n", 800, 600}, {"1000x700\n", 800, 600}, {"1000  700\n", 800, 600},
        {" 1000 700\n", 800, 600}, {"1000 700 5\n", 800, 600}, {"1000 700\n\n", 800, 600},
        {"1000 7OO\n", 800, 600}, {"0000001000 700\n", 800, 600}, {"1000 700\n1000 700\n1000 700\n", 800, 600},
    };
    for (const auto &file : cases) {
        SCOPED_TRACE(file.contents ? file.contents : "(no file)");
        const WindowSize size = read_from(file.contents);
        EXPECT_EQ(size.width, file.width);
        EXPECT_EQ(size.height, file.height);
    }
}

TEST(WindowSizeFile, LiesBesideTheSettingsAndReadsBackWhatWasSaved)
{
    TempDir dir;
    // window_size_path() takes its folder from this global, so it is set before the first call.
    settings_path = dir.path + "opt.dat";
    EXPECT_EQ(window_size_path(), dir.path + "window.dat");
    save_window_size(window_size_path(), WindowSize{1234, 567});
    // Comparing the raw text pins the format itself, which a save and read back alone would not.
    EXPECT_EQ(read_whole_file(dir.path + "window.dat"), "1234 567\n");
    const WindowSize size = read_window_size(window_size_path());
    EXPECT_EQ(size.width, 1234);
    EXPECT_EQ(size.height, 567);
}

TEST(WindowSizeFile, AFolderInItsPlaceReadsAsNoFile)
{
    TempDir dir;
    std::filesystem::create_directory(dir.path + "window.dat");
    EXPECT_EQ(read_window_size(dir.path + "window.dat").width, 800);
}

}  // namespace
