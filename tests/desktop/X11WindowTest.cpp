// The desktop window under an X server of its own (Xvfb, software GL): the window keeps its pixels through
// EGL's swap, so frames draw only what changed and frames that change nothing are not shown again. Every
// such frame must look as the same frame drawn whole.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "engine/platform/desktop/DesktopPlatform.h"

extern char** environ;

namespace {

using namespace st;

// An X server on a display of its own, stopped with the object.
struct XServer {
    pid_t pid = -1;
    std::string display;
    bool Start() {
        int n = 300 + static_cast<int>(getpid() % 600);
        display = ":" + std::to_string(n);
        std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        std::vector<std::string> args = {"/usr/bin/Xvfb", display, "-screen", "0", "640x960x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
        for (int i = 0; i < 200 && !std::filesystem::exists(socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        return std::filesystem::exists(socket);
    }
    ~XServer() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
};

TEST(X11WindowTest, FramesDrawnWhereTheyChangedOrNotShownLookAsWholeFrames) {
    if (!std::filesystem::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "no Xvfb here";
    XServer x;
    ASSERT_TRUE(x.Start());
    setenv("DISPLAY", x.display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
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

}  // namespace
