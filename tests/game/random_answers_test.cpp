// The shuffled answer layout: the arrangement it draws and the re-shuffle after a wrong verdict.
#include <gtest/gtest.h>

#include <set>

#include "TestSupport.h"
#include "engine/core/Random.h"
#include "mechanics/RandomAnswers.h"

using namespace st;
using testing_support::PlayScene;

namespace {

// n answers under one container, child i at (i, 2i, 0.5): a z other than 0 on purpose.
struct Layout {
    Engine engine;
    Object* list = nullptr;
    RandomAnswers* shuffle = nullptr;

    explicit Layout(int n) {
        RegisterGameClasses();
        list = engine.CreateObject("Answers");
        for (int i = 0; i < n; ++i)
            engine.CreateObject("Answer" + std::to_string(i), &list->transform)
                ->transform.SetPosition({float(i), 2.f * float(i), 0.5f});
        shuffle = engine.CreateObject("Level")->AddComponent<RandomAnswers>();
        shuffle->_listAnswer = list;
    }
    Vec3 At(int child) const { return list->transform.GetChild(child)->position(); }
    static Vec3 Place(int i) { return {float(i), 2.f * float(i), 0}; }
    // The place index a child stands on.
    int PlaceOf(int child) const { return static_cast<int>(At(child).x); }
};

TEST(RandomAnswersTest, ArrangementsForZeroToThreeAnswers) {
    Random::Seed(7);
    {
        Layout l(0);
        l.engine.Frame(1 / 60.f);  // the first frame arranges
        EXPECT_TRUE(l.shuffle->_tempRd.empty());
        EXPECT_TRUE(l.shuffle->_arrPos.empty());
    }
    {
        Layout l(1);
        l.engine.Frame(1 / 60.f);
        EXPECT_EQ(l.At(0), Layout::Place(0));  // stays, with z set to 0
        EXPECT_EQ(l.shuffle->_tempRd, std::vector<int>{0});
    }
    for (int run = 0; run < 20; ++run) {
        Layout l(2);
        l.engine.Frame(1 / 60.f);
        EXPECT_EQ(l.At(0), Layout::Place(1));
        EXPECT_EQ(l.At(1), Layout::Place(0));
    }
    int oneFirst = 0;
    const int runs = 400;
    for (int run = 0; run < runs; ++run) {
        Layout l(3);
        l.engine.Frame(1 / 60.f);
        ASSERT_EQ(l.At(0), Layout::Place(2)) << "child 0 always takes the last child's place";
        std::set<int> places{l.PlaceOf(1), l.PlaceOf(2)};
        ASSERT_EQ(places, (std::set<int>{0, 1}));
        EXPECT_EQ(l.At(1).z, 0);
        oneFirst += l.PlaceOf(1) == 0;
    }
    // Either order, about half the time each (binomial, 400 draws: far outside 160..240 means a bias).
    EXPECT_GT(oneFirst, 160);
    EXPECT_LT(oneFirst, 240);
}

TEST(RandomAnswersTest, LargerListsAreAPermutationWithTheLastEntryZero) {
    Random::Seed(11);
    for (int run = 0; run < 50; ++run) {
        Layout l(6);
        l.engine.Frame(1 / 60.f);
        EXPECT_EQ(l.shuffle->_tempRd.back(), 0);
        std::set<int> places;
        for (int c = 0; c < 6; ++c) places.insert(l.PlaceOf(c));
        EXPECT_EQ(places.size(), 6u) << "no two children share a place";
        EXPECT_EQ(l.At(0), Layout::Place(5));
    }
}

struct ShuffleLevel : ::testing::Test {
    PlayScene play;
    Object* left = nullptr;
    Object* right = nullptr;
    void SetUp() override {
        play.Load({"levels/Shuffle.json"});
        play.Frames(2);  // the level starts, then its first frame swaps the two
        left = play.engine->Find("Left");
        right = play.engine->Find("Right");
        ASSERT_TRUE(left && right);
    }
    float LeftX() const { return left->transform.position().x; }
};

TEST_F(ShuffleLevel, AWrongVerdictReshufflesHalfASecondLaterAndClearsTheFlag) {
    ASSERT_FLOAT_EQ(LeftX(), 1);
    play.controller->EffectCheck(false, {0, 0}, true);
    play.Frames(1);
    EXPECT_FALSE(play.controller->_checkFalse);
    play.Frames(27);  // 0.45 s after the verdict
    EXPECT_FLOAT_EQ(LeftX(), 1);
    play.Frames(4);
    EXPECT_FLOAT_EQ(LeftX(), -1);
    EXPECT_EQ(play.controller->wrongVerdicts, 1);
}

TEST_F(ShuffleLevel, TwoWrongVerdictsWithinHalfASecondShuffleTwice) {
    play.controller->EffectCheck(false, {0, 0}, true);
    play.Frames(12);
    play.controller->EffectCheck(false, {0, 0}, true);
    play.Frames(24);  // past the first re-shuffle only
    EXPECT_FLOAT_EQ(LeftX(), -1);
    play.Frames(12);  // and the second: two swaps bring the pair back
    EXPECT_FLOAT_EQ(LeftX(), 1);
}

TEST_F(ShuffleLevel, NoReshuffleOnceTheLevelIsWon) {
    play.controller->EffectCheck(true, {0, 0}, true);
    play.controller->EffectCheck(false, {0, 0}, true);  // ignored by the controller
    play.Frames(60);
    EXPECT_FLOAT_EQ(LeftX(), 1);
}

}  // namespace
