/*
 * Turns the way the phone is held into one of three views each frame and takes a photo when the
 * shutter is tapped. Show stores the view that Snap then uses for the thumbnail and the verdict,
 * so it has to run first in the frame. The flash fades on its own timer, ahead of the check for
 * play, so it also fades out after the winning photo.
 */
#include "levels/SkyCamera.h"

#include <algorithm>

#include "core/Play.h"
#include "engine/core/RegisterClass.h"
#include "engine/render/SpriteRenderer.h"

namespace {
void SetAlpha(const st::Ref<st::Object>& o, float a) {
    if (auto* r = o ? o->GetComponent<st::SpriteRenderer>() : nullptr) r->color.a = a;
}
}  // namespace

void SkyCamera::Start() {
    st::SetShown(_flash, false);
    st::SetShown(_photoAhead, false);
    st::SetShown(_photoDown, false);
    st::SetShown(_photoUp, false);
    Show(Looking());
}

SkyCamera::View SkyCamera::Looking() const {
    if (Held(st::DeviceOrientation::FaceDown)) return View::Up;
    if (Held(st::DeviceOrientation::FaceUp)) return View::Down;
    return View::Ahead;
}

void SkyCamera::Show(View v) {
    view_ = v;
    st::SetShown(_viewAhead, v == View::Ahead);
    st::SetShown(_viewDown, v == View::Down);
    st::SetShown(_viewUp, v == View::Up);
}

void SkyCamera::Update() {
    if (flash_ > 0) {
        // Stopped at exactly 0, so the test below is met and the sheet is hidden.
        flash_ = std::max(0.f, flash_ - engine().deltaTime());
        // With 0.07 of the 0.35 seconds left, the sheet is at alpha 0.2.
        SetAlpha(_flash, flash_ / kFlashSeconds);
        if (flash_ == 0) st::SetShown(_flash, false);
    }
    // Once the photo is taken the view stays on it, whichever way the phone is turned back.
    if (!Playing()) return;
    Show(Looking());
    if (play::TappedOn(_shutter.get())) {
        play::TakePick();
        Snap();
    }
}

void SkyCamera::Snap() {
    ++photos_;
    flash_ = kFlashSeconds;
    st::SetShown(_flash, true);
    // The last fade ended at alpha 0, so the sheet would stay invisible without this.
    SetAlpha(_flash, 1);
    st::SetShown(_photoAhead, view_ == View::Ahead);
    st::SetShown(_photoDown, view_ == View::Down);
    st::SetShown(_photoUp, view_ == View::Up);
    if (view_ == View::Up)
        Verdict(true);
    else
        play::Verdict(false, _shutter->transform.position().xy());  // the hedge, or the grass: no balloon
}

void SkyCamera::Register() {
    ST_REGISTER(SkyCamera, _viewAhead, _viewDown, _viewUp, _shutter, _flash, _photoAhead, _photoDown,
                _photoUp);
}
