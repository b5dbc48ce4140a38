// Replay files: a recorded game's seed or block colours, its frames and checks, their format, reading, writing and names beside "dex.dll".
#include "core/replay_file.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/checksum.h"
#include "core/log.h"
#include "core/read_file.h"

// The layout, every number little-endian. Both versions open with the magic "KVRP", the format
// version (1 byte), the game's version and the player's name (each a length byte and its
// bytes) and the effects switch (1 byte), and end with the 32-bit FNV-1a checksum of
// everything before it. The frames are a frame count (4 bytes) and the frames as runs (a run
// count of 4 bytes, then per run the frame's bits and how many frames in a row have them, each
// a base-128 number: one byte below 128); the checks are one per check_interval frames, 2
// bytes each; the result is the level, score and play frames reached (4 bytes each).
// Version 1, between the two: the result, the frames, the colour count (4 bytes) and the
// colours eight to a byte (a bit a square: the level's first colour or its second), the checks.
// Version 2, between the two: the seed (4 bytes), the frames, the checks, the result.
static const char magic[4] = {'K', 'V', 'R', 'P'};

static void put_byte(std::string &out, unsigned value)
{
    out += static_cast<char>(value & 0xff);
}

static void put_u16(std::string &out, unsigned value)
{
    put_byte(out, value);
    put_byte(out, value >> 8);
}

static void put_u32(std::string &out, std::uint32_t value)
{
    put_u16(out, value & 0xffff);
    put_u16(out, value >> 16);
}

static void put_text(std::string &out, const std::string &text)
{
    const std::size_t length = text.size() < 255 ? text.size() : 255;
    put_byte(out, static_cast<unsigned>(length));
    out.append(text, 0, length);
}

static void put_number(std::string &out, std::uint32_t value)
{
    for (; value >= 128; value >>= 7)
        put_byte(out, 128 | (value & 127));
    put_byte(out, value);
}

static void put_run(std::string &out, std::uint16_t bits, std::uint32_t length)
{
    put_number(out, bits);
    put_number(out, length);
}

static std::string encode_frames(const std::vector<std::uint16_t> &frames, std::uint32_t &runs)
{
    std::string out;
    runs = 0;
    for (std::size_t start = 0; start < frames.size();) {
        std::size_t end = start + 1;
        while (end < frames.size() && frames[end] == frames[start])
            ++end;
        put_run(out, frames[start], static_cast<std::uint32_t>(end - start));
        ++runs;
        start = end;
    }
    return out;
}

static void put_result(std::string &out, const ReplayFile &replay)
{
    put_u32(out, static_cast<std::uint32_t>(replay.level));
    put_u32(out, static_cast<std::uint32_t>(replay.score));
    put_u32(out, static_cast<std::uint32_t>(replay.play_frames));
}

std::string encode_replay(const ReplayFile &replay)
{
    std::string out(magic, sizeof magic);
    put_byte(out, replay_format_version);
    put_text(out, replay.game_version);
    put_text(out, replay.name);
    put_byte(out, static_cast<unsigned>(replay.effects_off));
    put_u32(out, replay.seed);
    put_u32(out, static_cast<std::uint32_t>(replay.frames.size()));
    std::uint32_t runs = 0;
    const std::string run_bytes = encode_frames(replay.frames, runs);
    put_u32(out, runs);
    out += run_bytes;
    for (std::uint16_t check : replay.checks)
        put_u16(out, check);
    put_result(out, replay);
    put_u32(out, fnv1a(reinterpret_cast<const unsigned char *>(out.data()), out.size()));
    return out;
}

// Reads the bytes in order; any read past the end leaves it cut.
struct Reader {
    const std::vector<unsigned char> &bytes;
    std::size_t at = 0;
    bool cut = false;

