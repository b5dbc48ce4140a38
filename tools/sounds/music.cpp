// The two music loops: the driving in-game track and the calm menu track, written as notes on a sixteenth grid.
#include "tools/sounds/sounds.h"

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string>

#include "tools/sounds/voices.h"

// One note: start and length in sixteenth steps from the loop start, MIDI pitch, pan.
struct Note {
    int step, length, pitch;
    float pan;
};

// A bar's harmony: the bass root and the chord tones the arpeggio and pads use.
struct Chord {
    int bass;
    std::vector<int> tones;
};

// The loop's time grid.
struct Grid {
    long step_frames;  // frames per sixteenth
    int bars;
};

static long loop_frames(const Grid &grid)
{
    return grid.step_frames * 16 * grid.bars;
}

static float step_seconds(const Grid &grid)
{
    return static_cast<float>(grid.step_frames) / sample_rate;
}

// "C#5", "Bb3", "A4": a pitch name with an optional sharp or flat and an octave.
static int parse_pitch(const std::string &name)
{
    static const int semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    int pitch = semitones[std::toupper(name[0]) - 'A'];
    std::size_t at = 1;
    if (name[at] == '#')
        pitch += 1, ++at;
    else if (name[at] == 'b')
        pitch -= 1, ++at;
    return pitch + 12 * (std::atoi(name.c_str() + at) + 1);
}

// A phrase such as "E5:4 A5:4 r:2 G5:6" (pitch:length in sixteenths, r for a rest), from `first_step` on.
static std::vector<Note> parse_phrase(const char *text, int first_step, float pan)
{
    std::vector<Note> notes;
    std::istringstream words(text);
    std::string word;
    int step = first_step;
    while (words >> word) {
        std::size_t colon = word.find(':');
        int length = std::atoi(word.c_str() + colon + 1);
        if (word[0] != 'r')
            notes.push_back({step, length, parse_pitch(word.substr(0, colon)), pan});
        step += length;
    }
    return notes;
}

// "A1 A4 C5 E5": the bass root, then the chord tones.
static Chord parse_chord(const char *text)
{
    std::istringstream words(text);
    std::string word;
    words >> word;
    Chord chord{parse_pitch(word), {}};
    while (words >> word)
        chord.tones.push_back(parse_pitch(word));
    return chord;
}

static std::vector<Chord> parse_progression(std::initializer_list<const char *> bars)
{
    std::vector<Chord> chords;
    for (const char *bar : bars)
        chords.push_back(parse_chord(bar));
    return chords;
}

// Plays every note with `voice(hz, held_seconds)`, each held for `gate` of its length,
// tails wrapping round the loop point.
template <class Voice>
static void play_notes(Stereo &out, const Grid &grid, const std::vector<Note> &notes, float gain, float gate, Voice voice)
{
    for (const Note &note : notes) {
        float held = note.length * step_seconds(grid) * gate;
        mix_voice(out, voice(midi_hz(static_cast<float>(note.pitch)), held), note.step * grid.step_frames, gain,
                  note.pan, true);
    }
}

// One hit of a drum on every step of a bar's pattern that `hit` answers for ('.' is silence).
template <class Hit>
static void play_drum_bar(const Grid &grid, int bar, const char *pattern, Hit hit)
{
    for (int step = 0; step < 16 && pattern[step]; ++step)
        if (pattern[step] != '.')
            hit(pattern[step], (bar * 16 + step) * grid.step_frames);
}

// The chords repeated over `bars` bars, from bar `first`, as arpeggios stepping through
// `order` (indexes into the chord tones; 3 is the lowest tone an octave up) every `every` steps.
static std::vector<Note> arpeggio(const std::vector<Chord> &chords, int first, int bars, const std::vector<int> &order,
                                  int every)
{
    std::vector<Note> notes;
    for (int bar = first; bar < first + bars; ++bar) {
        const Chord &chord = chords[bar % chords.size()];
        for (int i = 0; i < 16 / every; ++i) {
            int pick = order[i % order.size()];
            int pitch = pick < 3 ? chord.tones[pick] : chord.tones[0] + 12;
            notes.push_back({bar * 16 + i * every, every, pitch, i % 2 ? 0.4f : -0.4f});
        }
    }
    return notes;
}

// Each bar's bass root in the rhythm of `offsets` (semitones above the root per eighth, -1 rests).
static std::vector<Note> bass_line(const std::vector<Chord> &chords, int bars, const std::vector<int> &offsets, int every)
{
    std::vector<Note> notes;
    for (int bar = 0; bar < bars; ++bar)
        for (int i = 0; i < static_cast<int>(offsets.size()); ++i)
            if (offsets[i] >= 0)
                notes.push_back({bar * 16 + i * every, every, chords[bar % chords.size()].bass + offsets[i], 0.0f});
    return notes;
}

