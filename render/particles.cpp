// Particle effects.
#include "render/particles.h"

ParticleEffect explosion_pool[explosion_slots];
int explosion_timers[explosion_slots];
ParticleEffect stars_effect;

float random_fraction(float) { return 0; }
void load_particle_effect(ParticleEffect &, const std::string &) {}
void setup_particle_effect(ParticleEffect &) {}
void step_particle_effect(ParticleEffect &) {}
void spawn_particle(ParticleEffect &) {}
void update_particles(ParticleEffect &) {}
void draw_particle_effect(ParticleEffect &, Sprite &) {}
void spawn_explosion(float, float) {}
void step_and_draw_explosions() {}
void tick_explosions() {}
