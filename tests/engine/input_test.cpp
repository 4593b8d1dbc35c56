// The per-frame input snapshot built from raw finger events.
#include <gtest/gtest.h>

#include "engine/core/Input.h"

using namespace st;

namespace {

// Feeds raw finger events into an Input and checks the snapshot that BeginFrame builds from them.
// Events only queue up between frames; touches, phases and pointer state change when BeginFrame is
// called, so the tests alternate the two. They follow a finger through its phases, the choice of
// the primary finger, holds that hide fingers, and the orientation worked out from gravity.
TEST(InputTest, PhasesOfOneFinger) {
    Input in;
    in.FingerDown(0, {10, 10});
    in.BeginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
    EXPECT_TRUE(in.pointerPressed());
    EXPECT_TRUE(in.pointerHeld());
    in.BeginFrame();
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
    EXPECT_FALSE(in.pointerPressed());
    in.FingerMove(0, {13, 14});
    in.BeginFrame();
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(in.touches()[0].deltaPosition, (Vec2{3, 4}));
    in.FingerUp(0);
    in.BeginFrame();
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);  // listed once with Ended...
    EXPECT_TRUE(in.pointerReleased());
    EXPECT_FALSE(in.pointerHeld());
    in.BeginFrame();
    EXPECT_EQ(in.touchCount(), 0);  // ...then dropped
    // The last known position outlives the finger, so code that reads it after a release still
    // gets the place of the release.
    EXPECT_EQ(in.pointerPosition(), (Vec2{13, 14}));
}

TEST(InputTest, AQuickTapBetweenFramesStillGivesAPressAndARelease) {
    Input in;
    in.FingerDown(0, {5, 5});
    in.FingerUp(0);
    // Both events arrived before this call, yet the press is reported alone; the release is put
    // off to the next frame so that neither is lost.
    in.BeginFrame();
    EXPECT_TRUE(in.pointerPressed());
    in.BeginFrame();
    EXPECT_TRUE(in.pointerReleased());
}

TEST(InputTest, ThePrimaryPointerIsTheFingerThatWentDownAlone) {
    Input in;
    in.FingerDown(1, {0, 0});
    in.BeginFrame();
    in.FingerDown(2, {50, 50});
    in.BeginFrame();
    EXPECT_EQ(in.primaryFingerId(), 1);
    // A second finger going down does not count as a new press while finger 1 is primary.
    EXPECT_FALSE(in.pointerPressed());
    in.FingerUp(1);
    in.BeginFrame();
    EXPECT_TRUE(in.pointerReleased());
    in.BeginFrame();
    // Finger 2 was down when 1 went down: it never becomes primary, even alone.
    EXPECT_EQ(in.primaryFingerId(), -1);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].fingerId, 2);
    in.FingerUp(2);
    in.BeginFrame();
    // Nobody is touching by now, so finger 3 goes down alone and qualifies as primary.
    in.FingerDown(3, {1, 1});
    in.BeginFrame();
    EXPECT_EQ(in.primaryFingerId(), 3);
}

TEST(InputTest, AHoldHidesFingersUntilTheyAreLiftedEvenAfterItEnds) {
    Input in;
    in.Hold();
    in.FingerDown(0, {10, 10});
    in.BeginFrame();
    EXPECT_FALSE(in.pointerPressed());
    EXPECT_EQ(in.touchCount(), 0);
    in.Release();
    in.BeginFrame();  // the hold is over, but this finger touched during it
    EXPECT_FALSE(in.pointerHeld());
    EXPECT_EQ(in.touchCount(), 0);
    in.FingerUp(0);
    in.BeginFrame();
    // A finger that was hidden from the start gives no release either, so no tap can end without
    // having begun.
    EXPECT_FALSE(in.pointerReleased());
    in.FingerDown(1, {20, 20});  // a new touch after the hold counts
    in.BeginFrame();
    EXPECT_TRUE(in.pointerPressed());
    EXPECT_EQ(in.pointerPosition(), (Vec2{20, 20}));
}

TEST(InputTest, AFingerHeldWhenAHoldStartsIsDroppedAndHoldsNest) {
    Input in;
    in.FingerDown(0, {10, 10});
    in.BeginFrame();
    ASSERT_TRUE(in.pointerHeld());
    in.Hold();
    in.Hold();
    in.BeginFrame();
    EXPECT_FALSE(in.pointerHeld());
    // The dropped finger vanishes without a release, so a hold cannot set off whatever acts on
    // one.
    EXPECT_FALSE(in.pointerReleased());
    EXPECT_TRUE(in.held());
    in.Release();
    EXPECT_TRUE(in.held());  // the second hold is still on
    in.Release();
    // The count goes 2, 1, 0 and stays at 0. If it went below, the single Hold that follows would
    // not be enough to hold again.
    in.Release();  // one too many: stays off
    EXPECT_FALSE(in.held());
    in.Hold();
    EXPECT_TRUE(in.held());
}

TEST(InputTest, OrientationFollowsGravityUnlessReported) {
    struct Case {
        DeviceOrientation o;
    } cases[] = {{DeviceOrientation::Portrait},      {DeviceOrientation::PortraitUpsideDown},
                 {DeviceOrientation::LandscapeLeft}, {DeviceOrientation::LandscapeRight},
                 {DeviceOrientation::FaceUp},        {DeviceOrientation::FaceDown}};
    for (auto& c : cases) {
        Input in;
        // A round trip: the gravity for each orientation must lead back to that orientation. Each
        // case has its own Input, so nothing carries over.
        in.SetAcceleration(GravityFor(c.o));
        EXPECT_EQ(in.orientation(), c.o) << OrientationName(c.o);
    }
    EXPECT_EQ(GravityFor(DeviceOrientation::Portrait), (Vec3{0, -1, 0}));
    EXPECT_EQ(GravityFor(DeviceOrientation::FaceUp), (Vec3{0, 0, -1}));
    Input in;
    in.SetOrientation(DeviceOrientation::LandscapeLeft);
    EXPECT_EQ(in.orientation(), DeviceOrientation::LandscapeLeft);
}

}  // namespace
