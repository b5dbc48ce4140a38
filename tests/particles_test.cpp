// Particle effects: definition files, emission, the direction rule, stages, drawing and the pool.
#include <gtest/gtest.h>

#include <SDL.h>
#include <GL/gl.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "core/files.h"
#include "render/particles.h"
#include "render/sprite.h"
#include "render/assets.h"
#include "resources/pack.h"
#include "render/texture.h"
#include "tests/support/test_support.h"

// Frees every particle the way the game does: a step at or past the duration.
static void free_all(ParticleEffect &effect)
{
    // The duration stays 0 afterwards, so a caller that goes on using the effect has to set it
    // again.
    effect.duration = 0;
    step_particle_effect(effect);
}

// Counts by walking the list, so that live_count can be checked against the particles that are
// really linked.
static int list_length(const ParticleEffect &effect)
{
    int n = 0;
    for (const Particle *p = effect.particles; p; p = p->next)
        ++n;
    return n;
}

// An endless effect whose particles live long and stand still, emitting at the given rate.
static ParticleEffect plain_effect(float rate)
{
    ParticleEffect effect{};
    effect.duration = -1;
    effect.emission_rate = rate;
    effect.base_life = 1000;
    effect.base_alpha = 1;
    effect.base_size = 1;
    // Setup derives values from the fields above, such as emit_credit from the rate and the stage
    // thresholds from the life, so it has to follow them. A test that later changes stage
    // percentages calls it again.
    setup_particle_effect(effect);
    return effect;
}

// The one particle that spawn_particle makes from the effect as it is.
static Particle spawned(ParticleEffect effect)
{
    // The parameter is a copy of the struct but still points at the caller's particles. Clearing
    // the list here keeps free_all below from freeing particles that the caller's effect still
    // holds.
    effect.particles = nullptr;
    effect.live_count = 0;
    spawn_particle(effect);
    const Particle p = *effect.particles;
    free_all(effect);
    return p;
}

// Each pair holds its own number as its value, so a field read out of order shows up with the
// number of the pair it took. The labels are made up, which shows that the loader goes by position
// and not by label.
TEST(ParticleFile, ReadsTheSeventyTwoPairsInOrderAndCopiesTheBirthColourAfterPair24)
{
    TempDir dir;
    std::string text;
    for (int n = 1; n <= 72; ++n)
        text += "label" + std::to_string(n) + " " + std::to_string(n) + "\n";
    write_file(dir.path + "all.dat", text);
    ParticleEffect e{};
    load_particle_effect(e, "all.dat");

    // The fields stand here in file order, so read[n - 1] belongs to pair n. The whole numbers up
    // to 72 are exact as floats, which allows the plain equality below.
    const std::vector<float> read = {
        float(e.start_delay), float(e.duration), e.emission_rate, e.rate_range,
        e.stage_rate[0], e.stage_rate[1], e.stage_rate[2], e.stage_rate[3], e.stage_rate[4], e.stage_rate[5],
        float(e.stage_percent[0]), float(e.stage_percent[1]), float(e.stage_percent[2]),
        float(e.stage_percent[3]), float(e.stage_percent[4]), float(e.stage_percent[5]),
        float(e.stage_percent[6]),
        e.start_colour[0], e.start_colour[1], e.start_colour[2],
        e.colour_range[0], e.colour_range[1], e.colour_range[2], float(e.colour_change),
        e.colour_key1[0], e.colour_key1[1], e.colour_key1[2], e.colour_key2[0], e.colour_key2[1], e.colour_key2[2],
        e.base_alpha, e.alpha_range, float(e.fade_frames),
        e.stage_alpha[0], e.stage_alpha[1], e.stage_alpha[2], e.stage_alpha[3], e.stage_alpha[4], e.stage_alpha[5],
        e.base_angle, float(e.angle_spread), e.base_life, e.life_range,
        e.stage_size[0], e.stage_size[1], e.stage_size[2], e.stage_size[3], e.stage_size[4], e.stage_size[5],
        e.base_size, e.size_range, e.base_speed, e.speed_range,
        e.stage_speed[0], e.stage_speed[1], e.stage_speed[2], e.stage_speed[3], e.stage_speed[4], e.stage_speed[5],
        e.gravity,
        e.stage_gravity[0], e.stage_gravity[1], e.stage_gravity[2], e.stage_gravity[3], e.stage_gravity[4],
        e.stage_gravity[5],
        e.spin, e.spin_range, e.jitter, e.spread_x, e.spread_y, float(e.direction_count)};
    ASSERT_EQ(read.size(), 72u);
    for (int n = 1; n <= 72; ++n)
        EXPECT_EQ(read[n - 1], float(n)) << "pair " << n;
    // Pairs 18 to 20 are the start colour. The loader copies them into the first colour key, which
    // has no pair of its own in the file.
    EXPECT_EQ(e.colour_key0[0], 18);
    EXPECT_EQ(e.colour_key0[2], 20);
    EXPECT_EQ(e.particles, nullptr);
    EXPECT_EQ(e.emitter_x, 0);
}

