// The pack tool: builds, lists, extracts from and verifies ".def"/".pak" resource packs.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// The game reads at most this many entries from one index.
static constexpr std::size_t pack_capacity = 1000;

// One line of the index. The numbers are wider than the 32 bits parse_number lets through, so
// offset + size cannot overflow: at most 2147483647 + 2147483647 = 4294967294.
struct PackEntry {
    std::string name;
    long long offset;
    long long size;
};

struct PackPaths {
    std::string def;
    std::string pak;
};

// Thrown on bad input; main prints it and exits with status 1.
struct ToolError {
    // Holds no program name, since main puts "packtool: " in front.
    std::string message;
};

// Being noreturn lets read_index and find_entry end in a call to it without returning a value.
[[noreturn]] static void fail(const std::string &message)
{
    throw ToolError{message};
}

static void print_usage()
{
    std::cerr << "usage:\n"
                 "  packtool build PACK FILE...     make PACK.def and PACK.pak from FILEs\n"
                 "                                   (each stored under its bare file name)\n"
                 "  packtool list PACK              print name, offset and size of every entry\n"
                 "  packtool extract PACK NAME [OUT] write entry NAME to OUT (default: ./NAME)\n"
                 "  packtool unpack PACK DIR        write every entry into DIR\n"
                 "  packtool verify PACK            check that the index matches the data file\n"
                 "PACK is the pack's path with or without \".def\" or \".pak\", e.g. build/game/gfx\n";
}

