// Levels 38 to 40 as they are built: the battery taken from the clock for the remote, the key that falls
// out when the phone is turned over, and the elephant pinched small enough for the fridge.
#include <gtest/gtest.h>

#include <cmath>

#include "LevelSupport.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "levels/LevelScript_39.h"
#include "mechanics/FitInSlot.h"
#include "levels/FridgeDoor.h"
#include "levels/TvRemote.h"

using namespace st;
using level_support::At;
using testing_support::WorldFinger;

namespace {

struct Levels38To40 : level_support::LevelFixture {
    // Presses at `from`, moves there in small steps and lets go: a drag as a finger makes it.
    void Drag(Vec2 from, Vec2 to, bool release = true) {
        WorldFinger f{play};
        f.Down(from);
        for (int i = 1; i <= 20; ++i) f.Move(from + (to - from) * (static_cast<float>(i) / 20.f));
        if (release) f.Up();
    }
    std::string Orientation(const char* name) { return std::string(R"([{"orientation": ")") + name + R"("}])"; }
};

// ---- level 38: the remote runs on the clock's battery ----

TEST_F(Levels38To40, TheRemoteWithoutItsBatteryOnlyLightsItsEmptyBayAndCostsAWrongVerdict) {
    Open("Level_038");
    auto* remote = play.engine->FindObjectOfType<TvRemote>();
    ASSERT_NE(remote, nullptr);
    ASSERT_FALSE(play.Shown(remote->_cueEmpty));
    ASSERT_TRUE(Run(R"([{"tap": "Button"}])"));
    EXPECT_EQ(wrong(), 1);
    EXPECT_TRUE(play.Shown(remote->_cueEmpty));
    EXPECT_FALSE(play.Shown(remote->_screenOn)) << "no power, no picture";
    // A second press in the middle of the cue keeps it lit for its full time from that press.
    play.Frames(24);
    ASSERT_TRUE(Run(R"([{"tap": "Button"}])"));
    EXPECT_EQ(wrong(), 2);
    play.Frames(30);
    EXPECT_TRUE(play.Shown(remote->_cueEmpty));
    play.Frames(10);
    EXPECT_FALSE(play.Shown(remote->_cueEmpty));
    // A drag that starts on the button and ends off it presses nothing.
    Drag(At(Named("Button")), At(Named("Button")) + Vec2{0.8f, 0.6f});
    EXPECT_EQ(wrong(), 2);
    ASSERT_TRUE(Run(R"([{"tap": "Tv"}])"));
    EXPECT_EQ(wrong(), 3) << "the TV itself has no switch";
    EXPECT_FALSE(won());
}

TEST_F(Levels38To40, TheBatteryIsUnderTheClocksLidUntilTheLidIsDraggedOff) {
    Open("Level_038");
    Object* battery = Named("Battery");
    Object* lid = Named("Lid");
    Vec2 start = At(battery);
    // Pressed where the battery lies, the lid is what comes away.
    Drag(start, start + Vec2{1.2f, 0.6f});
    EXPECT_EQ(At(battery), start);
    EXPECT_GT(Vec2::Distance(At(lid), start), 1.f);
    Drag(start, {0.5f, 0.5f});
    EXPECT_LT(Vec2::Distance(At(battery), {0.5f, 0.5f}), 0.01f) << "the battery is free now";
}

TEST_F(Levels38To40, OnlyABatteryLetGoOverTheBayGoesIn) {
    struct Case {
        Vec2 fromBay;  // where the battery is let go, from the bay's middle
        bool in;
    } cases[] = {{{0, 0}, true}, {{0.4f, 0.4f}, true}, {{0.6f, 0.1f}, false}, {{-1.2f, 1.0f}, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fromBay.x << ", " << c.fromBay.y);
        Open("Level_038");
        auto* slot = play.engine->FindObjectOfType<FitInSlot>();
        ASSERT_NE(slot, nullptr);
        Object* battery = Named("Battery");
        Vec2 bay = At(Named("Bay"));
        ASSERT_TRUE(Run(R"([{"press": "Lid"}, {"drag": [-0.2, 2.3]}, {"release": true}])"));
        Drag(At(battery), bay + c.fromBay);
        play.Frames(60);
        EXPECT_EQ(slot->fitted(), c.in);
        EXPECT_EQ(wrong(), 0) << "a battery always fits; a miss is no try";
        if (c.in) {
            EXPECT_LT(Vec2::Distance(At(battery), bay), 1e-4f) << "it rests in the bay";
            // In for good: a drag from where it lies moves nothing.
            Drag(bay, bay + Vec2{0, 1.5f});
            EXPECT_LT(Vec2::Distance(At(battery), bay), 1e-4f);
        } else {
            EXPECT_LT(Vec2::Distance(At(battery), bay + c.fromBay), 0.01f) << "it stays where it was let go";
        }
        ASSERT_TRUE(Run(R"([{"tap": "Button"}])"));
        EXPECT_EQ(won(), c.in);
        EXPECT_EQ(wrong(), c.in ? 0 : 1);
        auto* remote = play.engine->FindObjectOfType<TvRemote>();
        EXPECT_EQ(play.Shown(remote->_screenOn), c.in) << "the TV lights with the win";
    }
}

TEST_F(Levels38To40, ThePressRightAfterTheDropCountsWhileTheBatteryStillGlidesIn) {
    Open("Level_038");
    auto* slot = play.engine->FindObjectOfType<FitInSlot>();
    ASSERT_TRUE(Run(R"([{"press": "Lid"}, {"drag": [-0.2, 2.3]}, {"release": true}])"));
    Drag(At(Named("Battery")), At(Named("Bay")) + Vec2{0.3f, 0.3f});
    ASSERT_TRUE(slot->fitted());
    ASSERT_FALSE(slot->resting());
    ASSERT_TRUE(Run(R"([{"tap": "Button"}])"));
    EXPECT_TRUE(won());
    play.Frames(60);
    EXPECT_TRUE(slot->resting()) << "the win does not stop it halfway";
}

// ---- level 39: turned upside down, the key falls out of the pot ----

struct KeyAndLock {
    LevelScript_39* script;
    Object* key;
    Object* lock;
};

KeyAndLock Parts(level_support::LevelFixture& f) {
    auto* s = f.play.engine->FindObjectOfType<LevelScript_39>();
    EXPECT_NE(s, nullptr);
    if (!s) return {};
    return {s, s->_key.get(), s->_lock.get()};
}

TEST_F(Levels38To40, TheKeyShowsOnlyOnceThePhoneHasBeenUpsideDownAndThenStaysShown) {
    struct Case {
        const char* steps;
        bool shown;
    } cases[] = {
        {R"([{"orientation": "Portrait"}])", false},
        {R"([{"orientation": "LandscapeLeft"}, {"orientation": "LandscapeRight"}])", false},
        {R"([{"orientation": "FaceUp"}, {"orientation": "FaceDown"}])", false},
        {R"([{"shake": true}])", false},
        // Read from gravity alone, as a phone's browser gives it: upside down, tipped a little.
        {R"([{"accel": [0.2, 0.9, -0.3]}])", true},
        {R"([{"accel": [0, 0.4, -0.9]}])", false},  // lying on its back, top a little lower
        // One frame upside down is enough, and turning back hides nothing.
        {R"([{"orientation": "PortraitUpsideDown"}, {"orientation": "Portrait"}])", true},
        {R"([{"orientation": "PortraitUpsideDown"}, {"orientation": "FaceDown"}])", true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.steps);
        Open("Level_039");
        KeyAndLock k = Parts(*this);
        ASSERT_TRUE(k.key && k.lock);
        ASSERT_FALSE(k.key->activeInHierarchy());
        ASSERT_TRUE(Run(c.steps));
        ASSERT_TRUE(Run(Orientation("Portrait")));
        play.Frames(30);
        EXPECT_EQ(k.key->activeInHierarchy(), c.shown);
        EXPECT_EQ(k.script->checkShowKey(), c.shown);
        play.Frames(200);
        EXPECT_EQ(won(), c.shown) << "the shown key lies within reach of the lock and slides in";
        EXPECT_TRUE(!c.shown || k.key->activeInHierarchy());
        EXPECT_EQ(wrong(), 0);
    }
}

TEST_F(Levels38To40, TheKeySlidesInFromExactlyOneAwayButNotFromFarther) {
    struct Case {
        float away;
        bool slides;
    } cases[] = {{0.5f, true}, {1.0f, true}, {1.01f, false}, {2.0f, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.away);
        Open("Level_039");
        KeyAndLock k = Parts(*this);
        ASSERT_TRUE(k.key && k.lock);
        Vec2 lock = At(k.lock);
        Vec2 start{lock.x + c.away, lock.y};  // along x only, so the distance is exactly `away`
        k.key->transform.SetPosition({start.x, start.y, 0});
        ASSERT_EQ(Vec2::Distance(At(k.key), lock), c.away);
        ASSERT_TRUE(Run(Orientation("PortraitUpsideDown")));
        play.Frames(300);
        EXPECT_EQ(won(), c.slides);
        EXPECT_EQ(k.script->checkdone(), c.slides);
        if (c.slides) {
            EXPECT_LE(Vec2::Distance(At(k.key), lock), LevelScript_39::kArrived);
        } else {
            EXPECT_EQ(At(k.key), start) << "out of reach it lies where it fell";
        }
    }
}

TEST_F(Levels38To40, FromOneAwayTheKeyTakesAbout138TicksAt60FpsAndWinsOnTheFirstTickWithinReach) {
    Open("Level_039");
    KeyAndLock k = Parts(*this);
    ASSERT_TRUE(k.key && k.lock);
    Vec2 lock = At(k.lock);
    k.key->transform.SetPosition({lock.x + 1.0f, lock.y, 0});
    ASSERT_TRUE(Run(Orientation("PortraitUpsideDown")));  // shows the key; the glide starts next tick
    int ticks = 0;
    float before = Vec2::Distance(At(k.key), lock);
    while (!won() && ticks < 400) {
        before = Vec2::Distance(At(k.key), lock);
        play.Frames(1);
        ++ticks;
    }
    EXPECT_GE(ticks, 136);
    EXPECT_LE(ticks, 139);
    EXPECT_NEAR(static_cast<float>(ticks) / 60.f, 2.3f, 0.05f);
    EXPECT_GT(before, LevelScript_39::kArrived) << "not won a tick late";
    float at = Vec2::Distance(At(k.key), lock);
    EXPECT_LE(at, LevelScript_39::kArrived);
    // Won: the key stops where it was.
    play.Frames(30);
    EXPECT_EQ(Vec2::Distance(At(k.key), lock), at);
}

TEST_F(Levels38To40, AKeyDraggedOutOfReachWaitsThereAndSlidesInOnceBroughtBack) {
    Open("Level_039");
    KeyAndLock k = Parts(*this);
    ASSERT_TRUE(k.key && k.lock);
    ASSERT_TRUE(Run(Orientation("PortraitUpsideDown")));
    Vec2 lock = At(k.lock);
    const Vec2 grip{-0.3f, 0};  // on the key's shaft, a little off its tip
    Drag(At(k.key) + grip, lock + Vec2{-1.8f, 2.4f});
    Vec2 left = At(k.key);
    ASSERT_GT(Vec2::Distance(left, lock), 2.f);
    play.Frames(120);
    EXPECT_EQ(At(k.key), left);
    EXPECT_FALSE(won());
    Drag(left + grip, lock + Vec2{0.3f, 0.4f} + grip);
    play.Frames(240);
    EXPECT_TRUE(won());
}

TEST_F(Levels38To40, ThePotHidesNothingUnderItAndTheLockWantsAKey) {
    Open("Level_039");
    Object* pot = Named("Pot");
    Vec2 start = At(pot);
    Drag(start + Vec2{0, 0.4f}, start + Vec2{1.5f, 1.0f});
    EXPECT_EQ(wrong(), 1);
    play.Frames(30);  // past the wrong mark's shake
    EXPECT_EQ(At(pot), start) << "the pot goes back";
    ASSERT_TRUE(Run(R"([{"tap": "Lock"}, {"tap": "Chest"}])"));
    EXPECT_EQ(wrong(), 3);
    EXPECT_FALSE(Parts(*this).key->activeInHierarchy());
}

// ---- level 40: the elephant, pinched small, into the fridge ----

struct Fridge {
    FitInSlot* slot;
    FridgeDoor* door;
    Object* elephant;
    Object* shelf;
};

Fridge FridgeParts(level_support::LevelFixture& f) {
    Fridge p{f.play.engine->FindObjectOfType<FitInSlot>(), f.play.engine->FindObjectOfType<FridgeDoor>(),
             f.play.engine->Find("Elephant"), f.play.engine->Find("Shelf")};
    EXPECT_TRUE(p.slot && p.door && p.elephant && p.shelf);
    return p;
}

float ScaleOf(const Object* o) { return o->transform.localScale().x; }

TEST_F(Levels38To40, APinchShrinksTheElephantDownToItsNaturalSizeAndNoFurther) {
    struct Case {
        const char* steps;
        float scale;
    } cases[] = {
        // Two fingers closing, far past what it takes.
        {R"([{"press": "Elephant"}, {"pin": [0.6, -1.85]}, {"drag": [-0.3, -1.85], "seconds": 0.6}, {"release": true},
             {"unpin": true}])", 1.0f},
        // The second finger first, on the elephant, and the first one closing on it.
        {R"([{"pin": [-1.0, -1.85]}, {"press": [-2.4, -1.85]}, {"drag": [-1.2, -1.85]}, {"release": true},
             {"unpin": true}])", 1.0f},
        // Spread apart, it never grows past its size.
        {R"([{"press": "Elephant"}, {"pin": [-1.0, -1.85]}, {"drag": [-2.6, -1.85]}, {"release": true},
             {"unpin": true}])", 2.2f},
        // The wheel, while it is held.
        {R"([{"press": "Elephant"}, {"wheel": 0.5}, {"release": true}])", 1.7f},
        {R"([{"press": "Elephant"}, {"wheel": 5}, {"release": true}])", 1.0f},
        {R"([{"press": "Elephant"}, {"wheel": -3}, {"release": true}])", 2.2f},
        {R"([{"wheel": 5}])", 2.2f},  // not held, nothing
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.steps);
        Open("Level_040");
        Fridge p = FridgeParts(*this);
        ASSERT_EQ(ScaleOf(p.elephant), 2.2f);
        ASSERT_TRUE(Run(c.steps));
        EXPECT_NEAR(ScaleOf(p.elephant), c.scale, 1e-4f);
        EXPECT_EQ(p.slot->Fits(), false) << "the door is still shut";
        EXPECT_EQ(wrong(), 0);
    }
}

