#include "engine/platform/gles2/FrameTimeOverlay.h"

#include <cstdio>

#include "engine/draw/DrawList.h"

namespace st {

void FrameTimeOverlay::Tick(float dt) {
    smoothed_ += (dt - smoothed_) * 0.1f;
    char buf[64];
    // A first frame of zero time would read infinite frames per second.
    double fps = smoothed_ > 0 ? 1.0 / smoothed_ : 0.0;
    std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", static_cast<double>(smoothed_) * 1000.0, fps);
    text_ = buf;
}

void FrameTimeOverlay::Rect(Vec2 screen, Vec2& min, Vec2& size, float& fontSize) {
    // Screen pixels from the bottom left, like every screen position: the label's corner at (0, h - 200).
    float h = screen.y * 0.02f;
    min = {0, screen.y - 200};
    size = {screen.x, h};
    fontSize = h;
}

void FrameTimeOverlay::AddTo(DrawList& list) const {
    if (!shown || text_.empty()) return;
    Vec2 min, size;
    float font;
    Rect(list.screenSize(), min, size, font);
    // An ink band with a thin light edge under the red readout: a part of the frame, not text dropped on
    // the game.
    list.AddQuad(min, min + size, {0.176f, 0.165f, 0.29f, 0.78f});
    list.AddQuad({min.x, min.y + size.y - 1}, min + size, {1, 1, 1, 0.25f});
    list.AddText(text_, {min.x + size.y * 0.5f, min.y}, {size.x - size.y * 0.5f, size.y}, font, TextAlign::TopLeft,
                 false, {1, 0, 0, 1});
}

}  // namespace st
