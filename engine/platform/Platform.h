#pragma once
// What every windowed platform offers the loop that drives it: the events since the last frame reported
// to the engine's input, the finished frame drawn (the engine's onDraw calls Draw) and shown, and a clock.
// The desktop (SDL2) and the browser (Emscripten) implement it; a phone's native build would be one more
// folder beside them, on the shared GLES2 pieces in engine/platform/gles2/.
namespace st {

class Engine;

class Platform {
public:
    virtual ~Platform() = default;
    // Reports the events since the last call; false once the player closed the game.
    virtual bool PumpEvents() = 0;
    // Builds the draw list of the engine's finished frame and draws it.
    virtual void Draw() = 0;
    // Shows the drawn frame (a browser shows it by itself).
    virtual void Present() = 0;
    virtual double Seconds() const = 0;  // a monotonic clock
    virtual Engine& engine() = 0;
};

}  // namespace st
