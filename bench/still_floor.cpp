// The still floor: the least a still page can cost, a window that asks SDL for its events every
// frame on the game's schedule and draws nothing, while music plays with the game's mixer settings.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>

#include "bench/bench_support.h"

static void still_frame()
{
    SDL_PumpEvents();
}

static int usage()
{
    std::fprintf(stderr, "usage: bench_still_floor MUSIC_FILE N\n");
    return 2;
}

int main(int argc, char *argv[])
{
    if (argc != 3)
        return usage();
    int width = 0;
    int height = 0;
    open_floor_video(width, height);
    SDL_GL_SwapBuffers();
    // The game's mixer: 44.1 kHz 16-bit stereo, 2048-sample buffers, its music at volume 38.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16LSB, 2, 2048) != 0) {
        std::fprintf(stderr, "no audio: %s\n", SDL_GetError());
        return 1;
    }
    Mix_Music *music = Mix_LoadMUS(argv[1]);
    if (music == nullptr || Mix_PlayMusic(music, -1) != 0) {
        std::fprintf(stderr, "no music from %s: %s\n", argv[1], Mix_GetError());
        return 1;
    }
    Mix_VolumeMusic(38);
    const Subject still{keep_nothing, still_frame};
    start_floor_schedule();
    measure_loop(still, wait_for_floor_frame, std::atoi(argv[2]));
    Mix_HaltMusic();
    Mix_FreeMusic(music);
    Mix_CloseAudio();
    SDL_Quit();
    return 0;
}
