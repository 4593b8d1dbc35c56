// Shake detection: the filter, the threshold, the desktop jolt and the one registered detector.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/platform/SensorKeys.h"
#include "mechanics/ShakeControl.h"

using namespace st;

namespace {

// A detector alone in an engine, its first frame taken with the phone reading `rest`.
struct Detector {
    Engine engine;
    // Owned by the object inside the engine, so it is valid only as long as this Detector is.
    ShakeControl* shake = nullptr;
    // The resting reading is set before the component exists and before its first frame, so the
    // filter begins at rest and the first Check is not measured against a stale value.
    explicit Detector(Vec3 rest) {
        RegisterGameClasses();
        engine.input().SetAcceleration(rest);
        shake = engine.CreateObject("Shake")->AddComponent<ShakeControl>();
        engine.Frame(1 / 60.f);
    }
    // Takes exactly one filter step per call: it sets the reading, runs CheckShake and returns the
    // flag, with no engine frame in between.
    bool Check(Vec3 a) {
        engine.input().SetAcceleration(a);
        shake->CheckShake();
        return shake->_checkShake;
    }
};

// From a zero filter, 2.04 first moves the filter to 0.034 and leaves 2.006, a shake; 2.03 leaves
// 1.996, which is not. Turning over is a change of 2, of which 1.967 is left. In the last case
// each axis changes by only 1.5, but together they make about 2.12, or 2.09 after the step, so the
// length of the difference counts and not a single axis.
TEST(ShakeControlTest, AJoltOfTwoGAfterTheFilterStepIsAShake) {
    struct Case {
        const char* what;
        Vec3 rest, reading;
        bool shake;
    } cases[] = {
        {"at rest", {0, -1, 0}, {0, -1, 0}, false},
        {"unmoved on the first call, face up", {0, 0, -1}, {0, 0, -1}, false},
        // The filter moves 1/60 of the way first, so the boundary lies at 2 * 60/59.
        {"2.04 from a zero filter", {0, 0, 0}, {2.04f, 0, 0}, true},
        {"2.03 from a zero filter", {0, 0, 0}, {2.03f, 0, 0}, false},
        {"the same jolt along z, downwards", {0, 0, 0}, {0, 0, -2.04f}, true},
        {"turned over in one frame: 2 g apart but filtered", {0, -1, 0}, {0, 1, 0}, false},
        {"spread over two axes", {0, -1, 0}, {1.5f, 0.5f, 0}, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Detector d(c.rest);
        EXPECT_EQ(d.Check(c.reading), c.shake);
    }
}

TEST(ShakeControlTest, ASlowTiltIsAbsorbedAndTheResultStaysUntilTheNextCall) {
    Detector d({0, -1, 0});
    // Upright to landscape over two seconds: never a shake.
    for (int i = 1; i <= 120; ++i) {
        // Each axis moves 1/120 per call, and a filter that closes 1/60 of the gap trails such a
        // ramp by less than 0.5. Over both axes that is below 0.7, far from the threshold of 2.
        float t = i / 120.f;
        ASSERT_FALSE(d.Check({-t, -1 + t, 0})) << "frame " << i;
    }
    // The filter still lies on the negative side of x after the tilt, so a reading of 2.5 differs
    // from it by about 3.
    EXPECT_TRUE(d.Check({2.5f, 0, 0}));
    // Nobody calls: frames pass, the filter stands still and the last result stays.
    Vec3 filtered = d.shake->lowPass();
    // This reading is not evaluated until the last Check, so it must change neither the filter nor
    // the flag during the 30 frames.
    d.engine.input().SetAcceleration({-1, 0, 0});
    for (int i = 0; i < 30; ++i) d.engine.Frame(1 / 60.f);
    EXPECT_EQ(d.shake->lowPass(), filtered);
    EXPECT_TRUE(d.shake->_checkShake);
    EXPECT_FALSE(d.Check({-1, 0, 0}));
}

TEST(ShakeControlTest, TheSensorKeysJoltIsAShakeAtEveryRestingOrientation) {
    for (int turn = 0; turn < 6; ++turn) {
        SCOPED_TRACE(turn);
        Engine engine;
        RegisterGameClasses();
        SensorKeys keys;
        // Turned before the detector's first frame, so that the filter starts from this
        // orientation and the turn itself is not taken for a jolt.
        keys.Turn(engine.input(), turn);
        auto* shake = engine.CreateObject("Shake")->AddComponent<ShakeControl>();
        engine.Frame(1 / 60.f);
        bool seen = false;
        // The jolt lasts several readings and need not exceed the threshold at each one, so a
        // single hit among them is enough.
        keys.Shake(engine.input());
        while (keys.shaking()) {
            keys.Step(engine.input());
            shake->CheckShake();
            seen = seen || shake->_checkShake;
        }
        EXPECT_TRUE(seen);
        // The flag keeps its last value, so one more call with the resting reading is needed
        // before it can be expected to be false.
        shake->CheckShake();
        EXPECT_FALSE(shake->_checkShake) << "back at rest";
    }
}

TEST(ShakeControlTest, TheFirstLiveDetectorStaysRegisteredAndAStaleOneGivesWay) {
    RegisterGameClasses();
    Engine engine;
    Object* first = engine.CreateObject("First");
    auto* a = first->AddComponent<ShakeControl>();
    // Added while the first is alive, so it works as a component but does not take over Instance.
    auto* b = engine.CreateObject("Second")->AddComponent<ShakeControl>();
    EXPECT_EQ(ShakeControl::Instance.get(), a);
    engine.Destroy(first);
    // The destroyed object is gone after a frame, which is what makes the registered handle read
    // as null.
    engine.Frame(1 / 60.f);
    EXPECT_EQ(ShakeControl::Instance.get(), nullptr) << "the registered one is gone; the second does not step in";
    // Registration happens when a detector is added and finds no live one registered. That is why
    // the third gets the place although the second is older and still alive.
    auto* c = engine.CreateObject("Third")->AddComponent<ShakeControl>();
    EXPECT_EQ(ShakeControl::Instance.get(), c);
    EXPECT_NE(b, c);
}

}  // namespace