    unsigned byte()
    {
        if (at >= bytes.size()) {
            cut = true;
            return 0;
        }
        return bytes[at++];
    }
    std::uint16_t u16()
    {
        const unsigned low = byte();
        return static_cast<std::uint16_t>(low | byte() << 8);
    }
    std::uint32_t u32()
    {
        const std::uint32_t low = u16();
        return low | static_cast<std::uint32_t>(u16()) << 16;
    }
    std::string text()
    {
        const std::size_t length = byte();
        if (bytes.size() - at < length) {
            cut = true;
            return std::string();
        }
        at += length;
        return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at - length),
                           bytes.begin() + static_cast<std::ptrdiff_t>(at));
    }
    // A base-128 number of at most 32 bits.
    std::uint32_t number()
    {
        std::uint32_t value = 0;
        for (int shift = 0; shift < 35 && !cut; shift += 7) {
            const unsigned part = byte();
            value |= static_cast<std::uint32_t>(part & 127) << shift;
            if (part < 128)
                return value;
        }
        cut = true;
        return 0;
    }
};

// The frames from their runs; false when a run holds bits no frame has or the runs do not add
// up to the frame count.
static bool read_frames(Reader &in, std::vector<std::uint16_t> &frames, std::size_t count)
{
    const std::uint32_t runs = in.u32();
    if (runs > count)
        return false;
    for (std::uint32_t run = 0; run < runs && !in.cut; ++run) {
        const std::uint32_t bits = in.number();
        const std::uint32_t length = in.number();
        if ((bits & ~frame_bits_used) != 0 || (bits & frame_event_mask) > event_quit || length == 0
            || length > count - frames.size())
            return false;
        frames.insert(frames.end(), length, static_cast<std::uint16_t>(bits));
    }
    return in.cut || frames.size() == count;
}

static std::optional<ReplayFile> refuse(std::string &error, const char *why)
{
    error = why;
    return std::nullopt;
}

static void read_result(Reader &in, ReplayFile &replay)
{
    replay.level = static_cast<int>(in.u32());
    replay.score = static_cast<int>(in.u32());
    replay.play_frames = static_cast<int>(in.u32());
}

// The frame count and the frames; nothing when either is out of range.
static const char *read_frame_section(Reader &in, ReplayFile &replay)
{
    const std::uint32_t frame_count = in.u32();
    if (frame_count > longest_replay_frames)
        return "damaged (too many frames)";
    if (!read_frames(in, replay.frames, frame_count))
        return "damaged (its frames)";
    return nullptr;
}

static void read_checks(Reader &in, ReplayFile &replay)
{
    for (std::size_t i = 0; i < replay.frames.size() / check_interval && !in.cut; ++i)
        replay.checks.push_back(in.u16());
}

// The first format's colours: a count that fits the frames and whole blocks, bit by bit.
static bool read_colours(Reader &in, ReplayFile &replay, std::size_t body)
{
    const std::uint32_t colour_count = in.u32();
    const std::size_t colour_bytes = (colour_count + 7) / 8;
    if (colour_count % 4 != 0 || colour_count > replay.frames.size() * 4 + 4 || in.cut || in.at > body
        || colour_bytes > body - in.at)
        return false;
    for (std::uint32_t i = 0; i < colour_count; ++i)
        replay.colours.push_back(static_cast<std::uint8_t>(in.bytes[in.at + i / 8] >> (i % 8) & 1));
    in.at += colour_bytes;
    return true;
}

// Everything between the header and the checksum, in the version's order; why it is refused
// or nothing.
static const char *read_body(Reader &in, ReplayFile &replay, std::size_t body)
{
    if (replay.version == 1)
        read_result(in, replay);
    else
        replay.seed = in.u32();
    if (const char *why = read_frame_section(in, replay))
        return why;
    if (replay.version == 1 && !read_colours(in, replay, body))
        return "damaged (its block colours)";
    read_checks(in, replay);
    if (replay.version != 1)
        read_result(in, replay);
    return nullptr;
}

