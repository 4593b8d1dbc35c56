#include "tools/synth/Sounds.h"

#include <cmath>
#include <utility>

#include "tools/synth/Synth.h"

namespace st::synth {
namespace {

using Shape = Osc::Shape;

// A struck bell: a few partials, the higher ones dying sooner.
std::vector<float> Bell(double hz, double seconds, double decay, int rate) {
    struct Partial {
        double ratio, gain, decayScale;
    };
    static const Partial partials[] = {{1.0, 1.0, 1.0}, {2.0, 0.32, 0.6}, {3.0, 0.12, 0.4}, {4.16, 0.07, 0.3}};
    std::vector<float> out(size_t(seconds * rate));
    for (const Partial& p : partials) {
        if (hz * p.ratio > rate * 0.45) continue;
        Osc osc(Shape::Sine, hz * p.ratio, rate);
        for (size_t i = 0; i < out.size(); ++i) {
            double t = double(i) / rate;
            double env = std::min(1.0, t / 0.003) * std::exp(-t / (decay * p.decayScale));
            out[i] += float(p.gain * env) * osc.Next();
        }
    }
    FadeEdges(out, rate, 0, 0.02);
    return out;
}

// Soft electric-piano tone: sine carrier, sine modulator whose depth fades as the note rings.
std::vector<float> Keys(double hz, double held, int rate) {
    const double release = 0.35;
    std::vector<float> out(size_t((held + release) * rate));
    double carrier = 0, modulator = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / rate;
        double env = std::min(1.0, t / 0.006) * std::exp(-t / 0.9);
        if (t > held) env *= std::max(0.0, 1.0 - (t - held) / release);
        double index = 0.25 + 1.1 * std::exp(-t / 0.25);
        out[i] = float(env * std::sin(2 * kPi * carrier + index * std::sin(2 * kPi * modulator)));
        carrier += hz / rate;
        modulator += hz / rate;
        carrier -= std::floor(carrier);
        modulator -= std::floor(modulator);
    }
    return out;
}

// Warm pad: three slightly detuned triangles through a lowpass, slow in and out.
std::vector<float> Pad(double hz, double held, int rate) {
    Adsr env{1.1, 0.8, 0.8, 1.8};
    std::vector<float> out(size_t(env.Length(held) * rate));
    Osc a(Shape::Triangle, hz * 0.9977, rate, 0.0), b(Shape::Triangle, hz, rate, 0.33),
        c(Shape::Triangle, hz * 1.0023, rate, 0.67);
    OnePoleLowpass lp1(900, rate), lp2(1400, rate);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / rate;
        float x = (a.Next() + b.Next() + c.Next()) / 3.0f;
        out[i] = float(env.At(t, held)) * lp2.Process(lp1.Process(x));
    }
    return out;
}

std::vector<float> Bass(double hz, double held, int rate) {
    Adsr env{0.04, 0.6, 0.6, 0.6};
    std::vector<float> out(size_t(env.Length(held) * rate));
    Osc fund(Shape::Sine, hz, rate), over(Shape::Sine, hz * 2, rate);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / rate;
        out[i] = float(env.At(t, held)) * (fund.Next() + 0.18f * over.Next());
    }
    return out;
}

// A bright brass-like note: two detuned saws through a lowpass that opens at the attack and settles.
std::vector<float> Horn(double hz, double held, int rate) {
    Adsr env{0.03, 0.12, 0.8, 0.25};
    std::vector<float> out(size_t(env.Length(held) * rate));
    Osc a(Shape::Saw, hz, rate), b(Shape::Saw, hz * 1.004, rate, 0.4);
    SvfLowpass lp(800, 0.8, rate);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / rate;
        double vibrato = 400 * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, t / 0.4);
        lp.SetCutoff(1200 + 2600 * std::exp(-t / 0.12) + vibrato);
        out[i] = float(env.At(t, held)) * lp.Process(0.5f * (a.Next() + b.Next()));
    }
    return out;
}

// A snare-like hit: filtered noise with a short tone under it.
std::vector<float> Drum(double seconds, uint32_t seed, int rate) {
    std::vector<float> out(size_t(seconds * rate));
    Noise noise(seed);
    SvfLowpass lp(5200, 0.7, rate);
    Osc body(Shape::Sine, 190, rate);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / rate;
        double env = std::min(1.0, t / 0.002) * std::exp(-t / 0.05);
        out[i] = float(env) * (lp.Process(noise.Next()) + 0.5f * body.Next());
    }
    return out;
}

