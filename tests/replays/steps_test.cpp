// Replay steps for many fingers, the wheel, the back key and frames of any length.
#include <gtest/gtest.h>

#include <cmath>

#include "app/GameClasses.h"
#include "app/Replay.h"
#include "engine/core/Engine.h"

using nlohmann::json;

namespace {

// What each frame of a step saw.
struct Seen {
    int touches = 0;
    float spread = 0;  // distance between the first two touches
    // The wheel amount and the frame length as the engine reports them while drawing, after any
    // limit it applies.
    float scroll = 0, dt = 0;
    bool back = false;
};

// Runs the steps on a new engine and returns one entry for each draw, in order. Without an error
// pointer a failed run fails the test here; with one, the caller gets the message and must judge
// it.
std::vector<Seen> Play(const char* steps, std::string* error = nullptr) {
    RegisterGameClasses();
    st::Engine engine;
    std::vector<Seen> seen;
    // The hook has to be in place before Run, or the first frames of the steps would go unrecorded
    // and the indexes the tests use would shift.
    engine.onDraw = [&](st::Engine& e) {
        const st::Input& in = e.input();
        Seen s{in.touchCount(), 0, in.scroll(), e.deltaTime(), in.KeyPressed(st::Key::Escape)};
        // With fewer than two touches there is no distance to take, so spread stays 0.
        if (in.touchCount() >= 2) {
            st::Vec2 d = in.touches()[1].position - in.touches()[0].position;
            s.spread = std::sqrt(d.x * d.x + d.y * d.y);
        }
        seen.push_back(s);
    };
    ReplayRunner run(engine);
    bool ok = run.Run(json::parse(steps));
    if (error)
        *error = run.error();
    else
        EXPECT_TRUE(ok) << run.error();
    return seen;
}

TEST(ReplayStepsTest, TwoFingersSpreadApartOverTheStepsTime) {
    // The fingers start 400 - 300 = 100 apart and end 450 - 250 = 200 apart, so each of the six
    // moves widens the gap by about 16.7.
    auto seen = Play(R"([{"fingers": [{"screen": [300, 400]}, {"screen": [400, 400]}],
                          "to": [{"screen": [250, 400]}, {"screen": [450, 400]}], "seconds": 0.1}])");
    ASSERT_EQ(seen.size(), 8u);  // down, six moves, up
    EXPECT_NEAR(seen.front().spread, 100, 1e-3);
    // The loop stops before the last entry, because lifting the fingers doesn't have to widen the
    // gap. The frame in which they lift still reports both touches.
    for (size_t i = 1; i + 1 < seen.size(); ++i) EXPECT_GT(seen[i].spread, seen[i - 1].spread) << i;
    EXPECT_NEAR(seen[6].spread, 200, 1e-3);
    for (auto& s : seen) EXPECT_EQ(s.touches, 2);
}

TEST(ReplayStepsTest, FiveFingersGoDownTogether) {
    auto seen = Play(R"([{"fingers": [[-2, 0], [-1, 0], [0, 0], [1, 0], [2, 0]], "seconds": 0}])");
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().touches, 5);
}

// Each of these steps takes exactly one frame, so the index into seen is the index of the step.
// The wheel amount lasts for its own frame only and is back to 0 in the next.
TEST(ReplayStepsTest, TheWheelTheBackKeyAndFramesOfAnyLength) {
    auto seen = Play(R"([{"wheel": -3}, {"key": "back"}, {"frame": 30}, {"frame": 0}, {"frame": 0.001}])");
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].scroll, -3);
    EXPECT_FALSE(seen[0].back);
    EXPECT_TRUE(seen[1].back);
    EXPECT_EQ(seen[1].scroll, 0);
    EXPECT_FLOAT_EQ(seen[2].dt, 1.f / 3);  // the engine's cap
    // A frame of length zero is still drawn and recorded; it just doesn't advance the time.
    EXPECT_EQ(seen[3].dt, 0);
    EXPECT_FLOAT_EQ(seen[4].dt, 0.001f);
}