TEST_F(Levels38To40, TheElephantGoesInOnlySmallEnoughThroughAnOpenDoorAndElseBouncesBack) {
    struct Case {
        float scale;
        bool open;
        Vec2 fromShelf;  // where it is let go, from the shelf's middle
        bool in;
        int wrong;
    } cases[] = {
        {2.2f, true, {0, 0}, false, 1},          // full size
        {1.25f, true, {0, 0}, false, 1},         // a little too big
        {1.2f, true, {0, 0}, true, 0},           // just small enough
        {1.0f, true, {0.85f, 0}, true, 0},       // let go near the edge of the shelf
        {1.0f, false, {0, 0}, false, 1},         // against the shut door
        {1.0f, true, {0.95f, 0}, false, 0},      // beside the fridge: no try at all
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << (c.open ? " open " : " shut ") << c.fromShelf.x);
        Open("Level_040");
        Fridge p = FridgeParts(*this);
        if (c.open) {
            ASSERT_TRUE(Run(R"([{"tap": "DoorClosed"}])"));
        }
        ASSERT_EQ(p.door->isOpen(), c.open);
        p.elephant->transform.SetLocalScale({c.scale, c.scale, c.scale});
        Vec2 start = At(p.elephant), shelf = At(p.shelf), drop = shelf + c.fromShelf;
        Drag(start, drop);
        EXPECT_EQ(p.slot->fitted(), c.in);
        EXPECT_EQ(wrong(), c.wrong);
        if (c.wrong) {
            EXPECT_TRUE(p.slot->bouncing());
            EXPECT_GT(Vec2::Distance(At(p.elephant), start), 0.5f) << "it bounces back, it does not jump";
        }
        play.Frames(60);
        if (c.in) {
            EXPECT_LT(Vec2::Distance(At(p.elephant), shelf), 1e-4f);
        } else if (c.wrong) {
            EXPECT_LT(Vec2::Distance(At(p.elephant), start), 0.011f) << "back where it was picked up";
        } else {
            EXPECT_LT(Vec2::Distance(At(p.elephant), drop), 0.01f);
        }
        EXPECT_FALSE(won()) << "the door is not shut on it yet";
    }
}