// The last touches of every one-shot: its edges faded, then brought to its peak.
std::vector<float> Finish(std::vector<float> s, int rate, double fadeIn, double fadeOut, float peak) {
    FadeEdges(s, rate, fadeIn, fadeOut);
    Normalize(s, peak);
    return s;
}

}  // namespace

std::vector<float> MakeClick(int rate) {
    // A tiny wooden tap: a falling sine blip over a breath of filtered noise.
    const double seconds = 0.05;
    std::vector<float> out(size_t(seconds * rate));
    Noise noise(0x5eed01);
    SvfLowpass lp(3500, 0.7, rate);
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / rate;
        double hz = 1200 + 900 * std::exp(-t / 0.006);
        phase += hz / rate;
        double tone = std::sin(2 * kPi * phase) * std::exp(-t / 0.012);
        double hiss = lp.Process(noise.Next()) * std::exp(-t / 0.003);
        out[i] = float(tone + 0.5 * hiss);
    }
    return Finish(std::move(out), rate, 0.0008, 0.01, 0.5f);
}

std::vector<float> MakeRight(int rate) {
    // Rising fifth, A5 then E6.
    Track track(0.9, rate, false);
    track.Mix(Bell(NoteHz(81), 0.8, 0.22, rate), 0.0, 0.8f);
    track.Mix(Bell(NoteHz(88), 0.78, 0.32, rate), 0.11, 1.0f);
    return Finish(track.Samples(), rate, 0, 0.05, 0.7f);
}

std::vector<float> MakeWrong(int rate) {
    // Two short low "uh-uh" pulses: detuned saws, well filtered so they buzz without rasping.
    Track track(0.46, rate, false);
    auto pulse = [rate](double hz, double held) {
        Adsr env{0.012, 0.05, 0.75, 0.06};
        std::vector<float> out(size_t(env.Length(held) * rate));
        Osc a(Shape::Saw, hz, rate), b(Shape::Saw, hz * 1.045, rate, 0.5);
        SvfLowpass lp(650, 0.6, rate);
        for (size_t i = 0; i < out.size(); ++i) {
            double t = double(i) / rate;
            double bend = 1.0 - 0.06 * t / (held + 0.06);
            a.SetHz(hz * bend);
            b.SetHz(hz * 1.045 * bend);
            out[i] = float(env.At(t, held)) * lp.Process(0.5f * (a.Next() + b.Next()));
        }
        return out;
    };
    track.Mix(pulse(NoteHz(45), 0.13), 0.0, 1.0f);   // A2
    track.Mix(pulse(NoteHz(41), 0.18), 0.21, 1.0f);  // F2
    return Finish(track.Samples(), rate, 0, 0.02, 0.6f);
}

std::vector<float> MakeWin(int rate) {
    // C major arpeggio up to the octave, then a ringing sixth on top over a soft chord.
    Track track(1.25, rate, false);
    const double notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) track.Mix(Bell(NoteHz(notes[i]), 0.9, 0.28, rate), 0.1 * i, 0.7f);
    track.Mix(Bell(NoteHz(88), 0.85, 0.45, rate), 0.4, 0.8f);
    track.Mix(Bell(NoteHz(91), 0.8, 0.45, rate), 0.43, 0.5f);
    for (double n : {60.0, 64.0, 67.0}) track.Mix(Keys(NoteHz(n), 0.5, rate), 0.4, 0.22f);
    return Finish(track.Samples(), rate, 0, 0.15, 0.7f);
}

std::vector<float> MakeHint(int rate) {
    // A light bulb coming on: a quick upward shimmer of three soft bells over a short bright swell.
    Track track(0.7, rate, false);
    const double notes[] = {84, 88, 91};  // C6, E6, G6
    for (int i = 0; i < 3; ++i) track.Mix(Bell(NoteHz(notes[i]), 0.55, 0.16, rate), 0.05 * i, 0.55f);
    std::vector<float> swell(size_t(0.3 * rate));
    Osc tri(Shape::Triangle, NoteHz(96), rate);
    for (size_t i = 0; i < swell.size(); ++i) {
        double t = double(i) / rate;
        swell[i] = float(std::sin(kPi * t / 0.3)) * tri.Next();
    }
    track.Mix(swell, 0.0, 0.08f);
    return Finish(track.Samples(), rate, 0, 0.08, 0.6f);
}

