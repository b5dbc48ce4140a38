// The play screen's actions, the key and pad input each is bound to, and the file that keeps them.
#include "core/controls.h"

#include <cerrno>
#include <cstring>
#include <sstream>

#include "core/files.h"
#include "core/log.h"
#include "core/read_file.h"

Controls controls = default_controls();
std::string controls_path;
bool controls_save_failed;

// Far above the 100 bytes or so the game writes.
constexpr std::size_t controls_file_bound = 4096;

static const char *const action_words[action_count] = {"left", "right", "turn-ccw", "turn-cw",
                                                       "drop", "pause", "menu"};
static const char *const pad_words[pad_inputs] = {"left", "right", "up", "down", "a", "b", "start", "back"};
static const Action default_pad_actions[pad_inputs] = {action_left,      action_right, action_rotate_ccw,
                                                       action_rotate_cw, action_drop,  action_rotate_cw,
                                                       action_pause,     action_menu};

Controls default_controls()
{
    return Controls{{SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_SPACE, SDLK_p, SDLK_ESCAPE},
                    {pad_left, pad_right, pad_up, pad_down, pad_a, pad_start, pad_back},
                    {false, false, false}};
}

SDLKey action_key(Action action)
{
    return controls.keys[action];
}

bool keys_are_the_games_own(std::initializer_list<Action> actions)
{
    const Controls own = default_controls();
    for (const Action action : actions)
        if (controls.keys[action] != own.keys[action])
            return false;
    return true;
}

Action pad_action(PadInput input)
{
    for (int action = 0; action < action_count; ++action)
        if (controls.pads[action] == input)
            return static_cast<Action>(action);
    return default_pad_actions[input];
}

bool key_can_be_bound(SDLKey key)
{
    return key > SDLK_UNKNOWN && key < SDLK_LAST && key != SDLK_BACKQUOTE && key != SDLK_NUMLOCK
        && key != SDLK_CAPSLOCK && key != SDLK_SCROLLOCK;
}

// Gives value to slot action of the table; the action holding it before takes the old value.
template <typename Value>
static Action exchange(Value (&table)[action_count], Action action, Value value)
{
    Action other = action_count;
    for (int i = 0; i < action_count; ++i)
        if (i != action && table[i] == value)
            other = static_cast<Action>(i);
    if (other != action_count)
        table[other] = table[action];
    table[action] = value;
    return other;
}

Action bind_key(Controls &bound, Action action, SDLKey key)
{
    return exchange(bound.keys, action, key);
}

Action bind_pad(Controls &bound, Action action, PadInput input)
{
    return exchange(bound.pads, action, input);
}

const char *pad_input_word(PadInput input)
{
    return pad_words[input];
}

// The touch line's words, each choice's default first.
static const char *const scheme_words[2] = {"buttons", "gestures"};
static const char *const hand_words[2] = {"right", "left"};
static const char *const vibration_words[2] = {"on", "off"};

std::string controls_text(const Controls &bound)
{
    std::ostringstream text;
    for (int action = 0; action < action_count; ++action)
        text << action_words[action] << ' ' << bound.keys[action] << ' ' << pad_words[bound.pads[action]] << '\n';
    const TouchChoices &touch = bound.touch;
    if (touch.gestures || touch.left_handed || touch.vibration_off)
        text << "touch " << scheme_words[touch.gestures] << ' ' << hand_words[touch.left_handed] << ' '
             << vibration_words[touch.vibration_off] << '\n';
    return text.str();
}

// One of a choice's two words: false for the first, true for the second.
static bool read_choice(std::istream &in, const char *const (&words)[2], bool &choice)
{
    std::string word;
    if (!(in >> word) || (word != words[0] && word != words[1]))
        return false;
    choice = word == words[1];
    return true;
}

// The touch line, when there is one, ends the file.
static bool read_touch_line(std::istream &in, TouchChoices &touch)
{
    std::string word;
    if (!(in >> word))
        return true;
    std::string extra;
    return word == "touch" && read_choice(in, scheme_words, touch.gestures)
           && read_choice(in, hand_words, touch.left_handed) && read_choice(in, vibration_words, touch.vibration_off)
           && !(in >> extra);
}

static bool read_pad_word(std::istream &in, PadInput &input)
{
    std::string word;
    if (!(in >> word))
        return false;
    for (int i = 0; i < pad_inputs; ++i) {
        if (word == pad_words[i]) {
            input = static_cast<PadInput>(i);
            return true;
        }
    }
    return false;
}

static bool read_line(std::istream &in, int action, Controls &bound)
{
    std::string word;
    long code = 0;
    if (!(in >> word >> code) || word != action_words[action] || code < 0 || code >= SDLK_LAST)
        return false;
    bound.keys[action] = static_cast<SDLKey>(code);
    return read_pad_word(in, bound.pads[action]) && key_can_be_bound(bound.keys[action]);
}

static bool all_different(const Controls &bound)
{
    for (int a = 0; a < action_count; ++a)
        for (int b = a + 1; b < action_count; ++b)
            if (bound.keys[a] == bound.keys[b] || bound.pads[a] == bound.pads[b])
                return false;
    return true;
}

std::optional<Controls> parse_controls(const std::string &text)
{
    std::istringstream in(text);
    Controls bound{};
    for (int action = 0; action < action_count; ++action)
        if (!read_line(in, action, bound))
            return std::nullopt;
    if (!read_touch_line(in, bound.touch) || !all_different(bound) || bound.pads[action_menu] != pad_back)
        return std::nullopt;
    return bound;
}

// A file too large for the bound (read_file's EFBIG) is read as damaged.
void load_controls(Controls &bound)
{
    bound = default_controls();
    const std::optional<std::vector<unsigned char>> bytes = read_file(controls_path, controls_file_bound);
    if (!bytes && errno == ENOENT)
        return;
    if (!bytes && errno != EFBIG) {
        log_stream << "Unable to read controls.dat " << std::strerror(errno) << ", default controls used\n";
        return;
    }
    const std::optional<Controls> read = bytes ? parse_controls(std::string(bytes->begin(), bytes->end())) : std::nullopt;
    if (read)
        bound = *read;
    else
        log_stream << "Damaged controls.dat, default controls used\n";
}

void save_controls(const Controls &bound)
{
    save_file(controls_path, controls_text(bound), controls_save_failed);
}
