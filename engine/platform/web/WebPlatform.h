#pragma once
// The browser: a WebGL 1 canvas drawn by the desktop's GLES2 renderer, html5 callbacks turned into the
// engine's touch, mouse, key and motion input, Web Audio pulling from the mixer, and the settings kept in
// localStorage. The page (web/shell.html) lays the canvas out; the browser's animation frame drives Step.
#include <cstdint>
#include <string>

#include "engine/input/Input.h"
#include "engine/platform/desktop/FrameTimeOverlay.h"
#include "engine/platform/SensorKeys.h"
#include "engine/platform/desktop/GlRenderer.h"
#include "engine/platform/web/WebLayout.h"
#include "engine/draw/DrawList.h"

namespace st {

class Engine;

class WebPlatform {
public:
    static constexpr int kMouseFinger = 0;
    static constexpr int kTouchFingerBase = 100;
    static constexpr int kMaxTouches = 10;
    // The localStorage entry of the settings.
    static constexpr const char* kSettingsKey = "sidethink-settings";

    // Keeps the settings in localStorage; call before the engine is made.
    static void UseLocalStorage();

    // Makes the WebGL context on #canvas, loads the atlases and the font from `assetDir`, hooks input,
    // drawing and sound. False with a log line when WebGL is missing.
    bool Open(Engine& engine, const std::string& assetDir);
    // One animation frame: layout, the engine's frame (which draws), the shake emulation.
    void Step(double nowSeconds);

    const WebLayout& layout() const { return layout_; }
    Engine& engine() { return *engine_; }

    // ---- html5 callbacks (public for the C callbacks' sake) ----
    void Touch(int type, const void* event);
    void Mouse(int type, const void* event);
    void Key(const void* event);
    void Motion(const void* event);
    void SaveNow();

private:
    void Relayout();
    void Draw();
    int TouchSlot(long identifier, bool create);

    Engine* engine_ = nullptr;
    WebLayout layout_;
    double last_ = -1;
    bool mouseDown_ = false;
    long touchIds_[kMaxTouches] = {};
    bool touchUsed_[kMaxTouches] = {};
    SensorKeys sensors_;
    GlRenderer renderer_;
    DrawList list_;
    FrameTimeOverlay overlay_;
};

}  // namespace st