std::vector<float> MakeSkip(int rate) {
    // A whoosh past the level: noise through a lowpass that sweeps up and back, with a small tick at the end.
    const double seconds = 0.45;
    std::vector<float> out(size_t(seconds * rate));
    Noise noise(0x5eed02);
    SvfLowpass lp(400, 0.8, rate);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / rate;
        double x = t / seconds;
        lp.SetCutoff(400 + 3600 * std::sin(kPi * std::min(1.0, x * 1.2)));
        double env = std::sin(kPi * x);
        out[i] = float(env * env) * lp.Process(noise.Next());
    }
    auto tick = Bell(NoteHz(91), 0.12, 0.03, rate);
    for (size_t i = 0; i < tick.size() && i + size_t(0.3 * rate) < out.size(); ++i)
        out[i + size_t(0.3 * rate)] += 0.35f * tick[i];
    return Finish(std::move(out), rate, 0.002, 0.03, 0.55f);
}

std::vector<float> MakeKey(int rate) {
    // A key earned: two bright coin-like strikes, B5 then E6, the second ringing longer.
    Track track(0.8, rate, false);
    track.Mix(Bell(NoteHz(83), 0.3, 0.07, rate), 0.0, 0.8f);
    track.Mix(Bell(NoteHz(88), 0.7, 0.25, rate), 0.08, 1.0f);
    track.Mix(Bell(NoteHz(100), 0.5, 0.12, rate), 0.08, 0.2f);
    return Finish(track.Samples(), rate, 0, 0.06, 0.65f);
}

std::vector<float> MakeLock(int rate) {
    // A locked door rattled: two dull metallic clacks, the second lower.
    Track track(0.3, rate, false);
    auto clack = [rate](double hz, uint32_t seed) {
        std::vector<float> out(size_t(0.09 * rate));
        Noise noise(seed);
        SvfLowpass lp(1800, 0.9, rate);
        Osc body(Shape::Square, hz, rate);
        for (size_t i = 0; i < out.size(); ++i) {
            double t = double(i) / rate;
            double env = std::min(1.0, t / 0.001) * std::exp(-t / 0.018);
            out[i] = float(env) * lp.Process(0.6f * body.Next() + 0.5f * noise.Next());
        }
        return out;
    };
    track.Mix(clack(NoteHz(50), 0x5eed03), 0.0, 1.0f);
    track.Mix(clack(NoteHz(45), 0x5eed04), 0.12, 0.85f);
    return Finish(track.Samples(), rate, 0.0005, 0.03, 0.55f);
}

std::vector<float> MakeFinale(int rate) {
    // The game is finished: a drum roll, a horn call up the C major chord, the octave held over a full
    // chord with bells ringing down and back up, and a last crash.
    Track track(4.6, rate, false);
    for (int i = 0; i < 12; ++i)  // the roll swells towards the call
        track.Mix(Drum(0.12, 0x5eed10 + uint32_t(i), rate), 0.045 * i, 0.25f + 0.04f * float(i));
    struct Note {
        double at, midi, held;
    };
    static const Note call[] = {{0.6, 67, 0.16}, {0.8, 72, 0.16}, {1.0, 76, 0.16},
                                {1.2, 79, 0.5},  {1.8, 76, 0.16}, {2.0, 79, 0.16}};
    for (const Note& n : call) track.Mix(Horn(NoteHz(n.midi), n.held, rate), n.at, 0.55f);
    track.Mix(Horn(NoteHz(84), 1.6, rate), 2.2, 0.6f);
    for (double n : {60.0, 64.0, 67.0, 72.0}) track.Mix(Horn(NoteHz(n), 1.6, rate), 2.2, 0.22f);
    track.Mix(Bass(NoteHz(36), 1.7, rate), 2.2, 0.45f);
    const double bells[] = {96, 91, 88, 84, 79, 84, 88, 91, 96};
    for (int i = 0; i < 9; ++i) track.Mix(Bell(NoteHz(bells[i]), 0.9, 0.3, rate), 2.25 + 0.12 * i, 0.22f);
    track.Mix(Drum(1.0, 0x5eed20, rate), 2.2, 0.5f);
    return Finish(track.Samples(), rate, 0, 0.4, 0.75f);
}

