// Particle effects: definition files, emission, movement, additive drawing and the explosion pool.
#include "render/particles.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "core/files.h"
#include "core/numbers.h"
#include "core/read_file.h"
#include "render/assets.h"
#include "render/draw.h"
#include "render/sprite.h"

ParticleEffect explosion_pool[explosion_slots];
int explosion_timers[explosion_slots];
ParticleEffect stars_effect;

float random_fraction(float range)
{
    return static_cast<float>(std::rand() % 10000) * range / 10000.0f;
}

// The base alone when the range is exactly 0, so that no random number is drawn then.
static float base_plus_range(float base, float range)
{
    return range == 0 ? base : base + random_fraction(range);
}

// The 72 pairs of a definition take about a kilobyte in the game's own files.
constexpr std::size_t definition_file_bound = 1 << 14;

template <typename T>
static void read_pair(std::istream &in, T &value)
{
    std::string label;
    in >> label >> value;
}

template <typename T>
static void read_pairs(std::istream &in, T *values, int count)
{
    for (int i = 0; i < count; ++i)
        read_pair(in, values[i]);
}

void load_particle_effect(ParticleEffect &effect, const std::string &file_name)
{
    std::istringstream in = read_text_file(program_dir + file_name, definition_file_bound);
    read_pair(in, effect.start_delay);
    read_pair(in, effect.duration);
    read_pair(in, effect.emission_rate);
    read_pair(in, effect.rate_range);
    read_pairs(in, effect.stage_rate, 6);
    read_pairs(in, effect.stage_percent, 7);
    read_pairs(in, effect.start_colour, 3);
    read_pairs(in, effect.colour_range, 3);
    read_pair(in, effect.colour_change);
    // The birth colour of colour change is copied here whether or not the file got this far.
    for (int c = 0; c < 3; ++c)
        effect.colour_key0[c] = effect.start_colour[c];
    read_pairs(in, effect.colour_key1, 3);
    read_pairs(in, effect.colour_key2, 3);
    read_pair(in, effect.base_alpha);
    read_pair(in, effect.alpha_range);
    read_pair(in, effect.fade_frames);
    read_pairs(in, effect.stage_alpha, 6);
    read_pair(in, effect.base_angle);
    read_pair(in, effect.angle_spread);
    read_pair(in, effect.base_life);
    read_pair(in, effect.life_range);
    read_pairs(in, effect.stage_size, 6);
    read_pair(in, effect.base_size);
    read_pair(in, effect.size_range);
    read_pair(in, effect.base_speed);
    read_pair(in, effect.speed_range);
    read_pairs(in, effect.stage_speed, 6);
    read_pair(in, effect.gravity);
    read_pairs(in, effect.stage_gravity, 6);
    read_pair(in, effect.spin);
    read_pair(in, effect.spin_range);
    read_pair(in, effect.jitter);
    read_pair(in, effect.spread_x);
    read_pair(in, effect.spread_y);
    read_pair(in, effect.direction_count);
}

// Divisions by zero here are IEEE float divisions (infinity or NaN), never integer ones.
void setup_particle_effect(ParticleEffect &effect)
{
    effect.emit_credit = effect.emission_rate / 60;
    effect.age = 0;
    effect.fade_step = 1.0f / static_cast<float>(effect.fade_frames);
    if (effect.stage_percent[0] != 0) {
        const float longest_life = effect.base_life + effect.life_range;
        for (int i = 0; i < 7; ++i)
            effect.stage_threshold[i] =
                truncate_to_int(longest_life / (100.0f / static_cast<float>(effect.stage_percent[i])));
    }
}

// A point on the diamond |x| + |y| = 1, linear between the axes: 0 is right, 90 is down.
static void direction_from_angle(Particle &p)
{
    const float a = p.angle;
    p.dir_x = a < 180 ? 1 - a / 90 : (a - 270) / 90;
    if (a < 90)
        p.dir_y = a / 90;
    else if (a <= 270)
        p.dir_y = (180 - a) / 90;
    else
        p.dir_y = (a - 360) / 90;
}

// Whole-degree offsets are worked out in 64 bits: a definition's spread and count may be any int.
static float spawn_angle(const ParticleEffect &effect)
{
    const std::int64_t count = effect.direction_count;
    const std::int64_t spread = effect.angle_spread;
    float angle = effect.base_angle;
    if (count != 0)
        angle += static_cast<float>((std::rand() % count + 1) * (spread / count));
    else if (spread != 0)
        angle += static_cast<float>(std::rand() % spread);
    // Deliberate: 360 is taken off once only, so an angle from a base above 359 may stay above it.
    if (angle > 359)
        angle -= 360;
    return angle;
}

