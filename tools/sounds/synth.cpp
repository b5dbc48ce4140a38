// Sound building blocks for the generator: a fixed-seed noise source, oscillators, envelopes, filters and the stereo mixer.
#include "tools/sounds/synth.h"

#include <algorithm>
#include <cmath>

static constexpr double pi = 3.14159265358979323846;

float rng_noise(Rng &rng)
{
    std::uint32_t x = rng.state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    rng.state = x;
    return static_cast<float>(x >> 8) / 8388608.0f - 1.0f;
}

float midi_hz(float note)
{
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

long seconds_to_frames(float seconds)
{
    return std::lround(seconds * sample_rate);
}

float osc_sine(double phase)
{
    return static_cast<float>(std::sin(2.0 * pi * phase));
}

// The polynomial correction that rounds off a jump at phase 0, keeping saw and square
// free of the harsh aliasing a naive jump would fold back into the audible band.
static double poly_blep(double t, double dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

float osc_saw(double phase, double step)
{
    return static_cast<float>(2.0 * phase - 1.0 - poly_blep(phase, step));
}

float osc_square(double phase, double step)
{
    double shifted = phase + 0.5;
    if (shifted >= 1.0)
        shifted -= 1.0;
    double naive = phase < 0.5 ? 1.0 : -1.0;
    return static_cast<float>(naive + poly_blep(phase, step) - poly_blep(shifted, step));
}

float osc_triangle(double phase)
{
    return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
}

double phase_advance(double phase, float hz)
{
    phase += static_cast<double>(hz) / sample_rate;
    return phase - std::floor(phase);
}

static float gate_level(const Adsr &env, float t)
{
    if (t < env.attack)
        return t / env.attack;
    if (t < env.attack + env.decay)
        return 1.0f - (1.0f - env.sustain) * (t - env.attack) / env.decay;
    return env.sustain;
}

float adsr_level(const Adsr &env, float t, float held)
{
    if (t < 0.0f)
        return 0.0f;
    if (t < held)
        return gate_level(env, t);
    float fall = 1.0f - (t - held) / env.release;
    return fall > 0.0f ? gate_level(env, held) * fall * fall : 0.0f;
}

float exp_decay(float t, float tau)
{
    return t < 0.0f ? 0.0f : std::exp(-t / tau);
}

SvfOut svf_step(Svf &svf, float in, float cutoff_hz, float resonance)
{
    float limited = std::clamp(cutoff_hz, 10.0f, sample_rate * 0.45f);
    float g = static_cast<float>(std::tan(pi * limited / sample_rate));
    float k = 2.0f - 2.0f * std::clamp(resonance, 0.0f, 0.98f);
    float a1 = 1.0f / (1.0f + g * (g + k));
    float v3 = in - svf.ic2;
    float v1 = a1 * svf.ic1 + g * a1 * v3;
    float v2 = svf.ic2 + g * v1;
    svf.ic1 = 2.0f * v1 - svf.ic1;
    svf.ic2 = 2.0f * v2 - svf.ic2;
    return {v2, v1, in - k * v1 - v2};
}

Stereo make_stereo(long frames)
{
    return {std::vector<float>(frames, 0.0f), std::vector<float>(frames, 0.0f)};
}

long frame_count(const Stereo &sound)
{
    return static_cast<long>(sound.left.size());
}

void mix_voice(Stereo &out, const Mono &voice, long start, float gain, float pan, bool wrap)
{
    long frames = frame_count(out);
    float angle = static_cast<float>((pan + 1.0f) * pi / 4.0);
    float left_gain = gain * std::cos(angle);
    float right_gain = gain * std::sin(angle);
    for (long k = 0; k < static_cast<long>(voice.size()); ++k) {
        long at = start + k;
        if (wrap)
            at %= frames;
        else if (at >= frames)
            break;
        out.left[at] += left_gain * voice[k];
        out.right[at] += right_gain * voice[k];
    }
}

void mix_bus(Stereo &into, const Stereo &from, float gain)
{
    for (long i = 0; i < frame_count(from); ++i) {
        into.left[i] += gain * from.left[i];
        into.right[i] += gain * from.right[i];
    }
}

// Runs `step(frame, keep)` over every frame: once for a one-shot sound, twice round for a
// loop so that stateful processing starts the kept pass with the state the loop ends in.
template <class Step>
static void for_each_frame(long frames, bool loop, Step step)
{
    int passes = loop ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (long i = 0; i < frames; ++i)
            step(i, pass == passes - 1);
}

void add_echo(Stereo &sound, float seconds, float feedback, float wet, bool loop)
{
    long frames = frame_count(sound);
    long delay = seconds_to_frames(seconds);
    std::vector<float> line_left(frames, 0.0f), line_right(frames, 0.0f);
    for_each_frame(frames, loop, [&](long i, bool keep) {
        long from = i - delay;
        if (from < 0 && loop)
            from += frames;
        float echo_left = from >= 0 ? line_left[from] : 0.0f;
        float echo_right = from >= 0 ? line_right[from] : 0.0f;
        // The dry sound enters on the left line only and the lines feed each other,
        // so the repeats bounce from side to side.
        line_left[i] = 0.5f * (sound.left[i] + sound.right[i]) + feedback * echo_right;
        line_right[i] = feedback * echo_left;
        if (keep) {
            sound.left[i] += wet * echo_left;
            sound.right[i] += wet * echo_right;
        }
    });
}

static float peak_level(const Stereo &sound)
{
    float loudest = 0.0f;
    for (const std::vector<float> *channel : {&sound.left, &sound.right})
        for (float s : *channel)
            loudest = std::max(loudest, std::fabs(s));
    return loudest;
}

void saturate(Stereo &sound, float drive)
{
    float loudest = peak_level(sound);
    if (loudest <= 0.0f)
        return;
    for (std::vector<float> *channel : {&sound.left, &sound.right})
        for (float &s : *channel)
            s = std::tanh(drive * s / loudest);
}

void finish_sound(Stereo &sound, float peak, bool loop)
{
    const float pole = 0.9985f;  // about 10 Hz: removes DC, keeps the kick drum
    for (std::vector<float> *channel : {&sound.left, &sound.right}) {
        std::vector<float> &samples = *channel;
        float last_in = 0.0f, last_out = 0.0f;
        for_each_frame(frame_count(sound), loop, [&](long i, bool keep) {
            float out = pole * (last_out + samples[i] - last_in);
            last_in = samples[i];
            last_out = out;
            if (keep)
                samples[i] = out;
        });
    }
    float loudest = peak_level(sound);
    if (loudest <= 0.0f)
        return;
    // A one-shot also fades over its last 20 ms, so it ends in silence whatever its tails do.
    long frames = frame_count(sound);
    long fade = loop ? 0 : std::min(frames, seconds_to_frames(0.02f));
    for (std::vector<float> *channel : {&sound.left, &sound.right})
        for (long i = 0; i < frames; ++i)
            (*channel)[i] *= peak / loudest * std::min(1.0f, static_cast<float>(frames - 1 - i) / std::max(fade, 1L));
}
