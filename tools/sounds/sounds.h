// The game's eight sounds, each made from code: six effects and two seamless music loops.
#pragma once

#include "tools/sounds/synth.h"

// Peak level every sound is scaled to before encoding (about -2.5 dBFS), leaving
// headroom for the overshoot of lossy encoding.
constexpr float sound_peak = 0.75f;

Stereo make_explosion();
Stereo make_next_level();
Stereo make_falling();
Stereo make_marked();
Stereo make_great_score();
Stereo make_bad_score();

Stereo make_game_music();
Stereo make_menu_music();
