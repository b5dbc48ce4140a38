// The blocks' colours: the game's own generator, seeded once a game, or the colours a replay of the first format recorded.
#include "game/block_colours.h"

#include <cstdlib>
#include <optional>

// A 32-bit xorshift: the same numbers on every platform, from a state that is never 0.
static std::uint32_t state = 1;
static const std::vector<std::uint8_t> *recorded = nullptr;
static std::size_t next_recorded = 0;
static std::optional<std::uint32_t> given_seed;

void seed_block_colours(std::uint32_t seed)
{
    // Mixed so that neighbouring seeds start far apart; 0 would stay 0 for ever.
    state = seed * 2654435761u ^ 0x9e3779b9u;
    if (state == 0)
        state = 1;
}

void give_next_game_seed(std::uint32_t seed)
{
    given_seed = seed;
}

void start_game_colours()
{
    seed_block_colours(given_seed ? *given_seed : draw_game_seed());
    given_seed.reset();
}

void play_recorded_colours(const std::vector<std::uint8_t> *colours)
{
    recorded = colours;
    next_recorded = 0;
}

static std::uint32_t next_number()
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

static int next_square()
{
    if (recorded != nullptr && next_recorded < recorded->size())
        return (*recorded)[next_recorded++];
    return static_cast<int>(next_number() >> 31);
}

void colour_new_block(int colours[4], int first_colour)
{
    for (int i = 0; i < 4; ++i)
        colours[i] = first_colour + next_square();
}

std::uint32_t draw_game_seed()
{
    const std::uint32_t high = static_cast<std::uint32_t>(std::rand()) & 0xffff;
    return high << 16 | (static_cast<std::uint32_t>(std::rand()) & 0xffff);
}
