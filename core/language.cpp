// The language the game speaks: the catalogues it has, the player's choice, its file and the look-up of a text.
#include "core/language.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <unordered_map>
#include <vector>

#include "core/files.h"
#include "core/program_dir.h"
#include "core/read_file.h"
#include "core/wanted_languages.h"

// The names of po/LINGUAS, with English, which has no catalogue, first.
const Language languages[] = {{"en"}, {"de"}, {"fr"}, {"es"}, {"it"}, {"pt_BR"}, {"pl"}, {"ru"}, {"el"}};
const int language_count = static_cast<int>(sizeof languages / sizeof languages[0]);

int language = 0;

// The shown language's catalogue: each msgid (after its context and a byte 4, where it has one)
// with its translation. Empty for English, and for a language whose file is missing or damaged.
static std::unordered_map<std::string, std::string> catalogue;

static std::string_view translation(const std::string &key, std::string_view msgid)
{
    const auto found = catalogue.find(key);
    return found == catalogue.end() || found->second.empty() ? msgid : std::string_view(found->second);
}

std::string_view tr(const char *msgid)
{
    if (catalogue.empty())
        return msgid;
    return translation(msgid, msgid);
}

// msgfmt keeps a text of a context under the context, a byte 4 and the text.
std::string_view tr_in(const char *context, const char *msgid)
{
    if (catalogue.empty())
        return msgid;
    return translation(std::string(context) + '\004' + msgid, msgid);
}

static std::string fill_from(std::string_view pattern, const std::string_view *next, const std::string_view *end)
{
    std::string text;
    std::string_view::size_type at = 0;
    for (std::string_view::size_type mark; (mark = pattern.find("%s", at)) != std::string_view::npos; at = mark + 2) {
        text += pattern.substr(at, mark - at);
        if (next != end)
            text += *next++;
    }
    text += pattern.substr(at);
    return text;
}

std::string fill_text(std::string_view pattern, std::initializer_list<std::string_view> values)
{
    return fill_from(pattern, values.begin(), values.end());
}

std::string page_line(std::string_view line)
{
    if (line.empty())
        return "";
    std::vector<std::string_view> fields;
    for (std::string_view::size_type tab; (tab = line.find('\t')) != std::string_view::npos; line.remove_prefix(tab + 1))
        fields.push_back(line.substr(0, tab));
    fields.push_back(line);
    const std::string msgid(fields[0]);
    return fill_from(tr(msgid.c_str()), fields.data() + 1, fields.data() + fields.size());
}

static int language_named(std::string_view code)
{
    for (int i = 0; i < language_count; ++i)
        if (code == languages[i].code)
            return i;
    return -1;
}

// "de_DE.UTF-8@euro" is tried as "de_DE", then "de"; a language alone also takes the one
// catalogue of that language with a territory ("pt" takes "pt_BR").
static int language_for(const std::string &name)
{
    const std::string full = name.substr(0, name.find_first_of(".@"));
    const std::string alone = full.substr(0, full.find('_'));
    if (full == "C" || full == "POSIX" || alone == "en")
        return 0;
    int found = language_named(full);
    if (found < 0)
        found = language_named(alone);
    for (int i = 1; found < 0 && i < language_count; ++i)
        if (std::string_view(languages[i].code).substr(0, alone.size() + 1) == alone + "_")
            found = i;
    return found;
}

int language_matching(const std::string &wanted)
{
    for (std::string::size_type at = 0; at < wanted.size();) {
        const std::string::size_type colon = std::min(wanted.find(':', at), wanted.size());
        const int found = colon > at ? language_for(wanted.substr(at, colon - at)) : -1;
        if (found >= 0)
            return found;
        at = colon + 1;
    }
    return 0;
}

int environment_language()
{
    return language_matching(platform_languages());
}

// A catalogue of ours is a few kilobytes; one of a megabyte is not one.
constexpr std::size_t catalogue_file_bound = 1 << 20;

// The .mo format: a magic number, a revision, the count of texts and the offsets of two tables of
// (length, offset) pairs, the msgids' and the translations'; either byte order.
struct MoFile {
    const std::vector<unsigned char> &bytes;
    bool swapped;
};

static bool read_word(const MoFile &file, std::uint64_t at, std::uint32_t &word)
{
    if (at + 4 > file.bytes.size())
        return false;
    const unsigned char *b = file.bytes.data() + at;
    word = file.swapped ? std::uint32_t(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3]
                        : std::uint32_t(b[3]) << 24 | b[2] << 16 | b[1] << 8 | b[0];
    return true;
}

// The string of entry i of the table at table_at: inside the file and followed by its NUL.
static bool read_entry(const MoFile &file, std::uint32_t table_at, std::uint32_t i, std::string &text)
{
    std::uint32_t length = 0, offset = 0;
    const std::uint64_t entry_at = table_at + 8ull * i;
    if (!read_word(file, entry_at, length) || !read_word(file, entry_at + 4, offset))
        return false;
    if (std::uint64_t(offset) + length >= file.bytes.size() || file.bytes[offset + length] != 0)
        return false;
    text.assign(reinterpret_cast<const char *>(file.bytes.data()) + offset, length);
    return true;
}

std::unordered_map<std::string, std::string> read_catalogue(const std::string &path)
{
    const auto bytes = read_file(path, catalogue_file_bound);
    std::unordered_map<std::string, std::string> texts;
    std::uint32_t magic = 0, count = 0, ids_at = 0, translations_at = 0;
    if (!bytes)
        return texts;
    MoFile file{*bytes, false};
    if (!read_word(file, 0, magic) || (magic != 0x950412de && magic != 0xde120495))
        return texts;
    file.swapped = magic == 0xde120495;
    if (!read_word(file, 8, count) || !read_word(file, 12, ids_at) || !read_word(file, 16, translations_at))
        return texts;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string id, text;
        if (!read_entry(file, ids_at, i, id) || !read_entry(file, translations_at, i, text))
            return {};
        texts.emplace(std::move(id), std::move(text));
    }
    return texts;
}

std::string catalogue_path(int index)
{
    return program_dir + "locale/" + languages[index].code + "/LC_MESSAGES/kolvane.mo";
}

void set_language(int index)
{
    language = index > 0 && index < language_count ? index : 0;
    catalogue.clear();
    if (language != 0)
        catalogue = read_catalogue(catalogue_path(language));
}

std::string language_path()
{
    return folder_of(settings_path) + "language.dat";
}

// "pt_BR\n" is the longest a file of ours holds.
constexpr std::size_t longest_language_file = 16;

int read_language_file(const std::string &path)
{
    const auto bytes = read_file(path, longest_language_file);
    if (!bytes)
        return -1;
    std::string text(bytes->begin(), bytes->end());
    if (text.empty() || text.back() != '\n')
        return -1;
    text.pop_back();
    return language_named(text);
}

void save_language_file(const std::string &path, int index, bool &failed)
{
    save_file(path, std::string(languages[index].code) + "\n", failed);
}

int chosen_language(const std::string &path)
{
    const int kept = read_language_file(path);
    return kept >= 0 ? kept : environment_language();
}
