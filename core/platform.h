// The platform's edge below the screens: keys as the game knows them, the keyboard's state, saves made to last.
#pragma once

#include <SDL.h>

#include <string>

// Turns a key event from SDL into the game's own key codes, those of SDL 1.2; false when the
// event is to be dropped (a browser's auto-repeat of a held key). Other events pass unchanged.
bool take_platform_key(SDL_Event &event);
// Turns a pad's event from SDL into the pad the input layer knows.
void take_platform_pad(SDL_Event &event);
// Called at the top of each frame. True once, when a pad appears that the game should open now
// (the browser shows a pad only after one of its buttons was pressed); queues its events.
bool poll_platform_pad();
// SDL's own view of the keyboard, indexed by the game's key codes up to SDLK_LAST.
const Uint8 *platform_key_state();
// A key's name as SDL 1.2 gives it ("left", "space", "[+]", "unknown key" for a code without a key).
std::string platform_key_name(SDLKey key);
// Called after a save has replaced its file at path: where the file system is not the disk's
// (the browser's), this makes it last before the game goes on, and sets failed when it cannot.
void make_save_last(const std::string &path, bool &failed);
