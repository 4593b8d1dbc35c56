// Pages read ahead on a thread before the GL context exists must reach their textures exactly as pages
// read when first drawn; and the sound device waits for the first picture.
#include <GLES2/gl2.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include "Offscreen.h"
#include "TestSupport.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/platform/gles2/PngTexture.h"

namespace {

using st::OpaqueCells;
using st::PngTexture;

constexpr int kW = 37, kH = 203;  // several strips of rows, the last one short

// Texels that differ row by row and column by column; a see-through texel every so often.
std::vector<uint8_t> Pixels() {
    std::vector<uint8_t> px(static_cast<size_t>(kW * kH * 4));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint8_t* p = &px[static_cast<size_t>((y * kW + x) * 4)];
            p[0] = static_cast<uint8_t>(x * 7), p[1] = static_cast<uint8_t>(y), p[2] = static_cast<uint8_t>(x ^ y);
            p[3] = (x + 3 * y) % 29 == 0 ? 40 : 255;
        }
    return px;
}

// Mostly empty, as an atlas page is: what is read ahead packs small.
std::vector<uint8_t> MostlyEmpty() {
    std::vector<uint8_t> px(static_cast<size_t>(kW * kH * 4), 0);
    for (int y = 70; y < 90; ++y)
        for (int x = 5; x < 20; ++x) {
            uint8_t* p = &px[static_cast<size_t>((y * kW + x) * 4)];
            p[0] = 200, p[1] = static_cast<uint8_t>(x * 9), p[2] = static_cast<uint8_t>(y), p[3] = 255;
        }
    return px;
}

// Noise that does not pack at all: its strips are kept as read.
std::vector<uint8_t> Noise() {
    std::vector<uint8_t> px(static_cast<size_t>(kW * kH * 4));
    uint32_t state = 12345;
    for (auto& b : px) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(state >> 24);
    }
    for (size_t i = 3; i < px.size(); i += 16) px[i] = 255;  // some opaque texels
    return px;
}

struct PageReadAhead : ::testing::Test {
    st::DesktopPlatform platform;  // only its window and GL context
    testing_support::TempDir dir;  // its own per process: ctest runs the cases side by side
    std::string page = dir / "page.png";
    std::vector<uint8_t> pixels = Pixels();

