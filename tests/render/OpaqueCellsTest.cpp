// Which parts of an atlas page may be drawn without blending.
#include <gtest/gtest.h>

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

}  // namespace
