// Resource packs: reading the index, finding entries, reading entry bytes.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "resources/pack.h"
#include "tests/support/test_support.h"

// Writes small index files and data files into a temporary folder, loads them with load_pack_index
// and checks what find_pack_entry and read_pack_entry give back. An index is a run of name, offset
// and size triples that stops at the name "end" or after 1000 entries. Loading takes offsets and
// sizes as they stand, and reading is the step that turns down an entry it cannot deliver whole.
// Each test builds its own PackIndex, and the files must be written before the load.
static std::string numbered_entries(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "e" + std::to_string(i) + ".png " + std::to_string(i * 10) + " 10\n";
    return text;
}

struct IndexCase {
    const char *label;
    std::optional<std::string> def;  // no value: there is no ".def" file
    int count;
    std::vector<std::pair<std::string, int>> lookups;
};

// A name that is not found gives the last index, entry_count - 1, not a negative number: with two
// entries "c.png" gives 1, just as "b.png" does. The match is case-sensitive, so "A.png" gives 1
// and not 0. Where no "end" is reached, the count is the full 1000 and a miss gives 999.
TEST(LoadPackIndex, CountsAndLookups)
{
    const IndexCase cases[] = {
        {"two entries", "a.png 0 10\nb.png 10 20\nend 0 0\n", 2,
         {{"a.png", 0}, {"b.png", 1}, {"c.png", 1}, {"A.png", 1}}},
        {"single entry", "only.png 0 5\nend 0 0\n", 1, {{"only.png", 0}, {"x.jpg", 0}, {"", 0}}},
        {"only the end", "end 0 0\n", 0, {}},
        {"spread over lines", "a.png\n0\n10 b.png 10\n\t20\nend", 2,
         {{"a.png", 0}, {"b.png", 1}, {"c.png", 1}}},
        {"1000 then more", numbered_entries(1000) + "more.png 0 1\nend 0 0\n", 1000,
         {{"e0.png", 0}, {"e998.png", 998}, {"more.png", 999}}},
        {"999 then end", numbered_entries(999) + "end 0 0\n", 999,
         {{"e0.png", 0}, {"e997.png", 997}, {"zzz.png", 998}}},
        {"missing file", std::nullopt, 1000, {{"a.png", 999}}},
        {"malformed number", "a.png zero 10\nend 0 0\n", 1000, {{"a.png", 0}, {"end", 999}}},
        {"no end", "a.png 0 10\n", 1000, {{"a.png", 0}, {"b.png", 999}}},
    };
    for (const IndexCase &c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh folder for each case keeps the index of one case from being found by the next,
        // which the case without a file depends on.
        TempDir dir;
        if (c.def)
            write_file(dir.path + "gfx.def", *c.def);
        auto pack = std::make_unique<PackIndex>();
        load_pack_index(*pack, "gfx.pak", "gfx.def");
        EXPECT_EQ(pack->pak_file, "gfx.pak");
        EXPECT_EQ(pack->entry_count, c.count);
        for (const auto &[name, index] : c.lookups)
            EXPECT_EQ(find_pack_entry(*pack, name), index) << name;
    }
}

// The "end" triple is stored in the slot just past the counted entries, here slot 2, and reading
// stops there, so "c.ogg" never arrives. The negative offset is kept as it was read.
TEST(LoadPackIndex, StoresOffsetsSizesAndTheEndLine)
{
    TempDir dir;
    write_file(dir.path + "msx.def", "a.ogg 0 10\nb.ogg -3 2147483647\nend 7 8\nc.ogg 1 1\n");
    auto pack = std::make_unique<PackIndex>();
    load_pack_index(*pack, "msx.pak", "msx.def");
    ASSERT_EQ(pack->entry_count, 2);
    EXPECT_EQ(pack->entry_offsets[1], -3);
    EXPECT_EQ(pack->entry_sizes[1], 2147483647);
    EXPECT_EQ(pack->entry_names[2], "end");
    EXPECT_EQ(pack->entry_sizes[2], 8);
    EXPECT_EQ(pack->entry_names[3], "");
}

TEST(LoadPackIndex, MissingIndexLeavesEmptySlots)
{
    TempDir dir;
    auto pack = std::make_unique<PackIndex>();
    load_pack_index(*pack, "gfx.pak", "gfx.def");
    ASSERT_EQ(pack->entry_count, 1000);
    EXPECT_EQ(pack->entry_names[999], "");
    EXPECT_EQ(pack->entry_sizes[999], 0);
    // Slot 999 is also what a failed lookup gives here, so a missing index ends in empty bytes
    // rather than an error.
    EXPECT_TRUE(read_pack_entry(*pack, 999).empty());
}

TEST(ReadPackEntry, ReadsExactlyTheEntrysBytes)
{
    TempDir dir;
    // The explicit length of 19 is needed because the text holds a zero byte, at which a plain
    // literal would be cut to 15 characters.
    write_file(dir.path + "gfx.pak", std::string("0123456789\r\nabc\0def", 19));
    write_file(dir.path + "gfx.def", "first 0 4\nline 9 6\nlast 15 4\nend 0 0\n");
    auto pack = std::make_unique<PackIndex>();
    load_pack_index(*pack, "gfx.pak", "gfx.def");
    const auto bytes = [&](int entry) {
        const std::vector<unsigned char> read = read_pack_entry(*pack, entry);
        return std::string(read.begin(), read.end());
    };
    EXPECT_EQ(bytes(0), "0123");
    EXPECT_EQ(bytes(1), "9\r\nabc");
    EXPECT_EQ(bytes(2), std::string("\0def", 4));
}

// The data file has 10 bytes, so 8 + 3 = 11 is already one too many, and no partial bytes are
// returned. In the last case offset plus size does not fit an int.
TEST(ReadPackEntry, EntriesThatCannotBeReadWholeGiveNothing)
{
    TempDir dir;
    write_file(dir.path + "gfx.pak", "0123456789");
    write_file(dir.path + "gfx.def",
               "whole 0 10\n"
               "empty 3 0\n"
               "negative_size 0 -1\n"
               "negative_offset -1 4\n"
               "past_the_end 8 3\n"
               "offset_past_the_end 11 1\n"
               "huge 0 2147483647\n"
               "huge_offset 2147483647 2147483647\n"
               "end 0 0\n");
    auto pack = std::make_unique<PackIndex>();
    load_pack_index(*pack, "gfx.pak", "gfx.def");
    ASSERT_EQ(pack->entry_count, 8);
    EXPECT_EQ(read_pack_entry(*pack, 0).size(), 10u);
    for (int entry = 1; entry < 8; ++entry)
        EXPECT_TRUE(read_pack_entry(*pack, entry).empty()) << pack->entry_names[entry];
}

TEST(ReadPackEntry, MissingDataFileGivesNothing)
{
    TempDir dir;
    write_file(dir.path + "gfx.def", "a 0 4\nend 0 0\n");
    auto pack = std::make_unique<PackIndex>();
    load_pack_index(*pack, "gfx.pak", "gfx.def");
    EXPECT_TRUE(read_pack_entry(*pack, 0).empty());
}