TEST_F(Levels38To40, AGrabInTheMiddleOfTheBounceStopsIt) {
    Open("Level_040");
    Fridge p = FridgeParts(*this);
    ASSERT_TRUE(Run(R"([{"tap": "DoorClosed"}])"));
    Vec2 start = At(p.elephant);
    Drag(start, At(p.shelf));
    play.Frames(3);
    Vec2 mid = At(p.elephant);
    ASSERT_GT(Vec2::Distance(mid, start), 0.2f);
    WorldFinger f{play};
    f.Down(mid);
    play.Frames(20);
    EXPECT_LT(Vec2::Distance(At(p.elephant), mid), 1e-4f);
    f.Up();
    EXPECT_FALSE(p.slot->bouncing());
}

TEST_F(Levels38To40, InsideTheElephantHidesBehindTheShutDoorAndCannotBeTakenOut) {
    Open("Level_040");
    Fridge p = FridgeParts(*this);
    ASSERT_TRUE(Run(R"([{"tap": "DoorClosed"}])"));
    p.elephant->transform.SetLocalScale({1, 1, 1});
    Drag(At(p.elephant), At(p.shelf));
    play.Frames(60);
    ASSERT_TRUE(p.slot->resting());
    auto* door = p.door->_closed->GetComponent<SpriteRenderer>();
    auto* elephant = p.elephant->GetComponent<SpriteRenderer>();
    EXPECT_EQ(elephant->sortingLayerID(), door->sortingLayerID());
    EXPECT_LT(elephant->sortingOrder, door->sortingOrder);
    EXPECT_GT(elephant->sortingOrder, Named("Fridge")->GetComponent<SpriteRenderer>()->sortingOrder)
        << "but in front of the inside";
    EXPECT_FALSE(p.elephant->GetComponent<Collider2D>()->enabled);
    Vec2 shelf = At(p.shelf);
    Drag(shelf, {-1.5f, -1.5f});
    EXPECT_LT(Vec2::Distance(At(p.elephant), shelf), 1e-4f);
    EXPECT_FALSE(won());
}

