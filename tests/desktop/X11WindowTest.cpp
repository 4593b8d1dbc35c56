// The desktop window under an X server of its own (Xvfb, software GL): the window keeps its pixels through
// EGL's swap, so frames draw only what changed and frames that change nothing are not shown again. Every
// such frame must look as the same frame drawn whole.
#include <GLES2/gl2.h>
#include <SDL2/SDL.h>
#include <link.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "bench/XServer.h"
#include "engine/platform/desktop/DesktopPlatform.h"

namespace {

using namespace st;

// Each case under an X server of its own, the window made by SDL's X11 driver.
class X11WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!xserver::XServer::Available()) GTEST_SKIP() << "no Xvfb here";
        ASSERT_TRUE(x_.Start());
        setenv("DISPLAY", x_.display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    xserver::XServer x_;
};

TEST_F(X11WindowTest, FramesDrawnWhereTheyChangedOrNotShownLookAsWholeFrames) {
    constexpr int W = 360, H = 640;
    testing_support::PlayScene play{EngineOptions{"", "", {W, H}}};
    DesktopPlatform platform;
    DesktopOptions o;
    o.width = W, o.height = H;
    o.vsync = false;
    o.audio = false;
    ASSERT_TRUE(platform.Open(*play.engine, o)) << SDL_GetError();
    ASSERT_TRUE(play.engine->LoadSceneNow("Menu"));
    GlRenderer& r = platform.renderer();
    std::vector<uint8_t> part, whole;
    int cut = 0, notShown = 0;
    for (int i = 0; i < 60; ++i) {
        play.Frames(1);
        EXPECT_EQ(r.bufferAge, 1) << "the window keeps its pixels";
        cut += !r.stats().whole;
        notShown += !r.stats().whole && r.stats().pixelsDrawn == 0;
        platform.Present();
        platform.Capture(part);
        r.Invalidate();
        platform.Draw();
        platform.Capture(whole);
        ASSERT_EQ(part.size(), whole.size());
        int off = 0;
        for (size_t k = 0; k < part.size(); ++k) off += std::abs(int(part[k]) - int(whole[k])) > 1;
        ASSERT_EQ(off, 0) << "frame " << i;
    }
    EXPECT_GT(cut, 20);
    EXPECT_GT(notShown, 10);
    platform.Close();
}

// GLX is never opened on the way to an EGL window (it would bring a second GL driver into memory), and
// the window has no depth buffer, which a 2D frame drawn in order never reads.
TEST_F(X11WindowTest, TheWindowIsMadeThroughEglAloneWithoutADepthBuffer) {
    testing_support::PlayScene play{EngineOptions{"", "", {90, 160}}};
    DesktopPlatform platform;
    DesktopOptions o;
    o.width = 90, o.height = 160;
    o.audio = false;
    ASSERT_TRUE(platform.Open(*play.engine, o)) << SDL_GetError();
    std::vector<std::string> glx;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "libGLX"))
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &glx);
    EXPECT_TRUE(glx.empty()) << glx.front();
    GLint depth = -1;
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    EXPECT_EQ(depth, 0);
    platform.Close();
}

}  // namespace
