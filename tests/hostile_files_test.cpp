// Every reader of the game's files against files that are not what they should be (pipes, a
// device, a folder, megabytes of one word), each run in a child under a time and memory limit.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "core/controls.h"
#include "core/files.h"
#include "core/language.h"
#include "core/log.h"
#include "render/font.h"
#include "render/particles.h"
#include "resources/pack.h"
#include "resources/picture.h"
#include "tests/support/test_support.h"

namespace {

// How a reader's child ended.
enum class Ended { expected, otherwise, hung, out_of_memory };

const char *describe(Ended ended)
{
    switch (ended) {
    case Ended::expected: return "ended as expected";
    case Ended::otherwise: return "read something else";
    case Ended::hung: return "hung (ended by the time limit)";
    case Ended::out_of_memory: return "ran out of its memory limit or crashed";
    }
    return "";
}

// The child's address space, in bytes, as it is now.
long long address_space_in_use()
{
    long long pages = 0;
    FILE *statm = std::fopen("/proc/self/statm", "r");
    if (statm) {
        if (std::fscanf(statm, "%lld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return pages * sysconf(_SC_PAGESIZE);
}

// What a reader may map beyond what its process has, and what it may touch. A stream reading
// into a string that outgrows the first takes the failed allocation for a failed read, so the
// second is what tells a reader that grew without end.
constexpr long long address_space_allowance = 256ll << 20;
constexpr long long resident_allowance_kb = 64 << 10;

// Runs the reader in a child that SIGALRM ends after 3 s and whose address space is limited
// (in a sanitizer build the sanitizer's reserved heap is not limited so, but its resident peak
// still is checked). The reader returns whether what it read is what a missing file gives.
Ended run_limited(const std::function<bool()> &reader)
{
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        alarm(3);
        const rlim_t limit = static_cast<rlim_t>(address_space_in_use() + address_space_allowance);
        const rlimit space{limit, limit};
        setrlimit(RLIMIT_AS, &space);
        _exit(reader() ? 0 : 1);
    }
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    int status = 0;
    rusage used{};
    if (wait4(child, &status, 0, &used) != child)
        return Ended::out_of_memory;
    if (WIFSIGNALED(status))
        return WTERMSIG(status) == SIGALRM ? Ended::hung : Ended::out_of_memory;
    if (used.ru_maxrss > before.ru_maxrss + resident_allowance_kb)
        return Ended::out_of_memory;
    return WEXITSTATUS(status) == 0 ? Ended::expected : Ended::otherwise;
}

// One reader: the file it reads, relative to the program directory, and a run that says
// whether it read what a missing file gives.
struct Reader {
    const char *name;
    const char *file;
    std::function<bool()> read_as_missing;
};

bool settings_as_missing()
{
    Settings s{7, 7, 7, 7};
    load_settings(s);
    return s.fullscreen == 0 && s.music_off == 0 && s.sound_off == 0 && s.effects_off == 0;
}

bool controls_as_missing()
{
    Controls bound{};
    load_controls(bound);
    const Controls defaults = default_controls();
    for (int i = 0; i < action_count; ++i)
        if (bound.keys[i] != defaults.keys[i] || bound.pads[i] != defaults.pads[i])
            return false;
    return true;
}

bool scores_as_missing()
{
    HighScoreTable table;
    load_high_scores(table);
    for (int i = 0; i < 10; ++i) {
        const HighScoreEntry &entry = table.entries[i];
        if (entry.name != maker_address || entry.level != 1 || entry.time != 10 || entry.score != 300 - 10 * i)
            return false;
    }
    return true;
}

// A missing index: every slot empty, the pack full.
bool pack_index_as_missing()
{
    auto pack = std::make_unique<PackIndex>();
    load_pack_index(*pack, "gfx.pak", "gfx.def");
    return pack->entry_count == pack_capacity && pack->entry_names[0].empty();
}

// The index is sound and names one entry of 2147483647 bytes.
bool pack_entry_as_missing()
{
    write_file(program_dir + "gfx.def", "big.png 0 2147483647\nend 0 0\n");
    auto pack = std::make_unique<PackIndex>();
    load_pack_index(*pack, "gfx.pak", "gfx.def");
    return pack->entry_count == 1 && read_pack_entry(*pack, 0).empty();
}

// The graphics pack is empty, so the picture is the loose file.
bool loose_picture_as_missing()
{
    gfx_pack.entry_count = 0;
    return !decode_picture("media/", "pic.png", 16384).rgba;
}

bool font_metrics_as_missing()
{
    auto font = std::make_unique<Font>();
    load_font_metrics(*font, "font1.txt", 12);
    return font->glyph_count == 0 && font->advance[0] == 0 && font->glyph_rects[0].width == 0
        && font->space_width == 12;
}

bool particles_as_missing()
{
    auto effect = std::make_unique<ParticleEffect>();
    load_particle_effect(*effect, "part1.dat");
    return effect->start_delay == 0 && effect->duration == 0 && effect->emission_rate == 0
        && effect->direction_count == 0;
}

bool catalogue_as_missing()
{
    return read_catalogue(program_dir + "kolvane.mo").empty();
}

bool language_file_as_missing()
{
    return read_language_file(program_dir + "language.dat") == -1;
}

const Reader readers[] = {
    {"settings", "opt.dat", settings_as_missing},
    {"controls", "controls.dat", controls_as_missing},
    {"high scores", "dex.dll", scores_as_missing},
    {"pack index", "gfx.def", pack_index_as_missing},
    {"pack entry", "gfx.pak", pack_entry_as_missing},
    {"loose picture", "media/pic.png", loose_picture_as_missing},
    {"font metrics", "font1.txt", font_metrics_as_missing},
    {"particle definition", "part1.dat", particles_as_missing},
    {"catalogue", "kolvane.mo", catalogue_as_missing},
    {"language", "language.dat", language_file_as_missing},
};

// One kind of hostile file, made at a path; a pipe "with a writer" is held open by the test
// (for reading and writing) while the reader runs, so a read from it would wait for ever.
struct Hostile {
    const char *what;
    void (*make)(const std::string &path);
    bool writer;
};

void make_pipe(const std::string &path)
{
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
}

void make_zero_link(const std::string &path)
{
    ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0);
}

void make_folder(const std::string &path)
{
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
}

void make_huge_word(const std::string &path)
{
    write_file(path, std::string(10 << 20, 'w'));
}

const Hostile hostile_files[] = {
    {"pipe without a writer", make_pipe, false},
    {"pipe with a writer", make_pipe, true},
    {"link to /dev/zero", make_zero_link, false},
    {"folder", make_folder, false},
    {"ten megabytes of one word", make_huge_word, false},
};

// Ends the pipe's writer when the case ends.
struct PipeWriter {
    int fd = -1;
    ~PipeWriter()
    {
        if (fd >= 0)
            close(fd);
    }
};

TEST(HostileFiles, EveryReaderTakesThemAsMissingFiles)
{
    for (const Reader &reader : readers) {
        for (const Hostile &hostile : hostile_files) {
            SCOPED_TRACE(std::string(reader.name) + ", " + hostile.what);
            TempDir dir;
            settings_path = dir.path + "opt.dat";
            scores_path = dir.path + "dex.dll";
            controls_path = dir.path + "controls.dat";
            mkdir((dir.path + "media").c_str(), 0700);
            const std::string path = dir.path + reader.file;
            hostile.make(path);
            PipeWriter writer;
            if (hostile.writer)
                writer.fd = open(path.c_str(), O_RDWR);
            const Ended ended = run_limited(reader.read_as_missing);
            EXPECT_STREQ(describe(ended), describe(Ended::expected));
        }
    }
}

// The log is written, not read: a file it cannot keep is no log, and the game goes on.
TEST(HostileFiles, LogThatIsNoRegularFileIsNoLog)
{
    for (const Hostile &hostile : hostile_files) {
        if (hostile.make == make_huge_word)
            continue;
        SCOPED_TRACE(hostile.what);
        TempDir dir;
        hostile.make(dir.path + "log.txt");
        PipeWriter writer;
        if (hostile.writer)
            writer.fd = open((dir.path + "log.txt").c_str(), O_RDWR);
        const Ended ended = run_limited([] {
            open_log();
            log_stream << "Video initialize OK\n";
            return !log_stream.good();
        });
        EXPECT_STREQ(describe(ended), describe(Ended::expected));
    }
}

}  // namespace
