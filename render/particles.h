// Particle effects: definitions, emission, movement, drawing and the pool of explosions.
#pragma once

#include <string>

struct Sprite;

// No definition file can make one effect hold more live particles than this.
constexpr int max_live_particles = 4000;
constexpr int explosion_slots = 50;

struct Particle {
    float x, y;
    float dir_x, dir_y;
    float life;
    float speed;
    float size;
    float angle;
    float alpha;
    float r, g, b;
    float colour_step1[3];
    float colour_step2[3];
    Particle *next;
};

struct ParticleEffect {
    Particle *particles;
    float emit_credit;
    int age;
    int stage_threshold[7];
    float fade_step;
    int start_delay;
    int duration;
    float base_angle;
    int angle_spread;
    float base_alpha;
    float base_speed;
    float base_size;
    float spin;
    float base_life;
    float gravity;
    float emission_rate;
    float alpha_range;
    float life_range;
    float rate_range;
    float size_range;
    float speed_range;
    float spin_range;
    float jitter;
    float emitter_x, emitter_y;
    float spread_x, spread_y;
    float start_colour[3];
    float colour_range[3];
    int fade_frames;
    float stage_speed[7];
    float stage_gravity[7];
    float stage_rate[7];
    float stage_size[7];
    float stage_alpha[7];
    float colour_key0[3];
    float colour_key1[3];
    float colour_key2[3];
    int colour_change;
    int stage_percent[7];
    int direction_count;
    int live_count;  // particles in the list, kept for the cap
};

// Slot 0 is the explosion template; a timer of 0 marks a free slot. Set up at start-up.
extern ParticleEffect explosion_pool[explosion_slots];
extern int explosion_timers[explosion_slots];
extern ParticleEffect stars_effect;

float random_fraction(float range);
void load_particle_effect(ParticleEffect &effect, const std::string &file_name);
void setup_particle_effect(ParticleEffect &effect);
void step_particle_effect(ParticleEffect &effect);
void spawn_particle(ParticleEffect &effect);
void update_particles(ParticleEffect &effect);
void draw_particle_effect(ParticleEffect &effect, Sprite &sprite);
// Start-up: "part1.dat" into the pool's template and every slot, "stars.dat" into the
// star field with its emitter at (660, 110), every timer free.
void load_game_effects();
void spawn_explosion(float x, float y);
void step_and_draw_explosions();
void tick_explosions();
