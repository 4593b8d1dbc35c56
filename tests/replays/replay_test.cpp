// Every level is solved by its replay, and its wrong attempt gives a wrong verdict.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/Replay.h"
#include "engine/data/Resources.h"

namespace {

int LevelCount() {
    testing_support::PlayScene play;
    play.Load();
    return static_cast<int>(play.controller->_ArrLevel.size());
}

class ReplayTest : public ::testing::TestWithParam<int> {};

TEST_P(ReplayTest, SolveReachesTheCompletePanelAndWrongGivesAWrongVerdict) {
    int index = GetParam();
    char name[64];
    std::snprintf(name, sizeof name, "replays/Level_%03d", index + 1);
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
            EXPECT_GE(run.WrongVerdicts(), 1) << name;
            EXPECT_FALSE(run.LevelComplete()) << name;
        }
    }
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ReplayTest);
INSTANTIATE_TEST_SUITE_P(Levels, ReplayTest, ::testing::Range(0, LevelCount()));

}  // namespace