TEST(ReplayStepsTest, BadStepsFailWithAReason) {
    struct Case {
        const char* steps;
        const char* says;
    } cases[] = {
        {R"([{"fingers": []}])", "\"fingers\" needs 1 to 5 targets"},
        {R"([{"fingers": [[0, 0], [1, 0], [2, 0], [3, 0], [4, 0], [5, 0]]}])",
         "\"fingers\" needs 1 to 5 targets"},
        {R"([{"fingers": [[0, 0], [1, 0]], "to": [[0, 0]]}])", "and \"to\" as many"},
        {R"([{"fingers": [[0, 0]], "seconds": "long"}])", "\"seconds\" needs seconds"},
        {R"([{"fingers": [[0, 0]], "seconds": 1e30}])", "\"seconds\" needs seconds"},
        {R"([{"frame": 1e300}])", "\"frame\" needs seconds"},
        {R"([{"press": [1e300, 0]}])", "a world point needs [x, y]"},
        {R"([{"fingers": ["NoSuchThing"]}])", "no shown object named \"NoSuchThing\""},
        {R"([{"wheel": "up"}])", "\"wheel\" needs an amount"},
        {R"([{"key": "home"}])", "unknown key \"home\""},
        {R"([{"frame": -1}])", "\"frame\" needs seconds"},
        {R"([{"frame": [1]}])", "\"frame\" needs seconds"},
    };
    // Passing an error pointer keeps Play from treating the expected failure as a test failure.
    for (auto& c : cases) {
        std::string error;
        Play(c.steps, &error);
        EXPECT_NE(error.find(c.says), std::string::npos) << c.steps << " gave: " << error;
        // rfind with position 0 can match only at the start, so this asks that the message begins
        // with the step number.
        EXPECT_EQ(error.rfind("step 1: ", 0), 0u) << error;
    }
}

// No finger reaches past the screen's edge: a step aimed there fails, saying what it aimed at and where,
// and touches nothing.
TEST(ReplayStepsTest, AStepAimedOffTheScreenFailsWithItsTargetAndPointAndTouchesNothing) {
    struct Case {
        const char* steps;
        const char* says;  // empty: the steps run
    } cases[] = {
        {R"([{"tap": "Far"}])",
         "step 1: \"Far\" is off the screen at (808, 640), outside its 720 x 1280 pixels"},
        {R"([{"press": "Low"}])", "step 1: \"Low\" is off the screen at (360, -26)"},
        {R"([{"press": [3.5, 0]}])", "step 1: [3.5,0] is off the screen at (808, 640)"},
        {R"([{"tap": {"screen": [-1, 10]}}])", "step 1: {\"screen\":[-1,10]} is off the screen at (-1, 10)"},
        {R"([{"touches": ["Near", "Far"]}])", "step 1: \"Far\" is off the screen"},
        {R"([{"fingers": ["Near"], "to": ["Far"]}])", "step 1: \"Far\" is off the screen"},
        {R"([{"press": "Near"}, {"drag": "Far"}])", "step 2: \"Far\" is off the screen"},
        {R"([{"tap": "Near"}, {"tap": {"screen": [0, 0]}}, {"tap": {"screen": [720, 1280]}}])", ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.steps);
        RegisterGameClasses();
        st::Engine engine;
        for (auto [name, at] : {std::pair{"Near", st::Vec2{2.7f, 0}}, std::pair{"Far", st::Vec2{3.5f, 0}},
                                std::pair{"Low", st::Vec2{0, -5.2f}}})
            engine.CreateObject(name)->transform.SetPosition({at.x, at.y, 0});
        int touchedOff = 0;
        engine.onDraw = [&](st::Engine& e) {
            st::Vec2 size = e.screenSize();
            for (const st::Touch& t : e.input().touches())
                touchedOff +=
                    t.position.x < 0 || t.position.y < 0 || t.position.x > size.x || t.position.y > size.y;
        };
        ReplayRunner run(engine);
        bool ok = run.Run(json::parse(c.steps));
        EXPECT_EQ(ok, *c.says == 0) << run.error();
        if (*c.says) {
            EXPECT_EQ(run.error().rfind(c.says, 0), 0u) << run.error();
        }
        EXPECT_EQ(touchedOff, 0);
        if (!ok && std::string(c.steps).find("\"press\": \"Near\"") == std::string::npos) {
            EXPECT_EQ(engine.input().touchCount(), 0) << "a failed step puts no finger down";
        }
    }
}

}  // namespace
