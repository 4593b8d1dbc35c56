#pragma once
// The browser: a WebGL 1 canvas drawn by the shared GLES2 renderer, html5 callbacks turned into the
// engine's touch, mouse, key and motion input, Web Audio pulling from the mixer, and the settings kept in
// localStorage. The page (web/shell.html) lays the canvas out; the browser's animation frame drives Step.
#include <cstdint>
#include <string>

#include "engine/platform/gles2/Gles2Platform.h"
#include "engine/platform/web/WebLayout.h"

namespace st {

class Engine;

class WebPlatform : public Gles2Platform {
public:
    // The localStorage entry of the settings.
    static constexpr const char* kSettingsKey = "sidethink-settings";

    // Keeps the settings in localStorage; call before the engine is made.
    static void UseLocalStorage();

    // Makes the WebGL context on #canvas, loads the atlases and the font from `assetDir`, hooks input,
    // drawing and sound. False with a log line when WebGL is missing.
    bool Open(Engine& engine, const std::string& assetDir);
    // One animation frame: the events (layout, the shake emulation), the engine's frame (which draws).
    void Step(double nowSeconds);
    // Input comes by callbacks between frames; this lays the canvas out and steps a shake.
    bool PumpEvents() override;
    void Draw() override;
    void Present() override {}  // the browser shows the canvas after the animation frame
    double Seconds() const override;

    const WebLayout& layout() const { return layout_; }

    // ---- html5 callbacks (public for the C callbacks' sake) ----
    void Touch(int type, const void* event);
    void Mouse(int type, const void* event);
    void Key(const void* event);
    void Motion(const void* event);
    void SaveNow();
    // A hidden page saves, stops its frames and its sound; shown again, both go on.
    void Visibility(bool hidden);

private:
    void Relayout();

    WebLayout layout_;
    double last_ = -1;
    bool hidden_ = false;
};

}  // namespace st
