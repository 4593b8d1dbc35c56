#include "engine/core/Random.h"

#include <chrono>
#include <random>

namespace st {

namespace {
std::mt19937_64& Gen() {
    static std::mt19937_64 gen(0x5eed);
    return gen;
}
}  // namespace

void Random::Seed(uint64_t seed) { Gen().seed(seed); }

uint64_t Random::LaunchSeed() {
    std::random_device device;
    uint64_t seed = (static_cast<uint64_t>(device()) << 32) ^ device();
    // The clock as well, where the system's random device is a fixed sequence.
    return seed ^ static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Modulo of a 64-bit draw: the bias is far below anything a level can show.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    return static_cast<int>(a + static_cast<int64_t>(Gen()() % span));
}

float Random::Range(float a, float b) {
    double t = static_cast<double>(Gen()() >> 11) * (1.0 / 9007199254740991.0);
    return static_cast<float>(a + (b - a) * t);
}

}  // namespace st
