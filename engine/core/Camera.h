#pragma once
// The one orthographic camera: at z = -10 looking along +z, keeping the world box x in [-2.8125, 2.8125],
// y in [-5, 5] in view and showing more along the longer axis on other screens.
#include "engine/core/Math.h"

namespace st {

class Camera {
public:
    static constexpr float kHalfWidth = 2.8125f;
    static constexpr float kHalfHeight = 5.f;

    void SetScreenSize(float w, float h) {
        width_ = w > 1 ? w : 1;
        height_ = h > 1 ? h : 1;
    }
    float screenWidth() const { return width_; }
    float screenHeight() const { return height_; }
    float halfHeight() const {
        float byWidth = kHalfWidth * height_ / width_;
        return byWidth > kHalfHeight ? byWidth : kHalfHeight;
    }
    float halfWidth() const { return halfHeight() * width_ / height_; }
    float pixelsPerUnit() const { return height_ / (2 * halfHeight()); }
    Vec3 position{0, 0, -10};

    // Screen pixels (origin bottom left) with z = distance from the camera plane.
    Vec3 WorldToScreenPoint(Vec3 w) const {
        float ppu = pixelsPerUnit();
        return {(w.x - position.x) * ppu + width_ * 0.5f, (w.y - position.y) * ppu + height_ * 0.5f, w.z - position.z};
    }
    Vec3 ScreenToWorldPoint(Vec3 s) const {
        float ppu = pixelsPerUnit();
        return {(s.x - width_ * 0.5f) / ppu + position.x, (s.y - height_ * 0.5f) / ppu + position.y, position.z + s.z};
    }

private:
    float width_ = 720, height_ = 1280;
};

}  // namespace st
