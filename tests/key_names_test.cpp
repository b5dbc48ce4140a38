// The browser's key names, built here from the browser's own table, against SDL 1.2's names on the desktop.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "core/platform.h"
#include "tests/support/test_support.h"

// This program builds core/key_names_web.cpp with its platform_key_name named browser_key_name
// (tests/CMakeLists.txt), beside the desktop's own.
TEST(KeyNames, TheBrowserNamesEveryKeyAsSdlDoesOnTheDesktop)
{
    open_test_window();  // SDL 1.2 names its keys once its video is up
    ASSERT_STREQ(SDL_GetKeyName(SDLK_LEFT), "left");
    int named = 0;
    for (int code = 0; code < SDLK_LAST; ++code) {
        const SDLKey key = static_cast<SDLKey>(code);
        EXPECT_EQ(browser_key_name(key), SDL_GetKeyName(key)) << "code " << code;
        named += browser_key_name(key) != "unknown key";
    }
    EXPECT_GT(named, 200) << "keys with a name";
}
