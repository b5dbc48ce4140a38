// The platform's edge under the saves: a file replaced is made to last where the platform keeps it.
#pragma once

#include <string>

// Called after a save has replaced its file at path: where the file system is not the disk's
// (the browser's), this makes it last before the game goes on, and sets failed when it cannot.
void make_save_last(const std::string &path, bool &failed);