// A file that ends early, breaks off at a bad number or does not exist raises no error: fields
// already read keep the new values and the others keep what they held before the call.
TEST(ParticleFile, FieldsNotReachedKeepTheirValues)
{
    TempDir dir;
    auto pairs = [](int count) {
        std::string text;
        for (int n = 1; n <= count; ++n)
            text += "x " + std::to_string(n) + " ";
        return text;
    };
    write_file(dir.path + "to24.dat", pairs(24));
    write_file(dir.path + "to20.dat", pairs(20));
    write_file(dir.path + "garbage.dat", pairs(2) + "rate lots " + pairs(10));
    // The copy into colour_key0 is no extraction: it happens whatever the file held.
    struct Case {
        const char *file;
        float start_red;  // 4 = not read
        float duration;   // 7 = not read
        float emission_rate;  // 5 = not read
        float rate_range;     // 6 = not read
    };
    const Case cases[] = {
        {"to24.dat", 18, 2, 3, 4},
        {"to20.dat", 18, 2, 3, 4},
        {"garbage.dat", 4, 2, 0, 6},  // the failing extraction stores 0, the rest stays
        {"missing.dat", 4, 7, 5, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        // These starting values differ from what the files hold, so a field that was read can be
        // told from one left alone. The key starts at 9 and must end equal to the start colour,
        // even with no file. The life is pair 42, beyond the longest file here.
        ParticleEffect e{};
        e.start_colour[0] = 4;
        e.colour_key0[0] = 9;
        e.duration = 7;
        e.emission_rate = 5;
        e.rate_range = 6;
        e.base_life = 77;
        load_particle_effect(e, c.file);
        EXPECT_EQ(e.start_colour[0], c.start_red);
        EXPECT_EQ(e.colour_key0[0], c.start_red);
        EXPECT_EQ(e.duration, c.duration);
        EXPECT_EQ(e.emission_rate, c.emission_rate);
        EXPECT_EQ(e.rate_range, c.rate_range);
        EXPECT_EQ(e.base_life, 77);
    }
}

// Credit is compared before the frame's share, 60 / 60 = 1, is added. Frame 1 finds 1, makes
// nothing and leaves 2; frame 2 finds 2, makes one particle and is back at 2. So after frame n
// there are n - 1 particles.
TEST(Emission, RateSixtyOwesOneAtFirstThenMakesOnePerFrame)
{
    std::srand(1);
    ParticleEffect e = plain_effect(60);
    EXPECT_EQ(e.emit_credit, 1);
    step_particle_effect(e);
    EXPECT_EQ(e.live_count, 0) << "1 is not above 1";
    EXPECT_EQ(e.emit_credit, 2);
    for (int frame = 2; frame <= 6; ++frame) {
        step_particle_effect(e);
        EXPECT_EQ(e.live_count, frame - 1);
    }
    EXPECT_EQ(list_length(e), e.live_count);
    free_all(e);
}

TEST(Emission, StartDelayFiveGivesTheFirstParticleAtAgeSix)
{
    std::srand(1);
    ParticleEffect e = plain_effect(600);
    e.start_delay = 5;
    // The age limit ends the loop if no particle ever comes, so a failure shows in the age check
    // instead of hanging the test. Emission needs an age above the delay, hence 6 and not 5.
    while (e.live_count == 0 && e.age < 20)
        step_particle_effect(e);
    EXPECT_EQ(e.age, 6);
    free_all(e);
}

// Between two axes the direction changes linearly with the angle: 45 gives (0.5, 0.5) and not
// (0.707, 0.707), so the same speed covers less ground on a diagonal. A negative angle is not
// turned into its positive equal: -45 stays on the first quadrant's line, 1 + 45 / 90 = 1.5 across
// and -0.5 down, while 315 gives (0.5, -0.5).
TEST(Direction, FollowsTheDiamondNotTheCircle)
{
    struct Case {
        float angle, dir_x, dir_y;
    };
    const Case cases[] = {{0, 1, 0},   {45, 0.5f, 0.5f}, {90, 0, 1},         {180, -1, 0},
                          {270, 0, -1}, {315, 0.5f, -0.5f}, {-45, 1.5f, -0.5f}};
    ParticleEffect e = plain_effect(0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.angle);
        e.base_angle = c.angle;
        const Particle p = spawned(e);
        EXPECT_EQ(p.angle, c.angle);
        EXPECT_FLOAT_EQ(p.dir_x, c.dir_x);
        EXPECT_FLOAT_EQ(p.dir_y, c.dir_y);
    }
}

