// What the renderer puts on screen from the textures it makes: glyphs from the glyph cache, and atlas
// pages uploaded in part, by every way a page is read.
#include <GLES2/gl2.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/platform/gles2/GlRenderer.h"

namespace {

using namespace st;

struct PageDraw : ::testing::Test {
    static constexpr int W = 160, H = 120;
    DesktopPlatform platform;  // only its window and GL context
    GlRenderer renderer;
    std::vector<uint8_t> pixels;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        DesktopOptions o;
        o.width = W, o.height = H;
        o.vsync = false;
        ASSERT_TRUE(platform.OpenWindow(o)) << SDL_GetError();
        ASSERT_TRUE(renderer.Init());
        renderer.clearColor = {0, 0, 0, 1};
    }
    void TearDown() override {
        renderer.Shutdown();
        PngTexture::DropReadAheads();
        platform.Close();
    }
    void Draw(DrawList& list) {
        renderer.Invalidate();
        renderer.Draw(list, W, H);
        renderer.ReadPixels(W, H, pixels);
    }
    // A pixel by position from the bottom left, as the renderer counts.
    const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(H - 1 - y) * W + x) * 4]; }
};

// Text is coverage laid over what is under it in the text's colour: each pixel of a glyph drawn on whole
// pixels is its coverage in the cache times the colour, over black.
TEST_F(PageDraw, GlyphsDrawTheirCoverageInTheTextsColour) {
    ASSERT_TRUE(renderer.glyphs().Load(std::string(SIDETHINK_ASSET_DIR) + "/fonts/DejaVuSans.ttf"));
    const float size = 40;
    const Color colours[] = {{1, 1, 1, 1}, {1, 0.5f, 0.25f, 1}, {0.2f, 1, 0.6f, 0.5f}};
    for (const Color& c : colours) {
        SCOPED_TRACE(testing::Message() << c.r << " " << c.g << " " << c.b << " " << c.a);
        // Where the layout puts the glyph, so that the text can be moved for it to fall on whole pixels.
        TextLayout layout;
        layout.Layout("W", renderer.glyphs().Metrics(size), {100, 60}, TextAlign::Left, false);
        ASSERT_EQ(layout.glyphs().size(), 1u);
        Vec2 pen = layout.glyphs()[0].pen;
        const Glyph* g = renderer.glyphs().Get('W', size);
        ASSERT_NE(g, nullptr);
        Vec2 min{20 - (pen.x - std::floor(pen.x)), 30 - (pen.y - std::floor(pen.y))};
        DrawList list;
        list.AddText("W", min, {100, 60}, size, TextAlign::Left, false, c);
        Draw(list);
        // The glyph's box on screen and in the cache (top row first there).
        const int left = static_cast<int>(std::lround(min.x + pen.x + g->x0));
        const int top = static_cast<int>(std::lround(min.y + pen.y + g->y1));
        const int w = static_cast<int>(g->x1 - g->x0), h = static_cast<int>(g->y1 - g->y0);
        const int u = static_cast<int>(std::lround(g->u0 * GlyphCache::kSize));
        const int v = static_cast<int>(std::lround(g->v0 * GlyphCache::kSize));
        ASSERT_GT(w, 10);
        ASSERT_GT(h, 10);
        int covered = 0, worst = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float cover = renderer.glyphs().bitmap()[static_cast<size_t>((v + y) * GlyphCache::kSize + u + x)] / 255.f;
                covered += cover > 0.5f;
                const uint8_t* p = At(left + x, top - 1 - y);
                const float want[3] = {c.r, c.g, c.b};
                for (int k = 0; k < 3; ++k)
                    worst = std::max(worst, std::abs(p[k] - static_cast<int>(std::lround(want[k] * cover * c.a * 255))));
            }
        EXPECT_GT(covered, 50);
        EXPECT_LE(worst, 2);
    }
}

}  // namespace
