// A touchable thing that is not the answer answers a tap: it rocks and clicks, with no wrong verdict and
// no key spent, and comes to rest where it stood.
#include <gtest/gtest.h>

#include <algorithm>

#include "LevelSupport.h"
#include "core/KeySave.h"
#include "engine/ui/Ui.h"
#include "mechanics/TapWobble.h"

using namespace st;

namespace {

struct DecoyTest : level_support::LevelFixture {
    int Keys() { return play.engine->settings().GetInt(KeySave::KeyHelp, 3); }
    bool Clicked() {
        const auto& played = play.engine->audio().played();
        return std::find(played.begin(), played.end(), "click") != played.end();
    }
    // The largest turn away from `rest` over the next frames.
    float Swing(Object* o, float rest, int frames) {
        float swing = 0;
        for (int i = 0; i < frames; ++i) {
            play.Frames(1);
            float z = o->transform.localEulerAngles().z - rest;
            if (z > 180) z -= 360;
            swing = std::max(swing, std::abs(z));
        }
        return swing;
    }
    // The words of the line a tap made the object say, if one is on screen.
    std::string Said() {
        std::string said;
        play.engine->ForEachObject([&](Object& o) {
            if (o.name != "TapLine(Clone)" || o.isDestroyed() || !o.activeInHierarchy()) return;
            if (auto* t = o.GetComponentInChildren<UiText>()) said = t->text;
        });
        return said;
    }
};

// Levels 41, 52 and 44 give their decoys a wobble of their own; in the others a picture the level gave
// no reaction of its own gets the default one at its first tap. Either answers every tap so.
TEST_F(DecoyTest, ATappedDecoyRocksAndClicksWithNoVerdictAndNothingSpent) {
    struct Case {
        const char* level;
        const char* decoy;
        bool own;  // the level gave it its wobble
    } cases[] = {
        {"Level_041", "Tree", true},     {"Level_052", "Kennel", true}, {"Level_044", "Teddy", true},
        {"Level_011", "HenLeft", false},  // a tap does not move her: she only rocks
        {"Level_023", "Coin1", false},    // a draggable answer tapped in place
        {"Level_037", "Teddy", false},   {"Level_017", "Mouse", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + c.decoy);
        Open(c.level);
        play.Frames(40);  // past the screen's entrance
        Object* decoy = Named(c.decoy);
        ASSERT_NE(decoy, nullptr);
        EXPECT_EQ(decoy->GetComponent<TapWobble>() != nullptr, c.own);
        int keys = Keys();
        Vec3 rest = decoy->transform.position();
        float restAngle = decoy->transform.localEulerAngles().z;
        for (int tap = 0; tap < 2; ++tap) {
            play.engine->audio().ClearPlayed();
            testing_support::WorldFinger{play}.On(c.decoy);
            auto* wobble = decoy->GetComponent<TapWobble>();
            ASSERT_NE(wobble, nullptr);
            EXPECT_TRUE(wobble->wobbling());
            EXPECT_TRUE(Clicked());
            EXPECT_GT(Swing(decoy, restAngle, 12), 1.0f);  // it rocks, to be seen
            play.Frames(30);
            EXPECT_FALSE(wobble->wobbling());
        }
        EXPECT_NEAR(decoy->transform.localEulerAngles().z, restAngle, 1e-3f);
        EXPECT_EQ(decoy->transform.position(), rest);
        EXPECT_EQ(wrong(), 0);
        EXPECT_FALSE(won());
        EXPECT_EQ(Keys(), keys);
    }
}

// The default leaves a tap alone when something else answered it: a wrong verdict the level means, the
// level's own move, a picture too big to rock (scenery), a scene where bodies stand on what would rock,
// and a drag, which is no tap.
TEST_F(DecoyTest, TheDefaultLeavesATapAloneThatSomethingElseAnswered) {
    struct Case {
        const char* level;
        const char* object;
        bool drag;
        int wrong;
    } cases[] = {
        {"Level_001", "Elephant", false, 1},  // a wrong choice is a wrong verdict
        {"Level_033", "Car", false, 0},       // it drives off (and crashes later)
        {"Level_013", "Land", false, 0},      // the whole countryside
        {"Level_029", "Btn_Jump", false, 0},  // the rabbit stands on the ground beside it
        {"Level_023", "Coin1", true, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + c.object);
        Open(c.level);
        play.Frames(40);
        Object* o = Named(c.object);
        ASSERT_NE(o, nullptr);
        auto* sr = o->GetComponent<SpriteRenderer>();
        Vec2 at = sr && sr->sprite ? sr->bounds().center() : level_support::At(o);
        if (c.drag)
            Drag(at, at + Vec2{1.2f, 0.6f}, 10);
        else
            Tap(at);
        auto* wobble = o->GetComponent<TapWobble>();
        EXPECT_TRUE(!wobble || !wobble->wobbling());
        EXPECT_EQ(wrong(), c.wrong);
    }
}

// Where a joke fits, the level gives the decoy a line: a tap shows it above the picture in the player's
// language, for a moment, with no wrong verdict.
TEST_F(DecoyTest, ADecoyWithALineSaysItInThePlayersLanguage) {
    struct Case {
        int language;
        const char* level;
        const char* decoy;
        const char* line;
    } cases[] = {
        {1, "Level_017", "Cat", "Zzz… five more minutes."},
        {2, "Level_017", "Cat", "Zzz… beş dakika daha."},
        {1, "Level_039", "Chest", "Locked tight."},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + c.line);
        play.Reset();
        play.engine->settings().SetInt(KeySave::Language, c.language);
        play.LoadTemplates({c.level});
        play.Frames(40);
        Object* decoy = Named(c.decoy);
        ASSERT_NE(decoy, nullptr);
        EXPECT_EQ(Said(), "");
        auto* sr = decoy->GetComponent<SpriteRenderer>();
        // On the picture, clear of anything standing in front of it.
        Tap({sr->bounds().center().x + sr->bounds().size().x * 0.3f, sr->bounds().center().y});
        EXPECT_EQ(Said(), c.line);
        EXPECT_EQ(wrong(), 0);
        play.Frames(150);
        EXPECT_EQ(Said(), "") << "the line goes again";
    }
}

