// The browser's edge under the saves: each save made to last in IndexedDB before the game goes on.
#include "core/saves.h"

#include <emscripten.h>

#include "core/log.h"

// The save that waits for IndexedDB, and whether another must follow it: the file system is
// written to the browser's store one sync at a time.
static bool *pending_failure = nullptr;
static std::string pending_name;

extern "C" EMSCRIPTEN_KEEPALIVE void kolvane_save_stored(int ok)
{
    if (!ok && pending_failure) {
        *pending_failure = true;
        log_stream << "Unable to save " << pending_name << " in the browser's storage\n";
    }
    pending_failure = nullptr;
}

// The game's frames stop until the browser has stored the files: the page that says a save
// is done, or failed, is drawn only once it is so. Syncs follow one another, never overlap.
void make_save_last(const std::string &path, bool &failed)
{
    if (failed)
        return;
    pending_failure = &failed;
    pending_name = path.substr(path.rfind('/') + 1);
    EM_ASM({ Module.kolvaneStoreSaves(); });
}
