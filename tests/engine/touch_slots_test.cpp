// The table of real fingers both windowed platforms share.
#include <gtest/gtest.h>

#include "engine/platform/TouchSlots.h"

using st::kTouchFingerBase;
using st::TouchSlots;

TEST(TouchSlots, FingersKeepTheirIdWhileDownAndFreedOnesAreReused) {
    TouchSlots t;
    EXPECT_EQ(t.Find(77777, false), -1);  // a move of a finger never seen
    EXPECT_EQ(t.Find(77777, true), kTouchFingerBase);
    EXPECT_EQ(t.Find(5, true), kTouchFingerBase + 1);
    EXPECT_EQ(t.Find(77777, true), kTouchFingerBase);  // a second down of the same finger
    EXPECT_EQ(t.Find(5, false), kTouchFingerBase + 1);
    t.Release(kTouchFingerBase);
    EXPECT_EQ(t.Find(77777, false), -1);
    EXPECT_EQ(t.Find(9, true), kTouchFingerBase);  // the lowest free slot
    t.Release(st::kMouseFinger);                     // not a touch: ignored
    EXPECT_EQ(t.Find(9, false), kTouchFingerBase);
}

TEST(TouchSlots, AFullTableTurnsAwayTheNextFinger) {
    TouchSlots t;
    for (int i = 0; i < TouchSlots::kMax; ++i) EXPECT_EQ(t.Find(1000 + i, true), kTouchFingerBase + i);
    EXPECT_EQ(t.Find(5000, true), -1);
    t.Release(kTouchFingerBase + 3);
    EXPECT_EQ(t.Find(5000, true), kTouchFingerBase + 3);
}