TEST(Direction, AngleRanges)
{
    std::srand(7);
    ParticleEffect e = plain_effect(0);
    // With a direction count the spread is divided into equal steps, 360 / 4 = 90 degrees. The set
    // drops repeats, and 200 draws are plenty to meet all four angles.
    e.direction_count = 4;
    e.angle_spread = 360;
    std::set<float> four;
    for (int i = 0; i < 200; ++i)
        four.insert(spawned(e).angle);
    EXPECT_EQ(four, (std::set<float>{0, 90, 180, 270})) << "360 becomes 0";

    // Without a count the angle is the base plus a whole number of degrees below the spread, so
    // 165 with a spread of 30 runs from 165 to 194 and never reaches 195. The 3000 draws make it
    // practically certain that each of the 30 values turns up.
    e.direction_count = 0;
    e.angle_spread = 30;
    e.base_angle = 165;
    std::set<float> spread;
    for (int i = 0; i < 3000; ++i)
        spread.insert(spawned(e).angle);
    EXPECT_EQ(spread.size(), 30u);
    EXPECT_EQ(*spread.begin(), 165);
    EXPECT_EQ(*spread.rbegin(), 194);
    for (float a : spread)
        EXPECT_EQ(a, std::floor(a));

    e.angle_spread = 0;
    // One turn is taken off a large angle: 450 becomes 90, but 800 becomes 440 and stays there.
    e.base_angle = 450;
    EXPECT_EQ(spawned(e).angle, 90);
    e.base_angle = 800;
    EXPECT_EQ(spawned(e).angle, 440) << "360 is taken off once only";
}

// random_fraction of a number the generator gave: (n mod 10000) x range / 10000.
static float fraction_of(int drawn, float range)
{
    // For example 12345 with a range of 10 gives 2345 x 10 / 10000 = 2.345. The largest remainder
    // is 9999, so the result stays just below the range.
    return static_cast<float>(drawn % 10000) * range / 10000.0f;
}

// A new particle draws its random numbers in this order: x and y (always), then speed, size and
// alpha only where their range is not 0, the angle only with a spread or a count, the life only
// with a range, then red, green and blue (always). The numbers come from the same seed.
TEST(Spawn, DrawsItsRandomNumbersInOrderAndOnlyWhereARangeAsksForOne)
{
    ParticleEffect e = plain_effect(0);
    e.emitter_x = 100;
    e.emitter_y = 200;
    e.spread_x = 10;
    e.spread_y = 20;
    e.base_speed = 1;
    e.base_size = 2;
    e.base_alpha = 0.5f;
    e.base_angle = 30;
    e.base_life = 40;
    const float start[3] = {0.1f, 0.2f, 0.3f}, range[3] = {1, 2, 4};
    for (int c = 0; c < 3; ++c) {
        e.start_colour[c] = start[c];
        e.colour_range[c] = range[c];
    }
    // The first pass uses ten numbers, the second only five: x, y, red, green and blue.
    for (bool ranges : {true, false}) {
        SCOPED_TRACE(ranges);
        e.speed_range = ranges ? 3 : 0;
        e.size_range = ranges ? 0.5f : 0;
        e.alpha_range = ranges ? 0.25f : 0;
        e.angle_spread = ranges ? 90 : 0;
        e.life_range = ranges ? 50 : 0;
        std::srand(99);
        // Ten numbers for the fullest particle and one more to compare with the number that
        // follows it.
        int drawn[11];
        for (int &n : drawn)
            n = std::rand();
        // Seeding again replays the sequence just recorded, so drawn[i] is the very number the
        // particle received. Nothing else may call rand between here and the reading of "after".
        std::srand(99);
        const Particle p = spawned(e);
        const int after = std::rand();

        // The index moves on only in the branch of the conditional that is taken, so a property
        // without a range uses up no recorded number and the later properties stay in step.
        int i = 0;
        EXPECT_FLOAT_EQ(p.x, 100 + fraction_of(drawn[i++], 10));
        EXPECT_FLOAT_EQ(p.y, 200 + fraction_of(drawn[i++], 20));
        EXPECT_FLOAT_EQ(p.speed, ranges ? 1 + fraction_of(drawn[i++], 3) : 1);
        EXPECT_FLOAT_EQ(p.size, ranges ? 2 + fraction_of(drawn[i++], 0.5f) : 2);
        EXPECT_FLOAT_EQ(p.alpha, ranges ? 0.5f + fraction_of(drawn[i++], 0.25f) : 0.5f);
        // The angle does not go through random_fraction: it is a whole remainder, so 90 gives 0 to
        // 89 degrees on top of 30.
        EXPECT_EQ(p.angle, ranges ? static_cast<float>(30 + drawn[i++] % 90) : 30);
        EXPECT_FLOAT_EQ(p.life, ranges ? 40 + fraction_of(drawn[i++], 50) : 40);
        EXPECT_FLOAT_EQ(p.r, 0.1f + fraction_of(drawn[i++], 1));
        EXPECT_FLOAT_EQ(p.g, 0.2f + fraction_of(drawn[i++], 2));
        EXPECT_FLOAT_EQ(p.b, 0.3f + fraction_of(drawn[i++], 4));
        EXPECT_EQ(after, drawn[i]) << "the particle drew " << i << " numbers, no more";
    }
}

