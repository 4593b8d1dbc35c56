// One headless frame of each of levels 21 on while it is played, against a floor timed in the same run:
// a frame of level 1, five pictures and nothing moving.
#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

#include "app/GameClasses.h"
#include "core/GameControllers.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/data/Content.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

struct Played {
    st::Engine engine;
    GameControllers* controller = nullptr;

    // The play scene with `level` as its one level, a second in, a finger held on `hold` if given.
    Played(const char* level, const char* hold) {
        RegisterGameClasses();
        st::Random::Seed(1);
        engine.LoadSceneNow("GamePlay");
        controller = GameControllers::Instance.get();
        st::Object* t = engine.content().Template(level);
        if (!t) return;
        controller->_ArrLevel = {t};
        for (int i = 0; i < 60; ++i) engine.Frame(kFrame);
        if (st::Object* o = hold ? engine.Find(hold) : nullptr) {
            st::Vec3 s = engine.camera().WorldToScreenPoint(o->transform.position());
            engine.input().FingerDown(0, {s.x, s.y});
            engine.Frame(kFrame);
        }
    }
    bool ready() const { return controller && !controller->_ArrLevel.empty(); }
};

// This thread's processor time: the machine may be busy with other work, which wall time would count.
double ThreadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

double MicrosPerFrame(st::Engine& engine, int frames) {
    double t0 = ThreadMicros();
    for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
    return (ThreadMicros() - t0) / frames;
}

void LevelFrame(benchmark::State& state, const char* level, const char* hold) {
    Played floor("Level_001", nullptr);
    double floorUs = MicrosPerFrame(floor.engine, 2000);
    Played played(level, hold);
    if (!played.ready()) {
        state.SkipWithError((std::string(level) + " is not in this build").c_str());
        return;
    }
    double t0 = ThreadMicros();
    int64_t frames = 0;
    for (auto _ : state) {
        played.engine.Frame(kFrame);
        ++frames;
    }
    double us = (ThreadMicros() - t0) / static_cast<double>(frames);
    state.counters["frame_us"] = us;
    state.counters["floor_us"] = floorUs;
    state.counters["x_floor"] = us / floorUs;
}

BENCHMARK_CAPTURE(LevelFrame, Dice_21, "Level_021", nullptr);
BENCHMARK_CAPTURE(LevelFrame, Wire_22, "Level_022", "WireEndLeft");
BENCHMARK_CAPTURE(LevelFrame, PiggyBank_23, "Level_023", nullptr);
BENCHMARK_CAPTURE(LevelFrame, Nest_24, "Level_024", nullptr);
BENCHMARK_CAPTURE(LevelFrame, Morse_25, "Level_025", nullptr);
BENCHMARK_CAPTURE(LevelFrame, SlidingPicture_26, "Level_026", "00");
BENCHMARK_CAPTURE(LevelFrame, Mole_27, "Level_027", "Mole");
BENCHMARK_CAPTURE(LevelFrame, Butterfly_28, "Level_028", "Butterfly");
// Walking right: into the gap, a fall, back to the start, and on again.
BENCHMARK_CAPTURE(LevelFrame, Rabbit_29, "Level_029", "Btn_Next");
BENCHMARK_CAPTURE(LevelFrame, Apples_30, "Level_030", "Tree");
BENCHMARK_CAPTURE(LevelFrame, SnowGlobe_31, "Level_031", nullptr);
// A peg held: its draggable answer follows the finger, and the goal looks for a jump every frame.
BENCHMARK_CAPTURE(LevelFrame, PegBoard_32, "Level_032", "10");
// A cloud held over the sun.
BENCHMARK_CAPTURE(LevelFrame, SunIceCar_33, "Level_033", "CloudLeft");
BENCHMARK_CAPTURE(LevelFrame, Pipe_34, "Level_034", "Jug");
BENCHMARK_CAPTURE(LevelFrame, Boat_35, "Level_035", "Boat");
BENCHMARK_CAPTURE(LevelFrame, Match_36, "Level_036", "Match");
BENCHMARK_CAPTURE(LevelFrame, Box_37, "Level_037", "Teddy");
BENCHMARK_CAPTURE(LevelFrame, Remote_38, "Level_038", "Lid");
BENCHMARK_CAPTURE(LevelFrame, Key_39, "Level_039", "Pot");
// Held: dragged and scaled every frame.
BENCHMARK_CAPTURE(LevelFrame, Fridge_40, "Level_040", "Elephant");
// Held: carried with the finger, and rubbing measured every frame.
BENCHMARK_CAPTURE(LevelFrame, Balloon_77, "Level_077", "Balloon");
// Held on its pin; the sun waits to set.
BENCHMARK_CAPTURE(LevelFrame, Signpost_78, "Level_078", "Arrow");

}  // namespace
