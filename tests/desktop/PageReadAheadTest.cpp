// Pages read ahead on a thread before the GL context exists must reach their textures exactly as pages
// read when first drawn; and the sound device waits for the first picture.
#include <GLES2/gl2.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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

struct PageReadAhead : ::testing::Test {
    st::DesktopPlatform platform;  // only its window and GL context
    testing_support::TempDir dir;  // its own per process: ctest runs the cases side by side
    std::string page = dir / "page.png";
    std::vector<uint8_t> pixels = Pixels();

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        st::DesktopOptions o;
        o.width = 16, o.height = 16;
        o.vsync = false;
        ASSERT_TRUE(platform.OpenWindow(o)) << SDL_GetError();
        ASSERT_TRUE(stbi_write_png(page.c_str(), kW, kH, 4, pixels.data(), kW * 4));
    }
    void TearDown() override {
        PngTexture::DropReadAheads();
        platform.Close();
    }
    // Uploads into a fresh texture and reads it back through a framebuffer.
    bool Upload(const std::string& path, int maxRows, int& rows, std::vector<uint8_t>& back, OpaqueCells& opaque) {
        GLuint tex = 0, fbo = 0;
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        int w = 0, h = 0;
        rows = 0;
        bool ok = PngTexture::Upload(path, maxRows, w, h, rows, &opaque);
        if (ok) {
            EXPECT_EQ(w, kW);
            EXPECT_EQ(h, kH);
            glGenFramebuffers(1, &fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
            EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
            back.assign(static_cast<size_t>(kW * rows * 4), 0);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, kW, rows, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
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
    int maxRows;
};

TEST_F(PageReadAhead, PagesReadAheadUploadAsPagesReadWhenDrawn) {
    const ReadAheadCase cases[] = {
        {"not read ahead", [](const std::string&) {}, 0},
        {"read ahead whole", [](const std::string& p) { PngTexture::ReadAheadOf(p, 0); }, 0},
        {"read ahead to the used rows", [](const std::string& p) { PngTexture::ReadAheadOf(p, 150); }, 150},
        {"used rows within the first strip", [](const std::string& p) { PngTexture::ReadAheadOf(p, 5); }, 5},
        {"asked twice", [](const std::string& p) {
             PngTexture::ReadAheadOf(p, 150);
             PngTexture::ReadAheadOf(p, 150);
         }, 150},
        {"read ahead for other rows than drawn", [](const std::string& p) { PngTexture::ReadAheadOf(p, 64); }, 150},
        {"read ahead, then dropped", [](const std::string& p) {
             PngTexture::ReadAheadOf(p, 0);
             PngTexture::DropReadAheads();
         }, 0},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        tc.before(page);
        int rows = 0;
        std::vector<uint8_t> back;
        OpaqueCells opaque;
        ASSERT_TRUE(Upload(page, tc.maxRows, rows, back, opaque));
        const int want = tc.maxRows > 0 ? tc.maxRows : kH;
        ASSERT_EQ(rows, want);
        EXPECT_TRUE(std::equal(back.begin(), back.end(), pixels.begin())) << "texels differ";
        // The opaque cells are those of the uploaded rows.
        OpaqueCells expected;
        expected.Start(kW, want);
        expected.AddRows(pixels.data(), 0, want);
        for (int y = 0; y + 8 <= want; y += 8)
            for (int x = 0; x + 8 <= kW; x += 8) EXPECT_EQ(opaque.Opaque(x, y, x + 8, y + 8), expected.Opaque(x, y, x + 8, y + 8));
        EXPECT_FALSE(opaque.Opaque(0, 0, kW, want + 1));
    }
}

TEST_F(PageReadAhead, APageReadAheadThatCannotBeReadFailsItsUpload) {
    const std::string missing = page + ".missing";
    std::string broken = page + ".broken.png";
    std::filesystem::copy_file(page, broken, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::resize_file(broken, std::filesystem::file_size(broken) / 2);  // cut in the middle of its rows
    for (const std::string& path : {missing, broken}) {
        SCOPED_TRACE(path);
        PngTexture::ReadAheadOf(path, 0);
        int rows = 0;
        std::vector<uint8_t> back;
        OpaqueCells opaque;
        EXPECT_FALSE(Upload(path, 0, rows, back, opaque));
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