// Each frame a particle with spin turns by it (360 taken off once above 359) and takes its
// direction afresh from the new angle; then gravity is added to the vertical direction, so
// with spin it is a constant offset and without spin it accumulates; then it moves by
// direction x speed (4 here), from (0, 0).
TEST(Update, SpinTurnsTheDirectionAndGravityAddsToIt)
{
    struct Case {
        float angle, spin, gravity;
        float angle_after[2], x[2], y[2];  // after the first and the second frame
    };
    // In the first row the vertical direction grows to 0.25 and then 0.5, so y goes 1, then 1 + 2
    // = 3. In the second, the full turn renews the direction each frame and y goes 1, 2. In the
    // last, 340 + 30 - 360 = 10 gives x = 4 x (1 - 10 / 90) = 32 / 9, and 40 then adds 4 x 5 / 9.
    const Case cases[] = {
        {0, 0, 0.25f, {0, 0}, {4, 8}, {1, 3}},
        {0, 360, 0.25f, {0, 0}, {4, 8}, {1, 2}},
        {0, 90, 0.25f, {90, 180}, {0, -4}, {5, 6}},
        {340, 30, 0, {10, 40}, {32.0f / 9, 52.0f / 9}, {4.0f / 9, 20.0f / 9}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << ", spin " << c.spin);
        ParticleEffect e = plain_effect(0);
        e.base_angle = c.angle;
        e.base_speed = 4;
        e.spin = c.spin;
        e.gravity = c.gravity;
        spawn_particle(e);
        for (int frame = 0; frame < 2; ++frame) {
            // Calling the update directly leaves out emission and the ageing of the effect, so
            // only the one spawned particle moves.
            update_particles(e);
            EXPECT_FLOAT_EQ(e.particles->angle, c.angle_after[frame]) << frame;
            EXPECT_NEAR(e.particles->x, c.x[frame], 1e-5) << frame;
            EXPECT_NEAR(e.particles->y, c.y[frame], 1e-5) << frame;
        }
        free_all(e);
    }

    // A spin range adds one random part to each turn, drawn every frame.
    ParticleEffect e = plain_effect(0);
    e.spin = 10;
    e.spin_range = 20;
    spawn_particle(e);
    // The seed is set after the spawn because a new particle draws numbers of its own. The third
    // number then proves that two updates drew exactly two.
    std::srand(5);
    const int first = std::rand(), second = std::rand(), third = std::rand();
    std::srand(5);
    update_particles(e);
    update_particles(e);
    EXPECT_FLOAT_EQ(e.particles->angle, 10 + fraction_of(first, 20) + 10 + fraction_of(second, 20));
    EXPECT_EQ(std::rand(), third);
    free_all(e);
}

// With colour change a particle is born in the first colour key, not the start colour. Its life
// of 10 gives steps over half of it: towards the middle key, (key1 - key0) / 5, and towards the
// end key, (key2 - key1) / 5. After its life is counted down each frame it takes the first step
// while half the life left is above the effect's age (3), the second from then on.
TEST(Update, ColourChangeStepsTowardsTheMiddleKeyThenTheEndKey)
{
    ParticleEffect e = plain_effect(0);
    e.base_life = 10;
    e.colour_change = 1;
    const float key1[3] = {1, 0.5f, 0}, key2[3] = {1, 1, 1};
    for (int c = 0; c < 3; ++c) {
        // This colour matches none of the keys, so a particle born in it would fail the check for
        // black below.
        e.start_colour[c] = 0.9f;
        e.colour_key0[c] = 0;
        e.colour_key1[c] = key1[c];
        e.colour_key2[c] = key2[c];
    }
    e.age = 3;
    spawn_particle(e);
    // The reference stays valid through the loop because the particle's life only falls from 10 to
    // 5.
    const Particle &p = *e.particles;
    EXPECT_EQ(p.r + p.g + p.b, 0);
    struct Colour {
        float r, g, b;
    };
    // The five rows belong to lives 9, 8, 7, 6 and 5. Half of 7 is 3.5, still above the age of 3,
    // so the third row takes the first step (0.2, 0.1, 0). Half of 6 is 3, no longer above it, so
    // the fourth takes the second step (0, 0.1, 0.2).
    const Colour after[] = {{0.2f, 0.1f, 0}, {0.4f, 0.2f, 0}, {0.6f, 0.3f, 0}, {0.6f, 0.4f, 0.2f}, {0.6f, 0.5f, 0.4f}};
    for (const Colour &c : after) {
        update_particles(e);
        SCOPED_TRACE(p.life);
        EXPECT_NEAR(p.r, c.r, 1e-5);
        EXPECT_NEAR(p.g, c.g, 1e-5);
        EXPECT_NEAR(p.b, c.b, 1e-5);
    }
    free_all(e);
}

TEST(Update, FadesOverTheLastFadeFrames)
{
    ParticleEffect e = plain_effect(0);
    e.base_life = 20;
    e.fade_frames = 10;
    // Setup runs again because the life and the fade frames were changed after plain_effect had
    // called it.
    setup_particle_effect(e);
    spawn_particle(e);
    for (int frame = 1; frame <= 15; ++frame) {
        update_particles(e);
        // Frame 10 leaves a life of 10 and full alpha. From frame 11 on each frame takes off a
        // tenth, so frame 15, at life 5, shows 0.5.
        const float expected = frame < 11 ? 1.0f : 1.0f - 0.1f * float(frame - 10);
        EXPECT_NEAR(e.particles->alpha, expected, 1e-5) << "life " << e.particles->life;
    }
    free_all(e);
}

