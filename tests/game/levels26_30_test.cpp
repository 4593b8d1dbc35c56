// Levels 26 to 30 as they are built: each is won by its trick, and the obvious tries cost a wrong verdict.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/Replay.h"
#include "mechanics/AnswerManagers.h"
#include "mechanics/Nivel_Manzanas.h"
#include "mechanics/ShakeControl.h"

using namespace st;
using testing_support::PlayScene;
using testing_support::WorldFinger;

namespace {

struct Levels26To30 : ::testing::Test {
    PlayScene play;
    void Open(const char* level) {
        play.Reset();
        play.LoadTemplates({level});
        play.Frames(2);
    }
    Object* Named(const char* name) {
        Object* o = play.engine->Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
    bool Run(const char* steps) {
        ReplayRunner run(*play.engine);
        bool ok = run.Run(nlohmann::json::parse(steps));
        EXPECT_TRUE(ok) << run.error();
        return ok;
    }
    int wrong() const { return play.controller->wrongVerdicts; }
    bool won() const { return play.controller->_checkComplete; }
};

TEST_F(Levels26To30, ApplesHideUntilAShakeAndThreeFindsWinOnce) {
    Open("Level_030");
    auto* find = play.engine->FindObjectOfType<Nivel_Manzanas>();
    ASSERT_NE(find, nullptr);
    Object* apples = find->_listmanzanas.get();  // hidden, so not found by name
    ASSERT_NE(apples, nullptr);
    Vec2 where = find->_arrObject[0]->transform.position().xy();
    EXPECT_FALSE(apples->activeInHierarchy());
    // Hidden apples cannot be pressed: a tap where one lies finds nothing.
    WorldFinger f{play};
    f.Tap(where);
    f.Tap(where);
    EXPECT_EQ(find->_numObject, 3);
    EXPECT_FALSE(apples->activeInHierarchy());
    // A slow turn to landscape is no shake.
    ASSERT_TRUE(Run(R"([{"accel": [-0.5, -0.8, 0]}, {"wait": 0.2}, {"orientation": "LandscapeLeft"}, {"wait": 0.2}])"));
    EXPECT_FALSE(apples->activeInHierarchy());
    ASSERT_TRUE(Run(R"([{"orientation": "Portrait"}, {"wait": 1.5}, {"shake": true}])"));
    EXPECT_TRUE(apples->activeInHierarchy());
    ASSERT_TRUE(Run(R"([{"tap": "AppleLeft"}])"));
    f.Tap(where);  // it is called "DoneOB" now
    ASSERT_TRUE(Run(R"([{"tap": "AppleMiddle"}])"));
    EXPECT_EQ(find->_numObject, 1) << "a found apple is not found twice";
    EXPECT_EQ(play.Count("EffectRight(Clone)"), 2);
    EXPECT_FALSE(won());
    ASSERT_TRUE(Run(R"([{"tap": "AppleRight"}, {"expect": "complete"}])"));
    EXPECT_EQ(wrong(), 0);
    // Won: the detector is no longer called, so its filter stands still whatever the phone does.
    Vec3 filtered = ShakeControl::Instance->lowPass();
    ASSERT_TRUE(Run(R"([{"shake": true}, {"orientation": "FaceUp"}, {"wait": 0.3}])"));
    EXPECT_EQ(ShakeControl::Instance->lowPass(), filtered);
    EXPECT_TRUE(apples->activeInHierarchy()) << "shown for good";
}

TEST_F(Levels26To30, ApplesCostAWrongVerdictOnlyForTheTreeAndTheBasket) {
    Open("Level_030");
    ASSERT_TRUE(Run(R"([{"tap": "Tree"}, {"tap": "Basket"}, {"tap": [0, -4.6]}])"));
    EXPECT_EQ(wrong(), 2);
    EXPECT_FALSE(won());
}

// Puts the question text so that its centre is at world height y, then lets go of a finger elsewhere.
void DropTextAt(PlayScene& play, float y) {
    Vec3 s = play.engine->camera().WorldToScreenPoint({0, y, 0});
    play.ui->txt_Question->transform().SetPosition({s.x, s.y, 0});
    WorldFinger{play}.Tap({0, -3.5f});  // open grass: no collider, no button
}

TEST_F(Levels26To30, TheButterflyIsRightOnlyOnceTheTextIsLetGoWellBelowIt) {
    struct Case {
        float below;  // how far below the butterfly the text is let go
        bool right;
    } cases[] = {{-1.0f, false}, {0, false}, {0.5f, false}, {0.52f, true}, {2.0f, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.below);
        Open("Level_028");
        Object* butterfly = Named("Butterfly");
        butterfly->transform.SetPosition({0.5f, 1.0f, 0});  // 0.5 below it is 0.5: exact in floats
        Vec3 s = play.engine->camera().WorldToScreenPoint({0, 0.5f, 0});
        ASSERT_EQ(play.engine->camera().ScreenToWorldPoint(s).y, 0.5f) << "the boundary case needs an exact round trip";
        DropTextAt(play, 1.0f - c.below);
        EXPECT_EQ(butterfly->GetComponent<AnswerManagers>()->_isRight, c.right);
        EXPECT_EQ(wrong(), 0);
        // Back up above it: what was made right stays right.
        DropTextAt(play, 3.5f);
        EXPECT_EQ(butterfly->GetComponent<AnswerManagers>()->_isRight, c.right);
    }
}

TEST_F(Levels26To30, TheQuestionTextDraggedUnderTheButterflyMakesItsTapWin) {
    Open("Level_028");
    ASSERT_TRUE(Run(R"([{"tap": "Butterfly"}, {"tap": "FlowerLeft"}])"));
    EXPECT_EQ(wrong(), 2);
    ASSERT_TRUE(Run(R"([{"press": "TxtQuestion"}, {"drag": [0, 2.6]}, {"release": true}, {"tap": "Butterfly"}])"));
    EXPECT_EQ(wrong(), 3) << "moved, but still above the butterfly";
    ASSERT_TRUE(Run(R"([{"press": "TxtQuestion"}, {"drag": [0, -2]}, {"release": true}, {"tap": "Butterfly"}])"));
    EXPECT_TRUE(won());
    EXPECT_EQ(wrong(), 3);
}

}  // namespace
