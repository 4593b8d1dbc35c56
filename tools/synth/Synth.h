#pragma once
// The small synthesiser behind the game's sounds: oscillators, envelopes, one-pole and
// state-variable filters, a deterministic noise source and a mixing track that can wrap around
// (for loops whose tails continue at the start).
#include <cstdint>
#include <vector>

namespace st::synth {

constexpr double kPi = 3.14159265358979323846;

double NoteHz(double midi);

// Deterministic white noise in -1..1 (xorshift32).
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
    float Next();

private:
    uint32_t state_;
};

// Phase-accumulating oscillator; phase in cycles (0..1).
class Osc {
public:
    enum class Shape { Sine, Triangle, Saw, Square };
    Osc(Shape shape, double hz, int rate, double phase = 0) : shape_(shape), hz_(hz), rate_(rate), phase_(phase) {}
    void SetHz(double hz) { hz_ = hz; }
    float Next();

private:
    Shape shape_;
    double hz_;
    int rate_;
    double phase_;
};

// Attack-decay-sustain-release in seconds; `held` is how long the note is held before release.
struct Adsr {
    double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.2;
    double At(double t, double held) const;
    double Length(double held) const { return held + release; }
};

class OnePoleLowpass {
public:
    OnePoleLowpass(double cutoffHz, int rate);
    float Process(float x);

private:
    float a_, z_ = 0;
};

class OnePoleHighpass {
public:
    OnePoleHighpass(double cutoffHz, int rate);
    float Process(float x);

private:
    OnePoleLowpass low_;
};

// Chamberlin state-variable filter, lowpass output; q around 0.5..1 stays gentle.
class SvfLowpass {
public:
    SvfLowpass(double cutoffHz, double q, int rate);
    void SetCutoff(double cutoffHz);
    float Process(float x);

private:
    int rate_;
    float f_ = 0, damp_, low_ = 0, band_ = 0;
};

// A mono track to mix voices into. A looping track wraps anything past its end to the start.
class Track {
public:
    Track(double seconds, int rate, bool loop);
    void Mix(const std::vector<float>& voice, double atSeconds, float gain);
    // Feedback-free echo taps, also wrapping on a looping track.
    void Echo(double delaySeconds, const std::vector<float>& gains);
    std::vector<float>& Samples() { return s_; }
    int Rate() const { return rate_; }

private:
    std::vector<float> s_;
    int rate_;
    bool loop_;
};

float Peak(const std::vector<float>& s);
void Normalize(std::vector<float>& s, float peak);
// Linear fades over the first / last `seconds`, so one-shots begin and end at silence.
void FadeEdges(std::vector<float>& s, int rate, double fadeIn, double fadeOut);
// Rotates a seamless loop so it starts at an upward zero crossing near the start.
void RotateToZeroCrossing(std::vector<float>& s, int rate);

}  // namespace st::synth