    void SetUp() override {
        ASSERT_TRUE(platform.OpenWindow(testing_support::OffscreenWindow(16, 16))) << SDL_GetError();
        Write(pixels);
    }
    void Write(const std::vector<uint8_t>& px) {
        pixels = px;
        ASSERT_TRUE(stbi_write_png(page.c_str(), kW, kH, 4, pixels.data(), kW * 4));
    }
    void TearDown() override {
        PngTexture::DropReadAheads();
        platform.Close();
    }
    // Uploads into a fresh texture and reads it back through a framebuffer.
    bool Upload(const std::string& path, st::PagePart part, PngTexture::Size& size, std::vector<uint8_t>& back,
                OpaqueCells& opaque) {
        GLuint tex = 0, fbo = 0;
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        size = {};
        bool ok = PngTexture::Upload(path, part, size, &opaque);
        if (ok) {
            EXPECT_EQ(size.width, kW);
            EXPECT_EQ(size.height, kH);
            glGenFramebuffers(1, &fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
            EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
            back.assign(static_cast<size_t>(size.columns * size.rows * 4), 0);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, size.columns, size.rows, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDeleteFramebuffers(1, &fbo);
        }
        glDeleteTextures(1, &tex);
        return ok;
    }
};

struct ReadAheadCase {
    const char* name;
    std::function<void(const std::string& page)> before;  // what happens ahead of the upload
    st::PagePart drawn;
};

TEST_F(PageReadAhead, PagesReadAheadUploadAsPagesReadWhenDrawn) {
    const ReadAheadCase cases[] = {
        {"not read ahead", [](const std::string&) {}, {}},
        {"read ahead whole", [](const std::string& p) { PngTexture::ReadAheadOf(p, {}); }, {}},
        {"read ahead to the used rows", [](const std::string& p) { PngTexture::ReadAheadOf(p, {0, 150}); }, {0, 150}},
        {"used rows within the first strip", [](const std::string& p) { PngTexture::ReadAheadOf(p, {0, 5}); }, {0, 5}},
        {"read ahead to the used columns", [](const std::string& p) { PngTexture::ReadAheadOf(p, {20, 0}); }, {20, 0}},
        {"used columns and rows", [](const std::string& p) { PngTexture::ReadAheadOf(p, {13, 150}); }, {13, 150}},
        {"one column", [](const std::string& p) { PngTexture::ReadAheadOf(p, {1, 70}); }, {1, 70}},
        {"not read ahead, used columns and rows", [](const std::string&) {}, {20, 150}},
        {"asked twice", [](const std::string& p) {
             PngTexture::ReadAheadOf(p, {0, 150});
             PngTexture::ReadAheadOf(p, {0, 150});
         }, {0, 150}},
        {"read ahead for other rows than drawn", [](const std::string& p) { PngTexture::ReadAheadOf(p, {0, 64}); }, {0, 150}},
        {"read ahead for other columns than drawn", [](const std::string& p) { PngTexture::ReadAheadOf(p, {10, 150}); }, {20, 150}},
        {"read ahead, then dropped", [](const std::string& p) {
             PngTexture::ReadAheadOf(p, {});
             PngTexture::DropReadAheads();
         }, {}},
    };
    const std::pair<const char*, std::vector<uint8_t>> pictures[] = {
        {"texels of every kind", Pixels()}, {"mostly empty", MostlyEmpty()}, {"noise", Noise()}};
    for (const auto& [picture, px] : pictures) {
        SCOPED_TRACE(picture);
        Write(px);
        for (const auto& tc : cases) {
            SCOPED_TRACE(tc.name);
            tc.before(page);
            PngTexture::Size size;
            std::vector<uint8_t> back;
            OpaqueCells opaque;
            ASSERT_TRUE(Upload(page, tc.drawn, size, back, opaque));
            const int columns = tc.drawn.columns > 0 ? tc.drawn.columns : kW, rows = tc.drawn.rows > 0 ? tc.drawn.rows : kH;
            ASSERT_EQ(size.columns, columns);
            ASSERT_EQ(size.rows, rows);
            // The part's texels, each where it was on the page.
            std::vector<uint8_t> want;
            for (int y = 0; y < rows; ++y)
                want.insert(want.end(), pixels.begin() + y * kW * 4, pixels.begin() + (y * kW + columns) * 4);
            EXPECT_TRUE(back == want) << "texels differ";
            // The opaque cells are those of the uploaded texels, to the texel.
            OpaqueCells expected;
            expected.Start(columns, rows);
            expected.AddRows(want.data(), 0, rows);
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < columns; ++x)
                    ASSERT_EQ(opaque.Opaque(x, y, x + 1, y + 1), expected.Opaque(x, y, x + 1, y + 1)) << x << ", " << y;
            EXPECT_FALSE(opaque.Opaque(0, 0, columns, rows + 1));
            EXPECT_FALSE(opaque.Opaque(0, 0, columns + 1, rows));
        }
    }
}

// A damaged page fails its upload whether read ahead or not, wherever in its rows the damage lies.
TEST_F(PageReadAhead, APageThatCannotBeReadFailsItsUpload) {
    Write(Noise());  // packs to about its own size: a damaged byte lies among the rows where it is put
    const std::string missing = page + ".missing";
    std::ifstream in(page, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto damaged = [&](const std::string& name, std::function<void(std::string&)> damage) {
        std::string b = bytes;
        damage(b);
        std::ofstream(dir / name, std::ios::binary) << b;
        return dir / name;
    };
    const std::string cut = damaged("cut.png", [](std::string& b) { b.resize(b.size() / 2); });
    const std::string cutLate = damaged("cut-late.png", [](std::string& b) { b.resize(b.size() - 40); });
    // A byte of the image data changed: the chunk's check no longer holds.
    const std::string flipped = damaged("flipped.png", [](std::string& b) { b[b.size() / 2] ^= 0x5a; });
    for (const std::string& path : {missing, cut, cutLate, flipped}) {
        SCOPED_TRACE(path);
        for (bool ahead : {true, false}) {
            SCOPED_TRACE(ahead ? "read ahead" : "read when drawn");
            if (ahead) PngTexture::ReadAheadOf(path, {});
            PngTexture::Size size;
            std::vector<uint8_t> back;
            OpaqueCells opaque;
            EXPECT_FALSE(Upload(path, {}, size, back, opaque));
        }
    }
}

TEST(DesktopAudio, TheSoundDeviceOpensAtTheFirstPicture) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing_support::PlayScene play{st::EngineOptions{"", "", {90, 160}}};
    st::DesktopPlatform platform;
    st::DesktopOptions o;
    o.width = 90, o.height = 160;
    o.vsync = false;
    ASSERT_TRUE(platform.Open(*play.engine, o));
    EXPECT_FALSE(platform.audioOpen());
    play.engine->Frame(1 / 60.f);
    EXPECT_FALSE(platform.audioOpen());
    platform.Present();
    EXPECT_TRUE(platform.audioOpen());
    platform.Close();
    EXPECT_FALSE(platform.audioOpen());
}

}  // namespace
