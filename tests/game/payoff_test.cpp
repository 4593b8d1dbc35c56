// What a right answer does before the complete card: the level's payoff plays for its time with fingers
// held (the lamp lights, the boat sails), and only then does the card come.
#include <gtest/gtest.h>

#include "LevelSupport.h"
#include "core/Play.h"
#include "engine/render/SpriteRenderer.h"
#include "mechanics/Payoff.h"

using namespace st;
using level_support::At;

namespace {

struct PayoffTest : level_support::LevelFixture {
    bool CardShown() { return play.Shown(play.ui->_panelCompleteLv); }
    int Frames(float seconds) { return static_cast<int>(seconds * 60 + 0.5f); }
    // A part of the level by its path, hidden or not.
    Object* Part(const char* path) {
        Transform* t = play.controller->_objectLevel->transform.Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? &t->gameObject() : nullptr;
    }
};

// Every level with a payoff: right answered, the card waits for the payoff's time, and a finger that
// comes down meanwhile reaches nothing.
TEST_F(PayoffTest, TheCardWaitsForTheLevelsPayoffWithFingersHeld) {
    struct Case {
        const char* level;
        std::function<void(PayoffTest&)> seen;  // what the scene shows once the payoff has played
    } cases[] = {
        {"Level_022",
         [](PayoffTest& t) {
             EXPECT_TRUE(t.play.Shown(t.Part("Glow")));
             EXPECT_EQ(t.Part("Lamp")->GetComponent<SpriteRenderer>()->sprite->name, "l22_lamp_lit");
         }},
        {"Level_028", [](PayoffTest& t) { EXPECT_GT(At(t.Part("Butterfly")).y, 5.0f); }},  // flown off the top
        {"Level_031", [](PayoffTest& t) { EXPECT_TRUE(t.play.Shown(t.Part("Globe/Snow"))); }},
        {"Level_035",
         [](PayoffTest& t) {
             EXPECT_FALSE(t.play.Shown(t.Part("Family")));  // aboard, not on the bank
             EXPECT_TRUE(t.play.Shown(t.Part("Boat/Aboard")));
             EXPECT_NEAR(At(t.Part("Boat")).x, 0.3f + 4.6f, 1e-3f);  // sailed off to the right
         }},
        {"Level_036", [](PayoffTest&) {}},
        {"Level_052", [](PayoffTest& t) { EXPECT_FALSE(t.play.Shown(t.Part("Flies"))); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.level);
        Open(c.level);
        play.Frames(40);  // past the screen's entrance and its hold
        Payoff* payoff = play.controller->_objectLevel->GetComponent<Payoff>();
        ASSERT_NE(payoff, nullptr);
        ASSERT_GT(payoff->seconds, 1.0f);
        play::Verdict(true);
        play.Frames(Frames(payoff->seconds) - 2);
        EXPECT_FALSE(CardShown());
        Input& in = play.engine->input();
        in.FingerDown(0, {20, 20});
        play.Frames(1);
        EXPECT_FALSE(in.pointerPressed());  // held: the tap would only land under the card
        in.FingerUp(0);
        play.Frames(2);
        EXPECT_TRUE(CardShown());
        c.seen(*this);
    }
}

// The payoff begins with the win: half way through, the boat is on its way and the lamp already lit.
TEST_F(PayoffTest, ThePayoffPlaysFromTheWin) {
    Open("Level_035");
    play.Frames(40);
    Vec2 start = At(Part("Boat"));
    EXPECT_FALSE(play.Shown(Part("Boat/Aboard")));
    play::Verdict(true);
    play.Frames(2);
    EXPECT_TRUE(play.Shown(Part("Boat/Aboard")));
    EXPECT_FALSE(play.Shown(Part("Family")));
    play.Frames(60);
    float x = At(Part("Boat")).x;
    EXPECT_GT(x, start.x + 0.5f);
    EXPECT_LT(x, start.x + 4.6f - 0.5f);
    EXPECT_FALSE(CardShown());
}

}  // namespace
