// The mark a verdict leaves on what the finger touched: a ring that follows it, and for a wrong answer a
// shake that always ends where the level means the object to be.
#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"
#include "core/GameControllers.h"
#include "core/VerdictMark.h"
#include "engine/render/SpriteRenderer.h"
#include "mechanics/AnswerManagers.h"

namespace {

using st::Vec2;
using st::Vec3;

struct Marks : testing_support::PlayScene {
    testing_support::WorldFinger finger{*this};
    void LoadAnswers(bool canCheck, bool isRight, bool canDrag = false) {
        Load({"touch/Answers.json"});
        auto* a = controller->_ArrLevel[0]->transform.Find("Answer")->gameObject().GetComponent<AnswerManagers>();
        a->_canCheck = canCheck;
        a->_isRight = isRight;
        a->_canDrag = canDrag;
        Frames(1);
    }
    st::Object* Answer() const { return engine->Find("Answer"); }
    VerdictMark* MarkOf(const char* name) const {
        st::Object* o = engine->Find(name);
        return o ? o->GetComponent<VerdictMark>() : nullptr;
    }
};

TEST(VerdictMarkTest, TheTouchedObjectIsMarkedOnlyWhenTheVerdictFollowsTheTouch) {
    enum How { kTapAnswer, kTapNothing, kHoldThenVerdict, kVerdictLongAfter, kTapHugePicture };
    struct Case {
        const char* name;
        How how;
        bool right;
        const char* mark;  // nullptr: nothing marked
    } cases[] = {
        {"a wrong tap", kTapAnswer, false, "MarkWrong(Clone)"},
        {"a right tap", kTapAnswer, true, "MarkRight(Clone)"},
        {"a tap on nothing, then a verdict", kTapNothing, false, nullptr},
        {"a verdict while the finger holds it", kHoldThenVerdict, false, "MarkWrong(Clone)"},
        {"a verdict 2 s after the release", kVerdictLongAfter, false, nullptr},
        {"a picture as big as the screen", kTapHugePicture, false, nullptr},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Marks m;
        bool tapChecks = c.how == kTapAnswer || c.how == kTapHugePicture;
        m.LoadAnswers(tapChecks, c.right);
        if (c.how == kTapHugePicture) {
            auto* sr = m.Answer()->GetComponent<st::SpriteRenderer>();
            sr->sprite = m.engine->sprites().Find("bg_menu");
            ASSERT_NE(sr->sprite, nullptr);
        }
        switch (c.how) {
            case kTapAnswer:
            case kTapHugePicture:
                m.finger.Tap({0, 0});
                break;
            case kTapNothing:
                m.finger.Tap({0, -3.5f});
                m.controller->EffectCheck(c.right, {0, 0}, true);
                break;
            case kHoldThenVerdict:
                m.finger.Down({0, 0});
                m.Frames(120);
                m.controller->EffectCheck(c.right, {0, 0}, true);
                break;
            case kVerdictLongAfter:
                m.finger.Tap({0, 0});
                m.Frames(120);
                m.controller->EffectCheck(c.right, {0, 0}, true);
                break;
        }
        EXPECT_EQ(m.controller->wrongVerdicts, c.right ? 0 : 1);  // the verdict itself came every time
        m.Frames(1);
        int rights = m.Count("MarkRight(Clone)"), wrongs = m.Count("MarkWrong(Clone)");
        if (!c.mark) {
            EXPECT_EQ(rights + wrongs, 0);
            continue;
        }
        EXPECT_EQ(rights + wrongs, 1);
        VerdictMark* mark = m.MarkOf(c.mark);
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->target(), m.Answer());
        // A ring a little larger than the touched object (a unit box), centred on it.
        Vec3 s = mark->transform().localScale();
        EXPECT_GT(s.x, 1.0f);
        EXPECT_LT(s.x, 1.8f);
        m.Frames(40);
        EXPECT_EQ(m.Count(c.mark), 0);  // it goes by itself
    }
}

TEST(VerdictMarkTest, AWrongTapShakesTheObjectAndLeavesItWhereItWas) {
    Marks m;
    m.LoadAnswers(true, false);
    Vec3 rest = m.Answer()->transform.position();
    m.finger.Tap({0, 0});
    float widest = 0;
    for (int f = 0; f < 40; ++f) {
        m.Frames(1);
        Vec3 p = m.Answer()->transform.position();
        widest = std::max(widest, std::abs(p.x - rest.x));
        EXPECT_FLOAT_EQ(p.y, rest.y) << f;  // side to side only
        if (VerdictMark* mark = m.MarkOf("MarkWrong(Clone)")) {
            EXPECT_NEAR(mark->transform().position().x, p.x, 1e-4f) << f;  // the ring goes along
        }
    }
    EXPECT_GT(widest, 0.03f);
    EXPECT_LT(widest, 0.2f);
    EXPECT_EQ(m.Answer()->transform.position(), rest);
}

// The level keeps moving the object meanwhile (here the finger drags it): the shake adds to that and
// ends with the object where the finger put it.
TEST(VerdictMarkTest, AShakeUnderADragEndsWhereTheFingerIs) {
    Marks m;
    m.LoadAnswers(false, false, true);
    m.finger.Down({0, 0});
    m.finger.Move({0.5f, 0});
    m.controller->EffectCheck(false, {0, 0}, true);
    ASSERT_EQ(m.Count("MarkWrong(Clone)"), 1);
    float off = 0;
    for (int f = 1; f <= 30; ++f) {
        Vec2 to{0.5f + 0.05f * static_cast<float>(f), 0.02f * static_cast<float>(f)};
        m.finger.Move(to);
        off = std::max(off, std::abs(m.Answer()->transform.position().x - to.x));
    }
    EXPECT_GT(off, 0.01f);  // it did shake on the way
    Vec3 p = m.Answer()->transform.position();
    EXPECT_NEAR(p.x, 2.0f, 1e-4f);
    EXPECT_NEAR(p.y, 0.6f, 1e-4f);
}

// Two verdicts at once on one object (the spring-back answer gives two): the second mark takes over, and
// the object still ends exactly at home.
TEST(VerdictMarkTest, ANewVerdictsMarkReplacesTheLast) {
    Marks m;
    m.LoadAnswers(true, false);
    m.finger.Tap({0, 0});
    m.Frames(5);
    m.finger.Tap({0, 0});
    m.Frames(1);
    EXPECT_EQ(m.Count("MarkWrong(Clone)"), 1);
    EXPECT_EQ(m.controller->wrongVerdicts, 2);
    m.Frames(40);
    EXPECT_EQ(m.Answer()->transform.position(), (Vec3{0, 0, 0}));
}

}  // namespace
