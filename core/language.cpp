// The language the game speaks: the catalogues it has, the player's choice, its file and the look-up of a text.
#include "core/language.h"

#include <libintl.h>

#include <algorithm>
#include <initializer_list>

#include "core/files.h"
#include "core/platform.h"
#include "core/read_file.h"

// The names of po/LINGUAS, with English, which has no catalogue, first.
const Language languages[] = {{"en"}, {"de"}, {"fr"}, {"es"}, {"it"}, {"pt_BR"}, {"pl"}, {"ru"}, {"el"}};
const int language_count = static_cast<int>(sizeof languages / sizeof languages[0]);

int language = 0;

std::string_view tr(const char *msgid)
{
    if (language == 0)
        return msgid;
    return dgettext(catalogue_domain, msgid);
}

// gettext keeps a text of a context under the context, a byte 4 and the text.
std::string_view tr_in(const char *context, const char *msgid)
{
    if (language == 0)
        return msgid;
    const std::string key = std::string(context) + '\004' + msgid;
    const char *found = dgettext(catalogue_domain, key.c_str());
    return found == key.c_str() ? msgid : found;
}

std::string fill_text(std::string_view pattern, std::initializer_list<std::string_view> values)
{
    std::string text;
    const std::string_view *next = values.begin();
    std::string_view::size_type at = 0;
    for (std::string_view::size_type mark; (mark = pattern.find("%s", at)) != std::string_view::npos; at = mark + 2) {
        text += pattern.substr(at, mark - at);
        if (next != values.end())
            text += *next++;
    }
    text += pattern.substr(at);
    return text;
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

void set_language(int index)
{
    language = index > 0 && index < language_count ? index : 0;
    use_catalogue(language == 0 ? nullptr : languages[language].code);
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
