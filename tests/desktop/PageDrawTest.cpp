// What the renderer puts on screen from the textures it makes: glyphs from the glyph cache, and atlas
// pages uploaded in part, by every way a page is read.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <png.h>
#include <stb_image_write.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "Offscreen.h"
#include "TestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/platform/gles2/GlRenderer.h"
#include "engine/render/Sprite.h"

namespace {

using namespace st;

struct PageDraw : ::testing::Test {
    static constexpr int W = 160, H = 120;
    DesktopPlatform platform;  // only its window and GL context
    GlRenderer renderer;
    std::vector<uint8_t> pixels;

    void SetUp() override {
        ASSERT_TRUE(platform.OpenWindow(testing_support::OffscreenWindow(W, H))) << SDL_GetError();
        ASSERT_TRUE(renderer.Init());
        renderer.clearColor = {0, 0, 0, 1};
    }
    void TearDown() override {
        renderer.Shutdown();
        PngTexture::DropReadAheads();
        platform.Close();
    }
    void Draw(DrawList& list, GlRenderer& r) {
        r.Invalidate();
        r.Draw(list, W, H);
        r.ReadPixels(W, H, pixels);
    }
    void Draw(DrawList& list) { Draw(list, renderer); }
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

// A page of 64 x 32 whose picture lies off its left edge, at [37, 3] to [53, 19]: its texture is trimmed
// to the 54 x 20 texels up to the picture and the empty texel past it. Beyond them, where no picture of
// its own manifest lies, the page holds a red block that only a manifest reaching it uploads.
constexpr int kPageW = 64, kPageH = 32;
constexpr int kPicX = 37, kPicY = 3, kPic = 16;

std::vector<uint8_t> PagePixels() {
    std::vector<uint8_t> px(static_cast<size_t>(kPageW * kPageH * 4), 0);
    auto at = [&](int x, int y) { return &px[static_cast<size_t>((y * kPageW + x) * 4)]; };
    for (int y = 0; y < kPic; ++y)
        for (int x = 0; x < kPic; ++x) {
            uint8_t* p = at(kPicX + x, kPicY + y);
            p[0] = static_cast<uint8_t>(40 + x * 13), p[1] = static_cast<uint8_t>(30 + y * 14),
            p[2] = static_cast<uint8_t>((x * y * 7) & 255), p[3] = 255;
        }
    for (int y = 24; y < kPageH; ++y)
        for (int x = 56; x < kPageW; ++x) {
            uint8_t* p = at(x, y);
            p[0] = 255, p[1] = 0, p[2] = 0, p[3] = 255;
        }
    return px;
}

bool WriteInterlaced(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) rows[static_cast<size_t>(y)] = const_cast<png_bytep>(&rgba[static_cast<size_t>(y * w * 4)]);
    bool ok = false;
    if (!setjmp(png_jmpbuf(png))) {
        png_init_io(png, f);
        png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGBA,
                     PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_rows(png, info, rows.data());
        png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return ok;
}

struct PageCase {
    const char* name;
    std::function<void(const std::string& path, const std::vector<uint8_t>& px)> write;
    bool readAhead;
};

// The picture drawn from its trimmed page looks as drawn from the whole page (a manifest whose corner
// sprite reaches the page's far corner), however the page is read; at its own size it is its texels.
TEST_F(PageDraw, APageTrimmedToItsPicturesDrawsAsTheWholePage) {
    testing_support::TempDir dir;
    const std::vector<uint8_t> px = PagePixels();
    auto plain = [](const std::string& path, const std::vector<uint8_t>& p) {
        ASSERT_TRUE(stbi_write_png(path.c_str(), kPageW, kPageH, 4, p.data(), kPageW * 4));
    };
    auto interlaced = [](const std::string& path, const std::vector<uint8_t>& p) {
        ASSERT_TRUE(WriteInterlaced(path, p, kPageW, kPageH));
    };
    const PageCase cases[] = {
        {"read when drawn", plain, false},
        {"read ahead", plain, true},
        {"interlaced, decoded whole", interlaced, false},
        {"interlaced and asked for ahead", interlaced, true},
    };
    const std::string pic = "[" + std::to_string(kPicX) + ", " + std::to_string(kPicY) + ", 16, 16]";
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        GlRenderer r;
        ASSERT_TRUE(r.Init());
        r.clearColor = {0, 0, 0, 1};
        const char* names[] = {"trimmed", "whole"};
        for (const char* name : names) {
            c.write(dir / (std::string(name) + ".png"), px);
            std::string sprites = std::string(R"("pic_)") + name + R"(": {"page": 0, "rect": )" + pic + R"(, "size": [1, 1]})";
            if (std::string(name) == "whole") sprites += R"(, "corner": {"page": 0, "rect": [63, 31, 1, 1], "size": [1, 1]})";
            Atlas atlas;
            atlas.name = name;
            atlas.dir = dir.path.string();
            std::string error;
            ASSERT_TRUE(atlas.Parse(std::string(R"({"pages": [{"file": ")") + name + R"(.png", "width": 64, "height": 32}], "sprites": {)" + sprites + "}}",
                                    engine.sprites(), error))
                << error;
            r.AddAtlas(std::move(atlas));
            if (c.readAhead) r.ReadAhead(name);
        }
        // At its own size on whole pixels, magnified, and shrunk.
        auto drawn = [&](const char* name) {
            const Sprite* s = engine.sprites().Find(std::string("pic_") + name);
            EXPECT_NE(s, nullptr);
            DrawList list;
            list.AddSprite(*s, {10, 10}, {26, 26}, {1, 1, 1, 1});
            list.AddSprite(*s, {40, 20}, {88, 68}, {1, 1, 1, 1});
            list.AddSprite(*s, {100.3f, 80.1f}, {109.9f, 89.7f}, {1, 1, 1, 1});
            Draw(list, r);
            return pixels;
        };
        const std::vector<uint8_t> trimmed = drawn("trimmed"), whole = drawn("whole");
        int off = 0, worst = 0;
        for (size_t i = 0; i < trimmed.size(); ++i) {
            int d = std::abs(int(trimmed[i]) - int(whole[i]));
            worst = std::max(worst, d);
            off += d > 1;
        }
        EXPECT_EQ(off, 0) << "worst " << worst;
        pixels = trimmed;
        for (int y = 0; y < kPic; ++y)
            for (int x = 0; x < kPic; ++x) {
                // Page rows run down, the screen's up.
                const uint8_t* want = &px[static_cast<size_t>(((kPicY + y) * kPageW + kPicX + x) * 4)];
                const uint8_t* got = At(10 + x, 25 - y);
                ASSERT_TRUE(got[0] == want[0] && got[1] == want[1] && got[2] == want[2]) << x << ", " << y;
            }
        r.Shutdown();
        PngTexture::DropReadAheads();
    }
}

// A page that cannot be read draws its pictures as plain boxes of their colour, with a line saying so:
// never what a damaged file decodes to.
TEST_F(PageDraw, APageThatCannotBeReadDrawsPlainBoxes) {
    testing_support::TempDir dir;
    const std::vector<uint8_t> px = PagePixels();
    const std::string good = dir / "good.png";
    ASSERT_TRUE(stbi_write_png(good.c_str(), kPageW, kPageH, 4, px.data(), kPageW * 4));
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        bool readAhead;
    } cases[] = {
        {"missing", [](std::string& b) { b.clear(); }, false},
        {"cut short", [](std::string& b) { b.resize(b.size() / 2); }, false},
        {"cut short, read ahead", [](std::string& b) { b.resize(b.size() / 2); }, true},
        {"a byte of its rows changed", [](std::string& b) { b[b.size() / 2] ^= 0x5a; }, false},
        {"a byte of its rows changed, read ahead", [](std::string& b) { b[b.size() / 2] ^= 0x5a; }, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "broken" + std::to_string(n++);
        std::string b = bytes;
        c.damage(b);
        if (!b.empty()) std::ofstream(dir / (name + ".png"), std::ios::binary) << b;
        Engine engine;
        GlRenderer r;
        ASSERT_TRUE(r.Init());
        r.clearColor = {0, 0, 0, 1};
        Atlas atlas;
        atlas.name = name;
        atlas.dir = dir.path.string();
        std::string error;
        ASSERT_TRUE(atlas.Parse(R"({"pages": [{"file": ")" + name + R"(.png", "width": 64, "height": 32}],
                                   "sprites": {"pic": {"page": 0, "rect": [0, 0, 64, 32], "size": [1, 1]}}})",
                                engine.sprites(), error))
            << error;
        r.AddAtlas(std::move(atlas));
        if (c.readAhead) r.ReadAhead(name);
        LogCapture log;
        DrawList list;
        list.AddSprite(*engine.sprites().Find("pic"), {10, 10}, {74, 42}, {0.2f, 0.6f, 1, 1});
        Draw(list, r);
        EXPECT_TRUE(log.Contains("cannot be read"));
        for (int y = 10; y < 42; ++y)
            for (int x = 10; x < 74; ++x) {
                const uint8_t* p = At(x, y);
                ASSERT_TRUE(p[0] == 51 && p[1] == 153 && p[2] == 255) << x << ", " << y << ": " << int(p[0]) << " "
                                                                        << int(p[1]) << " " << int(p[2]);
            }
        r.Shutdown();
        PngTexture::DropReadAheads();
    }
}

}  // namespace
