#include "engine/platform/web/WebLayout.h"

#include <algorithm>
#include <cmath>

namespace st {

void WebLayout::Fit() {
    cssW = std::max(cssW, 1.f);
    cssH = std::max(cssH, 1.f);
    pixelRatio = pixelRatio > 0 ? pixelRatio : 1;
    // Phones report 2 to 4; past that the buffer only costs fill rate.
    float ratio = std::min(pixelRatio, 4.f);
    pixelW = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    pixelH = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
}

Vec2 WebLayout::PageToScreen(float clientX, float clientY) const {
    // Undo the CSS rotation about the canvas centre (CSS turns clockwise with y down).
    float a = rotation * 3.14159265f / 180.f;
    float c = std::cos(a), s = std::sin(a);
    float dx = clientX - viewportW * 0.5f, dy = clientY - viewportH * 0.5f;
    float lx = dx * c + dy * s + cssW * 0.5f;
    float ly = -dx * s + dy * c + cssH * 0.5f;
    float sx = static_cast<float>(pixelW) / cssW, sy = static_cast<float>(pixelH) / cssH;
    return {lx * sx, static_cast<float>(pixelH) - ly * sy};
}

Vec2 WebLayout::ScreenToPage(Vec2 p) const {
    float a = rotation * 3.14159265f / 180.f;
    float c = std::cos(a), s = std::sin(a);
    float lx = p.x * cssW / static_cast<float>(pixelW) - cssW * 0.5f;
    float ly = (static_cast<float>(pixelH) - p.y) * cssH / static_cast<float>(pixelH) - cssH * 0.5f;
    return {lx * c - ly * s + viewportW * 0.5f, lx * s + ly * c + viewportH * 0.5f};
}

}  // namespace st
