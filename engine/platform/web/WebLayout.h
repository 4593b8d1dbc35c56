#pragma once
// Where the canvas sits on the page and how page points map to the engine's screen pixels.
#include "engine/core/Math.h"

namespace st {

// In CSS pixels: the canvas is centred in the viewport and turned by `rotation` degrees when the page
// counter-rotates it, so the game stays portrait on a phone that was turned.
struct WebLayout {
    float viewportW = 1, viewportH = 1;
    float cssW = 1, cssH = 1;
    float rotation = 0;
    float pixelRatio = 1;
    int pixelW = 1, pixelH = 1;  // the drawing buffer

    // Sizes the drawing buffer from the CSS size and the device's pixel ratio.
    void Fit();
    // A page point (CSS pixels from the viewport's top left) to screen pixels (y up from the bottom).
    Vec2 PageToScreen(float clientX, float clientY) const;
    Vec2 ScreenToPage(Vec2 screen) const;
};

}  // namespace st
