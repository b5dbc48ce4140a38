// The kept window size, "window.dat": what is read from good and damaged files, and a save read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/files.h"
#include "core/window_size.h"
#include "tests/support/test_support.h"

namespace {

struct SizeCase {
    const char *contents;  // nullptr: no file
    WindowSize expected;
};

class WindowSizeReading : public ::testing::TestWithParam<SizeCase> {};

TEST_P(WindowSizeReading, GivesTheKeptSizeOrTheDesignedOne)
{
    TempDir dir;
    const std::string path = dir.path + "window.dat";
    if (GetParam().contents)
        write_file(path, GetParam().contents);
    const WindowSize size = read_window_size(path);
    EXPECT_EQ(size.width, GetParam().expected.width);
    EXPECT_EQ(size.height, GetParam().expected.height);
}

INSTANTIATE_TEST_SUITE_P(
    Files, WindowSizeReading,
    ::testing::Values(SizeCase{nullptr, {800, 600}}, SizeCase{"1000 700\n", {1000, 700}},
                      SizeCase{"1000 700", {1000, 700}}, SizeCase{"100 16384\n", {100, 16384}},
                      SizeCase{"", {800, 600}}, SizeCase{"99 700\n", {800, 600}},
                      SizeCase{"1000 16385\n", {800, 600}}, SizeCase{"1000 99999\n", {800, 600}},
                      SizeCase{"1000 -700\n", {800, 600}}, SizeCase{"1000x700\n", {800, 600}},
                      SizeCase{"1000  700\n", {800, 600}}, SizeCase{" 1000 700\n", {800, 600}},
                      SizeCase{"1000 700 5\n", {800, 600}}, SizeCase{"1000 700\n\n", {800, 600}},
                      SizeCase{"1000 7OO\n", {800, 600}}, SizeCase{"0000001000 700\n", {800, 600}},
                      SizeCase{"1000 700\n1000 700\n1000 700\n", {800, 600}}));

TEST(WindowSizeFile, LiesBesideTheSettingsAndReadsBackWhatWasSaved)
{
    TempDir dir;
    settings_path = dir.path + "opt.dat";
    EXPECT_EQ(window_size_path(), dir.path + "window.dat");
    save_window_size(window_size_path(), WindowSize{1234, 567});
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
