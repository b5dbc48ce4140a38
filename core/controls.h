// The play screen's actions, the key and pad input each is bound to, the touch screen's choices, and the file that keeps them.
#pragma once

#include <SDL.h>

#include <initializer_list>
#include <optional>
#include <string>

#include "core/action.h"
#include "core/pad_input.h"

// How a touch screen plays: the on-screen buttons or gestures on the picture, which hand the
// buttons that move the block are under, and whether a pressed button vibrates.
struct TouchChoices {
    bool gestures;
    bool left_handed;
    bool vibration_off;
};

// Each action's keyboard key and pad input, and the touch screen's choices. No two actions share
// a key or a pad input, and "back to the menu" always has the pad's Back, so a pad player can
// always leave a game.
struct Controls {
    SDLKey keys[action_count];
    PadInput pads[action_count];
    TouchChoices touch;
};

// The player's controls: the defaults until load_controls reads "controls.dat" at start-up,
// then changed only by the controls page (tests set them back to the defaults).
extern Controls controls;
// Set once at start-up, beside settings_path.
extern std::string controls_path;
// Whether the last save of "controls.dat" failed: set or cleared by every save.
extern bool controls_save_failed;

// The game's own keys: the arrows, the space bar, p, Escape; on the pad the directions, A,
// Start and Back; on a touch screen the buttons, moved by the right hand, vibrating.
Controls default_controls();

// The key bound to an action.
SDLKey action_key(Action action);
// Whether every one of the actions has its key of the game's own controls: the texts that name
// keys read as written while they have.
bool keys_are_the_games_own(std::initializer_list<Action> actions);
// The action a pad input stands for in play: the one it is bound to, or, for the one pad input
// no action has, the action it has by default (with the default controls B turns clockwise,
// as the down direction does).
Action pad_action(PadInput input);

// Whether a key may be bound: not the backquote (it hides the game), nor a lock key (SDL
// reports it held while its light is on), nor a key SDL has no code for.
bool key_can_be_bound(SDLKey key);
// Binds the key (or the pad input) to the action. Another action that had it takes this
// action's old one in exchange; that action is returned, action_count when there was none.
// The caller binds only what key_can_be_bound allows, and never a pad input to "back to the
// menu" nor the pad's Back to another action.
Action bind_key(Controls &bound, Action action, SDLKey key);
Action bind_pad(Controls &bound, Action action, PadInput input);

// The file's text: one line per action, in the order of Action, with the action's word, its
// key's SDL code and its pad input's word, as in "drop 32 a"; then, only when the touch choices
// are not the defaults, the line "touch SCHEME HAND VIBRATION" ("touch gestures left on"), so
// that a file of the keys and pad alone is written as before.
std::string controls_text(const Controls &bound);
// Controls from such a text, or nothing when it is anything else: a line missing, out of
// order or extra, an unknown word, a key that cannot be bound, a key or pad input twice, or
// "back to the menu" without the pad's Back. Without the touch line the touch choices are the
// defaults.
std::optional<Controls> parse_controls(const std::string &text);
// The pad input's word in the file and its name on the controls page.
const char *pad_input_word(PadInput input);

// Reads "controls.dat": the defaults when it is missing; when it cannot be read or is damaged,
// the defaults and one line in the log.
void load_controls(Controls &bound);
// Writes "controls.dat" with the crash-safe save; a failure sets controls_save_failed and logs.
void save_controls(const Controls &bound);
