#pragma once
// What one frame draws, as plain data: quads, lines and text runs in screen pixels (origin bottom left),
// in drawing order. The world (sprites and lines) comes first, sorted by sorting-layer draw position, then
// sorting order, then creation; then each canvas in hierarchy order. Platforms draw it; tests read it without
// any GL.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Ui.h"

namespace st {

class Engine;
class LineRenderer;
class Object;
struct Sprite;

enum class DrawKind : uint8_t { Quad, Line, Text };

// Texture ids below 0 are the platform's own; 0 and up index textures().
constexpr int kWhiteTexture = -1;  // plain colour
constexpr int kGlyphTexture = -2;  // the glyph cache
constexpr int kDotTexture = -3;    // a soft round dot

struct DrawTexture {
    std::string atlas;
    int page = 0;
};

// A screen rectangle that drawing is cut to (a scroll view's viewport); off: no cut.
struct ClipRect {
    bool on = false;
    Vec2 min, max;
    bool operator==(const ClipRect&) const = default;
};

struct DrawItem {
    DrawKind kind = DrawKind::Quad;
    int texture = kWhiteTexture;
    // Quad: bottom-left, bottom-right, top-right, top-left of the picture as placed (turned, mirrored,
    // scaled). Line: corners[0] to corners[1].
    Vec2 corners[4];
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // v up
    Color color;
    float width = 0;  // line width in pixels
    int text = -1;    // index into texts()
    const Sprite* sprite = nullptr;
    ClipRect clip;
    // World sort keys.
    int layerPosition = 0, order = 0;
    uint64_t seq = 0;
    uint32_t part = 0;  // segment of a line
};

struct DrawText {
    std::string_view text;  // lives in its component until the next frame
    Vec2 min, size;         // the label's rectangle in pixels
    float fontSize = 0;     // pixels
    TextAlign align = TextAlign::Center;
    bool wrap = true;
    Color color;
};

// Consecutive items that draw with one texture bind.
struct DrawBatch {
    DrawKind kind;
    int texture;
    int first, count;
    ClipRect clip;
};

// One piece of a nine-slice picture: where it goes and what of the picture it shows (v up).
struct SlicePiece {
    Vec2 lo, hi;
    float u0, v0, u1, v1;
};

// Cuts a picture drawn over [lo, hi] into corners, edges and middle: the corners keep `border` pixels on each
// side (shrunk evenly where the rectangle is smaller than two borders), the edges stretch along their length,
// the middle both ways. `uvBorder` is the same border in texture coordinates. The middle comes first, then
// the rest row by row from the bottom; pieces without area are left out. Returns how many went into `out`.
int NineSlice(Vec2 lo, Vec2 hi, float border, Vec2 uvBorder, float u0, float v0, float u1, float v1,
              SlicePiece out[9]);

class DrawList {
  public:
    // Rebuilds the list from the engine's objects. Buffers are reused: no allocation once warmed up.
    void Build(Engine& engine);
    void Clear();

    // Screen-space additions above what Build made (overlays, the pinned finger).
    void AddQuad(Vec2 min, Vec2 max, Color color, int texture = kWhiteTexture);
    // A sprite's picture over [min, max]: its page and its part of it, as Build places one.
    void AddSprite(const Sprite& sprite, Vec2 min, Vec2 max, Color color);
    void AddLine(Vec2 a, Vec2 b, float width, Color color);
    void AddText(std::string_view text, Vec2 min, Vec2 size, float fontSize, TextAlign align, bool wrap,
                 Color color);

    const std::vector<DrawItem>& items() const { return items_; }
    const std::vector<DrawText>& texts() const { return texts_; }
    const std::vector<DrawTexture>& textures() const { return textures_; }
    const std::vector<DrawBatch>& batches();
    Vec2 screenSize() const { return screen_; }
    // The screen of a list built by hand, without Build.
    void SetScreenSize(Vec2 size) { screen_ = size; }

  private:
    void AddWorld(Object& o);
    void AddLines(const LineRenderer& line, bool world, float ppu);
    void WalkUi(Object& o, float ppu, float uiScale, ClipRect clip);
    // A picture spanning [lo, hi] in the object's local space; world space goes through the camera.
    DrawItem& AddPicture(const Sprite* sprite, const Object& o, Vec2 lo, Vec2 hi, bool flipX, bool flipY,
                         Color color, bool world);
    int TextureFor(const Sprite* sprite);

    Engine* engine_ = nullptr;
    Vec2 screen_;
    std::vector<DrawItem> items_;
    std::vector<DrawText> texts_;
    std::vector<DrawTexture> textures_;  // interned atlas pages, kept across frames
    std::vector<DrawBatch> batches_;
    std::vector<Canvas*> canvases_;
    bool batchesDirty_ = true;
};

}  // namespace st