// A threshold is the percentage of base life plus life range, here 90 + 9 = 99, with the fraction
// cut off: 50 percent is 49.5 and gives 49, and 1 percent is 0.99 and gives 0.
TEST(Stages, ThresholdsComeFromTheLongestLife)
{
    ParticleEffect e = plain_effect(0);
    e.base_life = 90;
    e.life_range = 9;
    const int percent[7] = {100, 50, 33, 25, 0, 10, 1};
    for (int i = 0; i < 7; ++i)
        e.stage_percent[i] = percent[i];
    setup_particle_effect(e);
    const int expected[7] = {99, 49, 32, 24, 0, 9, 0};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(e.stage_threshold[i], expected[i]) << i;

    // The first percentage is the switch for all stages. With it at 0, setup leaves the old
    // threshold alone although the percentage for that slot is still 33.
    e.stage_percent[0] = 0;
    e.stage_threshold[2] = 1234;
    setup_particle_effect(e);
    EXPECT_EQ(e.stage_threshold[2], 1234) << "stages off: thresholds untouched";
}

// Thresholds 100, 50, 25, 0, 0, 0, 0.
static ParticleEffect staged_effect()
{
    ParticleEffect e = plain_effect(0);
    e.base_life = 100;
    const int percent[7] = {100, 50, 25, 0, 0, 0, 0};
    // Powers of ten make a sum tell which stages took part: 11 can only be the first and the
    // second together.
    const float value[6] = {1, 10, 100, 1000, 10000, 100000};
    for (int i = 0; i < 7; ++i)
        e.stage_percent[i] = percent[i];
    for (int i = 0; i < 6; ++i) {
        e.stage_size[i] = value[i];
        e.stage_rate[i] = value[i];
        e.stage_gravity[i] = -value[i];
    }
    // The first gravity value is the switch for the gravity stages: -1 keeps them off, and a test
    // that wants them sets it to 3.
    e.stage_gravity[0] = -1;  // gravity stages off
    setup_particle_effect(e);
    return e;
}

// Stage i covers the lives from threshold i down to threshold i + 1, both ends included, so a life
// on a border takes two stages: 50 adds 1 + 10 and 25 adds 10 + 100. At 0 the third stage and the
// three that run from 0 to 0 all apply, 100 + 1000 + 10000 + 100000 = 111100. A life of 101 lies
// above the first threshold and gets nothing.
TEST(Stages, ParticleIntervalsAreInclusive)
{
    ParticleEffect e = staged_effect();
    struct Case {
        float life, size_added;
    };
    const Case cases[] = {{60, 1}, {50, 11}, {30, 10}, {25, 110}, {10, 100}, {0, 111100}, {101, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.life);
        spawn_particle(e);
        Particle &p = *e.particles;
        // The stages go by the life as set here, before this frame's countdown.
        p.life = c.life;
        p.size = 0;
        update_particles(e);
        EXPECT_EQ(p.size, c.size_added);
        free_all(e);
        // The same effect serves the next case, and free_all has left its duration at 0, so it is
        // made endless again.
        e.duration = -1;
    }
}

// Unlike the particle stages, these leave out both ends: 50 and 25 match no stage and the rate
// stays 7, while 51 and 24 take 1 and 100. A matching stage overwrites the effect's own rate, so
// the value stays until another stage replaces it.
TEST(Stages, EmissionIntervalsAreStrictAndPersist)
{
    struct Case {
        int t;
        float rate;  // 7 = no stage applied
    };
    const Case cases[] = {{50, 7}, {51, 1}, {99, 1}, {100, 7}, {30, 10}, {25, 7}, {24, 100}, {1, 100}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.t);
        ParticleEffect e = staged_effect();
        e.start_delay = 3;
        e.emission_rate = 7;
        e.gravity = 0.5f;
        // The step raises the age by one before it looks at the stages, and the stage time counts
        // from the end of the start delay. For t = 51 the age is set to 53 and becomes 54, and 54
        // - 3 = 51.
        e.age = c.t + e.start_delay - 1;
        step_particle_effect(e);
        EXPECT_EQ(e.emission_rate, c.rate);
        EXPECT_EQ(e.gravity, 0.5f) << "gravity stages are off";
        free_all(e);
    }
    ParticleEffect e = staged_effect();
    e.stage_gravity[0] = 3;
    // This effect has no delay, so the step brings the stage time to 60, inside the first stage.
    e.age = 59;
    step_particle_effect(e);
    EXPECT_EQ(e.gravity, 3);
    free_all(e);
}

