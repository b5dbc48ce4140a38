// The generator's instruments: tuned synth voices, a bell and three drums, each rendered as a mono note.
#pragma once

#include "tools/sounds/synth.h"

// A subtractive synth voice: a mix of oscillators, detuned copies, an amplitude envelope
// and a low-pass filter whose cutoff follows a decaying pluck and the amplitude.
struct Patch {
    float saw, square, sine;  // oscillator mix
    int unison;               // 1 to 3 detuned copies
    float detune_cents;
    Adsr amp;
    float cutoff_hz;          // resting cutoff
    float pluck_hz, pluck_tau;  // extra cutoff at the note's start, decaying
    float follow_hz;          // extra cutoff times the amplitude envelope
    float resonance;
    float vibrato_cents, vibrato_hz;
};

// One note held for `held` seconds, gliding from `hz` to `end_hz` over the held time;
// the result includes the release tail.
Mono voice_tone(const Patch &patch, float hz, float end_hz, float held);
Mono voice_note(const Patch &patch, float hz, float held);

// Struck bar: inharmonic partials that die away faster the higher they are.
Mono voice_bell(float hz, float seconds, float brightness);

Mono voice_kick(float seconds);
Mono voice_snare(Rng &rng);
Mono voice_hat(Rng &rng, float tau);

// Noise through a band-pass whose centre moves from `from_hz` to `to_hz`, shaped by `env`.
Mono voice_noise_sweep(Rng &rng, float seconds, float from_hz, float to_hz, const Adsr &env, float held);
