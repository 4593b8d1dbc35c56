/*
 * Supplies the parts that sounds are built from: sources, envelopes and filters that work one
 * sample at a time, a track that sums finished voices, and functions that finish a whole buffer.
 * Oscillators, noise and filters carry state from call to call, so each voice needs its own and
 * must run through its samples in order. A track's echo repeats only what has been mixed in before
 * it.
 */
#include "tools/synth/Synth.h"

#include <algorithm>
#include <cmath>

namespace st::synth {

// Note 69 is 440 Hz and every 12 notes double it, so 81 gives 880 Hz and 57 gives 220 Hz.
double NoteHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// The state must not be zero: shifts and xors would keep it there, and every sample would be -1.
float Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return float(state_ / 2147483647.5 - 1.0);
}

// The phase is read before it advances, so the first sample lies at the starting phase. Wrapping
// it into 0..1 keeps precision over long notes.
float Osc::Next() {
    double p = phase_;
    double dt = hz_ / rate_;
    phase_ += dt;
    phase_ -= std::floor(phase_);
    // PolyBLEP smooths the jumps of saw and square so high notes do not alias into a hiss.
    auto blep = [dt](double t) {
        // Only the samples within one step of a jump are corrected. For the saw at p = 0 this
        // gives -1, and -1 - (-1) = 0 lands midway between the two levels.
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1.0;
        }
        if (t > 1.0 - dt) {
            t = (t - 1.0) / dt;
            return t * t + t + t + 1.0;
        }
        return 0.0;
    };
    switch (shape_) {
        case Shape::Sine: return float(std::sin(2 * kPi * p));
        case Shape::Triangle: return float(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
        case Shape::Saw: return float(2 * p - 1 - blep(p));
        case Shape::Square: {
            // The square also drops at half a cycle; shifting by 0.5 puts that drop at q = 0, and
            // its correction is subtracted because it goes down.
            double q = p + 0.5;
            q -= std::floor(q);
            return float((p < 0.5 ? 1.0 : -1.0) + blep(p) - blep(q));
        }
    }
    return 0;
}

// Release starts from the level reached at held, so a note let go during the attack does not jump.
// With attack 1, held 0.5 and release 2, time 1.5 gives 0.5 * (1 - 1 / 2) = 0.25.
double Adsr::At(double t, double held) const {
    if (t < 0) return 0;
    auto level = [&](double u) {
        if (u < attack) return u / attack;
        if (u < attack + decay) return 1.0 - (1.0 - sustain) * (u - attack) / decay;
        return sustain;
    };
    if (t < held) return level(t);
    double r = t - held;
    if (r >= release) return 0;
    return level(held) * (1.0 - r / release);
}

OnePoleLowpass::OnePoleLowpass(double cutoffHz, int rate)
    : a_(float(1.0 - std::exp(-2.0 * kPi * cutoffHz / rate))) {}

float OnePoleLowpass::Process(float x) {
    z_ += a_ * (x - z_);
    return z_;
}

OnePoleHighpass::OnePoleHighpass(double cutoffHz, int rate) : low_(cutoffHz, rate) {}

float OnePoleHighpass::Process(float x) { return x - low_.Process(x); }

SvfLowpass::SvfLowpass(double cutoffHz, double q, int rate) : rate_(rate), damp_(float(1.0 / q)) {
    SetCutoff(cutoffHz);
}

void SvfLowpass::SetCutoff(double cutoffHz) {
    // At 44100 Hz the cap is 7350 Hz, which limits f_ to 2 * sin(pi / 6) = 1.
    double c = std::min(cutoffHz, rate_ / 6.0);  // the Chamberlin form is stable well below Nyquist
    f_ = float(2.0 * std::sin(kPi * c / rate_));
}

// The order matters: low_ uses the band from the previous sample, while high uses the low_ just
// updated.
float SvfLowpass::Process(float x) {
    low_ += f_ * band_;
    float high = x - low_ - damp_ * band_;
    band_ += f_ * high;
    return low_;
}

Track::Track(double seconds, int rate, bool loop)
    : s_(size_t(std::lround(seconds * rate)), 0.0f), rate_(rate), loop_(loop) {}

void Track::Mix(const std::vector<float>& voice, double atSeconds, float gain) {
    const size_t n = s_.size();
    if (n == 0) return;
    long start = std::lround(atSeconds * rate_);
    for (size_t i = 0; i < voice.size(); ++i) {
        long at = start + long(i);
        // A loop wraps a voice's tail round to the start: in 100 samples, position 105 becomes 5.
        // The remainder of a negative position is negative, hence the added length. Without a
        // loop, whatever falls outside is dropped.
        if (loop_) {
            at %= long(n);
            if (at < 0) at += long(n);
        } else if (at < 0 || at >= long(n)) {
            continue;
        }
        s_[size_t(at)] += gain * voice[i];
    }
}

void Track::Echo(double delaySeconds, const std::vector<float>& gains) {
    // Repeats are read from this copy, so they do not echo each other. A delay of 0.75 s with two
    // gains gives repeats at 0.75 s and 1.5 s.
    const std::vector<float> dry = s_;
    const long n = long(s_.size());
    const long d = std::lround(delaySeconds * rate_);
    for (size_t k = 0; k < gains.size(); ++k) {
        long off = d * long(k + 1);
        for (long i = 0; i < n; ++i) {
            long from = i - off;
            if (loop_) from = ((from % n) + n) % n;
            else if (from < 0) continue;
            s_[size_t(i)] += gains[k] * dry[size_t(from)];
        }
    }
}

float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::abs(x));
    return p;
}

void Normalize(std::vector<float>& s, float peak) {
    float p = Peak(s);
    // Silence is left alone, as scaling it would divide by zero.
    if (p <= 0) return;
    for (float& x : s) x *= peak / p;
}

void FadeEdges(std::vector<float>& s, int rate, double fadeIn, double fadeOut) {
    const size_t n = s.size();
    size_t in = std::min(n, size_t(fadeIn * rate)), out = std::min(n, size_t(fadeOut * rate));
    // The outermost sample becomes exactly 0. A fade of no samples skips its loop and so the
    // division.
    for (size_t i = 0; i < in; ++i) s[i] *= float(i) / float(in);
    for (size_t i = 0; i < out; ++i) s[n - 1 - i] *= float(i) / float(out);
}

void RotateToZeroCrossing(std::vector<float>& s, int rate) {
    const size_t n = s.size();
    if (n < 2) return;
    size_t best = 0;
    float bestValue = 2.0f;
    size_t window = std::min(n, size_t(rate / 10));
    for (size_t k = 0; k < window; ++k) {
        // For k = 0 this is the last sample, since the buffer is treated as a loop.
        float prev = s[(k + n - 1) % n];
        if (prev < 0 && s[k] >= 0 && s[k] < bestValue) {
            best = k;
            bestValue = s[k];
        }
    }
    // The start moves to the upward crossing nearest zero within the first tenth of a second. If
    // none was found, best is still 0 and nothing moves.
    std::rotate(s.begin(), s.begin() + long(best), s.end());
}

}  // namespace st::synth
