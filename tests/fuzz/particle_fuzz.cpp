// Fuzzes the reader of a particle definition: any bytes load, set up and run for a second of frames
// with the number of live particles bounded.
#include <cstddef>
#include <cstdint>

#include "render/particles.h"
#include "tests/fuzz/fuzz_support.h"

constexpr int frames = 60;

static int list_length(const ParticleEffect &effect)
{
    int n = 0;
    for (const Particle *p = effect.particles; p; p = p->next)
        ++n;
    return n;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    write_input("effect.dat", data, size);
    static ParticleEffect effect;
    effect = ParticleEffect{};
    load_particle_effect(effect, "effect.dat");
    setup_particle_effect(effect);
    effect.emitter_x = 400;
    effect.emitter_y = 300;
    for (int frame = 0; frame < frames; ++frame) {
        step_particle_effect(effect);
        if (effect.live_count > max_live_particles || effect.live_count != list_length(effect))
            fuzz_fail("live particles above the cap or miscounted");
    }
    // The effect's last step frees every particle it holds.
    effect.duration = effect.age + 1;
    step_particle_effect(effect);
    if (effect.particles)
        fuzz_fail("the last step left particles behind");
    return 0;
}
