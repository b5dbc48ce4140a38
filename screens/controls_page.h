// The controls page of the menu: the play screen's actions, each with its key and pad input, chosen by the player.
#pragma once

#include <SDL.h>

#include "core/pad_input.h"

// Shows the page ("controls"), with no action waiting and no message.
void open_controls_page();
// A key press the menu took this frame (pad_none for the keyboard, else the pad input behind
// it). On the controls page it binds the action waiting for one, or Escape (the pad's Back)
// cancels the wait; with none waiting, Escape (the pad's B or Back) leaves the page. Returns
// whether the page took it; the menu's own keys have it otherwise.
bool take_controls_key(SDLKey key, PadInput pad);
void controls_page();
