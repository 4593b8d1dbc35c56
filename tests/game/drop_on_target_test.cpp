// The drop-on-target levels: when a drop counts, where the answer comes to rest, and the one verdict.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "levels/LevelScript_16.h"
#include "levels/LevelScript_17.h"
#include "levels/LevelScript_24.h"
#include "mechanics/AnswerManagers.h"
#include "mechanics/DropOnTarget.h"

using namespace st;
using testing_support::PlayScene;
using testing_support::WorldFinger;

namespace {

struct DropTest : ::testing::Test {
    PlayScene play;
    WorldFinger finger{play};
    Object *goal = nullptr, *right = nullptr;

    void Load(const char* fixture) {
        play.Reset();
        play.Load({std::string("levels/") + fixture + ".json"});
        play.Frames(2);
        goal = play.engine->Find("Goal");
        right = play.engine->Find("Right");
        ASSERT_TRUE(goal && right);
    }
    Object* Named(const char* name) { return play.engine->Find(name); }
    static Vec2 At(const Object* o) { return o->transform.position().xy(); }
    // Drags `o` by its centre and lets it go exactly at `to` (placed there just before the release).
    void DropAt(Object* o, Vec2 to) {
        finger.Down(At(o));
        finger.Move((At(o) + to) * 0.5f);
        finger.Move(to);
        o->transform.SetPosition({to.x, to.y, 0});
        finger.Up();
    }
    // Frames until the level is won, at most `limit`; the frames it took, or -1.
    int FramesToWin(int limit) {
        for (int i = 1; i <= limit; ++i) {
            play.Frames(1);
            if (play.controller->_checkComplete) return i;
        }
        return -1;
    }
};

TEST_F(DropTest, Sixteen_ADropWithinOneOfTheTargetIsTakenOverAndAFartherOneGoesBackWrong) {
    struct Case {
        Vec2 offset;  // from the target, where the right answer is let go
        bool taken;
    } cases[] = {
        {{0, 1.0f}, true}, {{-1.0f, 0}, true}, {{0.3f, -0.4f}, true}, {{0, 1.01f}, false}, {{1.2f, 0}, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y);
        Load("Drop16");
        Vec2 home = At(right);
        DropAt(right, At(goal) + c.offset);
        auto* level = play.engine->FindObjectOfType<LevelScript_16>();
        EXPECT_EQ(level->checkDone(), c.taken);
        EXPECT_EQ(play.controller->_checkDone, c.taken);
        EXPECT_EQ(play.controller->_stopDrag, c.taken);
        EXPECT_EQ(play.controller->wrongVerdicts, c.taken ? 0 : 1);
        EXPECT_EQ(right->GetComponent<AnswerManagers>()->_isSavePos, !c.taken);
        if (!c.taken) {
            EXPECT_EQ(At(right), home) << "back at its saved place";
        }
    }
}

TEST_F(DropTest, Sixteen_TheGlideStopsWithinHalfAUnitOfTheRestingPointAndStaysThere) {
    Load("Drop16");
    auto* level = play.engine->FindObjectOfType<LevelScript_16>();
    Vec2 rest = At(goal) + Vec2{-2, 1};
    EXPECT_EQ(level->tempPos(), rest);
    DropAt(right, At(goal) + Vec2{0.5f, 0});
    ASSERT_TRUE(level->checkDone());
    // Each tick closes the frame time's share of the gap.
    Vec2 before = At(right);
    play.Frames(1);
    EXPECT_NEAR(drop::Distance(*right, rest), (before - rest).Length() * (1 - 1 / 60.f), 1e-4f);
    ASSERT_GT(FramesToWin(600), 0);
    float d = drop::Distance(*right, rest);
    EXPECT_LE(d, 0.5f);
    EXPECT_GT(d, 0.45f) << "the verdict comes as soon as it is within half a unit, not on arrival";
    Vec2 won = At(right);
    play.Frames(30);
    EXPECT_EQ(At(right), won);
    EXPECT_EQ(play.controller->wrongVerdicts, 0);
}

TEST_F(DropTest, Sixteen_OnlyTheRightAnswersOwnDropCounts) {
    Load("Drop16");
    Object* other = Named("Other");
    // Another answer let go on the target: it goes back, wrong, and the right answer stays put.
    DropAt(other, At(goal));
    EXPECT_EQ(play.controller->wrongVerdicts, 1);
    EXPECT_FALSE(play.engine->FindObjectOfType<LevelScript_16>()->checkDone());
    // The right answer lying on the target counts only when it is the one let go.
    right->transform.SetPosition({At(goal).x, At(goal).y, 0});
    finger.Tap({-2, -3});
    play.Frames(30);
    EXPECT_FALSE(play.controller->_checkComplete);
}

TEST_F(DropTest, Seventeen_AnyReleaseWithTheRightAnswerNearTheTargetStartsTheGlide) {
    struct Case {
        const char* fixture;
        const char* dragged;  // nullptr: a tap on empty ground
        float distance;
        bool starts;
    } cases[] = {
        {"Drop17", "Right", 0.5f, true},   {"Drop17", "Right", 0.51f, false}, {"Drop17", "Goal", 0.3f, true},
        {"Drop17", "Other", 0.2f, true},   {"Drop17", nullptr, 0.4f, true},   {"Drop17Bare", nullptr, 0.5f, true},
        {"Drop17Bare", "Goal", 0.45f, true}, {"Drop17Bare", "Goal", 0.6f, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fixture << " " << (c.dragged ? c.dragged : "-") << " " << c.distance);
        Load(c.fixture);
        auto* level = play.engine->FindObjectOfType<LevelScript_17>();
        Vec2 spot{0, -1};
        if (c.dragged && std::string(c.dragged) == "Goal") {
            // The target brought to the right answer.
            right->transform.SetPosition({spot.x, spot.y, 0});
            DropAt(goal, spot + Vec2{c.distance, 0});
        } else {
            goal->transform.SetPosition({spot.x, spot.y, 0});
            if (c.dragged && std::string(c.dragged) == "Right") {
                DropAt(right, spot + Vec2{0, c.distance});
            } else {
                right->transform.SetPosition({spot.x, spot.y + c.distance, 0});
                if (c.dragged) DropAt(Named(c.dragged), {-2, 3});
                else finger.Tap({-2, -3});
            }
        }
        EXPECT_EQ(level->isDone(), c.starts);
        EXPECT_EQ(play.controller->_checkDone, c.starts);
        if (auto* a = right->GetComponent<AnswerManagers>(); a && c.starts) {
            EXPECT_FALSE(a->_isSavePos);
        }
        if (!c.starts) continue;
        EXPECT_EQ(play.controller->wrongVerdicts, 0) << "taken over before its answer could send it back";
        ASSERT_GT(FramesToWin(600), 0);
        EXPECT_LE(drop::Distance(*right, *goal), 0.001f);
    }
}

TEST_F(DropTest, Seventeen_TheGlideGoesFiveTimesTheFrameTimeOfTheWayAndEndsInOneVerdict) {
    Load("Drop17");
    goal->transform.SetPosition({0, -1, 0});
    DropAt(right, {0.4f, -1});
    Vec2 before = At(right);
    play.Frames(1);
    Vec2 expect = before + (At(goal) - before) * (5 / 60.f);
    EXPECT_NEAR(At(right).x, expect.x, 1e-5f);
    ASSERT_GT(FramesToWin(600), 0);
    play.Frames(60);
    EXPECT_EQ(play.controller->wrongVerdicts, 0);
    EXPECT_LE(drop::Distance(*right, *goal), 0.001f);
}

TEST_F(DropTest, TwentyFour_AnotherAnswerWithinOneOfTheTargetOrTheRightAnswerBlocksTheDrop) {
    struct Case {
        Vec2 other;  // where OtherA lies, the target being at (0, -1) and the right answer dropped on it
        bool taken;
    } cases[] = {
        {{0.9f, -1}, false},  // 0.9 from the target
        {{0, 0.1f}, false},   // 1.1 from the target but 0.9 from the right answer, which is 0.2 above it
        {{1.0f, -1.5f}, true},
        {{-2, 3}, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.other.x << ", " << c.other.y);
        Load("Drop24");
        auto* level = play.engine->FindObjectOfType<LevelScript_24>();
        goal->transform.SetPosition({0, -1, 0});
        Named("OtherA")->transform.SetPosition({c.other.x, c.other.y, 0});
        DropAt(right, {0, -0.8f});
        EXPECT_EQ(level->isDone(), c.taken);
        EXPECT_EQ(FramesToWin(600) > 0, c.taken);
        EXPECT_EQ(play.controller->wrongVerdicts, 0) << "this level gives no wrong verdict itself";
    }
}

TEST_F(DropTest, TwentyFour_EveryReleaseLooksAgain) {
    Load("Drop24");
    auto* level = play.engine->FindObjectOfType<LevelScript_24>();
    Object* other = Named("OtherA");
    goal->transform.SetPosition({0, -1, 0});
    other->transform.SetPosition({0.9f, -1, 0});
    DropAt(right, {0, -1.2f});
    ASSERT_FALSE(level->isDone());
    // Moved one unit or more from both: the next release of anything takes the right answer.
    DropAt(other, {2, 2});
    EXPECT_TRUE(level->isDone());
    play.Frames(3);
    // Brought back near before the right answer arrives: the glide stops where it stands.
    DropAt(other, {0.5f, -1});
    EXPECT_FALSE(level->isDone());
    Vec2 stopped = At(right);
    play.Frames(10);
    EXPECT_EQ(At(right), stopped);
    EXPECT_FALSE(play.controller->_checkComplete);
    DropAt(other, {2, 2});
    ASSERT_TRUE(level->isDone());
    // Dragged away during the glide it keeps coming back; a release far out does not stop it.
    finger.Down(At(right));
    finger.Move({-1.5f, 2});
    finger.Move({-2, 3});
    finger.Up();
    EXPECT_TRUE(level->isDone());
    ASSERT_GT(FramesToWin(600), 0);
    EXPECT_LE(drop::Distance(*right, *goal), 0.001f);
    int wrong = play.controller->wrongVerdicts;
    play.Frames(30);
    EXPECT_EQ(play.controller->wrongVerdicts, wrong);
}

}  // namespace
