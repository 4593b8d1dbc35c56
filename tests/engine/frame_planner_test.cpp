// How a frame's list is drawn, planned without GL: what merges, what draws unblended, what folds into a
// tint, what is left out, and the pixels the steps fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/draw/FrameDamage.h"
#include "engine/draw/FramePlanner.h"
#include "engine/render/Sprite.h"

using namespace st;

namespace {

constexpr int kW = 400, kH = 800;
constexpr double kScreen = double(kW) * kH;

// Pictures on pages 0 and 1 of one atlas: textures 0 and 1 of a list that adds them in that order.
struct Pages {
    Sprite back{"back", {1, 1}, {0.5f, 0.5f}, "a", 0}, card{"card", {1, 1}, {0.5f, 0.5f}, "a", 1};
};

DrawList ListOf(const std::function<void(DrawList&)>& fill) {
    DrawList list;
    list.SetScreenSize({float(kW), float(kH)});
    fill(list);
    return list;
}

// The pixels of the upright box, of the proportions of its upright bounds, that fits about the middle of a
// w x h rectangle turned by `angle`, in whole pixels: what a turned opaque card hides.
double TurnedInside(float w, float h, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    const float bw = w * c + h * s, bh = w * s + h * c;  // the upright bounds
    // A corner (k bw / 2, k bh / 2) of the box lies on the card's side when, in the card's frame, it
    // reaches w / 2 or h / 2.
    const float x = bw / 2, y = bh / 2;
    const float k = std::min(w / 2 / std::fabs(x * c + y * s), h / 2 / std::fabs(-x * s + y * c));
    const double iw = std::floor(200 + x * k) - std::ceil(200 - x * k), ih = std::floor(400 + y * k) - std::ceil(400 - y * k);
    return iw * ih;
}

// A planner that plans from the first frame on, as every frame after a run's first is.
FramePlanner Planned() {
    FramePlanner p;
    p.plainFirstFrame = false;
    return p;
}

TEST(FramePlannerTest, AreaWithinCountsThePartOfAQuadInsideARectangle) {
    struct Case {
        const char* name;
        std::vector<Vec2> quad;
        PixelBox within;
        double area;
    };
    const PixelBox box{0, 0, 100, 100};
    const Case cases[] = {
        {"upright, inside", {{10, 10}, {20, 10}, {20, 20}, {10, 20}}, box, 100},
        {"upright, half over the left side", {{-5, 10}, {5, 10}, {5, 20}, {-5, 20}}, box, 50},
        {"turned a quarter of a right angle: a diamond", {{50, 40}, {60, 50}, {50, 60}, {40, 50}}, box, 200},
        {"the diamond cut through its middle",
         {{50, 40}, {60, 50}, {50, 60}, {40, 50}},
         {0, 0, 50, 100},
         100},
        {"wholly outside", {{200, 200}, {210, 200}, {210, 210}, {200, 210}}, box, 0},
        {"over all of it", {{-50, -50}, {150, -50}, {150, 150}, {-50, 150}}, box, 10000},
        {"an empty rectangle", {{10, 10}, {20, 10}, {20, 20}, {10, 20}}, PixelBox{}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(FramePlanner::AreaWithin(c.quad.data(), 4, c.within), c.area, 1e-3);
    }
}

// The figure a fill-limited GPU pays for: every pixel written, once per layer that writes it.
TEST(FramePlannerTest, TheFilledPixelsAreEveryLayersOwnOnTheScreen) {
    Pages pages;
    struct Case {
        const char* name;
        std::function<void(DrawList&)> list;
        std::vector<int> opaque;  // textures the backend knows to be opaque
        bool tints, leaveOutCovered;
        double filled;
        bool cleared;
        int tintsFolded;
        std::vector<int> opaqueInside = {};  // textures opaque inside an inset of a tenth of each side
    };
    const Vec2 screen{float(kW), float(kH)};
    auto backdrop = [&](DrawList& l) { l.AddSprite(pages.back, {0, 0}, screen, {1, 1, 1, 1}); };
    const Case cases[] = {
        {"a clear and two small quads",
         [](DrawList& l) {
             l.AddQuad({0, 0}, {100, 100}, {1, 0, 0, 1});
             l.AddQuad({200, 200}, {300, 300}, {0, 1, 0, 1});
         },
         {},
         true,
         true,
         kScreen + 2 * 10000,
         true,
         0},
        {"an opaque backdrop takes the clear's place",
         [&](DrawList& l) {
             backdrop(l);
             l.AddQuad({0, 0}, {100, 100}, {1, 0, 0, 1});
         },
         {0},
         true,
         true,
         kScreen + 10000,
         false,
         0},
        {"a backdrop not known to be opaque goes over a clear",
         [&](DrawList& l) {
             backdrop(l);
             l.AddQuad({0, 0}, {100, 100}, {1, 0, 0, 1});
         },
         {},
         true,
         true,
         2 * kScreen + 10000,
         true,
         0},
        {"a quad half off the screen counts its half on it",
         [](DrawList& l) {
             l.AddQuad({-50, 0}, {50, 100}, {1, 0, 0, 1});
         },
         {},
         true,
         true,
         kScreen + 5000,
         true,
         0},
        {"a see-through rectangle folded as a tint fills nothing of its own",
         [&](DrawList& l) {
             backdrop(l);
             l.AddQuad({0, 0}, {400, 400}, {0, 0, 0, 0.5f});
         },
         {0},
         true,
         true,
         kScreen,
         false,
         1},
        {"without tints it is a layer of its own",
         [&](DrawList& l) {
             backdrop(l);
             l.AddQuad({0, 0}, {400, 400}, {0, 0, 0, 0.5f});
         },
         {0},
         false,
         true,
         kScreen + kScreen / 2,
         false,
         0},
        {"over a clear it is a layer too: the clear takes no tint",
         [](DrawList& l) {
             l.AddQuad({0, 0}, {400, 400}, {0, 0, 0, 0.5f});
         },
         {},
         true,
         true,
         kScreen + kScreen / 2,
         true,
         0},
        {"under an opaque card the backdrop is left out",
         [&](DrawList& l) {
             backdrop(l);
             l.AddSprite(pages.card, {0, 100}, {400, 700}, {1, 1, 1, 1});
         },
         {0, 1},
         true,
         true,
         kScreen,
         false,
         0},
        {"under a card opaque but for its edges, the backdrop is left out under its inside",
         [&](DrawList& l) {
             backdrop(l);
             l.AddSprite(pages.card, {0, 100}, {400, 700}, {1, 1, 1, 1});
         },
         {0},
         true,
         true,
         400 * 600 + kScreen - 320 * 480,
         false,
         0,
         {1}},
        {"under a turned opaque card, the backdrop is left out under the upright box inside it",
         [&](DrawList& l) {
             backdrop(l);
             l.AddSprite(pages.card, {0, 0}, {1, 1}, {1, 1, 1, 1});
             // The card 300 x 600 about (200, 400), turned a tenth of a right angle.
             DrawItem& d = const_cast<DrawItem&>(l.items().back());
             const float c = std::cos(0.157f), s = std::sin(0.157f);
             const Vec2 half[4] = {{-150, -300}, {150, -300}, {150, 300}, {-150, 300}};
             for (int i = 0; i < 4; ++i)
                 d.corners[i] = {200 + half[i].x * c - half[i].y * s, 400 + half[i].x * s + half[i].y * c};
         },
         // The box inside has the card's upright bounds' proportions, scaled to touch its sides.
         {0, 1},
         true,
         true,
         300 * 600 + kScreen - TurnedInside(300, 600, 0.157f),
         false,
         0},
        {"small opaque cards cut holes in the backdrop under them",
         [&](DrawList& l) {
             backdrop(l);
             for (float x : {20.f, 150.f, 280.f})
                 l.AddSprite(pages.card, {x, 300}, {x + 100, 400}, {1, 1, 1, 1});
         },
         {0, 1},
         true,
         true,
         kScreen,
         false,
         0},
        {"see-through cards cut none",
         [&](DrawList& l) {
             backdrop(l);
             for (float x : {20.f, 150.f, 280.f})
                 l.AddSprite(pages.card, {x, 300}, {x + 100, 400}, {1, 1, 1, 1});
         },
         {0},
         true,
         true,
         kScreen + 3 * 10000,
         false,
         0},
        {"a card cut by its clip makes a hole only inside the clip",
         [&](DrawList& l) {
             backdrop(l);
             l.AddSprite(pages.card, {100, 300}, {200, 400}, {1, 1, 1, 1});
             DrawItem& d = const_cast<DrawItem&>(l.items().back());
             d.clip = {true, {0, 350}, {float(kW), float(kH)}};
         },
         {0, 1},
         true,
         true,
         kScreen,
         false,
         0},
        {"a small card over see-through glass cuts through the glass too",
         [&](DrawList& l) {
             backdrop(l);
             l.AddSprite(pages.back, {50, 50}, {250, 250}, {1, 1, 1, 0.5f});
             l.AddSprite(pages.card, {100, 100}, {200, 200}, {1, 1, 1, 1});
         },
         {0, 1},
         true,
         true,
         kScreen + 200 * 200 - 100 * 100,
         false,
         0},
        {"the same drawn in one pass: the backdrop under the card too",
         [&](DrawList& l) {
             backdrop(l);
             l.AddSprite(pages.card, {0, 100}, {400, 700}, {1, 1, 1, 1});
         },
         {0, 1},
         true,
         false,
         kScreen + 400 * 600,
         false,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list = ListOf(c.list);
        NullDrawBackend backend;
        backend.opaque = c.opaque;
        backend.opaqueInside = c.opaqueInside;
        backend.tints = c.tints;
        FramePlanner p = Planned();
        p.leaveOutCovered = c.leaveOutCovered;
        p.Plan(list, kW, kH, backend);
        EXPECT_NEAR(p.stats().pixelsFilled, c.filled, 2);
        EXPECT_EQ(p.stats().cleared, c.cleared);
        EXPECT_EQ(p.stats().tintsFolded, c.tintsFolded);
        EXPECT_TRUE(p.stats().whole);
    }
}

// The pieces left of a picture around the holes cut in it show the picture where it was: every point of
// each shows the texel it showed, they leave out only the holes and they cover the rest once, however the
// picture is turned or mirrored.
TEST(FramePlannerTest, ThePiecesAroundAHoleShowThePictureAsItWas) {
    Sprite back{"back", {1, 1}, {0.5f, 0.5f}, "a", 0, 0.1f, 0.2f, 0.6f, 0.9f};
    Sprite card{"card", {1, 1}, {0.5f, 0.5f}, "a", 1};
    const Vec2 bl{0, 0}, br{float(kW), 0}, tr{float(kW), float(kH)}, tl{0, float(kH)};
    struct Case {
        const char* name;
        std::vector<Vec2> corners;  // of the backdrop, as DrawItem orders them
    } cases[] = {
        {"upright", {bl, br, tr, tl}},
        {"mirrored left to right", {br, bl, tl, tr}},
        {"upside down", {tl, tr, br, bl}},
        {"turned a right angle", {br, tr, tl, bl}},
        {"turned the other way", {tl, bl, br, tr}},
    };
    // Two holes side by side and one lower down, one of them reaching past the screen's edge.
    const FrameDamage::Rect holes[] = {{40, 500, 140, 600}, {200, 500, 300, 600}, {330, 100, 430, 260}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list = ListOf([&](DrawList& l) {
            l.AddSprite(back, {0, 0}, {1, 1}, {1, 1, 1, 1});
            DrawItem& d = const_cast<DrawItem&>(l.items().back());
            std::copy(c.corners.begin(), c.corners.end(), d.corners);
            for (const auto& h : holes)
                l.AddSprite(card, {float(h.x0), float(h.y0)}, {float(h.x1), float(h.y1)}, {1, 1, 1, 1});
        });
        const DrawItem whole = list.items()[0];
        NullDrawBackend backend;
        backend.opaque = {0, 1};
        FramePlanner p = Planned();
        p.Plan(list, kW, kH, backend);
        // Where on the picture a point of the screen is, by the whole backdrop.
        auto uvAt = [&](Vec2 q) {
            const Vec2* w = whole.corners;
            Vec2 e1 = w[1] - w[0], e3 = w[3] - w[0], d = q - w[0];
            float fu = (d.x * e1.x + d.y * e1.y) / (e1.x * e1.x + e1.y * e1.y);
            float fv = (d.x * e3.x + d.y * e3.y) / (e3.x * e3.x + e3.y * e3.y);
            return Vec2{whole.u0 + (whole.u1 - whole.u0) * fu, whole.v0 + (whole.v1 - whole.v0) * fv};
        };
        double area = 0;
        int pieces = 0;
        for (int index : p.stepItems()) {
            if (index >= 0) continue;
            const DrawItem& piece = p.ItemOf(list, index);
            ++pieces;
            area += FramePlanner::AreaWithin(piece.corners, 4, {0, 0, float(kW), float(kH)});
            const Vec2 uv[4] = {
                {piece.u0, piece.v0}, {piece.u1, piece.v0}, {piece.u1, piece.v1}, {piece.u0, piece.v1}};
            for (int k = 0; k < 4; ++k) {
                Vec2 want = uvAt(piece.corners[k]);
                EXPECT_NEAR(uv[k].x, want.x, 1e-5f) << "corner " << k;
                EXPECT_NEAR(uv[k].y, want.y, 1e-5f) << "corner " << k;
            }
            PixelBox b{std::min(piece.corners[0].x, piece.corners[2].x),
                       std::min(piece.corners[0].y, piece.corners[2].y),
                       std::max(piece.corners[0].x, piece.corners[2].x),
                       std::max(piece.corners[0].y, piece.corners[2].y)};
            for (const auto& h : holes)
                EXPECT_FALSE(b.x0 < h.x1 && h.x0 < b.x1 && b.y0 < h.y1 && h.y0 < b.y1)
                    << "a piece over a hole";
        }
        EXPECT_GT(pieces, 1);
        double holeArea = 0;
        for (const auto& h : holes) holeArea += double(std::min(h.x1, kW) - h.x0) * (h.y1 - h.y0);
        // Pieces that overlapped would count some pixels twice.
        EXPECT_NEAR(area, kScreen - holeArea, 1);
        EXPECT_NEAR(p.stats().pixelsFilled, kScreen, 2);
    }
}

// Holes are cut only where the list's pixels are the drawable's, only when what is covered is left out,
// and only in what is drawn before the picture over it.
TEST(FramePlannerTest, HolesAreCutOnlyInWhatTheCardHides) {
    Pages pages;
    struct Case {
        const char* name;
        bool cardFirst, leaveOutCovered;
        int width, height;
        bool pieces;
    } cases[] = {
        {"card over the backdrop", false, true, kW, kH, true},
        {"card under the backdrop", true, true, kW, kH, false},
        {"nothing left out", false, false, kW, kH, false},
        {"a drawable of other pixels than the list's", false, true, 2 * kW, 2 * kH, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list = ListOf([&](DrawList& l) {
            auto card = [&] { l.AddSprite(pages.card, {100, 100}, {200, 200}, {1, 1, 1, 1}); };
            if (c.cardFirst) card();
            // See-through, so that a card under it shows.
            l.AddSprite(pages.back, {0, 0}, {float(kW), float(kH)}, {1, 1, 1, 0.5f});
            if (!c.cardFirst) card();
        });
        NullDrawBackend backend;
        backend.opaque = {0, 1};
        FramePlanner p = Planned();
        p.leaveOutCovered = c.leaveOutCovered;
        p.Plan(list, c.width, c.height, backend);
        bool pieces = std::any_of(p.stepItems().begin(), p.stepItems().end(), [](int i) { return i < 0; });
        EXPECT_EQ(pieces, c.pieces);
    }
}

// An item joins an earlier draw of its texture only when nothing drawn in between touches it, so the
// picture keeps the list's order where it shows.
TEST(FramePlannerTest, ItemsOfOneTextureMergeAcrossOthersOnlyWhereNothingOverlaps) {
    struct Case {
        const char* name;
        Vec2 lastMin;  // a plain quad after a dot, after a plain first one
        int draws;
    };
    const Case cases[] = {
        {"apart: it joins the first's draw", {300, 300}, 2},
        {"over the dot: it stays after it", {95, 95}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list = ListOf([&](DrawList& l) {
            l.AddQuad({10, 10}, {50, 50}, {1, 0, 0, 1});
            l.AddQuad({90, 90}, {120, 120}, {1, 1, 1, 1}, kDotTexture);
            l.AddQuad(c.lastMin, c.lastMin + Vec2{40, 40}, {0, 1, 0, 1});
        });
        NullDrawBackend backend;
        FramePlanner p = Planned();
        p.Plan(list, kW, kH, backend);
        EXPECT_EQ(p.stats().draws, c.draws);
        // Each item is drawn once, whatever merged.
        EXPECT_EQ(p.stepItems().size(), 3u);
    }
}

TEST(FramePlannerTest, WhatCannotShowIsLeftOut) {
    DrawList list = ListOf([](DrawList& l) {
        l.AddQuad({0, 0}, {100, 100}, {1, 0, 0, 1});
        l.AddQuad({500, 0}, {600, 100}, {0, 1, 0, 1});    // right of the screen
        l.AddQuad({0, -300}, {100, -200}, {0, 0, 1, 1});  // below it
    });
    NullDrawBackend backend;
    FramePlanner p = Planned();
    p.Plan(list, kW, kH, backend);
    ASSERT_EQ(p.stepItems().size(), 1u);
    EXPECT_EQ(p.stepItems()[0], 0);
}

// The tints laid over each draw come down to a scale and an add where the draw lies wholly inside them; a
// draw partly under one is cut along its edges, pixel for pixel as a test of each pixel's centre would
// cut it, into parts drawn shifted and parts drawn plainly; what comes after the tint is drawn plainly.
TEST(FramePlannerTest, EachDrawUnderATintIsShadedByWhereItLies) {
    Pages pages;
    struct Case {
        const char* name;
        Vec2 lo, hi;  // the tint
        int backdropSteps;
        int shifted[4];  // the backdrop's shifted part: x, y, width, height in pixels
    };
    const Case cases[] = {
        {"over the lower half", {0, 0}, {400, 400}, 2, {0, 0, 400, 400}},
        {"in the middle: a row below, three beside, a row above", {100, 200}, {300, 600}, 5, {100, 200, 200, 400}},
        {"edges between pixels: the pixels whose centres it covers", {100.4f, 200.6f}, {300.5f, 600}, 5,
         {100, 201, 200, 399}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list = ListOf([&](DrawList& l) {
            l.AddSprite(pages.back, {0, 0}, {float(kW), float(kH)}, {1, 1, 1, 1});
            l.AddQuad(c.lo + Vec2{20, 20}, c.lo + Vec2{30, 30}, {1, 0, 0, 1});
            l.AddQuad(c.lo, c.hi, {0, 0, 1, 0.5f});
            // Over the tint, so it cannot join the red one's draw from before it.
            l.AddQuad(c.lo + Vec2{50, 50}, c.lo + Vec2{60, 60}, {0, 1, 0, 1});
        });
        NullDrawBackend backend;
        backend.opaque = {0};
        FramePlanner p = Planned();
        p.Plan(list, kW, kH, backend);
        ASSERT_EQ(p.tintCount(), 1u);
        const auto& steps = p.steps();
        ASSERT_EQ(steps.size(), size_t(c.backdropSteps + 2));
        long area = 0;
        int shifted = 0;
        for (int i = 0; i < c.backdropSteps; ++i) {
            const FramePlanner::Step& s = steps[size_t(i)];
            EXPECT_EQ(s.draw, 0u);
            ASSERT_TRUE(s.scissor);
            area += long(s.sw) * s.sh;
            if (s.shade != FramePlanner::Shade::Shifted) continue;
            ++shifted;
            EXPECT_EQ(s.sx, c.shifted[0]);
            EXPECT_EQ(s.sy, c.shifted[1]);
            EXPECT_EQ(s.sw, c.shifted[2]);
            EXPECT_EQ(s.sh, c.shifted[3]);
            EXPECT_FLOAT_EQ(s.scale, 0.5f);
            EXPECT_FLOAT_EQ(s.add[2], 0.5f);
        }
        EXPECT_EQ(shifted, 1);
        EXPECT_EQ(area, long(kW) * kH) << "the parts cover the screen once";
        // Drawn once in all: the backdrop fills the screen, whatever its parts.
        EXPECT_NEAR(p.stats().pixelsFilled, kScreen + 200, 2);
        // The red quad lies inside the tint: shifted whole. The green one comes after it: plain.
        const FramePlanner::Step& red = steps[size_t(c.backdropSteps)];
        EXPECT_EQ(red.shade, FramePlanner::Shade::Shifted);
        EXPECT_EQ(steps.back().shade, FramePlanner::Shade::Plain);
        EXPECT_EQ(p.stepItems()[steps.back().firstItem], 3);
    }
}

// Where the drawable keeps its pixels, a frame draws again only its changed rectangles, and nothing when
// nothing changed; where it keeps nothing, any change draws everything.
TEST(FramePlannerTest, OnlyWhatChangedIsDrawnAgain) {
    struct Frame {
        Vec2 green;
        bool drawn, whole;
        double maxFilled;
    };
    struct Case {
        const char* name;
        int age;
        bool keepsLast;
        std::vector<Frame> frames;
    };
    const double first = kScreen + 2 * 1600;
    const Case cases[] = {
        {"a drawable that keeps its pixels",
         1,
         false,
         {{{100, 100}, true, true, first},
          {{100, 100}, false, false, 0},
          {{140, 100}, true, false, 80 * 40 * 2 + 1600},
          {{140, 100}, false, false, 0}}},
        {"a canvas that shows its last picture but keeps nothing to draw over",
         0,
         true,
         {{{100, 100}, true, true, first}, {{100, 100}, false, false, 0}, {{140, 100}, true, true, first}}},
        {"a drawable that keeps nothing: every frame whole",
         0,
         false,
         {{{100, 100}, true, true, first}, {{100, 100}, true, true, first}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NullDrawBackend backend;
        FramePlanner p = Planned();
        p.bufferAge = c.age;
        p.keepsLastPicture = c.keepsLast;
        for (size_t f = 0; f < c.frames.size(); ++f) {
            SCOPED_TRACE(f);
            const Frame& frame = c.frames[f];
            DrawList list = ListOf([&](DrawList& l) {
                l.AddQuad({300, 600}, {340, 640}, {1, 0, 0, 1});
                l.AddQuad(frame.green, frame.green + Vec2{40, 40}, {0, 1, 0, 1});
            });
            p.Plan(list, kW, kH, backend);
            EXPECT_EQ(p.stats().drawn, frame.drawn);
            EXPECT_EQ(p.stats().whole, frame.whole);
            EXPECT_LE(p.stats().pixelsFilled, frame.maxFilled + 1);
            if (frame.drawn && !frame.whole) {
                for (const FramePlanner::Step& s : p.steps()) EXPECT_TRUE(s.scissor);
            }
        }
    }
}

// The first frame of a run is planned but drawn blended, with no tint folded; the next draws what is opaque
// unblended and folds the tint.
TEST(FramePlannerTest, TheFirstFrameIsDrawnBlendedWithoutTints) {
    Pages pages;
    DrawList list = ListOf([&](DrawList& l) {
        l.AddSprite(pages.back, {0, 0}, {float(kW), float(kH)}, {1, 1, 1, 1});
        l.AddQuad({10, 10}, {50, 50}, {1, 0, 0, 1});
        l.AddQuad({90, 90}, {120, 120}, {1, 1, 1, 1}, kDotTexture);
        l.AddQuad({0, 0}, {400, 400}, {0, 0, 0, 0.5f});
    });
    NullDrawBackend backend;
    backend.opaque = {0};
    FramePlanner p;
    p.Plan(list, kW, kH, backend);
    EXPECT_FALSE(p.stats().cleared);
    EXPECT_EQ(p.stats().opaqueDraws, 0);
    EXPECT_EQ(p.stats().tintsFolded, 0);
    for (const FramePlanner::Step& s : p.steps()) {
        EXPECT_TRUE(s.blend);
        EXPECT_EQ(s.shade, FramePlanner::Shade::Plain);
    }
    p.Invalidate();
    p.Plan(list, kW, kH, backend);
    EXPECT_FALSE(p.stats().cleared);
    EXPECT_EQ(p.stats().opaqueDraws, 2);  // the backdrop, in its two parts about the tint
    EXPECT_EQ(p.stats().tintsFolded, 1);
}

}  // namespace
