#pragma once
// Draws a DrawList with OpenGL ES 2: one shader, one vertex stream, a bind per batch. Atlas pages are
// read from their PNG the first time a sprite of theirs is drawn.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/gles2/GlyphCache.h"
#include "engine/platform/gles2/PngTexture.h"
#include "engine/render/Atlas.h"
#include "engine/draw/DrawList.h"
#include "engine/draw/FrameDamage.h"
#include "engine/render/TextLayout.h"

namespace st {

class GlRenderer {
  public:
    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs a current GL context. False with a log line when the shaders do not build.
    bool Init();
    void Shutdown();
    void AddAtlas(Atlas atlas);
    // Adds every atlas manifest of `assets`/atlas (pages load when first drawn) and the font.
    void LoadAssets(const std::string& assets, SpriteCatalog& sprites);
    // The atlas the menu and every screen draw from.
    static constexpr const char* kCommonAtlas = "common";
    // Starts reading the pages of an added atlas ahead of their first draw (PngTexture::ReadAheadOf).
    void ReadAhead(const std::string& atlas);
    GlyphCache& glyphs() { return glyphs_; }

    Color clearColor{0.13f, 0.15f, 0.26f, 1};
    // How many frames ago the drawable's pixels were drawn when a frame starts, as its platform knows it:
    // 1 for a surface that keeps them (single-buffered or preserved), the buffer's age where the swap
    // reports one, 0 where nothing is known. Above 0, a frame draws again only where it differs.
    int bufferAge = 0;
    // The drawable goes on showing the last picture when a frame draws nothing (a browser's canvas): a
    // frame that changes nothing then draws nothing, whatever the age.
    bool keepsLastPicture = false;
    // Draws the list over the whole drawable of `width` x `height` pixels.
    void Draw(DrawList& list, int width, int height);
    // The next frame draws everything: something else drew on the drawable.
    void Invalidate() { damage_.Invalidate(); }
    // The current back buffer, top row first, RGBA.
    void ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const;
    static bool SavePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

    // What the last frame cost, for the benchmarks and the tests.
    struct FrameStats {
        int drawCalls = 0;
        int opaqueDraws = 0;  // draws without blending
        bool cleared = false;  // false when an opaque picture over the whole screen came first
        int tintsFolded = 0;  // see-through flat rectangles drawn as a tint of what lies under them
        bool whole = true;    // false when only what changed was drawn again
        long pixelsDrawn = 0;  // the area the frame drew over: the screen, or its changed rectangles
    };
    const FrameStats& stats() const { return stats_; }
    int drawCalls() const { return stats_.drawCalls; }
    // Draws each batch of the list as it comes, blended, with nothing merged, left out or folded: the
    // picture the planned frame must match.
    bool asListed = false;
    // The first frame is drawn as listed (the same picture within the rounding of its layers).
    bool plainFirstFrame = true;
    // Where an opaque picture covers much of what is drawn, what lies under it is left out there, at the
    // cost of a pass for each side around it. Off, each region is drawn in one pass: the plan's own draws.
    bool leaveOutCovered = true;

  private:
    struct Vertex {
        float x, y, u, t;
        uint8_t r, g, b, a;
    };
    static constexpr int kMaxQuads = 8192;  // per draw call: the shared index pattern's length
    static constexpr size_t kFirstQuads = 1024;

    struct Page {
        unsigned tex = 0;
        float sScale = 1, tScale = 1;  // page width over the uploaded columns, height over the rows
        bool failed = false;
        int width = 0, height = 0;  // the file's
        OpaqueCells opaque;
    };
    // Binds nothing; sets sScale_ and tScale_ for the quads that follow.
    unsigned TextureFor(const DrawList& list, int texture);
    Page LoadPage(const DrawTexture& t);

    void EmitQuad(const Vec2 c[4], float u0, float t0, float u1, float t1, Color color);
    void EmitText(const DrawText& text);
    void EmitItem(const DrawList& list, const DrawItem& d);
    void Flush();
    void UploadGlyphs();  // the rows of the glyph cache changed since the last upload

