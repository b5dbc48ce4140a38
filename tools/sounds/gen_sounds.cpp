// Entry point of the sound generator: makes the game's eight sounds and writes them as Ogg Vorbis files.
#include <cstdio>
#include <string>

#include "tools/sounds/ogg_writer.h"
#include "tools/sounds/sounds.h"

// Each file with its maker and its own fixed stream serial number.
struct SoundFile {
    const char *name;
    Stereo (*make)();
    int serial;
};

static const SoundFile sound_files[] = {
    {"m1.ogg", make_game_music, 0x4b4f0001},       {"m2.ogg", make_menu_music, 0x4b4f0002},
    {"explosion.ogg", make_explosion, 0x4b4f0003}, {"nextlevel.ogg", make_next_level, 0x4b4f0004},
    {"spadanie.ogg", make_falling, 0x4b4f0005},    {"ulozone.ogg", make_marked, 0x4b4f0006},
    {"greatscore.ogg", make_great_score, 0x4b4f0007}, {"badscore.ogg", make_bad_score, 0x4b4f0008},
};

// Moderate VBR quality: clean enough for synthesised sound, fast to encode.
static const float vorbis_quality = 0.4f;

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_sounds OUT_DIR\n");
        return 2;
    }
    const std::string out_dir = std::string(argv[1]) + "/";
    for (const SoundFile &file : sound_files) {
        const std::string path = out_dir + file.name;
        if (!write_ogg_vorbis(path, file.make(), file.serial, vorbis_quality)) {
            std::fprintf(stderr, "gen_sounds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
