// The components of levels 61 to 70 on fixture levels: the shake that shows the hidden group and wins half a
// second later.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "LevelSupport.h"
#include "app/Replay.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/SensorKeys.h"
#include "engine/render/SpriteRenderer.h"
#include "levels/FanSail.h"
#include "levels/HoseJet.h"
#include "levels/LevelScript_68.h"
#include "levels/LooseBulb.h"
#include "levels/PartyRocket.h"
#include "levels/Puncture.h"
#include "levels/SlantedRain.h"
#include "levels/SnowTrails.h"
#include "levels/StarRing.h"
#include "levels/ThunderStorm.h"
#include "levels/TreasureMap.h"
#include "mechanics/ShakeControl.h"

using namespace st;
using level_support::At;

namespace {

// Looks through the direct children alone, comparing names and not the active flag, so it also
// finds a hidden object. The first match wins, and nullptr means no child has that name, so
// callers assert on the result before using it.
Object* Child(Object& root, const char* name) {
    for (int i = 0; i < root.transform.childCount(); ++i)
        if (root.transform.GetChild(i)->gameObject().name == name)
            return &root.transform.GetChild(i)->gameObject();
    return nullptr;
}

// ---- level 61: a map in lemon juice that a lantern's heat shows, and a dig at its X ----

struct Treasure : level_support::LevelFixture {
    // The reach cases are measured from this point: a tap 0.38 to its right still wins, while one
    // 0.43 below it digs an ordinary hole. Moving the treasure in the fixture means moving this
    // constant with it.
    static constexpr Vec2 kSpot{0.55f, -0.35f};
    TreasureMap* map = nullptr;
    // Frame length used by Wait. A test may change it to play at another rate, and the change
    // lasts for the rest of that test. gtest builds a new fixture object for the next test, which
    // starts again at 60 fps.
    float dt = 1.f / 60;
    void SetUp() override { Open61(); }
    // Kept apart from SetUp so that a loop over cases can start each one on a fresh level. The map
    // is looked up again on every call because the component belongs to the level just opened. A
    // failed ASSERT here leaves this function but does not stop the caller.
    void Open61() {
        Open("Level_061");
        map = play.engine->FindObjectOfType<TreasureMap>();
        ASSERT_NE(map, nullptr);
    }
    // Turns the time into a whole number of frames by rounding. Truncating could lose a frame when
    // the float division lands just under a whole number: 1.2 s at 30 fps should be 36 frames, not
    // 35.
    void Wait(double seconds) {
        int n = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < n; ++i) play.engine->Frame(dt);
    }
};