    // The pixels an item may touch, for telling which items can trade places.
    struct Box {
        float x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // empty
        bool Overlaps(const Box& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
        void Add(const Box& o);
    };
    // The rectangle between a quad's corners 0 and 2: an upright quad's own.
    static Box Spanned(const Vec2 c[4]);
    Box BoxOf(const DrawList& list, const DrawItem& d);
    // A picture to draw without blending: big, fully opaque in colour and in every texel it samples.
    bool DrawsOpaque(const DrawList& list, const DrawItem& d, const Box& box, float screenArea);
    // Draws of one texture, clip and kind, in the list's order within each. An item joins the latest
    // earlier draw it could share when nothing drawn in between covers any pixel of it, so the picture
    // is the list's picture with fewer binds and draw calls. Items wholly outside the screen or their
    // clip are left out.
    struct Merged {
        DrawKind kind;
        int texture;
        bool opaque;
        ClipRect clip;
        Box box;                 // all of its items
        std::vector<int> items;
        std::vector<Box> boxes;  // each item's
    };
    void Plan(DrawList& list);
    // Draws the plan within `region` (list pixels), or everywhere when it is null, from plan entry `from`
    // on (the clear only from the first).
    void DrawPlan(const DrawList& list, int width, int height, const FrameDamage::Rect* region, size_t from);
    // Draws the plan within `r`, leaving out what an opaque picture drawn later covers.
    void DrawRegion(const DrawList& list, int width, int height, FrameDamage::Rect r);
    // What an item looks like, for telling whether it changed since the last frame.
    static uint64_t Fingerprint(const DrawList& list, const DrawItem& d, const ClipRect& clip);
    void NewDraw(DrawKind kind, int texture, const ClipRect& clip, bool opaque);
    // Whether the first draw is one opaque upright picture over the whole screen.
    static bool CoversScreen(const Merged& first, const std::vector<DrawItem>& items, Vec2 screen);
    // A large plain see-through rectangle over a screen with nothing of the clear showing is not drawn
    // as a layer: the draws before it that reach into it mix its colour in as they draw (blending over
    // is linear in the colours, so the pixels come out the same) and one full pass of blending is saved.
    // Two fit: the menu's list panel under the cover that fades in each screen.
    static constexpr size_t kMaxTints = 2;
    struct Tint {
        Box box;           // the rectangle, a pixel wider, for telling what it touches
        float rect[4]{};   // x0, y0, x1, y1 in framebuffer pixels
        Color color;
        size_t before = 0;  // plan entries drawn before it
    };
    bool FoldsAsTint(const DrawItem& d, const ClipRect& clip, const std::vector<DrawItem>& items, Vec2 screen);
    bool TintsReady();
    struct OpaqueAnswer {
        int texture, x0, y0, x1, y1;
        bool opaque;
    };
    static constexpr size_t kOpaqueAnswers = 32;
    std::vector<OpaqueAnswer> opaqueAnswers_;
    std::vector<Merged> plan_;
    size_t planned_ = 0;
    Tint tints_[kMaxTints];
    size_t tintCount_ = 0;
    FrameDamage damage_;
    bool listed_ = false;  // this frame is drawn as listed
    long framesDrawn_ = 0;

    struct Program {
        unsigned id = 0;
        int uScreen = -1, uTex = -1, uTintRect = -1, uTint = -1, uAdd = -1, uScale = -1, uLift = -1;
    };
    static Program Link(const char* fragment);
    void Use(const Program& p, int width, int height);
    // The tinted program's colours: those of `mask`'s bits on, the others at alpha 0.
    void SetTints(unsigned mask);
    Program plain_, tinted_, shifted_;
    bool tintsTried_ = false;
    unsigned vbo_ = 0, ibo_ = 0;
    size_t vboQuads_ = 0;  // the vertex buffer's room
    unsigned white_ = 0, dot_ = 0, glyphTex_ = 0;
    std::vector<Page> pages_;  // by DrawList texture index
    float sScale_ = 1, tScale_ = 1;
    std::unordered_map<std::string, Atlas> atlases_;
    GlyphCache glyphs_;
    TextLayout layout_;
    std::vector<Vertex> verts_;
    bool textBatch_ = false;
    FrameStats stats_;
};

}  // namespace st