std::optional<ReplayFile> decode_replay(const std::vector<unsigned char> &bytes, std::string &error)
{
    if (bytes.size() < sizeof magic || std::memcmp(bytes.data(), magic, sizeof magic) != 0)
        return refuse(error, "not a replay");
    if (bytes.size() < sizeof magic + 1 + 4)
        return refuse(error, "cut short");
    const std::uint8_t version = bytes[sizeof magic];
    if (version != 1 && version != 2)
        return refuse(error, "made in an unknown format version");
    Reader in{bytes, sizeof magic + 1};
    const std::size_t body = bytes.size() - 4;
    Reader sum{bytes, body};
    if (fnv1a(bytes.data(), body) != sum.u32())
        return refuse(error, "damaged (its checksum does not match)");
    ReplayFile replay{};
    replay.version = version;
    replay.game_version = in.text();
    replay.name = in.text().substr(0, longest_name);
    replay.effects_off = static_cast<int>(in.byte());
    if (const char *why = read_body(in, replay, body))
        return refuse(error, why);
    if (in.cut || in.at != body)
        return refuse(error, "cut short or damaged");
    return replay;
}

// Why a file that could not be read is no replay, from read_file's errno. Mended: a folder, a
// device or a pipe was refused as "Invalid argument" (read_file's EINVAL for a file that is not a
// regular one); the line now says what it is.
static std::string unreadable_reason(const std::string &path, int read_error)
{
    struct stat status;
    if (read_error == EFBIG)
        return "not a replay file (too large)";
    if (read_error != EINVAL || stat(path.c_str(), &status) != 0)
        return std::strerror(read_error);
    if (S_ISDIR(status.st_mode))
        return "not a replay file (a folder)";
    if (S_ISFIFO(status.st_mode))
        return "not a replay file (a pipe)";
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return "not a replay file (a device)";
    return "not a replay file (not a regular file)";
}

std::optional<ReplayFile> load_replay(const std::string &path, std::string &error)
{
    const std::optional<std::vector<unsigned char>> bytes = read_file(path, replay_file_bound);
    std::optional<ReplayFile> replay;
    if (!bytes)
        error = unreadable_reason(path, errno);
    else
        replay = decode_replay(*bytes, error);
    if (!replay)
        log_stream << "Replay " << path.substr(folder_of(path).size()) << " refused: " << error << "\n";
    return replay;
}

bool save_replay(const std::string &path, const ReplayFile &replay)
{
    bool failed = false;
    save_file(path, encode_replay(replay), failed);
    return !failed;
}

std::string last_replay_path()
{
    return folder_of(scores_path) + "last.rpl";
}

static const char row_prefix[] = "replay-";
static const char replay_suffix[] = ".rpl";

// "replay-SCORE-LEVEL-TIME-NAME.rpl", the name's bytes in hex (any byte may be in a name).
static std::string row_file_name(const HighScoreEntry &entry)
{
    std::string name = row_prefix + std::to_string(entry.score) + "-" + std::to_string(entry.level) + "-"
                       + std::to_string(entry.time) + "-";
    char hex[3];
    for (char c : entry.name) {
        std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(c));
        name += hex;
    }
    return name + replay_suffix;
}

std::string row_replay_path(const HighScoreEntry &entry)
{
    return folder_of(scores_path) + row_file_name(entry);
}

bool replay_is_of(const ReplayFile &replay, const HighScoreEntry &entry)
{
    return replay.name == entry.name && replay.level == entry.level && replay.play_frames / 60 == entry.time
           && replay.score == entry.score;
}

static bool ends_with(const std::string &text, const std::string &end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void remove_replays_not_in(const HighScoreTable &table)
{
    const std::string folder = folder_of(scores_path);
    DIR *listing = opendir(folder.empty() ? "." : folder.c_str());
    if (!listing)
        return;
    while (const dirent *entry = readdir(listing)) {
        const std::string name = entry->d_name;
        // A row's file, or the temporary of a save of one cut short ("....rpl.1a2b3c4d").
        const bool row_file = name.compare(0, sizeof row_prefix - 1, row_prefix) == 0
                              && (ends_with(name, replay_suffix) || name.find(".rpl.") != std::string::npos);
        if (!row_file)
            continue;
        bool named = false;
        for (const HighScoreEntry &row : table.entries)
            named = named || row_file_name(row) == name;
        if (!named)
            unlinkat(dirfd(listing), entry->d_name, 0);
    }
    closedir(listing);
}
