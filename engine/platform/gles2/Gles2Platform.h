#pragma once
// The half of a platform that does not depend on its windowing: the GLES2 renderer and the frame's draw
// list, the frame-time overlay, the keys that stand in for sensors, the mouse as the primary finger with
// a pinned second one, and the table of real fingers. A platform reports its own events through these.
#include <cstdint>
#include <string>

#include "engine/core/Input.h"
#include "engine/draw/DrawList.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SensorKeys.h"
#include "engine/platform/TouchSlots.h"
#include "engine/platform/gles2/FrameTimeOverlay.h"
#include "engine/platform/gles2/GlRenderer.h"

namespace st {

class Gles2Platform : public Platform {
public:
    Engine& engine() override { return *engine_; }
    FrameTimeOverlay& overlay() { return overlay_; }
    DrawList& drawList() { return list_; }
    GlRenderer& renderer() { return renderer_; }
    const GlRenderer& renderer() const { return renderer_; }
    bool pinned() const { return pinned_; }
    DeviceOrientation badgeOrientation() const { return sensors_.badge(); }

protected:
    // Needs no GL context: the atlases and the font of `assetDir` (their sprites added to the engine's
    // catalog), and the pages of the common atlas (every screen's) read ahead meanwhile. A platform that
    // calls it before making its context has the pages read while the context is made. It touches the
    // renderer's content and the engine only, so it may run on a thread of its own meanwhile.
    void Prepare(Engine& engine, const std::string& assetDir);
    // With a GL context current: the renderer and the atlases of `assetDir` (unless prepared); drawing
    // hooked into the engine. False when the renderer cannot start.
    bool Attach(Engine& engine, const std::string& assetDir);
    void Detach();
    // Builds the draw list of the finished frame, with the pin, the badge and the overlay, and draws it.
    void DrawFrame(int width, int height);

    // A key, already named in the engine's terms: 1 to 6 turn the phone and S shakes it unless a text
    // field has the keyboard, F3 shows the overlay; the rest go to the input.
    void PressKey(Key key);
    // The mouse as the primary finger (screen pixels, y up).
    void MouseDown(Vec2 at);
    void MouseMove(Vec2 at);
    void MouseUp(Vec2 at);
    void MouseLost();  // the window lost the mouse: the press is cancelled
    // A second finger held where the right click put it, until the next one.
    void TogglePin(Vec2 at);
    // A real finger by the platform's id; a release frees its slot.
    void Touch(int64_t platformId, TouchPhase phase, Vec2 at);

    Engine* engine_ = nullptr;
    bool prepared_ = false;
    // The last picture is waited for once the next frame's list is built, before it draws: a software GL
    // would otherwise let frames queue up faster than it draws them.
    bool finishBeforeDrawing_ = false;
    SensorKeys sensors_;
    GlRenderer renderer_;
    DrawList list_;
    FrameTimeOverlay overlay_;

private:
    TouchSlots touches_;
    bool mouseDown_ = false;
    bool pinned_ = false;
    Vec2 pinAt_;
};

}  // namespace st
