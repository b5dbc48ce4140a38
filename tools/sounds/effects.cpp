// The six sound effects: explosion, next level, falling block, marked figure, and the two end-of-game phrases.
#include "tools/sounds/sounds.h"

#include "tools/sounds/voices.h"

// A brass section note: the filter opens with the amplitude, like a horn's lip buzz.
static const Patch brass = {
    1.0f, 0.0f, 0.0f, 2, 7.0f, {0.035f, 0.12f, 0.75f, 0.18f}, 350.0f, 0.0f, 1.0f, 2600.0f, 0.15f, 10.0f, 5.5f};
// The same horn muted and darker, for the disappointed phrase.
static const Patch muted_brass = {
    1.0f, 0.3f, 0.0f, 2, 5.0f, {0.06f, 0.15f, 0.7f, 0.25f}, 250.0f, 0.0f, 1.0f, 1100.0f, 0.35f, 0.0f, 5.5f};
// A short square pluck with a bright start.
static const Patch pluck = {
    0.3f, 1.0f, 0.0f, 1, 0.0f, {0.003f, 0.12f, 0.25f, 0.12f}, 900.0f, 4500.0f, 0.05f, 0.0f, 0.1f, 0.0f, 0.0f};
// A pure sine, gliding, for the low thump and the falling tone.
static const Patch sine = {
    0.0f, 0.0f, 1.0f, 1, 0.0f, {0.004f, 0.1f, 0.8f, 0.35f}, 8000.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f};

Stereo make_explosion()
{
    Rng rng{0x5eed0001u};
    Stereo out = make_stereo(seconds_to_frames(1.8f));
    mix_voice(out, voice_tone(sine, 75.0f, 30.0f, 0.35f), 0, 1.0f, 0.0f, false);
    // A bright crack falling into a long low rumble, slightly different left and right.
    const Adsr crack = {0.002f, 0.12f, 0.3f, 0.35f};
    const Adsr rumble = {0.004f, 0.25f, 0.45f, 1.0f};
    for (float pan : {-0.5f, 0.5f}) {
        mix_voice(out, voice_noise_sweep(rng, 0.5f, 6000.0f, 900.0f, crack, 0.12f), 0, 0.9f, pan, false);
        mix_voice(out, voice_noise_sweep(rng, 1.5f, 900.0f, 70.0f, rumble, 0.3f), 0, 1.3f, pan, false);
    }
    // Debris: sparse crackles that thin out as the blast dies.
    for (int i = 0; i < 26; ++i) {
        float at = 0.05f + 0.9f * (0.5f + 0.5f * rng_noise(rng)) * (i / 26.0f);
        float pan = rng_noise(rng) * 0.8f;
        mix_voice(out, voice_hat(rng, 0.012f), seconds_to_frames(at), 0.25f * (1.0f - i / 30.0f), pan, false);
    }
    add_echo(out, 0.085f, 0.3f, 0.25f, false);
    saturate(out, 2.5f);
    finish_sound(out, sound_peak, false);
    return out;
}

Stereo make_next_level()
{
    Rng rng{0x5eed0002u};
    Stereo out = make_stereo(seconds_to_frames(2.2f));
    // C major climbing two octaves, then a ringing chord on top.
    const int climb[] = {72, 76, 79, 84, 88, 91, 96};
    for (int i = 0; i < 7; ++i) {
        float pan = (i % 2 ? 0.45f : -0.45f);
        mix_voice(out, voice_note(pluck, midi_hz(climb[i]), 0.07f), seconds_to_frames(0.065f * i), 0.5f, pan, false);
    }
    for (int pitch : {84, 88, 91, 96})
        mix_voice(out, voice_bell(midi_hz(pitch), 1.6f, 0.6f), seconds_to_frames(0.46f), 0.22f, (pitch - 90) / 12.0f, false);
    const Adsr swell = {0.4f, 0.05f, 0.8f, 0.5f};
    mix_voice(out, voice_noise_sweep(rng, 1.0f, 500.0f, 7000.0f, swell, 0.45f), 0, 0.25f, 0.0f, false);
    add_echo(out, 0.13f, 0.35f, 0.3f, false);
    finish_sound(out, sound_peak, false);
    return out;
}

