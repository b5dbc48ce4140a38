// The generator's instruments: tuned synth voices, a bell and three drums, each rendered as a mono note.
#include "tools/sounds/voices.h"

#include <algorithm>
#include <cmath>

// Renders `seconds` of sound, calling `sample(t)` once per frame in time order.
template <class Sample>
static Mono render(float seconds, Sample sample)
{
    Mono out(seconds_to_frames(seconds));
    // Frames must run in order, since the callers' lambdas carry oscillator phases and filter
    // state from one call to the next.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = sample(static_cast<float>(i) / sample_rate);
    return out;
}

// A short linear fade to silence over the last `fade` seconds, so a cut note never clicks.
static float end_fade(float t, float seconds, float fade)
{
    // With a 0.25 s note and a 0.02 s fade the gain stays 1 until 0.23 s and is 0.5 at 0.24 s.
    return std::clamp((seconds - t) / fade, 0.0f, 1.0f);
}

// Turns a pitch offset into a frequency factor: 1200 cents gives 2, 0 gives 1 and -1200 gives 0.5.
static float cents_ratio(float cents)
{
    return std::pow(2.0f, cents / 1200.0f);
}

// The patch's oscillator mix at one phase; oscillators the patch leaves out cost nothing.
static float patch_oscillators(const Patch &patch, double phase, double step)
{
    float sum = 0.0f;
    if (patch.saw != 0.0f)
        sum += patch.saw * osc_saw(phase, step);
    if (patch.square != 0.0f)
        sum += patch.square * osc_square(phase, step);
    if (patch.sine != 0.0f)
        sum += patch.sine * osc_sine(phase);
    return sum;
}

// `patch.unison` must stay within 1 to 3, the size of the arrays below, and a gliding note needs
// `hz` and `held` above zero because both are divisors.
Mono voice_tone(const Patch &patch, float hz, float end_hz, float held)
{
    // Staggered starting phases keep the detuned copies from beginning in step.
    double phases[3] = {0.0, 0.37, 0.71};
    float detune[3];
    // Offsets are centred on the note: at 10 cents, three copies sit at -10, 0 and +10, two at -5
    // and +5, and one stays in tune.
    for (int u = 0; u < patch.unison; ++u)
        detune[u] = cents_ratio((u - (patch.unison - 1) * 0.5f) * patch.detune_cents);
    Svf filter;
    float glide_ratio = end_hz / hz;
    return render(held + patch.amp.release, [&](float t) {
        // The glide is even in pitch, not in hertz: 200 to 800 Hz passes 400 halfway. The clamp
        // holds `end_hz` through the release.
        float base = glide_ratio == 1.0f ? hz : hz * std::pow(glide_ratio, std::min(t / held, 1.0f));
        if (patch.vibrato_cents != 0.0f)
            base *= cents_ratio(patch.vibrato_cents * osc_sine(t * patch.vibrato_hz) * std::min(t / 0.4f, 1.0f));
        float sum = 0.0f;
        for (int u = 0; u < patch.unison; ++u) {
            float f = base * detune[u];
            double step = static_cast<double>(f) / sample_rate;
            sum += patch_oscillators(patch, phases[u], step);
            // Accumulating the phase keeps the wave continuous while glide and vibrato change `f`.
            phases[u] = phase_advance(phases[u], f);
        }
        float level = adsr_level(patch.amp, t, held);
        float cutoff = patch.cutoff_hz + patch.pluck_hz * exp_decay(t, patch.pluck_tau) + patch.follow_hz * level;
        // Dividing by the copy count keeps `unison` from raising the volume.
        return svf_step(filter, sum / patch.unison, cutoff, patch.resonance).low * level;
    });
}

Mono voice_note(const Patch &patch, float hz, float held)
{
    // Equal ends make the glide ratio 1, so the per-frame power is skipped.
    return voice_tone(patch, hz, hz, held);
}

Mono voice_bell(float hz, float seconds, float brightness)
{
    static const float ratios[] = {1.0f, 2.756f, 5.404f, 8.933f};
    static const float weights[] = {1.0f, 0.5f, 0.25f, 0.12f};
    return render(seconds, [&](float t) {
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k) {
            float f = hz * ratios[k];
            // Ratios ascend, so stopping here drops the higher partials too: at 2000 Hz the
            // fourth, 17866 Hz, is left out.
            if (f > 12000.0f)  // keeps high notes from a piercing top partial
                break;
            float weight = k == 0 ? 1.0f : weights[k] * brightness;
            // For a one-second bell the decay constants are 0.3, 0.12, 0.075 and about 0.055 s.
            sum += weight * osc_sine(static_cast<double>(f) * t) * exp_decay(t, seconds * 0.3f / (1.0f + 1.5f * k));
        }
        return sum * std::min(t / 0.002f, 1.0f) * end_fade(t, seconds, 0.05f);
    });
}

Mono voice_kick(float seconds)
{
    double phase = 0.0;
    return render(seconds, [&](float t) {
        float hz = 46.0f + 120.0f * exp_decay(t, 0.03f);
        float s = osc_sine(phase) * exp_decay(t, 0.15f) * end_fade(t, seconds, 0.02f);
        phase = phase_advance(phase, hz);
        return s;
    });
}

Mono voice_snare(Rng &rng)
{
    const float seconds = 0.25f;
    Svf filter;
    double phase = 0.0;
    return render(seconds, [&](float t) {
        float rattle = svf_step(filter, rng_noise(rng), 1800.0f, 0.2f).high * exp_decay(t, 0.065f);
        float body = osc_sine(phase) * exp_decay(t, 0.045f);
        phase = phase_advance(phase, 185.0f);
        return (0.65f * rattle + 0.55f * body) * std::min(t / 0.001f, 1.0f) * end_fade(t, seconds, 0.02f);
    });
}

Mono voice_hat(Rng &rng, float tau)
{
    // Six decay constants leave the hiss nearly silent by the end: a `tau` of 0.05 gives 0.3 s.
    float seconds = tau * 6.0f;
    Svf filter;
    return render(seconds, [&](float t) {
        float hiss = svf_step(filter, rng_noise(rng), 7500.0f, 0.1f).high;
        return hiss * exp_decay(t, tau) * std::min(t / 0.0005f, 1.0f) * end_fade(t, seconds, 0.01f);
    });
}

// `seconds` alone sets the length, so `held` plus the envelope's release must fit within it for
// the tail to finish.
Mono voice_noise_sweep(Rng &rng, float seconds, float from_hz, float to_hz, const Adsr &env, float held)
{
    Svf filter;
    float ratio = to_hz / from_hz;
    return render(seconds, [&](float t) {
        float centre = from_hz * std::pow(ratio, std::min(t / seconds, 1.0f));
        return svf_step(filter, rng_noise(rng), centre, 0.55f).band * adsr_level(env, t, held);
    });
}
