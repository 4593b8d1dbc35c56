// Which parts of an atlas page may be drawn without blending.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/platform/gles2/PngTexture.h"

namespace {

using st::OpaqueCells;

struct Region {
    const char* name;
    int x0, y0, x1, y1;
    bool opaque;
};

TEST(OpaqueCells, OnlyRegionsWithEveryTexelOpaqueInsideThePage) {
    // 20 x 12 texels, all opaque but one see-through texel at (17, 9); fed as two strips of rows.
    const int w = 20, h = 12;
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 4), 255);
    px[static_cast<size_t>((9 * w + 17) * 4 + 3)] = 254;
    OpaqueCells cells;
    cells.Start(w, h);
    cells.AddRows(px.data(), 0, 5);
    cells.AddRows(px.data() + 5 * w * 4, 5, h - 5);
    const Region cases[] = {
        {"the opaque top left", 0, 0, 16, 8, true},
        {"beside the see-through texel, in its cell", 10, 6, 17, 12, true},
        {"above it, in its cell", 16, 8, 20, 9, true},
        {"reaching it by one texel", 10, 6, 18, 10, false},
        {"the see-through texel itself", 17, 9, 18, 10, false},
        {"past the right edge", 10, 0, 21, 4, false},
        {"above the top", 0, -1, 4, 4, false},
        {"empty", 3, 3, 3, 5, false},
        {"the bottom left corner", 0, 8, 8, 12, true},
    };
    for (const Region& r : cases) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(cells.Opaque(r.x0, r.y0, r.x1, r.y1), r.opaque);
    }
}

// The part of a picture that hides what lies under it: a card with rounded corners loses a little of
// every side, a hill under a see-through sky only the top, a fence its posts, a wholly opaque one nothing.
TEST(OpaqueCells, TheOpaquePartOfAPictureIsFoundLargeAndAllOpaque) {
    const int w = 64, h = 48;
    struct Case {
        const char* name;
        std::function<bool(int x, int y)> opaque;  // of the texel
        bool found;
        int part[4];  // x0, y0, x1, y1 (top row 0)
    };
    auto rounded = [](int x, int y) {
        // Corners cut off within 6 texels of each corner, diagonally.
        int dx = std::min(x, w - 1 - x), dy = std::min(y, h - 1 - y);
        return dx + dy >= 6;
    };
    const Case cases[] = {
        {"all opaque", [](int, int) { return true; }, true, {0, 0, w, h}},
        {"a see-through sky over the top 10 rows", [](int, int y) { return y >= 10; }, true, {0, 10, w, h}},
        {"rounded corners", rounded, true, {3, 3, w - 3, h - 3}},
        {"see-through all over", [](int, int) { return false; }, false, {}},
        // A frame: its widest side, the top ten rows.
        {"a see-through hole in the middle",
         [](int x, int y) { return std::abs(x - 32) > 20 || std::abs(y - 24) > 14; },
         true,
         {0, 0, w, 10}},
        {"a fence of posts over a field",
         [](int x, int y) { return y >= 20 || x % 16 < 4; },
         true,
         {0, 20, w, h}},
        {"posts alone: too little to leave anything out under",
         [](int x, int) { return x % 16 < 2; },
         false,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> px(static_cast<size_t>(w * h * 4), 255);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (!c.opaque(x, y)) px[static_cast<size_t>((y * w + x) * 4 + 3)] = 0;
        OpaqueCells cells;
        cells.Start(w, h);
        cells.AddRows(px.data(), 0, h);
        int x0 = 0, y0 = 0, x1 = w, y1 = h;
        ASSERT_EQ(cells.OpaquePart(x0, y0, x1, y1), c.found);
        if (!c.found) continue;
        EXPECT_TRUE(cells.Opaque(x0, y0, x1, y1));
        // Large: at least as large as the case's part, inside the picture.
        EXPECT_GE((x1 - x0) * (y1 - y0), (c.part[2] - c.part[0]) * (c.part[3] - c.part[1]))
            << x0 << " " << y0 << " " << x1 << " " << y1;
        EXPECT_TRUE(x0 >= 0 && y0 >= 0 && x1 <= w && y1 <= h);
    }
}

// A picture packed in an atlas starts and ends anywhere within a cell: its part keeps to its own texels,
// and the cells it shares with its neighbours on the page count only by those texels.
TEST(OpaqueCells, APictureOffTheCellLinesKeepsItsPartToItsOwnTexels) {
    const int w = 64, h = 48;
    std::vector<uint8_t> px(static_cast<size_t>(w * h * 4), 0);
    // The picture [5, 3) to (61, 45): opaque below its row 13; its neighbours on the page see-through.
    for (int y = 13; y < 45; ++y)
        for (int x = 5; x < 61; ++x) px[static_cast<size_t>((y * w + x) * 4 + 3)] = 255;
    OpaqueCells cells;
    cells.Start(w, h);
    cells.AddRows(px.data(), 0, h);
    int x0 = 5, y0 = 3, x1 = 61, y1 = 45;
    ASSERT_TRUE(cells.OpaquePart(x0, y0, x1, y1));
    EXPECT_EQ(x0, 5);
    EXPECT_EQ(y0, 13);
    EXPECT_EQ(x1, 61);
    EXPECT_EQ(y1, 45);
}

}  // namespace