Stereo make_falling()
{
    Rng rng{0x5eed0003u};
    Stereo out = make_stereo(seconds_to_frames(0.5f));
    const Adsr whoosh = {0.07f, 0.1f, 0.7f, 0.22f};
    mix_voice(out, voice_noise_sweep(rng, 0.45f, 4200.0f, 350.0f, whoosh, 0.2f), 0, 1.0f, -0.3f, false);
    mix_voice(out, voice_noise_sweep(rng, 0.45f, 3600.0f, 300.0f, whoosh, 0.2f), 0, 1.0f, 0.3f, false);
    mix_voice(out, voice_tone(sine, 700.0f, 180.0f, 0.25f), 0, 0.18f, 0.0f, false);
    finish_sound(out, sound_peak, false);
    return out;
}

Stereo make_marked()
{
    Stereo out = make_stereo(seconds_to_frames(1.4f));
    // Two struck notes a fourth apart, B5 then E6, with a soft octave underneath.
    mix_voice(out, voice_bell(midi_hz(83), 1.0f, 0.8f), 0, 0.6f, -0.25f, false);
    mix_voice(out, voice_bell(midi_hz(88), 1.1f, 0.8f), seconds_to_frames(0.07f), 0.7f, 0.25f, false);
    mix_voice(out, voice_bell(midi_hz(76), 1.1f, 0.2f), seconds_to_frames(0.07f), 0.3f, 0.0f, false);
    add_echo(out, 0.11f, 0.3f, 0.25f, false);
    finish_sound(out, sound_peak, false);
    return out;
}

Stereo make_great_score()
{
    Stereo out = make_stereo(seconds_to_frames(3.0f));
    // Three quick pick-up notes, a held tonic, a short step up and the final chord.
    struct Call {
        float at, held;
        int pitch;
    };
    const Call calls[] = {{0.0f, 0.09f, 67}, {0.13f, 0.09f, 67}, {0.26f, 0.09f, 67}, {0.39f, 0.38f, 72},
                          {0.84f, 0.1f, 71}, {0.98f, 0.1f, 74}, {1.12f, 1.2f, 79}};
    for (const Call &call : calls)
        mix_voice(out, voice_note(brass, midi_hz(call.pitch), call.held), seconds_to_frames(call.at), 0.55f, 0.15f, false);
    const float chord_at = 1.12f;
    for (int pitch : {48, 60, 64, 67, 72})
        mix_voice(out, voice_note(brass, midi_hz(pitch), 1.2f), seconds_to_frames(chord_at), 0.3f,
                  (pitch - 62) / 30.0f, false);
    for (float at : {0.39f, chord_at})
        mix_voice(out, voice_kick(0.6f), seconds_to_frames(at), 0.6f, 0.0f, false);
    for (int pitch : {84, 88, 91})
        mix_voice(out, voice_bell(midi_hz(pitch), 1.5f, 0.5f), seconds_to_frames(chord_at + 0.05f), 0.12f,
                  (pitch - 88) / 6.0f, false);
    add_echo(out, 0.16f, 0.3f, 0.2f, false);
    finish_sound(out, sound_peak, false);
    return out;
}

Stereo make_bad_score()
{
    Stereo out = make_stereo(seconds_to_frames(2.9f));
    // Three falling steps and a long last note that sags and wobbles.
    const int steps[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i)
        mix_voice(out, voice_note(muted_brass, midi_hz(steps[i]), 0.32f), seconds_to_frames(0.45f * i), 0.6f, 0.0f, false);
    Patch sagging = muted_brass;
    sagging.vibrato_cents = 45.0f;
    mix_voice(out, voice_tone(sagging, midi_hz(64), midi_hz(62.5f), 1.05f), seconds_to_frames(1.35f), 0.6f, 0.0f, false);
    mix_voice(out, voice_tone(sine, midi_hz(40), midi_hz(38.5f), 1.05f), seconds_to_frames(1.35f), 0.35f, 0.0f, false);
    add_echo(out, 0.2f, 0.2f, 0.15f, false);
    finish_sound(out, sound_peak, false);
    return out;
}