static void spawn_colour(const ParticleEffect &effect, Particle &p)
{
    const float *birth = effect.start_colour;
    if (effect.colour_change != 0) {
        const float half = p.life * 0.5f;
        for (int c = 0; c < 3; ++c) {
            p.colour_step1[c] = (effect.colour_key1[c] - effect.colour_key0[c]) / half;
            p.colour_step2[c] = (effect.colour_key2[c] - effect.colour_key1[c]) / half;
        }
        birth = effect.colour_key0;
    }
    p.r = birth[0] + random_fraction(effect.colour_range[0]);
    p.g = birth[1] + random_fraction(effect.colour_range[1]);
    p.b = birth[2] + random_fraction(effect.colour_range[2]);
}

void spawn_particle(ParticleEffect &effect)
{
    Particle *p = new Particle();
    p->x = effect.emitter_x + random_fraction(effect.spread_x);
    p->y = effect.emitter_y + random_fraction(effect.spread_y);
    p->speed = base_plus_range(effect.base_speed, effect.speed_range);
    p->size = base_plus_range(effect.base_size, effect.size_range);
    p->alpha = base_plus_range(effect.base_alpha, effect.alpha_range);
    p->angle = spawn_angle(effect);
    direction_from_angle(*p);
    p->life = base_plus_range(effect.base_life, effect.life_range);
    spawn_colour(effect, *p);
    p->next = effect.particles;
    effect.particles = p;
    ++effect.live_count;
}

static void free_particles(ParticleEffect &effect)
{
    while (effect.particles) {
        Particle *next = effect.particles->next;
        delete effect.particles;
        effect.particles = next;
    }
    effect.live_count = 0;
}

static void remove_dead_particles(ParticleEffect &effect)
{
    Particle **link = &effect.particles;
    while (*link) {
        Particle *p = *link;
        if (p->life < 0) {
            *link = p->next;
            delete p;
            --effect.live_count;
        } else {
            link = &p->next;
        }
    }
}

// Emission stages compare the frames since emission began, strictly on both sides.
static void apply_emission_stages(ParticleEffect &effect)
{
    if (effect.stage_percent[0] == 0)
        return;
    const std::int64_t t = static_cast<std::int64_t>(effect.age) - effect.start_delay;
    for (int i = 0; i < 6; ++i) {
        if (effect.stage_threshold[i + 1] < t && t < effect.stage_threshold[i]) {
            if (effect.stage_rate[0] != -1)
                effect.emission_rate = effect.stage_rate[i];
            if (effect.stage_gravity[0] != -1)
                effect.gravity = effect.stage_gravity[i];
        }
    }
}

// The credit is spent while it is above 1, but never past the cap: a rate of 1e9 or a credit
// that no longer changes when 1 is taken off must not stall the frame or exhaust memory.
static void emit_particles(ParticleEffect &effect)
{
    apply_emission_stages(effect);
    while (effect.emit_credit > 1 && effect.live_count < max_live_particles) {
        spawn_particle(effect);
        effect.emit_credit -= 1;
    }
    effect.emit_credit += base_plus_range(effect.emission_rate, effect.rate_range) / 60;
}

void step_particle_effect(ParticleEffect &effect)
{
    // Saturates instead of overflowing after years of an endless effect.
    if (effect.age < INT_MAX)
        ++effect.age;
    if (effect.duration != -1 && effect.age >= effect.duration)
        free_particles(effect);
    else if (effect.age > effect.start_delay)
        emit_particles(effect);
    update_particles(effect);
    remove_dead_particles(effect);
}

// Particle stages compare the life left, inclusively: at a shared boundary two stages apply.
static void apply_particle_stages(const ParticleEffect &effect, Particle &p)
{
    if (effect.stage_percent[0] == 0)
        return;
    for (int i = 0; i < 6; ++i) {
        if (effect.stage_threshold[i + 1] <= p.life && p.life <= effect.stage_threshold[i]) {
            if (effect.stage_size[0] != 0)
                p.size += effect.stage_size[i];
            if (effect.stage_alpha[0] != 0)
                p.alpha += effect.stage_alpha[i];
            if (effect.stage_speed[0] != 0)
                p.speed = effect.stage_speed[i] + random_fraction(effect.speed_range);
        }
    }
}

