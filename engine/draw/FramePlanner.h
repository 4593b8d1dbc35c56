#pragma once
// How a frame's draw list is drawn, worked out with no GL: which items share a draw (one texture, clip and
// kind, with nothing in between over them), which big pictures draw unblended, which see-through
// rectangles fold into the draws under them as a tint, what changed since the frames the drawable still
// shows, and where an opaque picture makes what lies under it not worth drawing. A backend runs the steps;
// the planner also counts the pixels they fill, the figure a fill-limited GPU pays for.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/draw/DrawList.h"
#include "engine/draw/FrameDamage.h"

namespace st {

// A rectangle of list pixels; x1 < x0 is empty.
struct PixelBox {
    float x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool Empty() const { return x1 < x0 || y1 < y0; }
    bool Overlaps(const PixelBox& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
    bool Contains(const PixelBox& o) const { return o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1; }
    void Add(const PixelBox& o);
};

// What the planner needs from whoever draws.
class DrawBackend {
  public:
    virtual ~DrawBackend() = default;
    // The quads of a text run's glyphs as they will be placed, list pixels. False when they cannot be told
    // (a full glyph cache): the run then counts as touching everything.
    virtual bool Glyphs(const DrawText& text, std::vector<PixelBox>& out) = 0;
    // Whether every texel a quad of `texture` samples over [u0, u1] x [v0, v1] (v up) is opaque.
    virtual bool OpaqueTexels(int texture, float u0, float v0, float u1, float v1) = 0;
    // Shrinks [u0, u1] x [v0, v1] of `texture` to a large part whose every sampled texel is opaque (the
    // whole when it is); false when there is no such part worth leaving anything out under.
    virtual bool OpaquePart(int texture, float& u0, float& v0, float& u1, float& v1) = 0;
    // Whether see-through rectangles can be drawn as a tint of the draws under them.
    virtual bool CanTint() = 0;
};

// Plans without a GPU: text as its label's rectangle, nothing opaque unless `opaque` says so. Headless
// runs and tests draw through it.
class NullDrawBackend : public DrawBackend {
  public:
    bool Glyphs(const DrawText& text, std::vector<PixelBox>& out) override;
    bool OpaqueTexels(int texture, float u0, float v0, float u1, float v1) override;
    bool OpaquePart(int texture, float& u0, float& v0, float& u1, float& v1) override;
    bool CanTint() override { return tints; }
    bool tints = true;
    // Textures whose every texel is opaque.
    std::vector<int> opaque;
    // Textures opaque only inside a part of each picture, inset on every side by this share of it.
    std::vector<int> opaqueInside;
    float inset = 0.1f;
};

class FramePlanner {
  public:
    // Items of one texture, clip and kind, in the list's order.
    struct Draw {
        DrawKind kind = DrawKind::Quad;
        int texture = kWhiteTexture;
        bool opaque = false;
        ClipRect clip;
        PixelBox box;            // all of its items
        std::vector<int> items;  // indices into the list's items
        std::vector<PixelBox> boxes;
    };
    // A large plain see-through rectangle over a screen with nothing of the clear showing is not drawn as
    // a layer: the draws before it that reach into it mix its colour in as they draw (blending over is
    // linear in the colours, so the pixels come out the same) and one full pass of blending is saved.
    // Two fit: the menu's list panel under the cover that fades in each screen.
    static constexpr size_t kMaxTints = 2;
    struct Tint {
        PixelBox box;     // the rectangle, a pixel wider, for telling what it touches
        float rect[4]{};  // x0, y0, x1, y1 in framebuffer pixels
        Color color;
        size_t before = 0;  // draws planned before it
    };
    enum class Shade : uint8_t {
        Plain,
        // Under the tints of `mask`, wholly inside each: the colour scaled by `scale` and `add` added. A
        // draw partly under a tint is cut along its edges into steps that each are under it or not.
        Shifted,
    };
    // One thing for the backend to do, in order.
    struct Step {
        bool clear = false;  // the clear colour over the scissor; otherwise a draw
        bool blend = true;
        bool scissor = false;
        int sx = 0, sy = 0, sw = 0, sh = 0;  // framebuffer pixels, when `scissor`
        size_t draw = 0;
        Shade shade = Shade::Plain;
        unsigned mask = 0;
        float scale = 1, add[3] = {0, 0, 0};
        size_t firstItem = 0, itemCount = 0;  // into stepItems()
    };
    struct Stats {
        int draws = 0;         // draw steps
        int opaqueDraws = 0;   // draws without blending
        bool cleared = false;  // false when an opaque picture over the whole screen came first
        int tintsFolded = 0;
        int pieces = 0;           // parts of pictures drawn around the holes that opaque ones over them cut
        bool whole = true;        // false when only what changed is drawn again
        bool drawn = false;       // anything at all
        long pixelsDrawn = 0;     // the area drawn over: the screen, or its changed rectangles
        double pixelsFilled = 0;  // every pixel each step writes, the clear's too
    };

    Color clearColor{0.13f, 0.15f, 0.26f, 1};
    // How many frames ago the drawable's pixels were drawn when a frame starts (1: kept; 0: unknown).
    int bufferAge = 0;
    // The drawable goes on showing the last picture when a frame draws nothing.
    bool keepsLastPicture = false;
    // Each batch of the list drawn as it comes, blended, nothing merged, left out or folded.
    bool asListed = false;
    // The first frame is drawn with one plain program, everything blended and no tint folded: a software
    // GL then builds only the shader variants that program needs before the first picture is shown. It is
    // planned otherwise: merged, and what pictures hide left out.
    bool plainFirstFrame = true;
    // Where an opaque picture covers much of a region, what lies under it there is left out, at the cost
    // of a pass for each side around it.
    bool leaveOutCovered = true;

