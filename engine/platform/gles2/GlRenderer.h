#pragma once
// Draws a DrawList with OpenGL ES 2: one shader, one vertex stream, a bind per batch. Atlas pages are
// read from their PNG the first time a sprite of theirs is drawn.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/draw/DrawList.h"
#include "engine/draw/FramePlanner.h"
#include "engine/platform/gles2/GlyphCache.h"
#include "engine/platform/gles2/PngTexture.h"
#include "engine/render/Atlas.h"
#include "engine/render/TextLayout.h"

namespace st {

// The frame is planned by FramePlanner; this runs its steps.
class GlRenderer : private DrawBackend {
  public:
    GlRenderer() = default;
    ~GlRenderer() override;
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
    void Invalidate() { planner_.Invalidate(); }
    // The current back buffer, top row first, RGBA.
    void ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const;
    static bool SavePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

    // What the last frame cost, for the benchmarks and the tests.
    struct FrameStats {
        int drawCalls = 0;
        int opaqueDraws = 0;      // draws without blending
        bool cleared = false;     // false when an opaque picture over the whole screen came first
        int tintsFolded = 0;      // see-through flat rectangles drawn as a tint of what lies under them
        bool whole = true;        // false when only what changed was drawn again
        long pixelsDrawn = 0;     // the area the frame drew over: the screen, or its changed rectangles
        double pixelsFilled = 0;  // every pixel written, counted once per layer that writes it
    };
    const FrameStats& stats() const { return stats_; }
    const FramePlanner::Stats& planned() const { return planner_.stats(); }
    // Plans the list as a frame drawn whole would be, drawing nothing, for counting what a screen fills.
    const FramePlanner::Stats& PlanWhole(DrawList& list, int width, int height);
    int drawCalls() const { return stats_.drawCalls; }
    // Draws each batch of the list as it comes, blended, with nothing merged, left out or folded: the
    // picture the planned frame must match.
    bool asListed = false;
    // The first frame is drawn with the plain program alone, everything blended (FramePlanner).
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
    void RunSteps(const DrawList& list, int width, int height);

    // What the planner asks of the GPU side.
    bool Glyphs(const DrawText& text, std::vector<PixelBox>& out) override;
    bool OpaqueTexels(int texture, float u0, float v0, float u1, float v1) override;
    bool OpaquePart(int texture, float& u0, float& v0, float& u1, float& v1) override;
    bool CanTint() override;
    // The page's texels a quad samples over [u0, u1] x [v0, v1], with the neighbours linear filtering
    // reads; null when the page has no texture.
    const Page* TexelsOf(int texture, float u0, float v0, float u1, float v1, int r[4]);

    struct OpaqueAnswer {
        int texture, x0, y0, x1, y1;
        bool opaque;
        int part[4];  // the opaque part found, when asked for one
        bool partAsked;
    };
    static constexpr size_t kOpaqueAnswers = 64;
    std::vector<OpaqueAnswer> opaqueAnswers_;
    FramePlanner planner_;
    FramePlanner wholePlanner_;  // PlanWhole's
    const DrawList* planning_ = nullptr;  // the list being planned, for the pages it names

    struct Program {
        unsigned id = 0;
        int uScreen = -1, uTex = -1, uAdd = -1, uScale = -1, uLift = -1;
    };
    static Program Link(const char* fragment);
    void Use(const Program& p, int width, int height);
    Program plain_, shifted_;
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
