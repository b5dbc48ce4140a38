// The language the game speaks: the catalogues it has, the player's choice, its file and the look-up of a text.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>

// A language with a catalogue, or English, which needs none.
struct Language {
    const char *code;  // the catalogue's folder under locale/, as gettext names it
};

// English first, then every language po/LINGUAS lists, in its order.
extern const Language languages[];
extern const int language_count;

// The index in languages of the language shown; 0 (English) before set_language is first called.
// Changed only by set_language: at start-up and by the options page's language row.
extern int language;

// A text the player sees, in the language shown (UTF-8): English shows msgid itself.
std::string_view tr(const char *msgid);
// A text of a context (msgctxt) where the same English word says something else elsewhere:
// a key's "left" is not the counter's "left".
std::string_view tr_in(const char *context, const char *msgid);
// Marks a text for the catalogues where it is defined (an array of texts) and gives it unchanged;
// tr looks it up where it is shown.
constexpr const char *text_id(const char *msgid)
{
    return msgid;
}
// The same for a text of a context, looked up with tr_in.
constexpr const char *text_in(const char *, const char *msgid)
{
    return msgid;
}
// A text with each "%s" in it replaced by the next of values, in order.
std::string fill_text(std::string_view pattern, std::initializer_list<std::string_view> values);
// A line the browser page's script made for the game to show: its English text, then a tab
// before each value for its "%s"s (the page's kolvaneLine). The text in the language shown,
// filled; a line without a tab is a text alone, and "" stays "".
std::string page_line(std::string_view line);

// The index of the first language the game has in wanted, a list of gettext's names with a
// colon between two ("de_DE.UTF-8:pt_BR:el"): a full name first, then its language alone ("pt" takes pt_BR); English, "C"
// or "POSIX" stop the search at English; 0 when none matches.
int language_matching(const std::string &wanted);
// The language of the environment: the desktop's variables, the browser's navigator.languages.
int environment_language();

// Shows the language from now on: its catalogue, read whole, is the one tr reads.
void set_language(int index);
// locale/LL/LC_MESSAGES/kolvane.mo beside the executable, where msgfmt's catalogue of a language is.
std::string catalogue_path(int index);
// The texts of a catalogue in GNU gettext's .mo format (either byte order): each msgid, after its
// context and a byte 4 where it has one, with its translation. Nothing when the file is missing,
// unreadable, over a megabyte, or damaged anywhere (an offset or a length outside it, a text
// without its end): the game then shows English.
std::unordered_map<std::string, std::string> read_catalogue(const std::string &path);

// "language.dat" in the folder of settings_path.
std::string language_path();
// The language the file names (its first line, a code of languages), or -1 when the file is
// missing, unreadable, longer than a code can be, or names no language the game has.
int read_language_file(const std::string &path);
// The language the file at path names, or else the environment's.
int chosen_language(const std::string &path);
// Writes the code and a line end through the settings' own safe save; failed as save_file sets it.
void save_language_file(const std::string &path, int index, bool &failed);
