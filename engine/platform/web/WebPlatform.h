#pragma once
// The browser: a WebGL 1 canvas drawn by the shared GLES2 renderer, html5 callbacks turned into the
// engine's touch, mouse, key and motion input, Web Audio pulling from the mixer, and the settings kept in
// localStorage. The page (web/shell.html) lays the canvas out; the browser's animation frame drives Step.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/platform/gles2/Gles2Platform.h"
#include "engine/platform/web/WebLayout.h"
#include "engine/ui/InputField.h"

namespace st {

class Engine;

class WebPlatform : public Gles2Platform {
public:
    // The localStorage entry of the settings.
    static constexpr const char* kSettingsKey = "sidethink-settings";

    // Keeps the settings in localStorage; call before the engine is made.
    static void UseLocalStorage();
    // The text stored under `key`, as saved; nullopt when there is none (or no storage at all).
    static std::optional<std::string> Stored(const std::string& key);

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
    // The page's offscreen text input: its whole text after an edit (the field's text comes back, cut
    // to the field's limit), and its losing the focus (the phone's keyboard gone).
    std::string KeyboardText(const std::string& utf8);
    void KeyboardLeft();

private:
    void Relayout();
    // A phone shows its keyboard only for an input focused inside the tap's own event: a release on a
    // text field focuses the page's offscreen input there and then, not a frame later.
    void KeyboardTap(Vec2 screen);
    // After each frame: the keyboard goes once its field has lost the focus (or never got it).
    void KeyboardFollow();
    void CloseKeyboard();
    // Storage that refused a save (full, private mode) may take a later one: once a save has failed,
    // each change is saved at once instead of waiting for the page to be hidden.
    void SaveAfterRefusal();

    WebLayout layout_;
    double last_ = -1;
    bool hidden_ = false;
    Ref<UiInputField> keyboardField_;
    bool keyboardOpen_ = false;
    int keyboardWait_ = 0;  // frames left for the field to take the focus of the tap that opened it
    bool refused_ = false;  // a save has failed in this run
    uint64_t triedAt_ = 0;  // the store's change count when a save was last tried
};

}  // namespace st