// A life of 1 becomes 0 in the first step and the particle stays; the second step makes it -1 and
// removes it. The duration works differently: the step in which the age reaches it frees all
// particles at once, however long they had left.
TEST(Removal, OnlyBelowZeroAndTheDurationFreesEverything)
{
    ParticleEffect e = plain_effect(0);
    e.base_life = 1;
    spawn_particle(e);
    step_particle_effect(e);
    ASSERT_EQ(e.live_count, 1) << "life 0 stays one more frame";
    EXPECT_EQ(e.particles->life, 0);
    step_particle_effect(e);
    EXPECT_EQ(e.live_count, 0);
    EXPECT_EQ(e.particles, nullptr);

    ParticleEffect ends = plain_effect(600);
    ends.duration = 5;
    for (int frame = 1; frame < 5; ++frame)
        step_particle_effect(ends);
    EXPECT_GT(ends.live_count, 20);
    step_particle_effect(ends);
    EXPECT_EQ(ends.particles, nullptr);
    EXPECT_EQ(ends.live_count, 0);
    step_particle_effect(ends);
    EXPECT_EQ(ends.particles, nullptr) << "nothing is emitted after the end";
}

// Extreme definitions must neither crash nor make the list grow past max_live_particles. A
// threshold too large for an int is clamped to INT_MAX, and a size that is not a number leaves the
// count and the list in agreement.
TEST(Hostile, DefinitionsAreCappedAndSurvived)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ParticleEffect e = plain_effect(1e9f);
    e.base_life = 1e30f;
    e.fade_frames = 0;
    e.angle_spread = INT_MIN;
    e.direction_count = -1;
    const int percent[7] = {100, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 7; ++i)
        e.stage_percent[i] = percent[i];
    e.stage_size[0] = nan;
    setup_particle_effect(e);
    EXPECT_EQ(e.stage_threshold[0], INT_MAX) << "1e30 clamped";
    EXPECT_EQ(e.stage_threshold[1], 0);
    for (int frame = 0; frame < 3; ++frame)
        step_particle_effect(e);
    EXPECT_EQ(e.live_count, max_live_particles);
    EXPECT_EQ(list_length(e), max_live_particles);
    free_all(e);

    // Comparisons with NaN are false, so a life like this gives no dependable moment of removal.
    // The test therefore asks only that the cap holds and that the list can still be freed.
    ParticleEffect odd = plain_effect(600);
    odd.base_angle = nan;
    odd.base_life = nan;
    odd.base_speed = inf;
    odd.life_range = -inf;
    odd.stage_percent[0] = 100;
    setup_particle_effect(odd);
    for (int frame = 0; frame < 3; ++frame)
        step_particle_effect(odd);
    EXPECT_LE(odd.live_count, max_live_particles);
    free_all(odd);
}

// The pool needs the window: stepping an explosion also draws it.
class Pool : public ::testing::Test {
protected:
    void SetUp() override
    {
        open_test_window();
        settings.effects_off = 0;
        // Slot 0 is the pattern that spawn_explosion copies into a free slot, and its duration
        // becomes that slot's timer. It holds no particles, so the struct copies below share none.
        explosion_pool[0] = plain_effect(600);
        explosion_pool[0].duration = 30;
        for (int i = 1; i < explosion_slots; ++i)
            explosion_pool[i] = explosion_pool[0];
        for (int &timer : explosion_timers)
            timer = 0;
    }

    // The pool is global, so particles left in it would carry over into the next test. The
    // durations this sets to 0 are put back by SetUp.
    void TearDown() override
    {
        for (ParticleEffect &slot : explosion_pool)
            free_all(slot);
    }

    // Each frame steps first and ticks second. An explosion with a timer of 30 is thus stepped 30
    // times, and its last step reaches the duration and empties the list before the timer falls to
    // 0.
    static void run_frames(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            step_and_draw_explosions();
            tick_explosions();
        }
    }
};

TEST_F(Pool, TakesTheFirstFreeSlotAndDropsWhenAllAreBusy)
{
    spawn_explosion(10, 20);
    spawn_explosion(30, 40);
    EXPECT_EQ(explosion_timers[1], 30);
    EXPECT_EQ(explosion_pool[1].emitter_x, 10);
    EXPECT_EQ(explosion_pool[1].emitter_y, 20);
    EXPECT_EQ(explosion_pool[2].emitter_x, 30);
    // Slot 0 is not used for an explosion even though its timer is 0; the search starts at slot 1.
    EXPECT_EQ(explosion_timers[0], 0);

    run_frames(10);
    EXPECT_EQ(explosion_pool[1].age, 10);
    EXPECT_GT(explosion_pool[1].live_count, 0);
    // A slot counts as free by its timer alone, so it can be taken again before its explosion has
    // reached the duration.
    explosion_timers[1] = 1;  // slot 1 is cut short on the next frame, particles still alive
    run_frames(1);
    EXPECT_EQ(explosion_timers[1], 0);
    spawn_explosion(50, 60);
    EXPECT_EQ(explosion_pool[1].emitter_x, 50) << "first free slot reused";

    // Slots 1 and 2 are busy, so the explosion started with i lands in slot i and its x tells
    // which slot it took.
    for (int i = 3; i < explosion_slots; ++i)
        spawn_explosion(float(i), 0);
    EXPECT_EQ(explosion_pool[48].emitter_x, 48);
    spawn_explosion(999, 999);
    for (int i = 1; i < explosion_slots; ++i)
        EXPECT_NE(explosion_pool[i].emitter_x, 999) << "49 busy slots drop the explosion";
}

