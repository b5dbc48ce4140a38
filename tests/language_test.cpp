// The game's language: the environment's choice, the language file, the catalogues' look-ups and the English log.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>
#include <sys/stat.h>

#include "core/files.h"
#include "core/language.h"
#include "core/wanted_languages.h"
#include "tests/support/test_support.h"

namespace {

int index_of(const char *code)
{
    for (int i = 0; i < language_count; ++i)
        if (std::string(languages[i].code) == code)
            return i;
    return -1;
}

// The catalogues the build compiled into the game directory; English again after each test.
class Language : public ::testing::Test {
protected:
    void SetUp() override { program_dir = std::string(GAME_DIR) + "/"; }
    void TearDown() override { set_language(0); }
};

TEST_F(Language, TheListIsEnglishThenPoLinguas)
{
    std::istringstream linguas(read_whole_file(std::string(SOURCE_DIR) + "/po/LINGUAS"));
    std::string code;
    int i = 1;
    EXPECT_STREQ(languages[0].code, "en");
    while (linguas >> code) {
        ASSERT_LT(i, language_count);
        EXPECT_EQ(languages[i++].code, code);
    }
    EXPECT_EQ(i, language_count);
}

TEST_F(Language, WantedNamesMatchAsGettextTakesThem)
{
    struct Case {
        const char *wanted;
        const char *chosen;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", "de"},       {"de", "de"},          {"pt", "pt_BR"},      {"pt_PT.UTF-8", "pt_BR"},
        {"pt_BR.UTF-8", "pt_BR"},    {"ru_RU.UTF-8@euro", "ru"}, {"el_GR", "el"}, {"sv:fr_CA:de", "fr"},
        {"en_GB:de", "en"},          {"C", "en"},           {"POSIX", "en"},      {"", "en"},
        {"xx_YY", "en"},             {"::pl", "pl"},        {"es-ES", "en"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(language_matching(c.wanted), index_of(c.chosen)) << c.wanted;
}

// Sets the four variables (nullptr: unset) for one look at the environment.
std::string environment(const char *language, const char *all, const char *messages, const char *lang)
{
    const char *names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    const char *values[] = {language, all, messages, lang};
    for (int i = 0; i < 4; ++i) {
        if (values[i])
            setenv(names[i], values[i], 1);
        else
            unsetenv(names[i]);
    }
    return platform_languages();
}

TEST_F(Language, EnvironmentGivesLanguageThenTheMessagesLocale)
{
    EXPECT_EQ(environment(nullptr, nullptr, nullptr, "de_DE.UTF-8"), "de_DE.UTF-8");
    EXPECT_EQ(environment(nullptr, nullptr, "ru_RU.UTF-8", "de_DE.UTF-8"), "ru_RU.UTF-8");
    EXPECT_EQ(environment(nullptr, "el_GR.UTF-8", "ru_RU.UTF-8", "de_DE.UTF-8"), "el_GR.UTF-8");
    EXPECT_EQ(environment("pl:fr", nullptr, nullptr, "de_DE.UTF-8"), "pl:fr:de_DE.UTF-8");
    // gettext ignores LANGUAGE under the C locale, and so does the game.
    EXPECT_EQ(environment("pl:fr", nullptr, nullptr, "C"), "C");
    EXPECT_EQ(environment("pl:fr", nullptr, nullptr, nullptr), "C");
    EXPECT_EQ(environment("", "", "", "it_IT.UTF-8"), "it_IT.UTF-8");
    environment(nullptr, nullptr, nullptr, "pt_BR.UTF-8");
    EXPECT_EQ(environment_language(), index_of("pt_BR"));
    environment(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(environment_language(), 0);
}

TEST_F(Language, TextsComeFromTheCatalogueAndEnglishIsTheMsgidItself)
{
    const char *exit_id = "exit";
    EXPECT_EQ(tr(exit_id).data(), exit_id);
    set_language(index_of("de"));
    EXPECT_EQ(tr("exit"), "beenden");
    EXPECT_EQ(tr("left"), "übrig");
    EXPECT_EQ(tr_in("key", "left"), "links");
    EXPECT_EQ(tr("English"), "deutsch");
    EXPECT_EQ(tr("no such text"), "no such text");
    EXPECT_EQ(tr_in("key", "a"), "a");
    set_language(index_of("ru"));
    EXPECT_EQ(tr("exit"), "выход");
    EXPECT_EQ(fill_text(tr("final score %s"), {"120"}), "итоговый счёт 120");
    set_language(0);
    EXPECT_EQ(tr("exit"), "exit");
    EXPECT_EQ(tr_in("key", "left"), "left");
}

// The browser page's lines for the game (its world table's results, a shared game's failure):
// the English text, then its values after tabs.
TEST_F(Language, APageLineIsItsTextInTheLanguageShownWithItsValues)
{
    for (const int shown : {0, index_of("de")}) {
        set_language(shown);
        EXPECT_EQ(page_line(""), "") << "the catalogue's header is never a line";
    }
    EXPECT_EQ(page_line("world rank %s\t12"), "weltrang 12");
    EXPECT_EQ(page_line("the shared link is damaged"), "der geteilte link ist beschädigt");
    EXPECT_EQ(page_line("not in the world table: %s\tthe database is not answering"),
              "nicht in der weltliste: the database is not answering");
    set_language(0);
    EXPECT_EQ(page_line("world rank %s\t12"), "world rank 12");
    EXPECT_EQ(page_line("no such text\ta\tb"), "no such text");
}

TEST_F(Language, FillTextPutsTheValuesInOrder)
{
    EXPECT_EQ(fill_text("swapped: %s takes %s, %s takes %s", {"drop", "a", "pause", "b"}),
              "swapped: drop takes a, pause takes b");
    EXPECT_EQ(fill_text("%s x", {"4"}), "4 x");
    EXPECT_EQ(fill_text("no mark", {"4"}), "no mark");
    EXPECT_EQ(fill_text("%s and %s", {"one"}), "one and ");
}

// A .mo file of the texts given, in the byte order asked for, as msgfmt lays it out: the header,
// the msgids' table, the translations' table, then the strings with their NULs.
std::string mo_file(const std::vector<std::pair<std::string, std::string>> &texts, bool big_endian = false)
{
    std::string out;
    const auto word = [&](std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>(value >> (big_endian ? 24 - 8 * i : 8 * i));
    };
    const std::uint32_t count = static_cast<std::uint32_t>(texts.size());
    word(0x950412de);
    word(0);
    word(count);
    word(28);
    word(28 + 8 * count);
    word(0);
    word(0);
    std::string strings;
    std::uint32_t at = 28 + 16 * count;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> places;
    for (int column = 0; column < 2; ++column)
        for (const auto &pair : texts) {
            const std::string &text = column == 0 ? pair.first : pair.second;
            places.emplace_back(static_cast<std::uint32_t>(text.size()), at + static_cast<std::uint32_t>(strings.size()));
            strings += text + '\0';
        }
    for (const auto &[length, offset] : places) {
        word(length);
        word(offset);
    }
    return out + strings;
}

TEST_F(Language, ACatalogueIsReadInEitherByteOrderAndADamagedOneIsNone)
{
    TempDir dir;
    const std::string path = dir.path + "kolvane.mo";
    const std::vector<std::pair<std::string, std::string>> texts = {{"exit", "beenden"}, {"key\004left", "links"}};
    for (bool big_endian : {false, true}) {
        write_file(path, mo_file(texts, big_endian));
        const auto read = read_catalogue(path);
        EXPECT_EQ(read.size(), 2u);
        EXPECT_EQ(read.count("exit") ? read.at("exit") : "", "beenden");
        EXPECT_EQ(read.count("key\004left") ? read.at("key\004left") : "", "links");
    }
    const std::string good = mo_file(texts);
    std::string no_end = good;
    no_end.back() = 'x';
    std::string far_offset = good;
    far_offset[28 + 4] = '\x7f';
    std::string long_length = good;
    long_length[28] = '\x7f';
    std::string many = good;
    many[8] = '\x7f';
    const std::string damaged[] = {"", good.substr(0, 20), "\x12\x04\x12\x95" + good.substr(4), no_end, far_offset,
                                   long_length, many, good.substr(0, good.size() - 3)};
    for (const std::string &bytes : damaged) {
        write_file(path, bytes);
        EXPECT_TRUE(read_catalogue(path).empty()) << bytes.size() << " bytes";
    }
}

// A damaged catalogue leaves the language's texts English, as no catalogue does.
TEST_F(Language, ALanguageWithoutItsCatalogueShowsEnglish)
{
    TempDir dir;
    program_dir = dir.path;
    set_language(index_of("de"));
    EXPECT_EQ(language, index_of("de"));
    EXPECT_EQ(tr("exit"), "exit");
    EXPECT_EQ(tr_in("key", "left"), "left");
}

TEST_F(Language, TheFileKeepsAChoiceAndADamagedOneGivesTheEnvironments)
{
    TempDir dir;
    const std::string path = dir.path + "language.dat";
    EXPECT_EQ(read_language_file(path), -1);
    bool failed = true;
    save_language_file(path, index_of("pt_BR"), failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(read_whole_file(path), "pt_BR\n");
    EXPECT_EQ(read_language_file(path), index_of("pt_BR"));
    save_language_file(path, 0, failed);
    EXPECT_EQ(read_language_file(path), 0);

    const char *damaged[] = {"", "de", "de\nfr\n", "xx\n", " de\n", "DE\n", "de \n", "de\r\n",
                             "pt_BRpt_BRpt_BRpt_BR\n"};
    for (const char *text : damaged) {
        write_file(path, text);
        EXPECT_EQ(read_language_file(path), -1) << text;
    }
    environment(nullptr, nullptr, nullptr, "el_GR.UTF-8");
    EXPECT_EQ(chosen_language(path), index_of("el"));
    write_file(path, "pl\n");
    EXPECT_EQ(chosen_language(path), index_of("pl"));
    ASSERT_EQ(unlink(path.c_str()), 0);
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    EXPECT_EQ(chosen_language(path), index_of("el"));
}

}  // namespace
