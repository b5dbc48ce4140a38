// Sound building blocks for the generator: a fixed-seed noise source, oscillators, envelopes, filters and the stereo mixer.
#pragma once

#include <cstdint>
#include <vector>

constexpr int sample_rate = 44100;

// A xorshift generator with a fixed seed, so every run makes the same noise.
struct Rng {
    std::uint32_t state;
};
// White noise in [-1, 1).
float rng_noise(Rng &rng);

float midi_hz(float note);
long seconds_to_frames(float seconds);

// Oscillators take a phase in cycles; the band-limited ones also the phase step per sample.
float osc_sine(double phase);
float osc_saw(double phase, double step);
float osc_square(double phase, double step);
float osc_triangle(double phase);
// Advances a phase by one sample at the given frequency, wrapping to [0, 1).
double phase_advance(double phase, float hz);

// Attack, decay, sustain level and release in seconds; the note is held for `held` seconds.
struct Adsr {
    float attack, decay, sustain, release;
};
float adsr_level(const Adsr &env, float t, float held);
// Exponential fall from 1 with time constant tau, for percussive sounds.
float exp_decay(float t, float tau);

// A state-variable filter (trapezoidal form): stable under fast cutoff sweeps.
struct Svf {
    float ic1 = 0, ic2 = 0;
};
struct SvfOut {
    float low, band, high;
};
SvfOut svf_step(Svf &svf, float in, float cutoff_hz, float resonance);

using Mono = std::vector<float>;
struct Stereo {
    std::vector<float> left, right;
};
Stereo make_stereo(long frames);
long frame_count(const Stereo &sound);

// Adds a mono voice at `start` with equal-power pan (-1 left, +1 right). With `wrap` the
// voice's tail past the end continues from the start, which keeps a loop seamless.
void mix_voice(Stereo &out, const Mono &voice, long start, float gain, float pan, bool wrap);

// Adds `from` (no longer than `into`) at `gain`: a bus mixed down into the main mix.
void mix_bus(Stereo &into, const Stereo &from, float gain);

// A ping-pong feedback delay added under the dry sound. A looped sound runs through it
// twice and keeps the second pass, so the echoes that cross the loop point reach the start.
void add_echo(Stereo &sound, float seconds, float feedback, float wet, bool loop);

// Soft clipping: scales the peak to `drive` and bends it through tanh, which rounds the
// loudest peaks and lifts the body of the sound. Stateless, so loops stay seamless.
void saturate(Stereo &sound, float drive);

// Removes DC with a gentle high-pass, then scales the peak to `peak` (full scale is 1);
// a one-shot sound also fades out over its last moments.
// A loop is filtered twice round so its start carries the filter state of its end.
void finish_sound(Stereo &sound, float peak, bool loop);