static void update_particle(const ParticleEffect &effect, Particle &p)
{
    apply_particle_stages(effect, p);
    p.life -= 1;
    if (p.life < effect.fade_frames)
        p.alpha -= effect.fade_step;
    if (effect.spin != 0) {
        p.angle += base_plus_range(effect.spin, effect.spin_range);
        if (p.angle > 359)
            p.angle -= 360;
        direction_from_angle(p);
    }
    // Deliberate: without spin the direction is kept, so gravity accumulates frame after frame.
    p.dir_y += effect.gravity;
    p.x += p.dir_x * p.speed;
    p.y += p.dir_y * p.speed;
    // Deliberate: the half of life left is compared with the effect's age, not the particle's.
    if (effect.colour_change != 0) {
        const float *step = p.life * 0.5f > effect.age ? p.colour_step1 : p.colour_step2;
        p.r += step[0];
        p.g += step[1];
        p.b += step[2];
    }
}

void update_particles(ParticleEffect &effect)
{
    for (Particle *p = effect.particles; p; p = p->next)
        update_particle(effect, *p);
}

static int jitter_offset(const ParticleEffect &effect)
{
    if (effect.jitter == 0)
        return 0;
    return truncate_to_int(static_cast<float>(10000 - std::rand() % 20000) * effect.jitter / 10000);
}

// Particles carry their own colour only when something can make it differ from the effect's.
static bool particles_have_own_colour(const ParticleEffect &effect)
{
    return effect.alpha_range != 0 || effect.fade_frames != 0 || effect.stage_alpha[0] != 0;
}

void draw_particle_effect(ParticleEffect &effect, Sprite &sprite)
{
    set_blend(Blend::additive);
    bind_texture(sprite.texture);
    set_colour({effect.start_colour[0], effect.start_colour[1], effect.start_colour[2], effect.base_alpha});
    const float width = sprite.width;
    const float height = sprite.height;
    const bool own_colour = particles_have_own_colour(effect);
    for (Particle *p = effect.particles; p; p = p->next) {
        // Deliberate: one offset for both axes, so particles shake along the diagonal.
        const int j = jitter_offset(effect);
        sprite.x = p->x + j;
        sprite.y = p->y + j;
        sprite.width = width * p->size;
        sprite.height = height * p->size;
        if (own_colour) {
            if (effect.colour_change != 0)
                set_colour({p->r, p->g, p->b, p->alpha});
            else
                set_colour({effect.start_colour[0], effect.start_colour[1], effect.start_colour[2], p->alpha});
        }
        sprite_draw(sprite, true);
        sprite.width = width;
        sprite.height = height;
    }
    set_blend(Blend::normal);
}

void load_game_effects()
{
    load_particle_effect(explosion_pool[0], "part1.dat");
    setup_particle_effect(explosion_pool[0]);
    load_particle_effect(stars_effect, "stars.dat");
    setup_particle_effect(stars_effect);
    stars_effect.emitter_x = 660;
    stars_effect.emitter_y = 110;
    for (int i = 1; i < explosion_slots; ++i)
        explosion_pool[i] = explosion_pool[0];
    for (int &timer : explosion_timers)
        timer = 0;
}

void spawn_explosion(float x, float y)
{
    if (settings.effects_off == 1)
        return;
    for (int i = 1; i < explosion_slots; ++i) {
        if (explosion_timers[i] != 0)
            continue;
        // A slot is emptied by its last step; freeing again guards against a caller that
        // ticked without stepping, so the copy below can never orphan particles.
        free_particles(explosion_pool[i]);
        explosion_pool[i] = explosion_pool[0];
        explosion_pool[i].emitter_x = x;
        explosion_pool[i].emitter_y = y;
        explosion_timers[i] = explosion_pool[0].duration;
        return;
    }
}

void step_and_draw_explosions()
{
    for (int i = 1; i < explosion_slots; ++i) {
        if (explosion_timers[i] > 0) {
            step_particle_effect(explosion_pool[i]);
            draw_particle_effect(explosion_pool[i], particle_sprite);
        }
    }
}

void tick_explosions()
{
    for (int i = 1; i < explosion_slots; ++i) {
        if (explosion_timers[i] > 0)
            --explosion_timers[i];
    }
}
