#pragma once
// The engine's one random generator: seedable so that tests and replays are repeatable.
#include <cstdint>

namespace st {

class Random {
public:
    static void Seed(uint64_t seed);
    // A seed that differs from launch to launch (the generator starts from a fixed one, for tests).
    static uint64_t LaunchSeed();
    // An integer in [a, b); a when b <= a.
    static int Range(int a, int b);
    // A float in [a, b].
    static float Range(float a, float b);
};

}  // namespace st
