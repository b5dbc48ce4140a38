// The blocks' colours: the game's own generator, seeded once a game, or the colours a replay of the first format recorded.
#pragma once

#include <cstdint>
#include <vector>

// Each game draws its blocks' colours from its own generator, seeded as the game starts, so
// that a seed and the player's input give the whole game again. The particles keep std::rand
// to themselves: what the effects draw changes no block.
void seed_block_colours(std::uint32_t seed);
// The seed of the next game (a recorded or a replayed one), given before new_game; without one
// given, new_game draws one (draw_game_seed).
void give_next_game_seed(std::uint32_t seed);
// Called by new_game: the generator seeded with the seed given for this game, or one drawn.
void start_game_colours();
// A replay of the first format recorded each square's colour (0 the level's first, 1 its
// second): they are given out in order instead, and once they run out the generator goes on.
// nullptr goes back to the generator alone. The list must outlive its use.
void play_recorded_colours(const std::vector<std::uint8_t> *colours);
// A new block's four colours, each first_colour or the one after with even odds.
void colour_new_block(int colours[4], int first_colour);

// A seed for a game nobody chose one for: two draws of std::rand, so that a run whose
// std::rand was seeded (the tests) plays the same games again.
std::uint32_t draw_game_seed();