// After 29 frames the timer is 1 and particles are still alive. Frame 30 brings the age to the
// duration, which frees them, and only then does the tick release the slot. The next explosion
// starts again at age 0.
TEST_F(Pool, ASlotIsEmptyWhenItsTimerRunsOutSoAReusedSlotHoldsNoParticles)
{
    spawn_explosion(100, 100);
    run_frames(29);
    EXPECT_GT(explosion_pool[1].live_count, 0);
    EXPECT_EQ(explosion_timers[1], 1);
    run_frames(1);
    EXPECT_EQ(explosion_timers[1], 0);
    EXPECT_EQ(explosion_pool[1].age, 30);
    EXPECT_EQ(explosion_pool[1].particles, nullptr);
    spawn_explosion(200, 200);
    EXPECT_EQ(explosion_pool[1].age, 0);
    EXPECT_EQ(explosion_pool[1].particles, nullptr);
}

TEST_F(Pool, DurationsZeroAndEndless)
{
    explosion_pool[0].duration = 0;
    spawn_explosion(1, 1);
    spawn_explosion(2, 2);
    EXPECT_EQ(explosion_pool[1].emitter_x, 2) << "a timer of 0 frees the slot at once";
    run_frames(3);
    EXPECT_EQ(explosion_pool[1].age, 0) << "never stepped";

    // A timer of -1 is not 0, so the slot never counts as free, and it is neither stepped nor
    // counted down. Once every slot holds such an explosion, further ones are dropped.
    explosion_pool[0].duration = -1;
    for (int i = 1; i < explosion_slots; ++i)
        spawn_explosion(float(i), 0);
    run_frames(3);
    for (int i = 1; i < explosion_slots; ++i) {
        EXPECT_EQ(explosion_timers[i], -1);
        EXPECT_EQ(explosion_pool[i].age, 0);
    }
    spawn_explosion(999, 0);
    for (int i = 1; i < explosion_slots; ++i)
        EXPECT_NE(explosion_pool[i].emitter_x, 999);
}

// The setting is consulted when an explosion starts, not while it runs: the second one gets no
// slot and its timer stays 0, while the first goes through all its 30 frames.
TEST_F(Pool, EffectsOffStartsNothingButRunningExplosionsFinish)
{
    spawn_explosion(5, 5);
    settings.effects_off = 1;
    spawn_explosion(6, 6);
    EXPECT_EQ(explosion_timers[2], 0);
    run_frames(30);
    EXPECT_EQ(explosion_pool[1].age, 30);
    EXPECT_EQ(explosion_timers[1], 0);
}

// A texture made with ImageMagick and loaded by the game's own loader.
static Sprite made_texture(const std::string &convert_args)
{
    // The folder is needed only until load_texture has read the picture; the returned sprite
    // refers to a texture that OpenGL holds.
    TempDir dir;
    std::filesystem::create_directory(dir.path + "media");
    // The arguments go into the shell command as they stand, so one string can carry several of
    // them. The convert program has to be installed for the tests that draw with such a texture.
    const std::string command = "convert " + convert_args + " '" + dir.path + "media/p.png'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    // The pack index is global, so an empty one replaces whatever an earlier test loaded into it.
    gfx_pack = PackIndex();
    Sprite sprite{};
    load_texture(sprite, "media/", "p.png");
    return sprite;
}

TEST(Drawing, ColourRuleAndAdditiveBlendRestored)
{
    open_test_window();
    Sprite white = made_texture("-size 16x16 xc:white");
    ASSERT_NE(white.texture, 0u);
    struct Case {
        int fade_frames;
        Rgba expected;
    };
    // Red at birth, green as the middle key: the particle's own colour shows only when
    // something can change its alpha.
    const Case cases[] = {{0, {255, 0, 0, 0}}, {10, {0, 255, 0, 0}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fade_frames);
        ParticleEffect e = plain_effect(0);
        e.start_colour[0] = e.colour_key0[0] = 1;
        e.colour_key1[1] = 1;
        e.colour_change = 1;
        e.fade_frames = c.fade_frames;
        e.emitter_x = 100;
        e.emitter_y = 200;
        spawn_particle(e);
        // The particle is made green by hand while its birth colour is red, so the pixel read back
        // tells whether the draw used the effect's start colour or the particle's own.
        e.particles->r = 0;
        e.particles->g = 1;
        e.particles->b = 0;
        e.particles->size = 2;
        clear_test_window();
        draw_particle_effect(e, white);
        // The particle's position is the top left corner of its quad. Size 2 times the 16 pixel
        // sprite gives 32 pixels, so 30 is inside and 34 is outside.
        const Rgba inside = read_screen_pixel(100 + 30, 200 + 30);
        EXPECT_EQ(inside.r, c.expected.r);
        EXPECT_EQ(inside.g, c.expected.g);
        EXPECT_EQ(read_screen_pixel(100 + 34, 200 + 16).r + read_screen_pixel(100 + 34, 200 + 16).g, 0)
            << "size 2 makes a 32 x 32 quad";
        EXPECT_EQ(white.width, 16) << "width restored";
        // Drawing sets its own blend function for the additive look. The usual one must be back
        // afterwards, or whatever is drawn next would be added as well.
        GLint src = 0, dst = 0;
        glGetIntegerv(GL_BLEND_SRC, &src);
        glGetIntegerv(GL_BLEND_DST, &dst);
        EXPECT_EQ(src, GL_SRC_ALPHA);
        EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
        free_all(e);
    }
}

