#pragma once
// The desktop: an SDL2 window with an OpenGL ES 2 context, SDL audio, and the mouse and keyboard turned
// into the engine's touch and sensor input. The caller owns the loop: PumpEvents, Engine::Frame (which
// draws through onDraw), Present, once per frame, so a browser's frame callback can drive it as well.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/gles2/Gles2Platform.h"

union SDL_Event;
struct SDL_Window;

namespace st {

class Engine;

struct DesktopOptions {
    int width = 450, height = 800;
    bool fullscreen = false;
    bool fps = false;  // frame-time overlay from the start
    bool vsync = true;
    bool audio = true;
    std::string assetDir;  // empty: the build's assets folder
};

class DesktopPlatform : public Gles2Platform {
  public:
    DesktopPlatform() = default;
    ~DesktopPlatform() override;
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    // Opens the window and hooks drawing into the engine. False with a log line when it cannot.
    bool Open(Engine& engine, const DesktopOptions& options);
    // Open in two halves: the window and its GL context, which need no engine, then the engine hooked in
    // (the renderer, the atlases, the screen size).
    bool OpenWindow(const DesktopOptions& options);
    bool AttachEngine(Engine& engine, const DesktopOptions& options);
    // The part of AttachEngine that needs no window (the atlases and the font), done by it unless done
    // before. It shares nothing with OpenWindow, so the two may run on two threads at once.
    void PrepareContent(Engine& engine, const DesktopOptions& options);
    void Close();
    bool isOpen() const { return window_ != nullptr; }
    // Whether the sound device is open: from the first Present on, when asked for and there is one.
    bool audioOpen() const { return audioDevice_ != 0; }
    // The run ends with the next picture: no sound device is opened for it.
    void EndingSoon() { audioWanted_ = false; }

    // Reports the events since the last call to the engine's input; false once the window was closed.
    bool PumpEvents() override;
    void HandleEvent(const SDL_Event& e);
    // Builds the draw list and draws it (the engine calls this at the end of a frame).
    void Draw() override;
    void Present() override;
    // The frame drawn last (call between Draw and Present), top row first, RGBA.
    void Capture(std::vector<uint8_t>& rgba) const;
    bool SaveScreenshot(const std::string& path) const;
    void ToggleFullscreen();

    double Seconds() const override;
    int width() const { return width_; }
    int height() const { return height_; }
    bool quitRequested() const { return quit_; }
    // The frames drawn and shown since the window opened; with `countWhole`, each drawn frame is also
    // planned as if drawn whole, for what the screen fills (a cost only the benchmarks pay).
    const FrameTotals& totals() const { return totals_; }
    bool countWhole = false;

  private:
    void Resized();
    // What a swap leaves in the drawable, so frames can draw only what changed.
    void FindHowPixelsAreKept();
    void OpenAudio();
    Vec2 MousePixels(int x, int y) const;
    void Key(int sym);

    SDL_Window* window_ = nullptr;
    void* gl_ = nullptr;
    uint32_t audioDevice_ = 0;
    bool audioWanted_ = false;  // opened at the first Present
    int width_ = 0, height_ = 0;
    bool fullscreen_ = false;
    bool waitForFrame_ = false;
    int keptAge_ = 0;     // the drawable's age at every frame when it keeps its pixels, else 0
    bool askAge_ = false;  // the swap reports the age each frame
    double refreshRate_ = 60;  // frames a second of the display, for frames not shown
    double lastShown_ = 0;
    bool quit_ = false;
    FrameTotals totals_;
};

}  // namespace st
