#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "app/CommandLine.h"
#include "app/Replay.h"
#include "engine/core/Engine.h"
#include "engine/core/Sanitizers.h"
#include "engine/draw/FramePlanner.h"
#include "engine/platform/desktop/DesktopPlatform.h"

#ifdef __SANITIZE_ADDRESS__
// Undefined behaviour ends the game with an abort rather than a plain exit, so that the random player's
// crash report (a signal handler) can name the step it happened in.
extern "C" __attribute__((weak)) const char* __ubsan_default_options() {
    return "abort_on_error=1:print_stacktrace=1";
}
#endif

namespace {

// One pass of the desktop loop: events, a frame (drawn through the engine's onDraw), the picture.
// It never waits on its own, so a browser's frame callback can drive the same steps.
struct DesktopLoop {
    const CommandLine& cl;
    st::Engine& engine;
    st::DesktopPlatform& platform;
    long frames = 0;
    double last = 0;
    int exitCode = 0;
    bool demoDone = false;

    // False when the program should end.
    bool Step() {
        if (!platform.PumpEvents()) return false;
        // Counted runs (--frames, --screenshot) step a fixed 1/60 s so their pictures repeat exactly; the
        // engine caps a long real frame itself.
        bool fixed = cl.frames.has_value() || !cl.screenshot.empty();
        double now = platform.Seconds();
        float dt = fixed || frames == 0 ? ReplayRunner::kFrame : static_cast<float>(now - last);
        last = now;
        if (cl.demo && !demoDone) {
            // The runner steps the engine itself; onDraw shows each of its frames.
            demoDone = true;
            std::string why;
            bool ok = PlayDemo(engine, *cl.level, why);
            ReportDemo(ok, *cl.level, why);
            exitCode = ok ? 0 : 1;
            engine.onDraw = [this](st::Engine&) { platform.Draw(); };
            last = platform.Seconds();
        } else {
            engine.Frame(dt);
        }
        ++frames;
        long limit = cl.frames.value_or(cl.screenshot.empty() ? -1 : 1);
        bool last = limit >= 0 && frames >= limit;
        if (last && !cl.screenshot.empty() && !platform.SaveScreenshot(cl.screenshot)) exitCode = 1;
        // The last frame is shown too: a counted run ends at a picture on the screen.
        if (last) platform.EndingSoon();
        platform.Present();
        if (last) return false;
        // The window's close button, or the game quitting (the menu's back key).
        return !platform.quitRequested() && !engine.quitRequested();
    }
};

// The end of a windowed run: what quitting must save is saved. A release build then ends at once and
// leaves the window, the GL context, the sound device, the threads and the memory to the system, which
// takes them back far faster than a teardown does (the GL driver's alone takes longer than a frame).
// Sanitizer builds tear everything down, so that their leak reports stay meaningful.
int Leave(st::Engine& engine, int exitCode) {
    engine.Shutdown();
#ifndef SIDETHINK_SANITIZED
    std::fflush(nullptr);
    std::_Exit(exitCode);
#endif
    return exitCode;
}

int RunDesktop(const CommandLine& cl, const ContentLoader& load) {
    // The engine outlives the platform, which hooks into it.
    std::unique_ptr<st::Engine> loaded;
    st::DesktopPlatform platform;
    st::DesktopOptions o;
    o.width = cl.width;
    o.height = cl.height;
    o.fullscreen = cl.fullscreen;
    o.fps = cl.fps;
    o.vsync = !cl.frames && cl.screenshot.empty();  // counted runs go as fast as they can
    // The content loads, with the atlases and the font, while SDL makes the window and its GL context; the
    // common pages are then read on a thread of their own, still before the window is ready. One thread at
    // a time beside SDL slows the opening of the window less than two.
    std::thread content([&] {
        loaded = load();
        if (loaded) platform.PrepareContent(*loaded, o);
    });
    bool window = platform.OpenWindow(o);
    content.join();
    if (!loaded) return 1;
    st::Engine& engine = *loaded;
    if (!window || !platform.AttachEngine(engine, o)) {
        std::fprintf(stderr, "sidethink: cannot open the window (--headless runs without one)\n");
        return 1;
    }
    platform.countWhole = !cl.frameStats.empty();
    DesktopLoop loop{cl, engine, platform};
    if (cl.demo) {
        // Every frame of the replay is drawn and shown; the window stays responsive meanwhile.
        engine.onDraw = [&](st::Engine&) {
            platform.PumpEvents();
            platform.Draw();
            if (!platform.quitRequested()) platform.Present();
        };
    }
    while (loop.Step()) {
    }
    if (!cl.frameStats.empty() && !WriteFrameStats(cl.frameStats, platform.totals()) && loop.exitCode == 0)
        loop.exitCode = 1;
    return Leave(engine, loop.exitCode);
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine cl;
    std::string error;
    if (!CommandLine::Parse(argc, argv, cl, error)) {
        std::fprintf(stderr, "sidethink: %s\n%s", error.c_str(), CommandLine::Usage());
        return 2;
    }
    return RunGame(cl, RunDesktop);
}