static bool ends_with(const std::string &text, const std::string &tail)
{
    // The length is compared first because the unsigned subtraction would wrap round for a text
    // shorter than the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Strips one known ending and adds both, so "gfx", "gfx.def" and "gfx.pak" all give the same two
// paths. Only the last ending goes: "gfx.def.pak" gives "gfx.def.def" and "gfx.def.pak".
static PackPaths pack_paths(std::string pack)
{
    if (ends_with(pack, ".def") || ends_with(pack, ".pak"))
        pack.resize(pack.size() - 4);
    return {pack + ".def", pack + ".pak"};
}

static std::string bare_name(const std::string &path)
{
    // Both kinds of slash count on every platform. A path that ends in a slash gives an empty
    // name, which check_storable_name refuses.
    std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

static std::string read_file(const std::string &path)
{
    // Binary mode keeps line ends untranslated; offsets and sizes in the index count raw bytes.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail("cannot open " + path + ": " + std::strerror(errno));
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        fail("cannot read " + path);
    return bytes;
}

static void write_file(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        fail("cannot create " + path + ": " + std::strerror(errno));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the test after it also catches a write that fails
    // late, for example on a full disk.
    out.close();
    if (!out)
        fail("cannot write " + path);
}

// A whole decimal token with an optional sign that fits in 32 signed bits.
static bool parse_number(const std::string &token, long long &value)
{
    // Also guards token.back() below, which needs at least one character.
    if (token.empty())
        return false;
    // strtoll sets errno on overflow but does not clear it, so an old error would make a good
    // number fail.
    errno = 0;
    char *end = nullptr;
    value = std::strtoll(token.c_str(), &end, 10);
    // "12x" fails because parsing stops at the x, and "2147483648" because it is one above
    // INT_MAX. The value is stored even when the result is false, so callers must test the result
    // first.
    return errno == 0 && *end == '\0' && std::isdigit(static_cast<unsigned char>(token.back())) &&
           value >= INT_MIN && value <= INT_MAX;
}

// Reads the index strictly: name, offset and size triples ending with "end", nothing after it.
static std::vector<PackEntry> read_index(const std::string &def_path)
{
    // Tokens are split at any whitespace, so line breaks carry no meaning here; only the order of
    // the triples counts.
    std::istringstream in(read_file(def_path));
    std::vector<PackEntry> entries;
    std::string name, offset_text, size_text;
    while (in >> name) {
        // Entries are numbered from 1 in messages, hence the size of the list so far plus one.
        std::string where = def_path + ": entry " + std::to_string(entries.size() + 1) + " (\"" + name + "\")";
        if (!(in >> offset_text >> size_text))
            fail(where + ": missing offset or size");
        PackEntry entry{name, 0, 0};
        if (!parse_number(offset_text, entry.offset))
            fail(where + ": offset \"" + offset_text + "\" is not a 32-bit decimal number");
        if (!parse_number(size_text, entry.size))
            fail(where + ": size \"" + size_text + "\" is not a 32-bit decimal number");
        // Tested after the numbers are parsed, so the closing line needs two valid numbers too,
        // though their values are ignored. Extracting one more token lets trailing blanks and
        // newlines pass but no further text.
        if (name == "end") {
            std::string extra;
            if (in >> extra)
                fail(def_path + ": text after the \"end\" line: \"" + extra + "\"");
            return entries;
        }
        entries.push_back(entry);
    }
    // Reached when the tokens run out before an "end", as in a cut-off or empty index.
    fail(def_path + ": no \"end 0 0\" line after the last entry");
}

// Writes the form read_index accepts. With no entries the text is just the closing line.
static std::string index_text(const std::vector<PackEntry> &entries)
{
    std::string text;
    for (const PackEntry &entry : entries)
        text += entry.name + " " + std::to_string(entry.offset) + " " + std::to_string(entry.size) + "\n";
    return text + "end 0 0\n";
}

static long long file_size(const std::string &path)
{
    // Opening at the end makes the read position equal the size, without loading the data.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        fail("cannot open " + path + ": " + std::strerror(errno));
    return static_cast<long long>(in.tellg());
}

// Every problem of the index against its data file, one message each.
static std::vector<std::string> index_problems(const std::vector<PackEntry> &entries, long long pak_size)
{
    // Problems are gathered rather than thrown, so one run of verify reports them together.
    std::vector<std::string> problems;
    if (entries.size() > pack_capacity)
        problems.push_back(std::to_string(entries.size()) + " entries, but the game reads only the first " +
                           std::to_string(pack_capacity));
    std::set<std::string> names;
    for (const PackEntry &entry : entries) {
        // insert reports false when the name is already in the set, so a name listed three times
        // gives two messages.
        if (!names.insert(entry.name).second)
            problems.push_back("\"" + entry.name + "\" is listed more than once");
        if (entry.size <= 0)
            problems.push_back("\"" + entry.name + "\" has size " + std::to_string(entry.size) +
                               " (an entry needs at least one byte)");
        // An entry may end exactly at the end of the data: offset 90 with size 10 fits a file of
        // 100 bytes, size 11 does not.
        if (entry.offset < 0 || entry.offset + entry.size > pak_size)
            problems.push_back("\"" + entry.name + "\" (bytes " + std::to_string(entry.offset) + " to " +
                               std::to_string(entry.offset + entry.size) + ") lies outside the data file of " +
                               std::to_string(pak_size) + " bytes");
    }
    // Sorts a copy so that entries which overlap in the data become neighbours whatever their
    // order in the index.
    std::vector<PackEntry> by_offset = entries;
    std::sort(by_offset.begin(), by_offset.end(),
              [](const PackEntry &a, const PackEntry &b) { return a.offset < b.offset; });
    for (std::size_t i = 1; i < by_offset.size(); ++i) {
        const PackEntry &before = by_offset[i - 1];
        // Entries that merely touch pass: 0 + 10 against a next offset of 10 is fine, against 8 it
        // is an overlap. Sizes of zero or less were already reported above and are skipped.
        if (before.size > 0 && before.offset + before.size > by_offset[i].offset)
            problems.push_back("\"" + before.name + "\" and \"" + by_offset[i].name + "\" overlap");
    }
    return problems;
}

// Returns a reference into the caller's list, which must outlive it. With repeated names the first
// one wins.
static const PackEntry &find_entry(const std::vector<PackEntry> &entries, const std::string &name,
                            const std::string &def_path)
{
    for (const PackEntry &entry : entries)
        if (entry.name == name)
            return entry;
    fail(def_path + ": no entry named \"" + name + "\" (see packtool list)");
}

static std::string entry_bytes(const std::string &pak, const PackEntry &entry, const std::string &pak_path)
{
    // Must come before the casts, which would turn negative numbers into huge ones. It also
    // matters because substr quietly shortens a range that runs past the end.
    if (entry.offset < 0 || entry.size < 0 || entry.offset + entry.size > static_cast<long long>(pak.size()))
        fail(pak_path + ": entry \"" + entry.name + "\" lies outside the data file (run packtool verify)");
    return pak.substr(static_cast<std::size_t>(entry.offset), static_cast<std::size_t>(entry.size));
}

static void check_storable_name(const std::string &name, const std::string &path)
{
    if (name.empty())
        fail(path + ": no file name");
    // read_index would take such an entry for the closing line and stop there.
    if (name == "end")
        fail(path + ": a file named \"end\" cannot be stored (it marks the end of the index)");
    for (char c : name)
        if (std::isspace(static_cast<unsigned char>(c)))
            fail(path + ": the name \"" + name + "\" contains a blank, which the index cannot hold");
}

// Joins the files in the order given. Nothing is written until every input has been read and
// checked, so a bad input leaves an existing pack as it was.
static void build_pack(const PackPaths &paths, const std::vector<std::string> &files)
{
    if (files.empty())
        fail("build: no files given");
    if (files.size() > pack_capacity)
        fail("build: " + std::to_string(files.size()) + " files, but a pack holds at most " +
             std::to_string(pack_capacity));
    std::set<std::string> names;
    std::vector<PackEntry> entries;
    std::string pak;
    for (const std::string &path : files) {
        std::string name = bare_name(path);
        check_storable_name(name, path);
        // Names are compared without their folders, so "a/x.png" and "b/x.png" collide.
        if (!names.insert(name).second)
            fail(path + ": another file is already stored as \"" + name + "\"");
        std::string bytes = read_file(path);
        if (bytes.empty())
            fail(path + ": the file is empty; the game cannot load an empty entry");
        // Keeps every offset and size within INT_MAX, the range parse_number accepts when the
        // index is read back.
        if (pak.size() + bytes.size() > static_cast<std::size_t>(INT_MAX))
            fail(path + ": the data file would pass 2 GiB, beyond what the index can address");
        // The offset is the length of the data before this file is appended: files of 10 and 5
        // bytes get offsets 0 and 10. The append must therefore come after this line.
        entries.push_back({name, static_cast<long long>(pak.size()), static_cast<long long>(bytes.size())});
        pak += bytes;
    }
    write_file(paths.pak, pak);
    write_file(paths.def, index_text(entries));
}

// Reads the index alone, so it works even when the data file is absent.
static void list_pack(const PackPaths &paths)
{
    for (const PackEntry &entry : read_index(paths.def))
        std::cout << entry.name << " " << entry.offset << " " << entry.size << "\n";
}

static void extract_entry(const PackPaths &paths, const std::string &name, const std::string &out_path)
{
    // Kept in a named variable because the entry found below is a reference into it.
    const std::vector<PackEntry> entries = read_index(paths.def);
    const PackEntry &entry = find_entry(entries, name, paths.def);
    // The bytes are fetched and checked before write_file opens the output, so a failed lookup
    // neither creates nor truncates it.
    write_file(out_path, entry_bytes(read_file(paths.pak), entry, paths.pak));
}

// The folder must already exist, since opening a file does not create one. Entries are checked and
// written one at a time, so those before a refused entry stay on disk.
static void unpack_all(const PackPaths &paths, const std::string &dir)
{
    const std::vector<PackEntry> entries = read_index(paths.def);
    const std::string pak = read_file(paths.pak);
    for (const PackEntry &entry : entries) {
        check_storable_name(entry.name, paths.def);
        // The name becomes part of the output path; a slash or ".." would lead away from the
        // chosen folder.
        if (entry.name.find_first_of("/\\") != std::string::npos || entry.name == "..")
            fail(paths.def + ": entry \"" + entry.name + "\" names a folder; extract it by hand");
        write_file(dir + "/" + entry.name, entry_bytes(pak, entry, paths.pak));
    }
}

// Returns false for problems between index and data, after printing them. An index that cannot be
// parsed throws from read_index instead.
static bool verify_pack(const PackPaths &paths)
{
    const std::vector<PackEntry> entries = read_index(paths.def);
    const std::vector<std::string> problems = index_problems(entries, file_size(paths.pak));
    for (const std::string &problem : problems)
        std::cerr << "packtool: " << paths.def << ": " << problem << "\n";
    if (problems.empty())
        std::cout << paths.def << ": " << entries.size() << " entries, all inside " << paths.pak << "\n";
    return problems.empty();
}

// Gives the exit status: 0 for success, 1 when verify finds problems, 2 for wrong usage. An
// unknown command or a wrong number of arguments matches no branch and falls through to the usage
// text.
static int run(const std::vector<std::string> &args)
{
    if (args.size() < 2) {
        print_usage();
        return 2;
    }
    const std::string &command = args[0];
    const PackPaths paths = pack_paths(args[1]);
    if (command == "build" && args.size() >= 3) {
        build_pack(paths, std::vector<std::string>(args.begin() + 2, args.end()));
        return 0;
    }
    if (command == "list" && args.size() == 2) {
        list_pack(paths);
        return 0;
    }
    if (command == "extract" && (args.size() == 3 || args.size() == 4)) {
        // Without OUT the entry's own name serves as the path, relative to the current folder.
        extract_entry(paths, args[2], args.size() == 4 ? args[3] : args[2]);
        return 0;
    }
    if (command == "unpack" && args.size() == 3) {
        unpack_all(paths, args[2]);
        return 0;
    }
    if (command == "verify" && args.size() == 2)
        return verify_pack(paths) ? 0 : 1;
    print_usage();
    return 2;
}

int main(int argc, char **argv)
{
    try {
        // Skips argv[0], the program's name, so args[0] is the command.
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const ToolError &error) {
        std::cerr << "packtool: " << error.message << "\n";
        return 1;
    }
}
