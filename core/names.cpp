// The names a player can enter for the high-score table: which characters and how many.
#include "core/names.h"

bool character_is_enterable(int code)
{
    return (code >= 66 && code <= 122) || code == ' ';
}

bool name_is_enterable(const std::string &name)
{
    if (name.size() > longest_name)
        return false;
    for (char c : name) {
        if (!character_is_enterable(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}