// Writes the back buffer as a BMP for a person to look at.
static void save_screen(const std::string &path)
{
    std::vector<unsigned char> rgb(800 * 600 * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 800, 600, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    SDL_Surface *surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600, 24, 0xFF, 0xFF00, 0xFF0000, 0);
    // OpenGL delivers the bottom row first and the surface starts at the top, so row 0 is taken
    // from row 599. Rows are copied one by one because the surface's pitch may be wider than 800 x
    // 3 bytes.
    for (int y = 0; y < 600; ++y) {
        unsigned char *row = static_cast<unsigned char *>(surface->pixels) + y * surface->pitch;
        std::copy_n(&rgb[std::size_t(599 - y) * 800 * 3], 800 * 3, row);
    }
    SDL_SaveBMP(surface, path.c_str());
    SDL_FreeSurface(surface);
}

// Pixels of the back buffer in the box (screen coordinates) brighter than a faint glow.
static int lit_pixels(int left, int top, int width, int height)
{
    std::vector<unsigned char> rgb(std::size_t(width) * height * 3);
    glReadBuffer(GL_BACK);
    // Without this, rows are padded to four bytes: a box 90 pixels wide has rows of 270 bytes,
    // which would be written 272 apart and run past the end of the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The box is given from the top of the screen, while glReadPixels counts from the bottom. A
    // box at top 20 with height 60 starts at 600 - 20 - 60 = 520.
    glReadPixels(left, 600 - top - height, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    int lit = 0;
    for (std::size_t i = 0; i < rgb.size(); i += 3)
        lit += rgb[i] + rgb[i + 1] + rgb[i + 2] > 120;
    return lit;
}

TEST(Drawing, TheGameExplosionAndStarsFromTheirDefinitions)
{
    open_test_window();
    particle_sprite = made_texture("-size 16x16 radial-gradient:white-none");
    particle2_sprite = particle_sprite;
    program_dir = std::string(SOURCE_DIR) + "/data/";
    load_game_effects();
    // A definition file that is missing gives no error and leaves the fields alone, so these two
    // checks show that the real files were read.
    ASSERT_EQ(explosion_pool[0].duration, 60);
    ASSERT_EQ(stars_effect.duration, -1);

    std::srand(12345);
    // The settings are shared by the tests, and one of the Pool tests leaves the effects off,
    // which would keep every explosion here from starting.
    settings.effects_off = 0;
    // Four squares, 32 pixels apart, form a block in the middle, and the fifth lies off to the
    // lower left, outside the box that is measured for the bursts.
    const float squares[][2] = {{306, 262}, {338, 262}, {306, 294}, {338, 294}, {114, 486}};
    for (const auto &square : squares)
        spawn_explosion(square[0], square[1]);
    int most_live = 0;
    for (int frame = 1; frame <= 12; ++frame) {
        // Additive drawing piles up, so without clearing each frame the saved picture and the
        // pixel counts would hold the light of all twelve frames.
        clear_test_window();
        step_particle_effect(stars_effect);
        draw_particle_effect(stars_effect, particle2_sprite);
        step_and_draw_explosions();
        tick_explosions();
        most_live = std::max(most_live, explosion_pool[1].live_count);
    }
    save_screen(std::string(BINARY_DIR) + "/particles_explosion.bmp");
    EXPECT_GE(most_live, 20) << "a burst of a few dozen";
    EXPECT_LE(most_live, 60);
    EXPECT_GT(stars_effect.live_count, 20);
    EXPECT_GT(lit_pixels(250, 200, 200, 160), 500) << "the four bursts light the middle";
    EXPECT_EQ(lit_pixels(700, 20, 90, 60), 0) << "outside the well and the bursts stays black";

    // The pixel checks are done by now, so the window is no longer cleared and the stars are no
    // longer stepped.
    for (int frame = 13; frame <= 60; ++frame) {
        step_and_draw_explosions();
        tick_explosions();
        // Frame 58 comes before the duration of 60 frees everything, so an empty list here means
        // that the particles ran out of life by themselves.
        if (frame == 58) {
            EXPECT_EQ(explosion_pool[1].live_count, 0) << "the sparks have faded within a second";
        }
    }
    EXPECT_EQ(explosion_timers[1], 0);
    // The pool and the stars are global, so their particles are freed here for the tests that
    // follow.
    for (ParticleEffect &slot : explosion_pool)
        free_all(slot);
    free_all(stars_effect);
}
