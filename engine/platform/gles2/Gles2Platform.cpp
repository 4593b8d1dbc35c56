/*
 * Turns window-system events into engine input and finished engine frames into pictures. Attach
 * must come before DrawFrame and the input calls, since they all go through engine_. Mouse, pin
 * and real touches end as finger calls on the same Input, and mouseDown_ and pinned_ keep each
 * press paired with one release.
 */
#include "engine/platform/gles2/Gles2Platform.h"

#include <GLES2/gl2.h>

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"

namespace st {

void Gles2Platform::Prepare(Engine& engine, const std::string& assetDir) {
    // Attach calls this again after an early Prepare; returning here keeps the atlases from being
    // added twice.
    if (prepared_) return;
    prepared_ = true;
    // Every built atlas adds its regions now; pages load when first drawn.
    renderer_.LoadAssets(assetDir, engine.sprites());
    renderer_.ReadAhead(GlRenderer::kCommonAtlas);
}

bool Gles2Platform::Attach(Engine& engine, const std::string& assetDir) {
    engine_ = &engine;
    Prepare(engine, assetDir);
    // On failure onDraw stays unset, but the assets stay prepared, so another Attach only retries
    // Init.
    if (!renderer_.Init()) return false;
    engine.onDraw = [this](Engine&) { Draw(); };
    return true;
}

void Gles2Platform::Detach() {
    // Comes before the engine check because Prepare can start read-aheads with no engine attached.
    PngTexture::DropReadAheads();
    if (!engine_) return;
    engine_->onDraw = nullptr;
    engine_->openUrl = nullptr;
}

void Gles2Platform::DrawFrame(int width, int height) {
    overlay_.Tick(engine_->deltaTime());
    list_.Build(*engine_);
    float scale = engine_->ui().scaleFactor();
    if (pinned_) {
        // Only the 22 scales: at scale 2, r is 52 and the dot spans 104 pixels.
        float r = 22 * scale + 8;
        list_.AddQuad(pinAt_ - Vec2{r, r}, pinAt_ + Vec2{r, r}, {1, 1, 1, 0.45f}, kDotTexture);
    }
    sensors_.AddBadge(list_, scale);
    overlay_.AddTo(list_);
    if (finishBeforeDrawing_) {
        glFinish();
        finishBeforeDrawing_ = false;
    }
    renderer_.Draw(list_, width, height);
}

void Gles2Platform::PressKey(Key key) {
    Input& in = engine_->input();
    // While a field takes typing, digits and S are text, not turns and shakes.
    bool typing = in.typing();
    switch (key) {
        case Key::Num1:
        case Key::Num2:
        case Key::Num3:
        case Key::Num4:
        case Key::Num5:
        case Key::Num6:
            // Relies on consecutive key values: Num1 gives 0, Num6 gives 5.
            if (!typing) sensors_.Turn(in, static_cast<int>(key) - static_cast<int>(Key::Num1));
            break;
        case Key::S:
            if (!typing) sensors_.Shake(in);
            break;
        case Key::F3:
            overlay_.shown = !overlay_.shown;
            in.KeyDown(key);
            break;
        case Key::Unknown:
            break;
        default:
            in.KeyDown(key);
            break;
    }
}

void Gles2Platform::MouseDown(Vec2 at) {
    if (mouseDown_) return;
    mouseDown_ = true;
    engine_->input().FingerDown(kMouseFinger, at);
}

void Gles2Platform::MouseMove(Vec2 at) {
    if (mouseDown_) engine_->input().FingerMove(kMouseFinger, at);
}

void Gles2Platform::MouseUp(Vec2 at) {
    if (!mouseDown_) return;
    // FingerUp takes no position, so the finger is first moved to where the button was released.
    engine_->input().FingerMove(kMouseFinger, at);
    engine_->input().FingerUp(kMouseFinger);
    mouseDown_ = false;
}

void Gles2Platform::MouseLost() {
    if (!mouseDown_) return;
    // Passes true for a cancel; a later MouseUp is then ignored.
    engine_->input().FingerUp(kMouseFinger, true);
    mouseDown_ = false;
}

void Gles2Platform::TogglePin(Vec2 at) {
    Input& in = engine_->input();
    if (pinned_) {
        // Lifting the pin ignores `at`.
        in.FingerUp(kPinnedFinger);
    } else {
        pinAt_ = at;
        in.FingerDown(kPinnedFinger, pinAt_);
    }
    pinned_ = !pinned_;
}

void Gles2Platform::Touch(int64_t platformId, TouchPhase phase, Vec2 at) {
    int id = touches_.Find(platformId, phase == TouchPhase::Began);
    // A touch without a slot is dropped whole.
    if (id < 0) return;
    Input& in = engine_->input();
    switch (phase) {
        case TouchPhase::Began:
            in.touchScreen = true;
            in.FingerDown(id, at);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            in.FingerMove(id, at);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            in.FingerMove(id, at);
            in.FingerUp(id, phase == TouchPhase::Canceled);
            // Released last, once the input is done with this id.
            touches_.Release(id);
            break;
    }
}

}  // namespace st