TEST_F(Levels38To40, TheDoorSwingsAtEachTapOrDragAndShuttingItOnTheElephantWins) {
    Open("Level_040");
    Fridge p = FridgeParts(*this);
    Object* closed = p.door->_closed.get();
    Object* open = p.door->_open.get();
    EXPECT_FALSE(p.door->isOpen());
    EXPECT_TRUE(closed->activeInHierarchy());
    EXPECT_FALSE(open->activeInHierarchy());
    ASSERT_TRUE(Run(R"([{"tap": "DoorClosed"}])"));
    EXPECT_TRUE(p.door->isOpen());
    EXPECT_FALSE(closed->activeInHierarchy());
    EXPECT_TRUE(open->activeInHierarchy());
    // A drag that starts on the open door swings it shut, wherever it ends.
    Drag(At(open) + Vec2{0, 2}, {-1.5f, 2.5f});
    EXPECT_FALSE(p.door->isOpen());
    EXPECT_FALSE(won()) << "shut on an empty shelf";
    ASSERT_TRUE(Run(R"([{"tap": "DoorClosed"}])"));
    p.elephant->transform.SetLocalScale({1.1f, 1.1f, 1.1f});
    Drag(At(p.elephant), At(p.shelf));
    ASSERT_TRUE(p.slot->fitted());
    EXPECT_FALSE(won()) << "in, but the door stands open";
    // Shut while it still glides in: it is in.
    ASSERT_TRUE(Run(R"([{"tap": "DoorOpen"}])"));
    EXPECT_TRUE(won());
    EXPECT_EQ(wrong(), 0);
}

TEST_F(Levels38To40, TappingAboutNeverMovesTheElephant) {
    Open("Level_040");
    Fridge p = FridgeParts(*this);
    Vec2 start = At(p.elephant);
    ASSERT_TRUE(Run(R"([{"tap": "Elephant"}, {"tap": "DoorClosed"}, {"tap": "Elephant"}, {"tap": "DoorOpen"},
                        {"tap": "Elephant"}])"));
    EXPECT_EQ(At(p.elephant), start);
    EXPECT_EQ(ScaleOf(p.elephant), 2.2f);
    EXPECT_FALSE(p.door->isOpen());
    EXPECT_EQ(wrong(), 0);
    EXPECT_FALSE(won());
}

}  // namespace
