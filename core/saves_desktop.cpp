// The desktop's edge under the saves: a save is on the disk once written.
#include "core/saves.h"

// A desktop save is on the disk when replace_file returns (it syncs the file and its folder).
void make_save_last(const std::string &, bool &)
{
}
