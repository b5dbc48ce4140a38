// The names a player can enter for the high-score table: which characters and how many.
#pragma once

#include <cstddef>
#include <string>

// The longest name the name entry makes; a longer one read from "dex.dll" is cut to it.
constexpr std::size_t longest_name = 16;

// Whether the name entry takes the character with this key code: the letters, the keys
// [ \ ] ^ _ and backquote (91 to 96; 66 to 90 belong to no key) and the space bar.
bool character_is_enterable(int code);
// Whether the name entry can give this name: at most longest_name characters it takes (the
// empty name included, which committing at once gives).
bool name_is_enterable(const std::string &name);
