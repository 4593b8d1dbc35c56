// Every level is solved by its replay, and its wrong attempt gives a wrong verdict.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/Replay.h"
#include "engine/data/Resources.h"

namespace {

// Loads a whole scene just to read the level array's size, so the number of replay tests follows
// the game data instead of a constant kept here.
int LevelCount() {
    testing_support::PlayScene play;
    play.Load();
    return static_cast<int>(play.controller->_ArrLevel.size());
}

class ReplayTest : public ::testing::TestWithParam<int> {};

TEST_P(ReplayTest, SolveReachesTheCompletePanelAndWrongGivesAWrongVerdict) {
    int index = GetParam();
    char name[64];
    // The parameter counts from 0 and the replay names from 1, padded to three digits: index 0
    // looks up replays/Level_001 and index 11 replays/Level_012.
    std::snprintf(name, sizeof name, "replays/Level_%03d", index + 1);
    // Both lists come from the same replay file. Each gets its own scene, so nothing the solving
    // run did can count for or against the wrong attempt.
    for (const char* list : {"solve", "wrong"}) {
        testing_support::PlayScene play;
        play.Load({}, index);
        const st::Resources::Entry* e = play.engine->resources().Find(name);
        ASSERT_NE(e, nullptr) << name;
        play.Frames(2);
        ReplayRunner run(*play.engine);
        ASSERT_TRUE(run.RunFile(e->path, list)) << name << " " << list << ": " << run.error();
        if (std::string(list) == "solve") {
            EXPECT_TRUE(run.WaitForComplete(2.f)) << name;
        } else {
            // Both conditions matter: a wrong attempt that is never judged fails the first, and
            // one that goes on to solve the level fails the second.
            EXPECT_GE(run.WrongVerdicts(), 1) << name;
            EXPECT_FALSE(run.LevelComplete()) << name;
        }
    }
}

TEST(ReplayStepTest, AValueOfTheWrongTypeOrSizeFailsTheStepWithAReason) {
    struct Case {
        const char* steps;
        // Looked up as a substring of the error. The number after "step" counts from 1, so the
        // cases with a valid press first must blame step 2.
        const char* reason;
    } cases[] = {
        {R"([{"press": [0, 0]}, {"drag": [1, 1], "seconds": "slow"}])", "step 2: \"seconds\" needs seconds"},
        {R"([{"press": [0, 0]}, {"drag": [1, 1], "seconds": -1}])", "step 2: \"seconds\" needs seconds"},
        {R"([{"press": [0, 0]}, {"drag": [1, 1], "seconds": 1e20}])", "step 2: \"seconds\" needs seconds"},
        {R"([{"touches": [[0, 0]], "seconds": [1]}])", "step 1: \"seconds\" needs seconds"},
        {R"([{"touches": [[0, 0]], "seconds": 1e300}])", "step 1: \"seconds\" needs seconds"},
        {R"([{"tap": {"screen": ["a", 1]}}])", "\"screen\" needs [x, y]"},
        {R"([{"tap": {"screen": [1, 1e300]}}])", "\"screen\" needs [x, y]"},
        {R"([{"tap": {"screen": 5}}])", "\"screen\" needs [x, y]"},
        {R"([{"tap": [0, "x"]}])", "a world point needs [x, y]"},
        {R"([{"tap": [0]}])", "a world point needs [x, y]"},
        {R"([{"accel": [0, "down", 0]}])", "\"accel\" needs [x, y, z]"},
        {R"([{"accel": [0, 1e39, 0]}])", "\"accel\" needs [x, y, z]"},
        {R"([{"wait": "long"}])", "\"wait\" needs seconds"},
        {R"([{"wait": 1e20}])", "\"wait\" needs seconds"},
        {R"([{"expect": "complete", "within": "soon"}])", "\"within\" needs seconds"},
        {R"([{"expect": "complete", "within": 1e10}])", "\"within\" needs seconds"},
        {R"([{"expect": "wrong", "count": "one"}])", "\"count\" needs a whole number"},
        {R"([{"expect": "wrong", "count": 1e20}])", "\"count\" needs a whole number"},
        {R"([{"expect": "wrong", "count": 4294967296}])", "\"count\" needs a whole number"},
        {R"([{"expect": "wrong", "count": 1.5}])", "\"count\" needs a whole number"},
        {R"([{"seed": -1}])", "\"seed\" needs a whole number"},
        {R"([{"seed": 2.5}])", "\"seed\" needs a whole number"},
        {R"([{"seed": "26"}])", "\"seed\" needs a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        testing_support::PlayScene play;
        play.Load();
        ReplayRunner run(*play.engine);
        EXPECT_FALSE(run.Run(nlohmann::json::parse(c.steps)));
        EXPECT_NE(run.error().find(c.reason), std::string::npos) << run.error();
    }
}

TEST(ReplayStepTest, AFrameBudgetStopsALongReplay) {
    testing_support::PlayScene play;
    play.Load();
    ReplayRunner run(*play.engine);
    run.SetFrameBudget(60);
    long before = play.engine->frameCount();
    EXPECT_TRUE(run.Run(nlohmann::json::parse(R"([{"wait": 0.5}])")));
    EXPECT_FALSE(run.Run(nlohmann::json::parse(R"([{"wait": 0.4}, {"wait": 600}, {"wait": 1}])")));
    EXPECT_NE(run.error().find("step 2: the replay runs past its 60 frames"), std::string::npos) << run.error();
    EXPECT_EQ(play.engine->frameCount() - before, 60);
}

// If LevelCount returns 0 the range below yields no tests, which googletest would otherwise report
// as a failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ReplayTest);
// Range leaves out its end, so the last index is the count minus one. googletest evaluates
// LevelCount while it registers tests, before the first one runs.
INSTANTIATE_TEST_SUITE_P(Levels, ReplayTest, ::testing::Range(0, LevelCount()));

}  // namespace