std::vector<float> MakeThunder(int rate) {
    // A storm's thunder: a sharp crack of bright noise, then a low rumble that rolls a few times as it dies.
    const double seconds = 2.4;
    std::vector<float> out(size_t(seconds * rate));
    Noise crackNoise(0x5eed30), rumbleNoise(0x5eed31);
    OnePoleHighpass crackHp(900, rate);
    SvfLowpass rumbleLp(160, 0.7, rate), rumbleLp2(260, 0.6, rate);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / rate;
        double crack = std::min(1.0, t / 0.004) * std::exp(-t / 0.07);
        double rolls = 0.65 + 0.35 * std::sin(2 * kPi * 2.2 * t + 1.3 * std::sin(2 * kPi * 0.7 * t));
        double rumble = std::min(1.0, t / 0.12) * std::exp(-t / 0.8) * rolls;
        float low = rumbleLp2.Process(rumbleLp.Process(rumbleNoise.Next()));
        out[i] = float(0.5 * crack) * crackHp.Process(crackNoise.Next()) + float(4.0 * rumble) * low;
    }
    return Finish(std::move(out), rate, 0.001, 0.3, 0.8f);
}

std::vector<float> MakeMusic(int rate) {
    // 60 bpm, four bars of four beats: Fmaj7 | Dm7 | Bbmaj7 | Cadd9, then round again.
    const double beat = 1.0, bar = 4 * beat, length = 4 * bar;
    Track pads(length, rate, true), keys(length, rate, true);

    const double chords[4][4] = {{53, 57, 60, 64}, {53, 57, 60, 62}, {53, 57, 58, 62}, {52, 55, 60, 62}};
    const double roots[4] = {41, 38, 34, 36};
    for (int c = 0; c < 4; ++c) {
        for (double n : chords[c]) pads.Mix(Pad(NoteHz(n), bar - 0.4, rate), c * bar, 0.16f);
        pads.Mix(Bass(NoteHz(roots[c] + 12), bar * 0.55, rate), c * bar, 0.22f);
        pads.Mix(Bass(NoteHz(roots[c] + 12), bar * 0.3, rate), c * bar + 2.5 * beat, 0.12f);
    }

    struct Note {
        double beat, midi, beats;
    };
    static const Note melody[] = {
        {0.0, 72, 1.0},  {1.0, 69, 0.5},  {1.5, 72, 0.5},  {2.0, 76, 1.5},  {3.5, 74, 0.5},
        {4.0, 74, 1.0},  {5.0, 72, 0.5},  {5.5, 69, 0.5},  {6.0, 72, 2.0},
        {8.0, 74, 0.5},  {8.5, 77, 0.5},  {9.0, 81, 1.5},  {10.5, 79, 0.5}, {11.0, 77, 1.0},
        {12.0, 76, 1.0}, {13.0, 74, 0.5}, {13.5, 72, 0.5}, {14.0, 67, 2.0},
    };
    for (const Note& n : melody) keys.Mix(Keys(NoteHz(n.midi), n.beats * beat * 0.9, rate), n.beat * beat, 0.3f);
    keys.Echo(0.75, {0.28f, 0.1f});

    std::vector<float> s = pads.Samples();
    const auto& k = keys.Samples();
    for (size_t i = 0; i < s.size(); ++i) s[i] += k[i];
    Normalize(s, 0.5f);
    RotateToZeroCrossing(s, rate);
    return s;
}

std::vector<Sound> AllSounds() {
    return {
        {"click.wav", kEffectRate, MakeClick()}, {"right.wav", kEffectRate, MakeRight()},
        {"wrong.wav", kEffectRate, MakeWrong()}, {"win.wav", kEffectRate, MakeWin()},
        {"hint.wav", kEffectRate, MakeHint()},   {"skip.wav", kEffectRate, MakeSkip()},
        {"key.wav", kEffectRate, MakeKey()},     {"lock.wav", kEffectRate, MakeLock()},
        {"finale.wav", kEffectRate, MakeFinale()}, {"thunder.wav", kEffectRate, MakeThunder()},
        {"music.wav", kMusicRate, MakeMusic()},
    };
}

}  // namespace st::synth