// A line of a decoy at the screen's edge stays on the screen all through its pop-in, on a narrow phone
// as on a wide one.
TEST_F(DecoyTest, ALineAtTheEdgeStaysOnTheScreenThroughItsPopIn) {
    for (float width : {320.f, 450.f, 720.f}) {
        SCOPED_TRACE(width);
        EngineOptions options;
        options.screenSize = {width, width * 16 / 9};
        play.Reset(options);
        play.LoadTemplates({"Level_078"});
        play.Frames(40);
        Object* rooster = Named("Rooster");
        ASSERT_NE(rooster, nullptr);
        auto* sr = rooster->GetComponent<SpriteRenderer>();
        Tap(sr->bounds().center());
        ASSERT_NE(Said(), "");
        float left = 1e9f, right = -1e9f;
        for (int i = 0; i < 40; ++i) {
            play.engine->ForEachObject([&](Object& o) {
                if (o.name != "TapLine(Clone)" || o.isDestroyed()) return;
                Vec2 lo, hi;
                o.GetComponent<UiRect>()->ScreenRect(lo, hi);
                left = std::min(left, lo.x);
                right = std::max(right, hi.x);
            });
            play.Frames(1);
        }
        EXPECT_GE(left, -0.5f);
        EXPECT_LE(right, width + 0.5f);
    }
}

// A level or a finger that turns the object while it rocks has the last word: the wobble stops and does
// not turn it back.
TEST_F(DecoyTest, AWobbleGivesWayToWhateverElseTurnsTheObject) {
    Open("Level_041");
    play.Frames(40);
    Object* tree = Named("Tree");
    testing_support::WorldFinger{play}.On("Tree");
    auto* wobble = tree->GetComponent<TapWobble>();
    ASSERT_TRUE(wobble && wobble->wobbling());
    play.Frames(3);
    tree->transform.SetLocalEulerAngles({0, 0, 30});
    play.Frames(40);
    EXPECT_FALSE(wobble->wobbling());
    EXPECT_NEAR(tree->transform.localEulerAngles().z, 30, 1e-3f);
}

}  // namespace