// Each bar's chord held for the whole bar, its tones spread across the stereo field.
static std::vector<Note> pad_chords(const std::vector<Chord> &chords, int first, int bars)
{
    std::vector<Note> notes;
    for (int bar = first; bar < first + bars; ++bar) {
        const Chord &chord = chords[bar % chords.size()];
        for (std::size_t k = 0; k < chord.tones.size(); ++k)
            notes.push_back({bar * 16, 16, chord.tones[k], -0.6f + 1.2f * k / (chord.tones.size() - 1)});
    }
    return notes;
}

static const Patch driving_bass = {
    1.0f, 0.5f, 0.6f, 1, 0.0f, {0.004f, 0.12f, 0.6f, 0.05f}, 180.0f, 900.0f, 0.06f, 200.0f, 0.3f, 0.0f, 0.0f};
static const Patch arp_pluck = {
    0.2f, 1.0f, 0.0f, 1, 0.0f, {0.003f, 0.09f, 0.15f, 0.08f}, 700.0f, 3200.0f, 0.04f, 0.0f, 0.2f, 0.0f, 0.0f};
static const Patch lead = {
    1.0f, 0.0f, 0.0f, 2, 9.0f, {0.02f, 0.2f, 0.7f, 0.15f}, 900.0f, 1200.0f, 0.1f, 1800.0f, 0.2f, 14.0f, 5.2f};
static const Patch warm_pad = {
    1.0f, 0.0f, 0.0f, 3, 12.0f, {1.0f, 0.5f, 0.8f, 1.8f}, 500.0f, 0.0f, 1.0f, 700.0f, 0.1f, 0.0f, 0.0f};
static const Patch soft_bass = {
    0.15f, 0.0f, 1.0f, 1, 0.0f, {0.08f, 0.4f, 0.7f, 0.6f}, 400.0f, 0.0f, 1.0f, 300.0f, 0.0f, 0.0f, 0.0f};
static const Patch flute = {
    0.12f, 0.0f, 1.0f, 2, 4.0f, {0.12f, 0.3f, 0.8f, 0.5f}, 1500.0f, 0.0f, 1.0f, 800.0f, 0.0f, 9.0f, 4.8f};

