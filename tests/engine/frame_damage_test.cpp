// What a frame must draw again, from what its items looked like this frame and in the frames before.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/draw/FrameDamage.h"

using st::FrameDamage;

namespace {

// The data gives an item a new look whenever its box or its appearance changes: kA has look 2, and
// after its move the same item is look 4.
struct Item {
    uint64_t look;
    float x0, y0, x1, y1;
};
using Frame = std::vector<Item>;

constexpr int kW = 400, kH = 800;

// Draws `frames` in turn; the last one's answer with the drawable `age` frames old.
bool Play(FrameDamage& d, const std::vector<Frame>& frames, int age, uint64_t lastKey = 1) {
    // Each pass overwrites the answer, so the frames before the last one serve to fill d's
    // history. A second Play on the same d continues that history, which the invalidation cases
    // below rely on.
    bool all = true;
    for (size_t f = 0; f < frames.size(); ++f) {
        // Earlier frames use key 1 and age 1; the key and age under test apply to the last frame
        // alone.
        d.Begin(f + 1 == frames.size() ? lastKey : 1, kW, kH);
        for (const Item& i : frames[f]) d.Add(i.look, i.x0, i.y0, i.x1, i.y1);
        all = d.Finish(f + 1 == frames.size() ? age : 1);
    }
    return all;
}

// One rect has to hold all of want; two rects that cover half each do not count. Equal edges pass.
bool Covers(const std::vector<FrameDamage::Rect>& rects, FrameDamage::Rect want) {
    for (const auto& r : rects)
        if (r.x0 <= want.x0 && r.y0 <= want.y0 && r.x1 >= want.x1 && r.y1 >= want.y1) return true;
    return false;
}

// The half pixels of kAMoved force rounding outwards: 20.5 to 60.5 becomes 20 to 61. Joined with
// the old place of kA, 10 to 50, that gives one rect from x 10 to 61, 51 pixels wide.
const Item kBack{1, 0, 0, kW, kH}, kA{2, 10, 10, 50, 50}, kB{3, 300, 600, 340, 640}, kAMoved{4, 20.5f, 10, 60.5f, 50};

TEST(FrameDamageTest, WhatChangedIsDrawnAgainAndNothingElse) {
    struct Case {
        const char* name;
        std::vector<Frame> frames;
        int age;
        // The expected answer of Finish. When it is true the rects are not looked at, so those
        // cases leave covered and maxArea empty.
        bool all;
        std::vector<FrameDamage::Rect> covered;  // each inside one of the rects
        // An upper bound catches drawing too much, where covered catches drawing too little.
        long maxArea;                            // the rects' area at most
    };
    // In the case two frames old, the drawable still shows the first frame. It misses A's move, 51
    // * 40 = 2040 pixels, and B's change from 600..640 to 610..650, 40 * 50 = 2000 pixels.
    const Case cases[] = {
        {"the first frame", {{kBack, kA}}, 1, true, {}, 0},
        {"nothing changed", {{kBack, kA, kB}, {kBack, kA, kB}}, 1, false, {}, 0},
        {"one moved: its old and new place, whole pixels", {{kBack, kA, kB}, {kBack, kAMoved, kB}}, 1, false,
         {{10, 10, 61, 50}}, 51 * 40},
        {"one gone", {{kBack, kA, kB}, {kBack, kA}}, 1, false, {{300, 600, 340, 640}}, 40 * 40},
        {"one new", {{kBack, kA}, {kBack, kA, kB}}, 1, false, {{300, 600, 340, 640}}, 40 * 40},
        {"two far apart: two small rects", {{kBack, kA, kB}, {kBack, {5, 10, 10, 50, 50}, {6, 300, 600, 340, 640}}},
         1, false, {{10, 10, 50, 50}, {300, 600, 340, 640}}, 2 * 40 * 40},
        {"still items swapped in order", {{kBack, kA, kB}, {kBack, kB, kA}}, 1, true, {}, 0},
        {"an item drawn twice, then once", {{kBack, kA, kA}, {kBack, kA}}, 1, false, {{10, 10, 50, 50}}, 40 * 40},
        {"the backdrop changed: most of the screen", {{kBack, kA}, {{9, 0, 0, kW, kH}, kA}}, 1, true, {}, 0},
        {"unknown age", {{kBack, kA}, {kBack, kA}}, 0, true, {}, 0},
        {"two frames old: both frames' changes",
         {{kBack, kA, kB}, {kBack, kAMoved, kB}, {kBack, kAMoved, {7, 300, 610, 340, 650}}}, 2, false,
         {{10, 10, 61, 50}, {300, 600, 340, 650}}, 51 * 40 + 40 * 50},
        {"older than the history kept", {{kBack}, {kBack}, {kBack}, {kBack}, {kBack}, {kBack}},
         FrameDamage::kHistory + 1, true, {}, 0},
        {"a box past the screen's edge is cut to it", {{kBack}, {kBack, {8, -30, -30, 20, 20}}}, 1, false,
         {{0, 0, 20, 20}}, 20 * 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameDamage d;
        ASSERT_EQ(Play(d, c.frames, c.age), c.all);
        if (c.all) continue;
        // Rects that overlap would have their shared pixels counted twice here, so overlap also
        // works against the limit.
        long area = 0;
        for (const auto& r : d.rects()) area += r.Area();
        EXPECT_LE(area, c.maxArea);
        for (const auto& want : c.covered) EXPECT_TRUE(Covers(d.rects(), want)) << want.x0 << "," << want.y0;
    }
}

// Each run ends with a frame for which the whole screen must be drawn, and returns that answer.
TEST(FrameDamageTest, ANewKeySizeOrInvalidationDrawsEverything) {
    struct Case {
        const char* name;
        std::function<bool(FrameDamage&)> run;
    };
    const Case cases[] = {
        {"another key", [](FrameDamage& d) { return Play(d, {{kBack, kA}, {kBack, kA}}, 1, 2); }},
        {"another size",
         [](FrameDamage& d) {
             Play(d, {{kBack, kA}}, 1);
             // Play fixes the size at kW by kH, so the wider frame is built by hand, with the key
             // unchanged.
             d.Begin(1, kW + 1, kH);
             d.Add(kA.look, kA.x0, kA.y0, kA.x1, kA.y1);
             return d.Finish(1);
         }},
        {"no size: boxes mean nothing",
         [](FrameDamage& d) {
             bool all = true;
             for (int f = 0; f < 2; ++f) {
                 d.Begin(1, 0, 0);
                 d.Add(kA.look, kA.x0, kA.y0, kA.x1, kA.y1);
                 all = d.Finish(1);
             }
             return all && !d.unchanged();  // not taken for a frame that changed nothing
         }},
        {"invalidated",
         [](FrameDamage& d) {
             Play(d, {{kBack, kA}}, 1);
             d.Invalidate();
             // Without the Invalidate this repeated frame would count as nothing changed.
             return Play(d, {{kBack, kA}}, 1);
         }},
        {"invalidated, then a frame, then two frames old",
         [](FrameDamage& d) {
             Play(d, {{kBack, kA}}, 1);
             d.Invalidate();
             Play(d, {{kBack, kA}}, 1);
             // An age of 2 reaches back to the frame drawn before the Invalidate. The two frames
             // after it match each other, but that does not make the older drawable usable.
             return Play(d, {{kBack, kA}}, 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameDamage d;
        EXPECT_TRUE(c.run(d));
    }
}

TEST(FrameDamageTest, ManyScatteredChangesMergeIntoFewRectsThatCoverThemAll) {
    Frame before{kBack}, after{kBack};
    std::vector<FrameDamage::Rect> moved;
    for (int i = 0; i < 12; ++i) {
        // The boxes form a grid of 3 columns and 4 rows. For i = 5 that is column 2, row 1: x 260
        // to 272, y 200 to 212.
        float x = float(i % 3) * 130, y = float(i / 3) * 200;
        before.push_back({uint64_t(100 + i), x, y, x + 12, y + 12});
        after.push_back({uint64_t(200 + i), x, y, x + 12, y + 12});
        moved.push_back({int(x), int(y), int(x) + 12, int(y) + 12});
    }
    FrameDamage d;
    // Merging must not end in drawing everything, even with changes spread over the screen.
    ASSERT_FALSE(Play(d, {before, after}, 1));
    EXPECT_LE(d.rects().size(), size_t(FrameDamage::kMaxRects));
    for (const auto& m : moved) EXPECT_TRUE(Covers(d.rects(), m)) << m.x0 << "," << m.y0;
    // The rects do not overlap: no pixel is drawn twice.
    for (size_t i = 0; i < d.rects().size(); ++i)
        for (size_t j = i + 1; j < d.rects().size(); ++j) {
            const auto &a = d.rects()[i], &b = d.rects()[j];
            // The strict comparisons let two rects share an edge: one ending at x 12 and one
            // starting there have no pixel in common.
            EXPECT_FALSE(a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1);
        }
}

}  // namespace