TEST_F(Treasure, ADigAtTheMarkedSpotWinsAndAnywhereElseOnTheSandLeavesAHoleAndIsWrong) {
    // The two flags give three outcomes: a win, a dig in the wrong place, or a tap that does not
    // reach the sand. The last must leave neither a hole nor a wrong try, which is why wrong is
    // expected only for dig without win.
    struct Case {
        const char* what;
        Vec2 at;
        bool win;
        bool dig;  // on the sand at all
    } cases[] = {
        {"on the spot", kSpot, true, true},
        {"just within reach", kSpot + Vec2{0.38f, 0}, true, true},
        {"just beyond reach", kSpot + Vec2{0, -0.43f}, false, true},
        {"the middle of the beach", {0, 0.15f}, false, true},
        {"by the rock", {1.0f, 0.6f}, false, true},
        {"on the palm", {-1.65f, 1.8f}, false, false},
        {"on the blank note", {-0.15f, -2.6f}, false, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a level of its own, since a win or a hole left by the case before would
        // decide the checks below.
        Open61();
        Tap(c.at);
        play.Frames(2);
        EXPECT_EQ(won(), c.win);
        EXPECT_EQ(wrong(), c.dig && !c.win ? 1 : 0);
        // Both objects are expected to be inactive in some cases, so they are fetched by a lookup
        // that also returns hidden parts. They are asserted before use, because the checks below
        // dereference them.
        Object* hole = InLevel("Hole");
        Object* chest = InLevel("Chest");
        ASSERT_TRUE(hole && chest);
        EXPECT_EQ(chest->activeSelf(), c.win);
        if (c.win) {
            EXPECT_EQ(At(chest), kSpot) << "the chest comes up where the map said";
        }
        EXPECT_EQ(hole->activeSelf(), c.dig && !c.win);
        if (hole->activeSelf()) {
            EXPECT_LT(Vec2::Distance(At(hole), c.at), 0.02f) << "the hole is where it was dug";
        }
    }
}

TEST_F(Treasure, ADragAcrossTheSandToTheSpotDigsNothing) {
    // The drag ends exactly on the winning spot, so a component that judged the point of release
    // without telling a tap from a drag would win here.
    Drag({-1, 0.2f}, kSpot);
    play.Frames(2);
    EXPECT_FALSE(won());
    EXPECT_EQ(wrong(), 0);
}

TEST_F(Treasure, TheMapBrownsInOnlyWhileTheLanternBurnsAndWhatShowedStaysWhenItIsPutOut) {
    for (int fps : {30, 60, 120}) {
        SCOPED_TRACE(testing::Message() << fps << " fps");
        Open61();
        dt = 1.f / static_cast<float>(fps);
        auto* ink = InLevel("Paper/Ink")->GetComponent<SpriteRenderer>();
        ASSERT_NE(ink, nullptr);
        // The paper is tapped first, with the lantern out, and three seconds pass. At the lit rate
        // of half the map a second that would be more than enough to show it all, so a shown value
        // of 0 proves that heat is needed.
        Tap(At(Named("Paper")));
        Wait(3);
        EXPECT_EQ(map->shown(), 0) << "unlit, the note stays blank";
        EXPECT_EQ(ink->color.a, 0);
        Tap(At(Named("Lantern")));
        ASSERT_TRUE(map->lit());
        // The amount is read after the tap and the next check uses the difference, so any browning
        // during the frames of the tap itself does not count against the one second being
        // measured.
        float at = map->shown();
        Wait(1);
        EXPECT_NEAR(map->shown() - at, 0.5f, 0.02f) << "half the map after a second of heat";
        Tap(At(Named("Lantern")));
        ASSERT_FALSE(map->lit());
        float half = map->shown();
        Wait(2);
        // Compared exactly and not within a tolerance: with the lantern out the value must not
        // change at all, in either direction.
        EXPECT_EQ(map->shown(), half) << "put out, it neither fades nor goes on";
        Tap(At(Named("Lantern")));
        // About half is shown by now and 1.2 s of heat adds 0.6, which would make 1.1. The exact
        // comparison with 1 therefore also checks that the amount stops at its upper limit.
        Wait(1.2);
        EXPECT_EQ(map->shown(), 1.f);
        EXPECT_EQ(ink->color.a, 1.f);
        EXPECT_FALSE(won());
        EXPECT_EQ(wrong(), 0) << "the lantern and the note are no wrong answers";
    }
}

TEST_F(Treasure, OnceWonTheLanternAndTheSandAnswerNoMore) {
    Tap(kSpot);
    ASSERT_TRUE(won());
    // The state at the moment of winning is what must last, whichever it is, so it is recorded and
    // not assumed. A tap that still worked would flip it.
    bool lit = map->lit();
    Tap(At(Named("Lantern")));
    Tap({0, 0.15f});
    play.Frames(2);
    EXPECT_EQ(map->lit(), lit);
    EXPECT_EQ(wrong(), 0);
    EXPECT_FALSE(InLevel("Hole")->activeSelf());
}

// ---- level 62: a loose bulb that only flickers, screwed in by going round it ----

struct Bulb : level_support::LevelFixture {
    static constexpr Vec2 kSeat{0, 0.85f};
    // Where the bulb hangs at the start, about 0.36 from the seat. It is also the default press
    // point of Round, because a turn has to begin on the bulb to count.
    static constexpr Vec2 kLoose{0.1f, 0.5f};
    LooseBulb* bulb = nullptr;
    void SetUp() override { Open62(); }
    void Open62() {
        Open("Level_062");
        bulb = play.engine->FindObjectOfType<LooseBulb>();
        ASSERT_NE(bulb, nullptr);
    }
    // Presses at `press`, goes out to `radius` from the seat and round it by `degrees` (clockwise when
    // negative), ten degrees a frame; lets go unless told not to.
    void Round(float radius, float degrees, Vec2 press = kLoose, bool release = true) {
        testing_support::WorldFinger f{play};
        f.Down(press);
        // The start angle is taken from the press itself, so the first move goes straight outwards
        // and adds no turn. For the default press d is (0.1, -0.35), an angle of about -74
        // degrees, and the turning is counted from there.
        Vec2 d = press - kSeat;
        float from = std::atan2(d.y, d.x);
        auto on = [&](float a) { return kSeat + Vec2{std::cos(a), std::sin(a)} * radius; };
        f.Move(on(from));
        // One step for every ten degrees: 720 degrees give 72 moves and 170 give 17. The lower
        // limit of 1 keeps the division in the loop valid for an angle that would round to no
        // steps. Small steps also leave no doubt which way round the finger went.
        int steps = std::max(1, static_cast<int>(std::lround(std::fabs(degrees) / 10)));
        for (int i = 1; i <= steps; ++i)
            f.Move(
                on(from + degrees * 3.14159265f / 180 * static_cast<float>(i) / static_cast<float>(steps)));
        if (release) f.Up();
    }
    // A toggle, so a second call switches off again. It taps the object where it stands and does
    // not check the result; tests that depend on the state assert on it.
    void Switch() { Tap(At(Named("Switch"))); }
};

TEST_F(Bulb, GoingRoundItClockwiseTwiceWithTheSwitchOnScrewsItInAndLightsIt) {
    struct Case {
        const char* what;
        bool switchOn;
        std::vector<float> rounds;  // degrees, one gesture each; clockwise negative
        float radius;
        // Two full turns, 720 degrees, make 1, and clockwise adds. So -690 gives 690 / 720 =
        // 0.958, and 170 the other way gives -0.236. The mixed case goes to 0.5, back to 0.083 and
        // then up by 0.917 to 1, which shows that separate gestures add up.
        float screwed;  // afterwards
        bool won;
        int wrong;
    } cases[] = {
        {"two turns", true, {-720}, 0.5f, 1, true, 0},
        {"two turns close round it", true, {-720}, 0.2f, 1, true, 0},
        {"two turns far out", true, {-720}, 2.0f, 1, true, 0},
        {"in four strokes", true, {-180, -180, -180, -180}, 0.6f, 1, true, 0},
        {"not quite two turns", true, {-690}, 0.5f, 690.f / 720, false, 0},
        {"two turns, the switch off", false, {-720}, 0.5f, 1, false, 0},
        {"half a turn back is as far as it goes", true, {170}, 0.5f, -170.f / 720, false, 0},
        {"further back it falls, and a new one hangs loose", true, {200}, 0.5f, 0, false, 1},
        {"in a little, out and on, then back in", true, {-360, 300, -660}, 0.5f, 1, true, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open62();
        if (c.switchOn) Switch();
        for (float deg : c.rounds) Round(c.radius, deg);
        play.Frames(30);  // past a wrong answer's shake of the bulb
        EXPECT_NEAR(bulb->screwed(), c.screwed, 0.01f);
        EXPECT_EQ(won(), c.won);
        EXPECT_EQ(wrong(), c.wrong);
        Object* b = Named("Bulb");
        // The comparison is with the literal in the table and not with a measured value, so
        // testing a float for equality is exact here. Partly screwed cases have no fixed resting
        // place to check and skip both branches.
        if (c.screwed == 1) {
            EXPECT_LT(Vec2::Distance(At(b), kSeat), 1e-4f) << "seated in the socket";
        }
        if (c.screwed == 0) {
            EXPECT_LT(Vec2::Distance(At(b), kLoose), 1e-4f) << "hanging loose as at the start";
        }
    }
}

TEST_F(Bulb, SeatedWithTheSwitchOffItLightsOnlyWhenSwitchedOn) {
    // Forty degrees more than the two turns needed, so the exact check for 1 below also shows that
    // screwing stops at the seat and does not run on past it.
    Round(0.5f, -760);
    ASSERT_EQ(bulb->screwed(), 1);
    play.Frames(60);
    EXPECT_FALSE(bulb->lit());
    EXPECT_FALSE(won());
    Switch();
    EXPECT_TRUE(won());
    EXPECT_TRUE(bulb->lit());
    play.Frames(90);
    EXPECT_TRUE(bulb->lit()) << "it stays lit";
}

TEST_F(Bulb, StrokesBackAndForthAPressOffTheBulbAndTapsScrewNothingIn) {
    struct Case {
        const char* what;
        std::function<void(Bulb&)> play;
    } cases[] = {
        {"strokes back and forth under it",
         [](Bulb& t) {
             // Each pass under the seat sweeps about 111 degrees as seen from it, and the return
             // sweeps the same angle back. Six pairs cover far more than 720 degrees in total, yet
             // the net turn is nothing.
             for (int i = 0; i < 6; ++i)
                 t.Drag({-0.8f, 0.3f}, {0.8f, 0.3f}, 8), t.Drag({0.8f, 0.3f}, {-0.8f, 0.3f}, 8);
         }},
        {"round it from a press on the window",
         [](Bulb& t) {
             // The path is the same kind of two-turn circle that wins from the bulb, and only the
             // press point differs. What is tested is therefore where the gesture began.
             t.Round(0.5f, -720, {-1.75f, 0.3f});
         }},
        {"round it from a press on the switch",
         [](Bulb& t) {
             t.Round(0.5f, -720, {2.2f, -0.2f});
         }},
        {"taps on the bulb",
         [](Bulb& t) {
             for (int i = 0; i < 6; ++i) t.Tap(kLoose);
         }},
        // Through the middle, where a finger gives no angle worth the name.
        {"across its middle",
         [](Bulb& t) {
             t.Drag(kLoose, kSeat + Vec2{-0.5f, 0}, 12);
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open62();
        Switch();
        // c.play is the gesture of the case, while play alone is the fixture's running game. The
        // switch is already on, so a gesture that did seat the bulb would show up as a win.
        c.play(*this);
        play.Frames(2);
        // Some incidental turning is allowed, in either direction. The bound of 0.26 equals about
        // 187 degrees of the 720, so it rules out real progress without demanding exactly zero.
        EXPECT_LT(std::fabs(bulb->screwed()), 0.26f);
        EXPECT_FALSE(won());
        EXPECT_EQ(wrong(), 0);
    }
}

TEST_F(Bulb, WithTheSwitchOnALooseBulbFlickersNowAndThenAndOffItStaysDark) {
    Switch();
    ASSERT_TRUE(bulb->on());
    // A blink as the switch goes on, then dark, then a blink every 1.2 s.
    std::vector<int> lit;
    // The state is read before the frame is played, so index 0 is the moment just after the switch
    // was tapped. At 60 fps the 150 frames cover 2.5 s, just long enough to take in the blink at
    // 2.4 s.
    for (int i = 0; i < 150; ++i) {
        if (bulb->lit()) lit.push_back(i);
        play.Frames(1);
    }
    // Must stop the test when it fails, because front() on an empty vector is undefined.
    ASSERT_FALSE(lit.empty());
    EXPECT_LE(lit.front(), 1);
    int runs = 1;
    // Counts blinks by their gaps: a lit frame that does not follow directly on the one before
    // begins a new run. The lit frames 0, 1, 2, 72, 73 would give 2.
    for (size_t i = 1; i < lit.size(); ++i) runs += lit[i] != lit[i - 1] + 1;
    EXPECT_EQ(runs, 3) << "at 0, 1.2 and 2.4 s";
    // Limits the sum over the three blinks to 24 of the 150 frames, so a bulb that stayed lit for
    // long stretches would fail even with the right number of runs.
    EXPECT_LE(lit.size(), 3u * 8) << "each blink short";
    Switch();
    ASSERT_FALSE(bulb->on());
    for (int i = 0; i < 150; ++i) {
        play.Frames(1);
        ASSERT_FALSE(bulb->lit()) << "frame " << i;
    }
    EXPECT_FALSE(won());
}

// ---- level 63: a sailboat that needs wind, and a fan that needs its plug in the wall ----

struct Sail : level_support::LevelFixture {
    // The reach is tested from here: let go 0.54 away the plug still goes in, and 0.7 away it does
    // not.
    static constexpr Vec2 kSocket{-1.2f, 2.3f};
    // PlugTo starts its drag here whatever the plug is doing, so it moves the plug only while that
    // lies at home. One test uses this to drag at the empty place after the plug has gone into the
    // wall.
    static constexpr Vec2 kPlugHome{-1.9f, -2.0f};
    FanSail* fan = nullptr;
    void SetUp() override { Open63(); }
    void Open63() {
        Open("Level_063");
        fan = play.engine->FindObjectOfType<FanSail>();
        ASSERT_NE(fan, nullptr);
    }
    void PlugTo(Vec2 to) { Drag(kPlugHome, to); }
    // Turns the fan round by one tap, so an odd number of calls leaves it facing the boat and an
    // even number facing away. The two frames let the change take effect before anything is
    // checked.
    void TurnFan() {
        Tap({-2.15f, 0.7f});  // the fan's head and stand
        play.Frames(2);
    }
    float BoatX() { return Named("Boat")->transform.position().x; }
    // Found shown or hidden.
    bool Shown(const char* name) {
        // Looks the part up by name from the level's root, which also finds inactive objects. A
        // missing part is recorded as a failure and reported as not shown, so the test goes on
        // without dereferencing null.
        Transform* t = play.controller->_objectLevel->transform.Find(name);
        EXPECT_NE(t, nullptr) << name;
        return t && t->gameObject().activeSelf();
    }
};

TEST_F(Sail, WhereThePlugIsLetGoDecidesWhetherTheFanBlowsAndADropInTheWaterIsWrong) {
    struct Case {
        const char* what;
        Vec2 to;
        bool plugged;
        int wrong;
    } cases[] = {
        {"on the socket", kSocket, true, 0},
        {"just within reach", kSocket + Vec2{0.5f, 0.2f}, true, 0},
        {"just beyond reach", kSocket + Vec2{0, -0.7f}, false, 0},
        {"in the middle of the pool", {0.5f, -0.5f}, false, 1},
        {"on the boat in the water", {-1.0f, -0.1f}, false, 1},
        {"on the lawn", {0.5f, -3.0f}, false, 0},
        {"on the window", {1.0f, 2.2f}, false, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open63();
        // The fan starts facing away from the boat, so it is turned before plugging. Without this
        // the plugged cases would blow the wrong way and never reach the win they expect.
        TurnFan();
        PlugTo(c.to);
        play.Frames(2);
        EXPECT_EQ(fan->plugged(), c.plugged);
        EXPECT_EQ(wrong(), c.wrong);
        EXPECT_EQ(Shown("Wind"), c.plugged);
        // Long enough for both outcomes: the boat reaches the duck when the fan blows, and a
        // refused plug has gone back to its place.
        play.Frames(180);
        EXPECT_EQ(won(), c.plugged);
        if (!c.plugged) {  // back on the grass once the wrong try's shake is over
            Vec2 back = Named("Plug")->transform.position().xy();
            EXPECT_NEAR(back.x, kPlugHome.x, 1e-3f);
            EXPECT_NEAR(back.y, kPlugHome.y, 1e-3f);
        }
    }
}

TEST_F(Sail, UnpluggedTheBoatStaysPutAndPluggedItSailsAndWinsOnlyOnReachingTheDuck) {
    float start = BoatX();
    Tap(At(Named("Boat")));
    Tap(At(Named("Fan")));
    Drag(At(Named("Boat")), {1.5f, -0.3f});
    play.Frames(180);
    EXPECT_NEAR(BoatX(), start, 0.05f);  // a wobble at most: no finger pushes it across
    EXPECT_FALSE(won());

    TurnFan();
    PlugTo(kSocket);
    // Checks the middle of the trip: after these few frames the boat has clearly moved but the
    // level is not won. A win given at the moment of plugging in would fail here.
    play.Frames(10);
    EXPECT_GT(BoatX(), start + 0.1f);
    EXPECT_FALSE(won());
    play.Frames(180);
    EXPECT_TRUE(won());
    EXPECT_NEAR(BoatX(), Named("Goal")->transform.position().x, 1e-3f);
    EXPECT_EQ(wrong(), 0);
}

TEST_F(Sail, TheFanBlowsTheWayItFacesAndEachTapTurnsItRound) {
    struct Case {
        const char* what;
        int taps;
        bool plugFirst;
        bool sails;
    } cases[] = {
        {"left facing away", 0, true, false},         {"turned once, then plugged", 1, false, true},
        {"plugged, then turned once", 1, true, true}, {"turned there and back", 2, true, false},
        {"turned three times", 3, false, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open63();
        float start = BoatX();
        if (c.plugFirst) PlugTo(kSocket);
        // In the cases plugged in first, the fan is already running during these taps. With two
        // taps it blows at the boat for the frames between them, so the boat may drift a little
        // without arriving.
        for (int i = 0; i < c.taps; ++i) TurnFan();
        if (!c.plugFirst) PlugTo(kSocket);
        play.Frames(2);
        ASSERT_TRUE(fan->plugged());
        EXPECT_EQ(fan->facingBoat(), c.sails);
        EXPECT_EQ(Shown("Wind"), c.sails);
        EXPECT_EQ(Shown("WindAway"), !c.sails);
        EXPECT_EQ(Named("Fan")->transform.localScale().x > 0, c.sails);  // its head points the way it blows
        play.Frames(180);
        EXPECT_EQ(won(), c.sails);
        if (c.taps == 0) {  // turned there and back, it sailed a little while it faced the boat
            EXPECT_NEAR(BoatX(), start, 0.05f);
        }
        EXPECT_EQ(wrong(), 0);
    }
}

TEST_F(Sail, AfterAPlugDroppedInTheWaterItCanStillBePluggedInAndOnceInItNoLongerDrags) {
    TurnFan();
    PlugTo({0.5f, -0.5f});
    play.Frames(2);
    ASSERT_EQ(wrong(), 1);
    // The second try drags from the plug's home again, so it also shows that the dropped plug went
    // back there and can be picked up at once.
    PlugTo(kSocket);
    play.Frames(2);
    ASSERT_TRUE(fan->plugged());
    EXPECT_FALSE(Shown("Plug"));
    EXPECT_FALSE(Shown("CordLoose"));
    EXPECT_TRUE(Shown("CordIn"));
    PlugTo({0.5f, -0.5f});  // where the plug lay: nothing there to drag any more
    play.Frames(180);
    EXPECT_TRUE(won());
    EXPECT_EQ(wrong(), 1);
}

// ---- level 67: the animals tapped in the order their trails crossed the snow ----

struct Trails : level_support::LevelFixture {
    SnowTrails* trails = nullptr;
    void SetUp() override { Open67(); }
    void Open67() {
        Open("Level_067");
        trails = play.engine->FindObjectOfType<SnowTrails>();
        ASSERT_NE(trails, nullptr);
    }
    void TapOn(const char* name) {
        // The tap goes to the middle of the collider and not to the object's origin, because an
        // origin need not lie inside the area that takes touches.
        Tap(ColliderMiddle(*Named(name)));
        play.Frames(2);
    }
    int marksShown() {
        int n = 0;
        // Empty entries in the list are skipped. Each remaining mark adds 1 when active, since a
        // bool converts to 0 or 1 in the sum.
        for (auto& m : trails->_marks) n += m && m->activeSelf();
        return n;
    }
};

TEST_F(Trails, OnlyTheOrderOfTheTrailsWinsAndATapOutOfTurnStartsTheCountOver) {
    struct Case {
        const char* what;
        std::vector<const char*> taps;
        bool won;
        int wrong;
        // The rule behind the numbers: the next animal in order counts, one already counted is
        // ignored, and any other resets the count to 0 and is wrong. Left to right, Rabbit and
        // Bird are wrong, Cat counts 1, and Dog is wrong again and resets it: 3 wrong, 0 counted.
        // Freshest to oldest has three wrong taps and then Cat, which leaves 1.
        int counted;
    } cases[] = {
        {"oldest trail to freshest", {"Cat", "Rabbit", "Dog", "Bird"}, true, 0, 4},
        {"with the snowman and repeats between",
         {"Cat", "Snowman", "Cat", "Rabbit", "Rabbit", "Snowman", "Dog", "Bird"},
         true,
         0,
         4},
        {"the freshest first", {"Bird"}, false, 1, 0},
        {"one skipped", {"Cat", "Rabbit", "Bird"}, false, 1, 0},
        {"left to right", {"Rabbit", "Bird", "Cat", "Dog"}, false, 3, 0},
        {"right to left, round twice",
         {"Dog", "Cat", "Bird", "Rabbit", "Dog", "Cat", "Bird", "Rabbit"},
         false,
         6,
         0},
        {"freshest to oldest", {"Bird", "Dog", "Rabbit", "Cat"}, false, 3, 1},
        {"a wrong start, then the right order", {"Dog", "Cat", "Rabbit", "Dog", "Bird"}, true, 1, 4},
        {"three right, then the first again", {"Cat", "Rabbit", "Dog", "Cat"}, false, 0, 3},
        {"only the snowman", {"Snowman", "Snowman"}, false, 0, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open67();
        for (const char* name : c.taps) TapOn(name);
        EXPECT_EQ(won(), c.won);
        EXPECT_EQ(wrong(), c.wrong);
        EXPECT_EQ(trails->counted(), c.counted);
        EXPECT_EQ(marksShown(), c.counted) << "each animal counted shows its place, and only those";
    }
}

// The scene must be read: the order of the trails is no reading order of the animals nor one swap from one
// (which leaves two places wrong), the first to tap is never the first read, and going round a reading
// order twice does not pass through it either.
TEST_F(Trails, TheAnswerIsFarFromEveryReadingOrderOfWhereTheAnimalsStand) {
    std::vector<Vec2> at;  // in the order they crossed
    // Depends on the component listing its animals in the order they crossed, so that index 0 is
    // the right first tap. The checks below compare positions in this vector with that order.
    for (auto& a : trails->_animals) at.push_back(ColliderMiddle(*a));
    ASSERT_EQ(at.size(), 4u);
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        bool (*before)(Vec2, Vec2);
    } cases[] = {
        {"left to right", [](Vec2 a, Vec2 b) { return a.x < b.x; }},
        {"right to left", [](Vec2 a, Vec2 b) { return a.x > b.x; }},
        {"top to bottom", [](Vec2 a, Vec2 b) { return a.y > b.y; }},
        {"bottom to top", [](Vec2 a, Vec2 b) { return a.y < b.y; }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Holds indices into at, sorted into the order in which a reader would meet the animals.
        // So read[i] == i means that the animal in reading place i is also the one to tap at that
        // turn.
        std::vector<int> read = {0, 1, 2, 3};
        std::sort(read.begin(), read.end(), [&](int a, int b) { return c.before(at[a], at[b]); });
        int differ = 0;
        for (int i = 0; i < 4; ++i) differ += read[i] != i;
        // A single swap puts exactly two places wrong, so requiring three rules out the correct
        // order as well as any order one swap away from it.
        EXPECT_GE(differ, 3);
        EXPECT_NE(read[0], 0) << "the first to cross is not the first read";
        for (int r = 1; r < 4; ++r) {
            // The rotations build on each other, so the three passes start the reading from the
            // second, third and fourth place. An order such as 3, 0, 1, 2 has all four places
            // wrong and still fails here, because one rotation turns it into 0, 1, 2, 3.
            std::rotate(read.begin(), read.begin() + 1, read.end());
            EXPECT_NE(read, (std::vector<int>{0, 1, 2, 3})) << "read round, starting from place " << r + 1;
        }
    }
}

TEST_F(Trails, ADragOntoOrOffAnAnimalCountsNothing) {
    // Cat is the right first answer, so a drag wrongly taken as a tap would show as a count of 1.
    // Bird is used below for the opposite reason: taken as a tap it would be a wrong try.
    Drag(ColliderMiddle(*Named("Cat")), {0, 0});
    Drag({-1.0f, -1.0f}, ColliderMiddle(*Named("Cat")));
    play.Frames(2);
    EXPECT_EQ(trails->counted(), 0);
    Drag(ColliderMiddle(*Named("Bird")), {0, 0});
    play.Frames(2);
    EXPECT_EQ(wrong(), 0);
}

TEST_F(Trails, OnceWonFurtherTapsAreNoWrongTries) {
    for (const char* name : {"Cat", "Rabbit", "Dog", "Bird"}) TapOn(name);
    ASSERT_TRUE(won());
    // In an unfinished round Bird or Dog out of turn would be wrong and clear the marks. The four
    // marks still showing afterwards mean that the finished count was left alone.
    for (const char* name : {"Bird", "Cat", "Dog"}) TapOn(name);
    EXPECT_EQ(wrong(), 0);
    EXPECT_EQ(marksShown(), 4);
}

// ---- level 69: rain blown aslant, so the umbrella's shelter lies downwind of it ----

struct Rain : level_support::LevelFixture {
    static constexpr float kCatX = 0.9f;
    static constexpr float kStartX = -1.9f;
    static constexpr float kGrabY = 0.2f;  // on the canopy
    SlantedRain* rain = nullptr;
    void SetUp() override { Open69(); }
    void Open69() {
        Open("Level_069");
        rain = play.engine->FindObjectOfType<SlantedRain>();
        ASSERT_NE(rain, nullptr);
    }
    float UmbrellaX() { return Named("Umbrella")->transform.position().x; }
    // Grabs the canopy and slides the umbrella by `dx`, the finger wandering up and down on the way.
    void Slide(float dx, bool release = true) {
        // The distance is relative to where the umbrella stands now, so successive calls add up.
        // The finger goes 0.6 above the grab height halfway and ends 0.3 below it, which would
        // show up in the umbrella's height if it followed more than the sideways movement.
        float x = UmbrellaX();
        DragThrough({x, kGrabY}, {{x + dx * 0.5f, kGrabY + 0.6f}, {x + dx, kGrabY - 0.3f}}, release);
        play.Frames(2);
    }
    // The shown streaks that are on the cat's body now.
    int DropsOnCat() {
        Vec2 cat = At(Named("Cat"));
        int n = 0;
        // Looks at every object by its clone name, because the streaks are made at run time. The
        // return inside the lambda skips one object and does not end the search. Hidden streaks
        // are left out, since only rain that can be seen should count.
        play.engine->ForEachObject([&](Object& o) {
            if (o.name != "Drop(Clone)" || !o.activeInHierarchy()) return;
            Vec2 d = At(&o);
            n += std::fabs(d.x - cat.x) < 0.3f && d.y > cat.y + 0.1f && d.y < cat.y + 0.9f;
        });
        return n;
    }
};

TEST_F(Rain, WhereTheUmbrellaIsLetGoDecidesAndStraightOverTheCatIsWrong) {
    struct Case {
        const char* what;
        // The winning positions in the table run from -0.9 to 0.55, all upwind of the cat at 0.9.
        // Letting go at 0.9 or 1.3 is a wrong try, while -1.1 and 2.2 are too far away on either
        // side to be judged at all.
        float x;  // where its foot is let go
        bool won;
        int wrong;
    } cases[] = {
        {"left where it stands", kStartX, false, 0},
        {"upwind, its dry patch on the bench", 0.0f, true, 0},
        {"its patch on the lawn under the cat", -0.9f, true, 0},
        {"just near enough the cat", 0.55f, true, 0},
        {"too far upwind", -1.1f, false, 0},
        {"straight over the cat", kCatX, false, 1},
        {"just downwind of it", kCatX + 0.4f, false, 1},
        {"far downwind", 2.2f, false, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open69();
        // Turns the target into a distance from the start: 0.55 needs a slide of 2.45. For the
        // first case the distance is 0, so the umbrella is pressed and let go in place, which must
        // bring no verdict.
        Slide(c.x - kStartX);
        play.Frames(30);  // past a wrong try's shake
        EXPECT_NEAR(UmbrellaX(), c.x, 1e-3f);
        EXPECT_EQ(won(), c.won);
        EXPECT_EQ(wrong(), c.wrong);
        EXPECT_EQ(rain->catDry(), c.won);
        EXPECT_EQ(Named("Umbrella")->transform.position().y, -2.3f) << "it slides along the lawn only";
    }
}

TEST_F(Rain, TheRainFallsOnTheCatExactlyWhenTheRuleSaysItIsWet) {
    struct Case {
        const char* what;
        float x;
        bool dry;
    } cases[] = {
        {"where it starts", kStartX, false},
        {"straight over the cat, held there", kCatX, false},
        {"upwind of the cat, held there", 0.0f, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open69();
        Slide(c.x - kStartX, false);  // held, so no verdict ends the level
        ASSERT_EQ(rain->catDry(), c.dry);
        // Summed over 120 frames, so one streak counts again in each frame it spends on the cat's
        // body. The total measures how much rain is seen there and not the number of streaks.
        int drops = 0;
        for (int i = 0; i < 120; ++i) {
            play.Frames(1);
            drops += DropsOnCat();
        }
        if (c.dry) {
            EXPECT_EQ(drops, 0) << "no streak shown on a sheltered cat";
        } else {
            EXPECT_GT(drops, 10) << "the rain is seen falling on it";
        }
        Object* drips = Child(*Named("Cat"), "Drips");
        ASSERT_NE(drips, nullptr);
        EXPECT_EQ(drips->activeSelf(), !c.dry);
    }
}

TEST_F(Rain, OnlyAPressOnTheUmbrellaMovesItAndItStaysOnTheLawn) {
    Drag({-0.5f, kGrabY}, {1.5f, kGrabY});  // pressed beside it and slid across it
    play.Frames(2);
    EXPECT_NEAR(UmbrellaX(), kStartX, 1e-4f);
    // From -1.9 this asks for -4.9 and is held at -2.3. The next slide starts from there and asks
    // for 3.7, held at 2.3. On its way it crosses the winning stretch, so the missing win also
    // shows that a verdict waits for the finger to lift.
    Slide(-3);
    EXPECT_NEAR(UmbrellaX(), -2.3f, 1e-4f) << "stopped by the house";
    Slide(6);
    EXPECT_NEAR(UmbrellaX(), 2.3f, 1e-4f) << "stopped by the edge of the garden";
    EXPECT_FALSE(won());
}

TEST_F(Rain, OnceWonTheUmbrellaNoLongerMoves) {
    // Moves by 1.9 and so ends at 0, one of the winning positions. The second slide would end
    // straight over the cat and be a wrong try if the umbrella still followed the finger.
    Slide(-kStartX);
    ASSERT_TRUE(won());
    Slide(kCatX);
    EXPECT_NEAR(UmbrellaX(), 0, 1e-4f);
    EXPECT_EQ(wrong(), 0);
}

// ---- level 70: the party's firework, turned nose up, moved out from under the tree and lit ----

struct Firework : level_support::LevelFixture {
    static constexpr float kOpenX = 0.05f;  // clear of the branches, left of the table
    PartyRocket* rocket = nullptr;
    void SetUp() override { Open70(); }
    void Open70() {
        Open("Level_070");
        rocket = play.engine->FindObjectOfType<PartyRocket>();
        ASSERT_NE(rocket, nullptr);
    }
    void TurnRocket() {
        Tap(ColliderMiddle(*InLevel("Bottle/Rocket")));
        play.Frames(2);
    }
    void MoveBottle(float x) {
        Object* b = Named("Bottle");
        // Lifts the bottle well above the lawn on the way and relies on it coming down again by
        // itself. Just the sideways position matters to callers, and it is limited at both ends of
        // the lawn.
        Drag(ColliderMiddle(*b), {x, 0.3f}, 12);
        play.Frames(2);
    }
    // Carries the candle so its flame is at `at` (its middle when `byFlame` is false) and lets go.
    void CandleTo(Vec2 at, bool byFlame = true) {
        Object* c = Named("Candle");
        Vec2 grab = At(c) + Vec2{0, 0.4f};
        // The distance from the grabbed point to the point that should arrive. Taking it off the
        // target makes the flame land there: if the flame is 0.3 above the grab, the finger stops
        // 0.3 below the target. With byFlame false the offset is zero and the grabbed point itself
        // arrives.
        Vec2 offset = (byFlame ? At(InLevel("Candle/Flame")) : At(c) + Vec2{0, 0.4f}) - grab;
        Drag(grab, at - offset, 12);
        play.Frames(2);
    }
    Vec2 Fuse() { return At(InLevel("Bottle/Rocket/Fuse")); }
    // Converts to frames at 60 a second and truncates, so 0.5 s is 30 frames.
    void Wait(float seconds) { play.Frames(static_cast<int>(seconds * 60)); }
};

TEST_F(Firework, OnlyANoseUpRocketInTheOpenBurstsAndEachOtherLaunchIsAWrongTry) {
    struct Case {
        const char* what;
        bool turn;
        // NAN stands for no move, because any ordinary number would be a possible position. It has
        // to be tested with isnan, since NaN compares unequal even to itself. The limit of the
        // branches lies between -0.6, which hits them, and -0.4, which is clear.
        float bottleX;  // NAN: left where it stands, under the tree
        bool won;
        const char* shown;  // what the failed launch leaves to see
    } cases[] = {
        {"turned and in the open", true, kOpenX, true, nullptr},
        {"turned, right by the table", true, 0.55f, true, nullptr},
        {"turned, just clear of the branches", true, -0.4f, true, nullptr},
        {"as it starts: upside down under the tree", false, NAN, false, "Smoke"},
        {"upside down in the open", false, kOpenX, false, "Smoke"},
        {"turned but left under the tree", true, NAN, false, "Leaves"},
        {"turned, still under the last branch", true, -0.6f, false, "Leaves"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open70();
        if (c.turn) TurnRocket();
        if (!std::isnan(c.bottleX)) MoveBottle(c.bottleX);
        ASSERT_EQ(rocket->upright(), c.turn);
        // The fuse's position is read after the turn and the move, because the fuse hangs below
        // the rocket and bottle in the hierarchy and its world position follows them.
        CandleTo(Fuse());
        ASSERT_FALSE(rocket->idle()) << "the fuse is lit";
        EXPECT_EQ(wrong(), 0) << "nothing is judged while the fuse burns";
        Wait(3);  // the fuse, the flight and, for a failed one, the new rocket
        EXPECT_EQ(won(), c.won);
        EXPECT_EQ(wrong(), c.won ? 0 : 1);
        EXPECT_EQ(rocket->burst(), c.won);
        if (c.won) {
            EXPECT_TRUE(InLevel("BurstGold")->activeSelf());
            EXPECT_FALSE(InLevel("Bottle/Rocket")->activeSelf()) << "gone up in the burst";
        } else {
            EXPECT_TRUE(rocket->idle()) << "a new rocket stands in the bottle";
            // This name is null in the winning cases, so it may be used in this branch only.
            EXPECT_FALSE(InLevel(c.shown)->activeSelf()) << "cleared away with the new rocket";
            EXPECT_EQ(rocket->upright(), c.turn) << "put in as the last one was";
        }
    }
}

TEST_F(Firework, TheCandleLightsOnlyAtTheFuseAndGoesBackToTheTable) {
    struct Case {
        const char* what;
        // Let go 0.4 to the side the flame still lights the fuse, and at 0.55 it does not. The
        // case that aims by the candle's middle shows that the player need not aim with the flame
        // itself.
        Vec2 off;  // from the fuse, where the flame is let go
        bool byFlame;
        bool lit;
    } cases[] = {
        {"the flame on the fuse", {0, 0}, true, true},
        {"the flame just within reach", {0.4f, 0}, true, true},
        {"the candle's middle on the fuse", {0, 0}, false, true},
        {"the flame just beyond reach", {0.55f, 0}, true, false},
        {"on the bottle", {0, -0.9f}, true, false},
        {"up in the tree", {-0.5f, 1.5f}, true, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open70();
        Vec2 home = At(Named("Candle"));
        CandleTo(Fuse() + c.off, c.byFlame);
        EXPECT_EQ(!rocket->idle(), c.lit);
        EXPECT_EQ(InLevel("Bottle/Rocket/Fuse/Spark")->activeSelf(), c.lit);
        EXPECT_LT(Vec2::Distance(At(Named("Candle")), home), 1e-4f);
        Wait(2);
        // The rocket is left upside down under the tree as the level starts, so any launch fails.
        // A lit fuse therefore leads to exactly one wrong try, and a candle that missed leads to
        // none.
        EXPECT_EQ(wrong(), c.lit ? 1 : 0);
    }
}

TEST_F(Firework, ABottleStandsOnTheLawnWhereverItIsLetGoAndTapsTurnOnlyTheRocket) {
    struct Case {
        Vec2 to;
        // Where the bottle ends up: -3 is held at -2.4 on the left and 2.2 at 0.55, short of the
        // table. The first case lets go high in the air, and its height must still come back to
        // the lawn.
        float x;
    } cases[] = {{{0, 2.5f}, 0}, {{-3, -1}, -2.4f}, {{2.2f, -1.2f}, 0.55f}};
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to.x << ", " << c.to.y);
        Open70();
        Drag(ColliderMiddle(*Named("Bottle")), c.to, 12);
        play.Frames(2);
        Vec2 at = At(Named("Bottle"));
        EXPECT_NEAR(at.x, c.x, 1e-3f);
        EXPECT_NEAR(at.y, -2.3f, 1e-4f);
    }
    Open70();
    bool start = rocket->upright();
    Tap(ColliderMiddle(*Named("Bottle")));
    play.Frames(2);
    EXPECT_EQ(rocket->upright(), start) << "a tap on the bottle turns nothing";
    TurnRocket();
    TurnRocket();
    EXPECT_EQ(rocket->upright(), start);
    EXPECT_FALSE(won());
    EXPECT_EQ(wrong(), 0);
}

TEST_F(Firework, WhileTheFuseBurnsAndAfterAFailedLaunchNothingElseAnswers) {
    TurnRocket();  // upright, but under the tree
    CandleTo(Fuse());
    ASSERT_FALSE(rocket->idle());
    // Both actions work while the rocket is idle, so this turn would put it upside down and the
    // move would bring it clear of the tree. If either still worked now, the launch below would
    // end differently.
    TurnRocket();
    MoveBottle(kOpenX);
    EXPECT_TRUE(rocket->upright()) << "it cannot be turned once lit";
    EXPECT_LT(At(Named("Bottle")).x, -1) << "nor moved";
    Wait(0.5f);
    // A second try with the candle during the same launch. If it could light anything, a second
    // failure would be counted, and the total below is exactly one.
    CandleTo(Fuse());
    Wait(2);
    EXPECT_EQ(wrong(), 1) << "hit the branches once";
    // The bottle alone has to be moved this time, because the new rocket is put in the same way up
    // as the one that failed.
    MoveBottle(kOpenX);
    CandleTo(Fuse());
    Wait(2);
    EXPECT_TRUE(won());
    EXPECT_EQ(wrong(), 1);
}

// ---- level 68: shake the phone and the stars show; the verdict half a second later ----

struct ShakeStars : level_support::LevelFixture {
    float dt = 1.f / 60;
    LevelScript_68* s = nullptr;
    Object* stars = nullptr;

    // Opens the fixture with the phone reading `rest` from before the level's first frame.
    void Open68(Vec3 rest = {0, -1, 0}, const char* file = "levels/Shake68.json") {
        // The order matters: the reading is set after the reset and before the load, so the
        // detector meets the level with the phone already in this position. Set later, the step to
        // it could itself look like a jolt, as in the case of the phone lying face up from the
        // start.
        play.Reset();
        play.engine->input().SetAcceleration(rest);
        play.Load({file});
        play.Frames(2);
        s = play.engine->FindObjectOfType<LevelScript_68>();
        ASSERT_NE(s, nullptr);
        stars = Child(*play.controller->_objectLevel, "Stars");  // hidden, so not found by name
        ASSERT_NE(stars, nullptr);
    }
    // Plays one frame of the fixture's own length, dt, so tests that change dt go through here or
    // Frames and not through play.Frames.
    void Frame() { play.engine->Frame(dt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // One frame with the phone reading `a`.
    void Read(Vec3 a) {
        play.engine->input().SetAcceleration(a);
        Frame();
    }
    // The S key's jolt, a frame for each of its readings.
    void ShakeKey() {
        SensorKeys keys;
        keys.Shake(play.engine->input());
        // The key helper decides how many readings the jolt has, and each gets one frame of its
        // own. Stepping several readings in one frame would hide all but the last from the
        // detector.
        while (keys.shaking()) {
            keys.Step(play.engine->input());
            Frame();
        }
    }
    // Counts the clones of the effect that marks a right answer, so a second verdict would show as
    // 2 where won() alone would still be plain true.
    int rights() const { return play.Count("EffectRight(Clone)"); }
};

TEST_F(ShakeStars, OnlyAJoltTheDetectorCallsAShakeShowsTheStarsAndWins) {
    struct Case {
        const char* what;
        Vec3 rest;
        std::vector<Vec3> readings;  // one a frame
        bool shaken;
    } cases[] = {
        {"held still upright", {0, -1, 0}, {{0, -1, 0}, {0, -1, 0}}, false},
        {"lying still face up since before the level", {0, 0, -1}, {{0, 0, -1}}, false},
        {"turned over in one frame", {0, -1, 0}, {{0, 1, 0}, {0, 1, 0}}, false},
        // The detector steps its filter first: 2.04 g from a still reading is a shake, 2.03 g is not.
        {"a jolt of 2.04 g from rest", {0, 0, 0}, {{2.04f, 0, 0}}, true},
        {"a jolt of 2.03 g from rest", {0, 0, 0}, {{2.03f, 0, 0}, {0, 0, 0}}, false},
        {"a jolt along the screen's depth", {0, -1, 0}, {{0, -1, -2.2f}}, true},
        {"a hard jolt mid-way through a turn", {0, -1, 0}, {{-0.5f, -0.5f, 0}, {2.5f, -0.5f, 0}}, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open68(c.rest);
        for (Vec3 a : c.readings) Read(a);
        // The stars and checkDone change in the very frame of the jolt, before any waiting. The
        // win is looked at after 40 more frames, about 0.67 s, which is past the half second of
        // delay.
        EXPECT_EQ(stars->activeSelf(), c.shaken);
        EXPECT_EQ(s->checkDone(), c.shaken);
        Frames(40);
        EXPECT_EQ(won(), c.shaken);
        EXPECT_EQ(wrong(), 0) << "nothing is a wrong answer";
    }
}

TEST_F(ShakeStars, ASlowTurnThroughEveryWayOfHoldingThePhoneShowsNothing) {
    Open68();
    // Upright, on its side, upside down and face up, a quarter turn a second.
    const Vec3 ways[] = {{0, -1, 0}, {-1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, {0, -1, 0}};
    // Six positions make five legs of 60 frames. Each leg is a straight blend between two readings
    // at right angles or one quarter turn apart, so a single frame changes the reading by about
    // 0.024 g, far below the jolts that count as a shake.
    for (int w = 0; w + 1 < 6; ++w)
        for (int i = 1; i <= 60; ++i) {
            float t = static_cast<float>(i) / 60;
            Vec3 a = ways[w] + (ways[w + 1] - ways[w]) * t;
            Read(a);
            ASSERT_FALSE(stars->activeSelf()) << "way " << w << ", frame " << i;
        }
    EXPECT_FALSE(won());
}

TEST_F(ShakeStars, TheStarsShowOnTheShakesFrameAndTheVerdictComesHalfASecondLaterAtAnyFrameRate) {
    for (int fps : {30, 60, 120}) {
        SCOPED_TRACE(testing::Message() << fps << " fps");
        Open68();
        // Set after opening, so the opening frames run at the usual rate and the frames from here
        // on at the rate under test.
        dt = 1.f / static_cast<float>(fps);
        Frames(5);
        Read({2.5f, -1, 0});
        ASSERT_TRUE(stars->activeSelf());
        EXPECT_TRUE(Child(*stars, "StarA")->activeInHierarchy());
        // Taken after the frame of the shake, so the wait is measured from the moment the stars
        // came out. The limit of 200 frames below is more than three times the 60 that half a
        // second takes at 120 fps, and it ends the loop if no win comes.
        double shakenAt = play.engine->time();
        int frames = 0;
        while (!won() && frames < 200) {
            EXPECT_EQ(rights(), 0);
            Read({0, -1, 0});
            ++frames;
        }
        ASSERT_TRUE(won());
        double waited = play.engine->time() - shakenAt;
        EXPECT_GE(waited, 0.5 - 1e-4);
        // The verdict can fall on the first frame at or after the half second, so up to one frame
        // more is allowed. At 30 fps that puts the limit at about 0.533 s.
        EXPECT_LT(waited, 0.5 + dt + 1e-4) << "on the first frame at or past half a second";
        EXPECT_EQ(rights(), 1);
        EXPECT_TRUE(stars->activeSelf()) << "the stars stay out";
    }
}

TEST_F(ShakeStars, ShakenOnDuringTheWaitItIsWonOnceAndNoSoonerThanFromTheFirstShake) {
    Open68();
    ShakeKey();  // four jolts, each a shake, and the reading at rest: the first frame is the shake
    ASSERT_TRUE(stars->activeSelf());
    Frames(10);
    ShakeKey();
    // The first shake takes five frames, the first of them being the shake itself, so four have
    // passed since. Adding 10, 5 and 9 makes 28, or 0.467 s. Two more frames reach 30, exactly
    // half a second.
    Frames(9);  // 28 frames since the first shake
    EXPECT_FALSE(won()) << "another shake does not hurry the verdict";
    Frames(2);
    EXPECT_TRUE(won());
    Frames(30);
    EXPECT_EQ(rights(), 1) << "nor does it start a wait of its own";
}

TEST_F(ShakeStars, TouchesDoNothingBeforeOrAfterTheShake) {
    Open68();
    for (const char* name : {"Sky", "Rock"}) {
        Tap(At(Named(name)));
        Drag(At(Named(name)), {0, 0});
    }
    Frames(60);
    EXPECT_FALSE(stars->activeSelf());
    EXPECT_FALSE(won());
    EXPECT_EQ(wrong(), 0);
    // The second half repeats a touch during the wait after a real shake. It must neither cancel
    // the pending win nor count as a wrong try.
    ShakeKey();
    Tap(At(Named("Rock")));
    Frames(40);
    EXPECT_TRUE(won());
    EXPECT_EQ(wrong(), 0);
}

TEST_F(ShakeStars, WonAnotherWayAShakeShowsNothingAndTheDetectorIsNoLongerAsked) {
    Open68();
    play.controller->EffectCheck(true, {0, 0}, true);  // as a skip or another component would
    ShakeControl* shake = ShakeControl::Instance.get();
    ASSERT_NE(shake, nullptr);
    // The detector's filtered reading is kept to be compared after the shake. Had the detector
    // been stepped with the jolts of the key, the filter would have moved, so exact equality shows
    // that it was not asked again.
    Vec3 filtered = shake->lowPass();
    ShakeKey();
    Frames(60);
    EXPECT_FALSE(stars->activeSelf());
    EXPECT_FALSE(s->checkDone());
    EXPECT_EQ(shake->lowPass(), filtered);
}

TEST_F(ShakeStars, WithoutADetectorInTheSceneItSaysSoAndAShakeDoesNothing) {
    // Must exist before the level is opened, because the message looked for below is logged while
    // it is opening.
    LogCapture log;
    Open68({0, -1, 0}, "levels/Shake68Bare.json");
    EXPECT_TRUE(log.Contains("no ShakeControl in the scene"));
    ShakeKey();
    Frames(60);
    EXPECT_FALSE(stars->activeSelf());
    EXPECT_FALSE(won());
}

TEST_F(ShakeStars, ATemplateWithoutStarsIsStillWonByTheShake) {
    play.Reset();
    play.Load({"levels/Shake68.json"});
    // The list is cleared between the load and the first frame, so the level starts without it.
    // Open68 cannot be used here, since it plays its first frames itself and leaves no moment in
    // between.
    play.controller->_ArrLevel[0]->GetComponent<LevelScript_68>()->_listStars = nullptr;
    play.Frames(2);
    ShakeKey();
    Frames(40);
    EXPECT_TRUE(won());
}

// ---- levels 64 to 66 share a fixture that waits in frames of a given length and finds hidden parts ----

struct TimedLevel : level_support::LevelFixture {
    // Plays `seconds` in frames of `dt`.
    void Wait(double seconds, float dt = 1.f / 60) {
        // The frame length is an argument here and not a field, so one test can mix rates freely.
        // The count is rounded to whole frames, and the time really played can differ from the
        // request by up to half a frame.
        int n = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < n; ++i) play.engine->Frame(dt);
    }
    // A part of the open level by its path below the level, shown or hidden.
    Transform* Part(const char* path) {
        // Reports a missing part as a failure and still returns the null, so a caller that
        // dereferences the result has to check it first.
        Transform* t = play.controller->_objectLevel->transform.Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t;
    }
    bool Shown(const char* path) {
        Transform* t = Part(path);
        return t && t->gameObject().activeSelf();
    }
};

// ---- level 64: a hose with no nozzle, whose water reaches the fire only with a finger over its end ----

struct Hose : TimedLevel {
    // Presses are judged around this point: one 0.25 right and 0.2 up still covers the mouth,
    // while a finger 1.0 to the side has left it.
    static constexpr Vec2 kMouth{-0.5f, -1.25f};
    static constexpr Vec2 kFaucet{-2.25f, 0.55f};
    static constexpr Vec2 kFire{1.75f, -0.9f};
    HoseJet* hose = nullptr;
    void SetUp() override { Open64(); }
    void Open64() {
        Open("Level_064");
        hose = play.engine->FindObjectOfType<HoseJet>();
        ASSERT_NE(hose, nullptr);
    }
    // A finger pressed at `at` and kept there `seconds` at `fps`, then lifted.
    void Hold(Vec2 at, float seconds, int fps = 60) {
        // The finger keeps its place for the whole wait and is lifted at the end, so each call is
        // one press of its own. Repeated calls therefore test whether the water adds up between
        // presses.
        testing_support::WorldFinger f{play};
        f.Down(at);
        Wait(seconds, 1.f / static_cast<float>(fps));
        f.Up();
    }
};

TEST_F(Hose, AFingerHeldOverTheRunningHosesEndPutsTheFireOutAfterTwoSecondsInAllAtAnyFrameRate) {
    struct Case {
        const char* what;
        bool tapOn;
        // The sum decides, with the limit at two seconds: 0.8 + 0.7 + 0.7 makes 2.2 and wins, and
        // 1.8 falls short. The 5 s holds in the last cases are more than enough time, so only the
        // closed tap or the wrong place can be what stops them.
        std::vector<float> holds;  // seconds, each a press of its own on the mouth
        Vec2 at;
        int fps;
        bool won;
    } cases[] = {
        {"held 2.1 s", true, {2.1f}, kMouth, 60, true},
        {"held 2.1 s at 30 fps", true, {2.1f}, kMouth, 30, true},
        {"held 2.1 s at 120 fps", true, {2.1f}, kMouth, 120, true},
        {"held 2.1 s at the edge of the mouth", true, {2.1f}, kMouth + Vec2{0.25f, 0.2f}, 60, true},
        {"in three presses", true, {0.8f, 0.7f, 0.7f}, kMouth, 45, true},
        {"held 1.8 s", true, {1.8f}, kMouth, 60, false},
        {"held 5 s with the tap shut", false, {5}, kMouth, 60, false},
        {"held 5 s on the hose by the tap", true, {5}, {-2.13f, -0.5f}, 60, false},
        {"held 5 s on the fire", true, {5}, kFire, 60, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open64();
        if (c.tapOn) Tap(kFaucet);
        ASSERT_EQ(hose->running(), c.tapOn);
        for (float s : c.holds) Hold(c.at, s, c.fps);
        play.Frames(2);
        EXPECT_EQ(won(), c.won);
        if (!c.won) {
            EXPECT_LT(hose->doused(), 1.f);
        }
    }
}

TEST_F(Hose, TheJetShowsOnlyWhileTheFingerStaysOnTheMouthAndAFingerSlidOntoItMakesNone) {
    Tap(kFaucet);
    testing_support::WorldFinger f{play};
    f.Down(kMouth);
    EXPECT_TRUE(hose->jetting());
    EXPECT_TRUE(Shown("Jet"));
    EXPECT_FALSE(Shown("Dribble"));
    f.Move(kMouth + Vec2{1.0f, 0});
    EXPECT_FALSE(hose->jetting()) << "slid off the mouth, it only dribbles";
    EXPECT_TRUE(Shown("Dribble"));
    f.Up();
    float after = hose->doused();
    // Presses 1.2 above the mouth and slides onto it, then stays 150 frames, or 2.5 s. That is
    // longer than putting the fire out takes, so a covering that counted would have won.
    f.Down(kMouth + Vec2{0, 1.2f});
    f.Move(kMouth);
    play.Frames(150);
    EXPECT_FALSE(hose->jetting()) << "a drag that began elsewhere does not cover it";
    EXPECT_EQ(hose->doused(), after);
    f.Up();
    EXPECT_FALSE(won());
}

TEST_F(Hose, TheFlamesShrinkAsTheJetHitsThemAndThePuddleGrowsOnlyWhileItDribbles) {
    Transform* flames = Part("Bonfire/Flames");
    Transform* puddle = Part("Puddle");
    ASSERT_TRUE(flames && puddle);
    // The height at the start serves as the measure, so the check below works with a ratio and
    // does not depend on the scale set in the level.
    float full = flames->localScale().y;
    EXPECT_FALSE(Shown("Puddle")) << "no water yet";
    Tap(kFaucet);
    play.Frames(90);
    float pooled = puddle->localScale().x;
    EXPECT_NEAR(pooled, 0.5f, 0.05f) << "half grown after 1.5 s of dribbling";
    Hold(kMouth, 1.0f);
    EXPECT_NEAR(puddle->localScale().x, pooled, 0.02f) << "the jet leaves the puddle as it was";
    // One second of the two needed makes doused 0.5. The flames lose 0.8 of their height in
    // proportion, so 1 - 0.8 * 0.5 leaves 0.6 of the full height.
    EXPECT_NEAR(flames->localScale().y / full, 1 - 0.8f * 0.5f, 0.03f) << "half put out";
    Tap(kFaucet);
    ASSERT_FALSE(hose->running());
    // With water running, three seconds would more than finish the remaining half. The value
    // staying at 0.5 shows that covering the mouth does nothing while the tap is shut.
    Hold(kMouth, 3.0f);
    EXPECT_NEAR(hose->doused(), 0.5f, 0.02f) << "the tap shut, it neither burns back nor goes out";
    EXPECT_FALSE(won());
}

TEST_F(Hose, AFingerInTheFireIsWrongAndTheOtherThingsOnlyAnswerATouch) {
    struct Case {
        const char* what;
        Vec2 at;
        int wrong;
    } cases[] = {
        {"the fire", kFire, 1},
        {"the broken nozzle", {0.45f, -2.25f}, 0},
        {"the gnome", {-1.85f, -2.2f}, 0},
        {"the robin", {1.0f, 1.62f}, 0},
        {"the hose's end", kMouth, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open64();
        Tap(c.at);
        play.Frames(30);
        EXPECT_EQ(wrong(), c.wrong);
        EXPECT_FALSE(won());
    }
}

TEST_F(Hose, OncePutOutTheFireLeavesSmokeAndTakesNoMoreTouches) {
    Tap(kFaucet);
    Hold(kMouth, 2.1f);
    ASSERT_TRUE(won());
    play.Frames(10);
    EXPECT_TRUE(Shown("Bonfire/Smoke"));
    EXPECT_FALSE(Shown("Bonfire/Flames"));
    EXPECT_FALSE(Shown("Jet"));
    Tap(kFire);
    // A tap on the faucet would normally shut it. That the hose still runs at the end shows that
    // the touch was ignored after the win.
    Tap(kFaucet);
    play.Frames(2);
    EXPECT_EQ(wrong(), 0);
    EXPECT_TRUE(hose->running());
}

// ---- level 65: the storm's distance from the seconds between a flash and its thunder ----

struct Storm : TimedLevel {
    ThunderStorm* storm = nullptr;
    void SetUp() override { Open65(); }
    void Open65() {
        Open("Level_065");
        storm = play.engine->FindObjectOfType<ThunderStorm>();
        ASSERT_NE(storm, nullptr);
    }
    // Types `number` on the slate and presses OK, then waits for the verdict.
    void Answer(int number) {
        std::string steps = "[";
        // Presses one key per digit with a short wait after each: 12 becomes click 1, wait, click
        // 2, wait, then OK. The number must not be negative, because the minus sign would be
        // looked for as a key.
        for (char d : std::to_string(number))
            steps += R"({"click": ")" + std::string(1, d) + R"("}, {"wait": 0.15}, )";
        Run(steps + R"({"click": "Btn_Ok"}, {"wait": 0.4}])");
    }
    // Seconds from the start of the storm to its first boom.
    double FirstBoom() const { return storm->_firstFlash + storm->km() * double{storm->_secondsPerKm}; }
};

TEST_F(Storm, EachFlashIsSeenAtOnceAndItsThunderComesThreeSecondsAKilometreLaterAtAnyFrameRate) {
    for (int fps : {30, 60, 120}) {
        SCOPED_TRACE(testing::Message() << fps << " fps");
        Open65();
        float dt = 1.f / static_cast<float>(fps);
        EXPECT_EQ(storm->km(), 0) << "not struck yet";
        // The storm's clock has already run a little when the wait begins, so two frames of 1/60 s
        // are taken off. That brings the clock to 1.6 s, the value t starts from below.
        Wait(1.6 - 2.0 / 60, dt);
        int km = storm->km();
        ASSERT_GE(km, 1);
        ASSERT_LE(km, 6);
        // (time since the storm began, flash on, boom on, heard)
        struct Moment {
            double at;
            bool flash, boom, heard;
        };
        // The second flash comes the calm after the first boom, and its own thunder follows after
        // the same delay again. At 2 km each boom is 6 s behind its flash.
        double boom = FirstBoom(), next = boom + storm->_calm;
        std::vector<Moment> moments = {
            {1.7, true, false, false},         {1.9, false, false, false},
            {boom - 0.1, false, false, false}, {boom + 0.1, false, true, true},
            {boom + 0.9, false, false, true},  {next - 0.1, false, false, true},
            {next + 0.1, true, false, true},   {next + km * 3.0 + 0.1, false, true, true},
        };
        double t = 1.6;
        for (auto& m : moments) {
            // Waits just for the difference from the moment before. The moments lie a tenth of a
            // second away from the changes they test, which leaves room for the rounding to whole
            // frames.
            Wait(m.at - t, dt);
            t = m.at;
            SCOPED_TRACE(testing::Message() << "at " << m.at << " s, " << km << " km");
            EXPECT_EQ(storm->flashing(), m.flash);
            EXPECT_EQ(storm->booming(), m.boom);
            EXPECT_EQ(storm->heard(), m.heard);
        }
        EXPECT_EQ(storm->km(), km) << "the same storm flashes again";
        const auto& played = play.engine->audio().played();
        EXPECT_EQ(std::count(played.begin(), played.end(), "thunder"), 2)
            << "a clap at each boom, none at a flash";
    }
}

TEST_F(Storm, OnlyTheRightDistanceTypedAfterAThunderWinsAndAnythingElseBringsAnotherStorm) {
    struct Case {
        const char* what;
        bool afterBoom;
        // Added to the distance, except for 100, which marks the case that types the seconds,
        // three times the distance. One less than the nearest storm types 0, so the number never
        // turns negative.
        int offset;  // from the storm's distance
        bool won;
    } cases[] = {
        {"the distance, after the thunder", true, 0, true},
        {"one more, after the thunder", true, 1, false},
        {"one less, after the thunder", true, -1, false},
        {"the seconds instead of the kilometres", true, 100, false},
        {"the distance, before any thunder", false, 0, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open65();
        Wait(1.6);
        int km = storm->km();
        // About 1.6 s have passed already, so the first wait ends some 0.2 s after the boom and
        // the second about 0.8 s before it. Typing the one digit takes 0.15 s, so the early answer
        // is still given before the thunder.
        Wait(c.afterBoom ? FirstBoom() - 1.4 : FirstBoom() - 2.4);
        Answer(c.offset == 100 ? km * 3 : km + c.offset);
        EXPECT_EQ(won(), c.won);
        EXPECT_EQ(wrong(), c.won ? 0 : 1);
        if (!c.won) {
            EXPECT_FALSE(storm->heard());
            // A wrong answer has started a new storm, which has its own quiet time before the
            // first flash. Until it strikes, km() says nothing about the new distance.
            Wait(storm->_firstFlash);
            EXPECT_TRUE(storm->flashing()) << "a new storm strikes";
            EXPECT_NE(storm->km(), km) << "at another distance";
        }
    }
}

TEST_F(Storm, CountingUpWithoutWaitingForTheThunderNeverWins) {
    // Every wrong answer starts a new storm. Typing takes 0.7 s at most here, and even the nearest
    // thunder is three seconds behind its flash, so no boom is heard before the next OK. Counting
    // from 0 to 30 makes 31 wrong tries.
    for (int k = 0; k <= 30; ++k) Answer(k);
    EXPECT_FALSE(won());
    EXPECT_EQ(wrong(), 31);
}

TEST_F(Storm, ANewStormIsAlwaysAtAnotherDistanceWithinItsRange) {
    // Seven entries, so that the distances 1 to 6 can be used directly as indices; entry 0 stays
    // unused. Starting last at 0 lets the first storm pass the check for a changed distance.
    std::vector<int> seen(7, 0);
    int last = 0;
    for (int i = 0; i < 60; ++i) {
        storm->NewStorm();
        EXPECT_EQ(storm->km(), 0);
        Wait(storm->_firstFlash);
        int km = storm->km();
        ASSERT_GE(km, 1);
        ASSERT_LE(km, 6);
        EXPECT_NE(km, last);
        ++seen[static_cast<size_t>(km)];
        last = km;
    }
    for (int km = 1; km <= 6; ++km) EXPECT_GT(seen[static_cast<size_t>(km)], 0) << km << " km";
}

TEST_F(Storm, TheClockTicksWholeSecondsAndTheClockChartAndCatAreNoAnswers) {
    Transform* hand = Part("Clock/Hand");
    ASSERT_NE(hand, nullptr);
    Wait(2.5);
    // A tick is 6 degrees clockwise, so two ticks give -12, the same as 348. Adding 360 and taking
    // the remainder accepts the angle in either form. At 2.5 s the clock is halfway between ticks,
    // so a frame more or less does not matter.
    EXPECT_NEAR(std::fmod(hand->localEulerAngles().z + 360, 360.f), 348, 0.01f) << "two ticks after 2.5 s";
    for (Vec2 at : {Vec2{-2.05f, 2.0f}, Vec2{-2.05f, 0.7f}, Vec2{1.45f, 0.55f}}) Tap(at);
    Wait(1);
    EXPECT_EQ(wrong(), 0);
    EXPECT_FALSE(won());
}

// ---- level 66: a tube blown up and put under water shows its hole by its bubbles, and a patch mends it ----

struct Tube : TimedLevel {
    static constexpr Vec2 kTubeHome{-0.9f, -0.65f};
    static constexpr Vec2 kBasin{1.3f, -2.15f};
    static constexpr Vec2 kPumpHome{-2.25f, -1.9f};
    static constexpr Vec2 kPatchHome{-1.5f, -2.95f};
    Puncture* tube = nullptr;
    void SetUp() override { Open66(); }
    void Open66() {
        Open("Level_066");
        tube = play.engine->FindObjectOfType<Puncture>();
        ASSERT_NE(tube, nullptr);
    }
    Vec2 TubeAt() { return At(Named("Tube")); }
    // Drops the pump on the tube wherever that lies at the moment, so it also works after the tube
    // has been moved.
    void Pump() { Drag(kPumpHome, TubeAt()); }
    void Dunk() { Drag(TubeAt(), kBasin); }
    // The hole's place on the tube where it lies now; draws the hole as a patch on the tube would.
    Vec2 Hole(int offsetSpots = 0) {
        // A negative spot means that the hole has not been placed yet. Putting the tube in the
        // water places it, so the first call can have a side effect: it moves the tube to the
        // basin.
        if (tube->spot() < 0) Dunk();
        int spots = tube->_spots;
        // Wraps the index round the ring, also for a negative offset. With 8 spots, spot 6 and
        // offset 4 give 2, and spot 0 with offset -1 gives 7. The offset is added to where the
        // tube lies now, so the result is out of date once the tube moves.
        return TubeAt() + tube->SpotOffset(((tube->spot() + offsetSpots) % spots + spots) % spots);
    }
    void PatchTo(Vec2 to) { Drag(At(Named("Patch")), to); }
    bool Bubbling() {
        Transform* t = Part("Tube/Leak");
        // The leak sits below the tube, so the whole chain is checked: bubbles switched on under a
        // hidden tube are not seen.
        return t && t->gameObject().activeInHierarchy();
    }
};

TEST_F(Tube, APatchLetGoOverTheHoleMendsItAndOnTheRestOfTheTubeItIsWrong) {
    struct Case {
        const char* what;
        int spotsAway;  // round the tube from the hole
        // The two nudges go the same way at different lengths: 0.19 from the hole still mends it,
        // and 0.26 is already a wrong try.
        Vec2 nudge;
        bool won;
        int wrong;
    } cases[] = {
        {"on the hole", 0, {0, 0}, true, 0},
        {"just within reach of it", 0, {0.15f, 0.12f}, true, 0},
        {"just beyond reach", 0, {0.2f, 0.16f}, false, 1},
        {"the next place round", 1, {0, 0}, false, 1},
        {"the far side", 4, {0, 0}, false, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case is played twice, because the patch may go on in the basin or after the tube
        // has been lifted out. The hole has to stay at the same place on the tube in both.
        for (bool inWater : {true, false}) {
            SCOPED_TRACE(inWater ? "in the water" : "back out of it");
            Open66();
            Pump();
            Dunk();
            if (!inWater) Drag(kBasin, kTubeHome);
            ASSERT_EQ(tube->inWater(), inWater);
            Vec2 hole = Hole(), at = Hole(c.spotsAway) + c.nudge;
            Object* patch = Named("Patch");  // the payoff puts it away with the tube
            PatchTo(at);
            play.Frames(30);  // past a wrong answer's shake
            EXPECT_EQ(won(), c.won);
            EXPECT_EQ(wrong(), c.wrong);
            EXPECT_EQ(tube->patched(), c.won);
            if (c.won) {
                EXPECT_LT(Vec2::Distance(At(patch), hole), 1e-3f) << "stuck over the hole";
            } else {
                EXPECT_LT(Vec2::Distance(At(patch), kPatchHome), 1e-3f) << "back in the tin";
            }
        }
    }
}

TEST_F(Tube, APatchLetGoOffTheTubeGoesBackToTheTinWithNoVerdict) {
    // The first point is the tube's centre: it lies within the ring but not on the rubber, so it
    // counts as off the tube. The list is worked out before the loop reopens the level, from the
    // tube's starting place.
    for (Vec2 to : {TubeAt(), TubeAt() + Vec2{2.0f, 0}, Vec2{0.1f, 1.6f}, kBasin}) {
        SCOPED_TRACE(testing::Message() << to.x << ", " << to.y);
        Open66();
        PatchTo(to);
        play.Frames(2);
        EXPECT_EQ(wrong(), 0);
        EXPECT_LT(Vec2::Distance(At(Named("Patch")), kPatchHome), 1e-3f);
        EXPECT_EQ(tube->spot(), -1) << "no hole drawn for a patch nowhere near the tube";
    }
}

TEST_F(Tube, BubblesRiseOnlyFromABlownUpTubeInTheWaterAndStopOnceItIsFlatAgain) {
    struct Case {
        const char* what;
        bool pump;
        bool dunk;
        float wait;
        bool bubbles;
    } cases[] = {
        {"blown up, in the water", true, true, 1, true},
        {"flat, in the water", false, true, 1, false},
        {"blown up, on the floor", true, false, 1, false},
        {"in the water until the air is gone", true, true, 10.5f, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open66();
        if (c.pump) Pump();
        if (c.dunk) Dunk();
        EXPECT_EQ(tube->inWater(), c.dunk);
        // Air lasts ten seconds, so after 1 s there is still plenty, and after 10.5 s, or 630
        // frames, the tube is flat while still in the water.
        play.Frames(static_cast<int>(c.wait * 60));
        EXPECT_EQ(Bubbling(), c.bubbles);
        if (c.bubbles) {
            Transform* leak = Part("Tube/Leak");
            ASSERT_NE(leak, nullptr);
            EXPECT_LT(Vec2::Distance(leak->position().xy(), Hole()), 0.15f) << "over the hole";
        }
    }
}

TEST_F(Tube, ThePumpBlowsTheTubeUpOnlyWhenLetGoOnItAndTheAirLeaksAwayInTenSeconds) {
    Drag(kPumpHome, TubeAt() + Vec2{0, 1.5f});
    EXPECT_EQ(tube->air(), 0) << "let go beside it";
    EXPECT_LT(Vec2::Distance(At(Named("Pump")), kPumpHome), 1e-3f);
    Pump();
    EXPECT_NEAR(tube->air(), 1, 0.01f);
    EXPECT_LT(Vec2::Distance(At(Named("Pump")), kPumpHome), 1e-3f) << "back in its place";
    // Half of the ten seconds, so half the air is left. The 320 frames that follow bring the total
    // to about 10.3 s, and the exact check for 0 shows that the air does not fall below empty.
    play.Frames(300);
    EXPECT_NEAR(tube->air(), 0.5f, 0.02f);
    play.Frames(320);
    EXPECT_EQ(tube->air(), 0);
    Transform* full = Part("Tube/Full");
    ASSERT_NE(full, nullptr);
    EXPECT_FALSE(full->gameObject().activeSelf());
    EXPECT_EQ(wrong(), 0);
}

TEST_F(Tube, ATubeLetGoOutsideTheBasinStaysWhereItIsAndInsideItFloatsInTheMiddle) {
    struct Case {
        Vec2 to;
        bool inWater;
    } cases[] = {{kBasin, true},
                 {kBasin + Vec2{0.9f, 0.4f}, true},
                 {kBasin + Vec2{1.2f, 0}, false},
                 {{0.5f, 0.2f}, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to.x << ", " << c.to.y);
        Open66();
        Drag(kTubeHome, c.to);
        EXPECT_EQ(tube->inWater(), c.inWater);
        // Inside the basin the tube is moved to its middle, so the point let go is not where it
        // ends. The second case lets go 0.9 right and 0.4 up and must still lie at the basin's
        // centre.
        EXPECT_LT(Vec2::Distance(TubeAt(), c.inWater ? kBasin : c.to), 1e-3f);
    }
}

TEST_F(Tube, OnceMendedTheBikeRidesOffOnAFullTyre) {
    Pump();
    // Placing the hole also dunks the tube, so from here on it lies in the basin. The position is
    // taken after that move and stays valid for the patch.
    Vec2 hole = Hole();
    PatchTo(hole);
    ASSERT_TRUE(won());
    float from = At(Named("Bike")).x;
    play.Frames(120);
    EXPECT_GT(At(Named("Bike")).x, from + 3);
    Transform* tyre = Part("Bike/FullTyre");
    ASSERT_NE(tyre, nullptr);
    EXPECT_TRUE(tyre->gameObject().activeSelf());
    EXPECT_EQ(wrong(), 0);
}

// ---- the levels drafted on these components, played from their templates ahead of the level list ----

namespace drafts {

const char* const kDrafts[] = {"Level_061", "Level_062", "Level_063", "Level_064", "Level_065",
                               "Level_066", "Level_067", "Level_068", "Level_069", "Level_070"};

struct Drafts61To70 : level_support::LevelFixture {};

TEST_F(Drafts61To70, EachReplaySolvesItsLevelAndItsWrongAttemptIsWrong) {
    for (const char* level : kDrafts) {
        for (const char* list : {"solve", "wrong"}) {
            SCOPED_TRACE(testing::Message() << level << " " << list);
            Open(level);
            // Plays the named list of steps recorded for the level and judges its result. Each
            // list gets a freshly opened level, so the solution cannot help or spoil the wrong
            // attempt.
            CheckReplay(level, list);
        }
    }
}

// Tapping every object in turn, each once and each twice running, twice through, and dragging each across
// the screen, wins none of them.
TEST_F(Drafts61To70, TouchingEverythingInTurnWinsNone) {
    for (const char* level : kDrafts) {
        for (int each : {1, 2}) {
            SCOPED_TRACE(testing::Message() << level << ", each tapped " << each << " times running");
            Open(level);
            // Drags each object to the mirrored side of the screen and two units up, which gives a
            // long movement for anything standing away from the middle.
            TapEachInTurn(each, [&](Vec2 at) { Drag(at, {-at.x, at.y + 2}); });
            // A second of play before judging, so that a win given with a delay, like the half
            // second of the shaken stars, would still be caught.
            play.Frames(60);
            EXPECT_FALSE(won());
        }
    }
}

TEST_F(Drafts61To70, TheTeddySeesStarsWithSpiralEyesOnlyWhenThePhoneIsShaken) {
    struct Case {
        const char* steps;
        bool dizzy;
    } cases[] = {
        {R"([{"tap": "Teddy"}, {"tap": "Ball"}, {"press": "Teddy"}, {"drag": [0, 0], "seconds": 0.3}, {"release": true}])",
         false},
        {R"([{"tap": "Top"}, {"wait": 0.6}, {"tap": "Top"}])", false},
        {R"([{"orientation": "PortraitUpsideDown"}, {"wait": 0.5}, {"orientation": "Portrait"}])", false},
        {R"([{"accel": [-1, 0, 0]}, {"accel": [-0.7, -0.7, 0]}, {"accel": [0, -1, 0]}])", false},
        {R"([{"shake": true}])", true},
        {R"([{"orientation": "FaceUp"}, {"wait": 1}, {"shake": true}])", true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.steps);
        Open("Level_068");
        Object* stars = play.controller->_objectLevel->transform.Find("Stars")
                            ? &play.controller->_objectLevel->transform.Find("Stars")->gameObject()
                            : nullptr;
        ASSERT_NE(stars, nullptr);
        ASSERT_FALSE(stars->activeSelf());
        ASSERT_TRUE(Run(c.steps));
        // The stars are checked at once and the win after 40 more frames, because the verdict
        // comes half a second after the shake.
        EXPECT_EQ(stars->activeSelf(), c.dizzy);
        ASSERT_NE(stars->transform.Find("Dizzy"), nullptr);
        play.Frames(40);
        EXPECT_EQ(won(), c.dizzy);
        // The spiral eyes sit over the teddy's face, where it stands.
        Vec2 eyes = stars->transform.Find("Dizzy")->position().xy(), teddy = At(Named("Teddy"));
        EXPECT_NEAR(eyes.x, teddy.x, 0.05f);
        EXPECT_NEAR(eyes.y - teddy.y, 1.70f, 0.05f);
    }
}

TEST_F(Drafts61To70, TheDizzyStarsGoRoundTheTeddysHeadPassingBehindItOnTheFarSide) {
    Open("Level_068");
    ASSERT_TRUE(Run(R"([{"shake": true}])"));
    auto* ring = play.engine->FindObjectOfType<StarRing>();
    ASSERT_NE(ring, nullptr);
    ASSERT_EQ(ring->_stars.size(), 3u);
    Object* star = ring->_stars[0].get();
    auto* r = star->GetComponent<SpriteRenderer>();
    int teddy = Named("Teddy")->GetComponent<SpriteRenderer>()->sortingOrder;
    bool behind = false, before = false;
    // The extremes start beyond any real position, so the first frame replaces both. Over more
    // than a full turn they must reach both ends of the ellipse.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 150; ++i) {  // 2.5 s: more than a whole turn
        play.Frames(1);
        Vec3 p = star->transform.localPosition();
        lo = std::min(lo, p.x), hi = std::max(hi, p.x);
        // On the ellipse, behind the head while on its upper (far) half.
        EXPECT_NEAR(
            p.x * p.x / (ring->_radii.x * ring->_radii.x) + p.y * p.y / (ring->_radii.y * ring->_radii.y), 1,
            1e-3f);
        // A narrow band around height 0 is left out, because that is where the star changes from
        // one side of the head to the other and either order may be in force.
        if (p.y > 0.01f) {
            EXPECT_LT(r->sortingOrder, teddy);
            behind = true;
        }
        if (p.y < -0.01f) {
            EXPECT_GT(r->sortingOrder, teddy);
            before = true;
        }
    }
    // Guards against an empty proof: the order checks above run just when the star is on that
    // half, so both halves must really have been visited.
    EXPECT_TRUE(behind && before);
    EXPECT_NEAR(lo, -ring->_radii.x, 0.02f);
    EXPECT_NEAR(hi, ring->_radii.x, 0.02f);
    // Evenly spaced: no two stars at one place.
    Vec2 a = ring->_stars[1]->transform.localPosition().xy(),
         b = ring->_stars[2]->transform.localPosition().xy();
    EXPECT_GT(Vec2::Distance(a, b), 0.3f);
}

}  // namespace drafts

}  // namespace