    // Plans the list over a drawable of `width` x `height` pixels. Text boxes, opacity and tints come from
    // `backend`.
    void Plan(DrawList& list, int width, int height, DrawBackend& backend);
    const std::vector<Step>& steps() const { return steps_; }
    // A step's items: an index of the list's, or ~n for piece n of a picture with holes cut in it.
    const std::vector<int>& stepItems() const { return stepItems_; }
    const DrawItem& ItemOf(const DrawList& list, int stepItem) const {
        return stepItem >= 0 ? list.items()[static_cast<size_t>(stepItem)]
                             : pieces_[static_cast<size_t>(~stepItem)];
    }
    const std::vector<Draw>& draws() const { return draws_; }
    size_t drawCount() const { return planned_; }
    const Tint* tints() const { return tints_; }
    size_t tintCount() const { return tintCount_; }
    const Stats& stats() const { return stats_; }
    // The next frame draws everything: something else drew on the drawable.
    void Invalidate() { damage_.Invalidate(); }

    // What an item looks like, for telling whether it changed since the last frame.
    static uint64_t Fingerprint(const DrawList& list, const DrawItem& d, const ClipRect& clip);
    // The pixels of the convex polygon `c` (n corners) inside `r`.
    static double AreaWithin(const Vec2* c, int n, const PixelBox& r);

  private:
    PixelBox BoxOf(const DrawList& list, int item, DrawBackend& backend);
    bool DrawsOpaque(const DrawItem& d, const PixelBox& box, float screenArea, DrawBackend& backend);
    bool CoversScreen(const std::vector<DrawItem>& items, Vec2 screen) const;
    // Notes where item `d` of draw `draw` hides what lies under it (within `clip`), when it is large and
    // opaque there.
    void NoteCover(const DrawItem& d, size_t draw, bool opaque, float screenArea, const ClipRect& clip,
                   DrawBackend& backend);
    bool FoldsAsTint(const DrawItem& d, const ClipRect& clip, const std::vector<DrawItem>& items, Vec2 screen,
                     DrawBackend& backend) const;
    void NewDraw(DrawKind kind, int texture, const ClipRect& clip, bool opaque);
    void Merge(DrawList& list, DrawBackend& backend);
    // The steps of the plan within `region` (list pixels), or everywhere when it is null, from draw
    // `from` on (the clear only from the first).
    void Pass(const DrawList& list, const FrameDamage::Rect* region, size_t from);
    // The same within `r`, leaving out what an opaque picture drawn later covers.
    // `depth`: how many times more the parts around a cover may be cut around another.
    void Region(const DrawList& list, FrameDamage::Rect r, int depth = 2);
    double ItemFill(const DrawList& list, int item, const PixelBox& cut) const;
    // Cuts the holes that opaque pictures of draws after draw `m` make in the upright quad `d` (list item
    // `item`) out of it, as pieces of it each drawn as the same part of the picture (into pieces_, their
    // step items into `out`). False when no hole reaches into it: it is drawn whole.
    bool Punch(const DrawItem& d, size_t m, std::vector<int>& out);

    std::vector<Draw> draws_;
    size_t planned_ = 0;
    Tint tints_[kMaxTints];
    size_t tintCount_ = 0;
    FrameDamage damage_;
    bool listed_ = false;  // this frame is drawn as listed
    bool plain_ = false;   // this frame is drawn blended, with no tint
    long framesPlanned_ = 0;
    int width_ = 0, height_ = 0;
    float sx_ = 1, sy_ = 1;  // framebuffer pixels per list pixel
    std::vector<Step> steps_;
    std::vector<int> stepItems_;
    // Upright pictures that hide all under them inside `rect` (whole pixels of the list).
    struct Cover {
        size_t draw;
        FrameDamage::Rect rect;
    };
    std::vector<Cover> covers_;
    bool holes_ = false;  // this frame's covers also cut holes in the pictures under them
    std::vector<DrawItem> pieces_;
    std::vector<FrameDamage::Rect> cut_;  // Punch's
    // The glyph quads of each text item, by item: [first, first + count) of glyphBoxes_.
    struct GlyphRange {
        uint32_t first = 0, count = 0;
    };
    std::vector<GlyphRange> glyphRanges_;
    std::vector<PixelBox> glyphBoxes_, scratch_;
    Stats stats_;
};

// A run's frames, for the benchmarks: how many were planned, drew anything and were shown, and in all the
// screens of pixels they drew over and the screens they filled (each layer over a pixel filling it again).
// `screensFilledWhole` is what the drawn frames would have filled drawn whole, the screen's overdraw:
// given the plan of each drawn frame as a whole, or else counted from the frames that were drawn whole.
struct FrameTotals {
    long frames = 0, drawn = 0, shown = 0, whole = 0;
    double screensDrawn = 0, screensFilled = 0, screensFilledWhole = 0;
    void Add(const FramePlanner::Stats& s, int width, int height, const FramePlanner::Stats* asWhole = nullptr) {
        ++frames;
        drawn += s.drawn;
        if (width <= 0 || height <= 0 || !s.drawn) return;
        double screen = static_cast<double>(width) * height;
        screensDrawn += static_cast<double>(s.pixelsDrawn) / screen;
        screensFilled += s.pixelsFilled / screen;
        if (asWhole)
            ++whole, screensFilledWhole += asWhole->pixelsFilled / screen;
        else if (s.whole)
            ++whole, screensFilledWhole += s.pixelsFilled / screen;
    }
};

}  // namespace st