Stereo make_game_music()
{
    // 126 beats a minute: a sixteenth is exactly 5250 frames; 40 bars make 76.2 seconds.
    const Grid grid{5250, 40};
    const std::vector<Chord> verse = parse_progression(
        {"A1 A4 C5 E5", "F1 A4 C5 F5", "C2 G4 C5 E5", "G1 G4 B4 D5", "A1 A4 C5 E5", "F1 A4 C5 F5", "C2 G4 C5 E5",
         "G1 G4 B4 D5"});
    const std::vector<Chord> lift = parse_progression(
        {"F1 A4 C5 F5", "G1 G4 B4 D5", "E1 G4 B4 E5", "A1 A4 C5 E5", "F1 A4 C5 F5", "G1 G4 B4 D5", "E1 G4 B4 E5",
         "A1 A4 C5 E5"});
    const std::vector<Chord> bridge = parse_progression(
        {"D2 A4 D5 F5", "A1 A4 C5 E5", "F1 A4 C5 F5", "E1 G#4 B4 E5", "D2 A4 D5 F5", "A1 A4 C5 E5", "F1 A4 C5 F5",
         "E1 G#4 B4 E5"});
    // Sections of eight bars: intro, verse with tune, lift, bridge, verse again.
    std::vector<Chord> song;
    for (const std::vector<Chord> *section : {&verse, &verse, &lift, &bridge, &verse})
        song.insert(song.end(), section->begin(), section->end());

    const char *tune = "E5:4 A5:4 G5:2 E5:2 D5:2 C5:2  C5:4 D5:2 E5:6 r:4  E5:2 G5:2 E5:2 D5:2 C5:4 D5:4  B4:6 G4:2 D5:8 "
                       "E5:4 A5:4 B5:2 C6:2 B5:2 A5:2  A5:4 G5:2 F5:2 E5:4 C5:4  E5:3 G5:3 C6:2 B5:2 A5:2 G5:4  B5:4 A5:2 G5:2 D5:8";
    const char *lift_tune = "C6:6 A5:2 F5:4 A5:4  B5:6 G5:2 D5:4 G5:4  B5:4 G5:2 E5:2 G5:4 B5:4  C6:8 B5:4 A5:4 "
                            "A5:4 C6:4 F6:4 E6:2 C6:2  D6:6 B5:2 G5:4 D6:4  E6:4 D6:2 B5:2 G5:4 E5:4  A5:12 r:4";
    const char *bridge_tune = "F5:8 A5:8  E5:12 r:4  F5:4 A5:4 C6:8  B5:8 G#5:8  D6:8 C6:4 A5:4  C6:8 E5:8  F5:4 A5:4 C6:4 F6:4 "
                              "E6:8 D6:4 B5:2 G#5:2";
    std::vector<Note> melody = parse_phrase(tune, 8 * 16, 0.1f);
    for (const std::vector<Note> &more :
         {parse_phrase(lift_tune, 16 * 16, 0.1f), parse_phrase(bridge_tune, 24 * 16, 0.1f), parse_phrase(tune, 32 * 16, 0.1f)})
        melody.insert(melody.end(), more.begin(), more.end());

    Stereo out = make_stereo(loop_frames(grid));
    Stereo echoed = make_stereo(loop_frames(grid));
    auto synth = [](const Patch &patch) { return [&patch](float hz, float held) { return voice_note(patch, hz, held); }; };
    play_notes(out, grid, bass_line(song, grid.bars, {0, 0, 12, 0, 0, 12, 0, 12}, 2), 0.55f, 0.8f, synth(driving_bass));
    play_notes(echoed, grid, arpeggio(song, 0, grid.bars, {0, 1, 2, 3, 2, 1}, 1), 0.2f, 0.7f, synth(arp_pluck));
    play_notes(echoed, grid, melody, 0.26f, 0.92f, synth(lead));
    play_notes(out, grid, pad_chords(song, 24, 8), 0.07f, 1.0f, synth(warm_pad));
    add_echo(echoed, 3 * step_seconds(grid), 0.35f, 0.35f, true);
    mix_bus(out, echoed, 1.0f);

    Rng rng{0x5eed0101u};
    const Mono kick = voice_kick(0.4f);
    for (int bar = 0; bar < grid.bars; ++bar) {
        bool breakdown = bar >= 24 && bar < 28;
        bool fill = bar % 8 == 7;
        play_drum_bar(grid, bar, breakdown ? "x..............." : "x...x...x...x...",
                      [&](char, long at) { mix_voice(out, kick, at, 0.75f, 0.0f, true); });
        if (bar >= 4)
            play_drum_bar(grid, bar, fill ? "....x.......xxxx" : "....x.......x...", [&](char, long at) {
                mix_voice(out, voice_snare(rng), at, 0.32f, 0.1f, true);
            });
        play_drum_bar(grid, bar, bar % 2 ? "-.x--.x--.x--.o-" : "-.x--.x--.x--.x-", [&](char kind, long at) {
            float tau = kind == 'o' ? 0.09f : 0.022f;
            float gain = kind == '-' ? 0.08f : 0.18f;
            mix_voice(out, voice_hat(rng, tau), at, gain, -0.3f, true);
        });
    }
    saturate(out, 1.6f);
    finish_sound(out, sound_peak, true);
    return out;
}

Stereo make_menu_music()
{
    // 70 beats a minute: a sixteenth is exactly 9450 frames; 16 bars make 54.9 seconds.
    const Grid grid{9450, 16};
    const std::vector<Chord> song = parse_progression(
        {"C2 E4 G4 B4", "A1 E4 G4 C5", "F1 E4 A4 C5", "G1 D4 G4 B4", "C2 E4 G4 B4", "E1 D4 G4 B4", "F1 E4 A4 C5",
         "G1 D4 G4 B4", "A1 E4 G4 C5", "F1 E4 A4 C5", "C2 E4 G4 B4", "G1 D4 G4 B4", "D2 D4 F4 A4", "F1 E4 A4 C5",
         "G1 D4 G4 C5", "G1 D4 F4 B4"});
    const char *tune = "E5:6 D5:2 C5:8  A4:8 C5:4 E5:4  G5:12 E5:4  D5:16  F5:6 E5:2 D5:8  C5:8 A4:4 C5:4  D5:16  B4:8 r:8";

    Stereo out = make_stereo(loop_frames(grid));
    Stereo echoed = make_stereo(loop_frames(grid));
    auto synth = [](const Patch &patch) { return [&patch](float hz, float held) { return voice_note(patch, hz, held); }; };
    play_notes(out, grid, pad_chords(song, 0, grid.bars), 0.08f, 1.0f, synth(warm_pad));
    play_notes(out, grid, bass_line(song, grid.bars, {12}, 16), 0.4f, 0.9f, synth(soft_bass));
    play_notes(echoed, grid, arpeggio(song, 0, grid.bars, {0, 1, 2, 3, 2, 1, 2, 1}, 2), 0.2f, 1.0f,
               [](float hz, float) { return voice_bell(hz * 2.0f, 1.6f, 0.25f); });
    play_notes(echoed, grid, parse_phrase(tune, 8 * 16, -0.15f), 0.22f, 0.95f, synth(flute));
    add_echo(echoed, 3 * step_seconds(grid), 0.4f, 0.35f, true);
    mix_bus(out, echoed, 1.0f);
    finish_sound(out, sound_peak, true);
    return out;
}
