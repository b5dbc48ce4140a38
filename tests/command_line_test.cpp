// The command line: --help and --version print and end, unknown arguments are refused, none start the game.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

// What one call left behind: its return value and the full text of each stream, copied so that it
// outlives the streams.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome run(std::vector<const char *> arguments)
{
    // Fills the argv[0] slot, so callers list just the real arguments: run({}) passes a count of
    // 1.
    arguments.insert(arguments.begin(), "kolvane");
    std::ostringstream out, err;
    const int status = handle_command_line(static_cast<int>(arguments.size()), arguments.data(), out, err);
    return Outcome{status, out.str(), err.str()};
}

std::string first_line(const std::string &text)
{
    // Without a newline, find gives npos and substr returns the whole text.
    return text.substr(0, text.find('\n'));
}

TEST(CommandLine, NoArgumentsStartTheGameSilently)
{
    const Outcome outcome = run({});
    EXPECT_EQ(outcome.status, start_the_game);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "");
}

TEST(CommandLine, HelpAndVersionPrintToStandardOutputAndEnd)
{
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(first_line(help.out), "Usage: kolvane [--help | --version]");
    EXPECT_NE(help.out.find("--version"), std::string::npos);
    EXPECT_EQ(help.err, "");

    const Outcome version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(first_line(version.out), "kolvane " KOLVANE_VERSION);
    // The leading newline requires the licence to begin a line of its own below the version.
    EXPECT_NE(version.out.find("\nLicense GPLv3+: GNU GPL version 3 or later"), std::string::npos) << version.out;
    EXPECT_EQ(version.err, "");

    // Help wins even when it comes second, and no version line is printed before it.
    EXPECT_EQ(run({"--version", "--help"}).out, help.out);
}

TEST(CommandLine, AnUnknownArgumentIsNamedWithTheUsageOnStandardError)
{
    // A bad argument overrides a valid --help before it, and an empty string counts as an unknown
    // argument, unlike no argument.
    const std::pair<std::vector<const char *>, const char *> cases[] = {
        {{"--bogus"}, "kolvane: unknown option '--bogus'"},
        {{"-h"}, "kolvane: unknown option '-h'"},
        {{"--help", "extra"}, "kolvane: unknown option 'extra'"},
        {{""}, "kolvane: unknown option ''"},
    };
    // Taken from --help itself, so both places must print identical usage text.
    const std::string usage = run({"--help"}).out;
    for (const auto &c : cases) {
        const Outcome outcome = run(c.first);
        EXPECT_EQ(outcome.status, 2) << c.second;
        EXPECT_EQ(outcome.out, "") << c.second;
        EXPECT_EQ(outcome.err, std::string(c.second) + "\n" + usage);
    }
}

}  // namespace
