/*
 * Turns a frame's draw list into OpenGL ES 2 calls. Draw hands the list to a planner, which calls
 * back into this class to ask which texels are opaque and where glyphs lie, and RunSteps then
 * carries out the planned steps. Each step sets its scissor, program, blending and texture, queues
 * quads as vertices and flushes them in one or more draw calls. Atlas pages load on first use and
 * are shared by planning and drawing, as are the glyph cache and text layout. Init must succeed
 * before a frame is drawn, and the GL work needs the context current.
 */
#include "engine/platform/gles2/GlRenderer.h"

#include <GLES2/gl2.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>

#include "engine/core/Log.h"
#include "engine/platform/gles2/PngTexture.h"

namespace st {

namespace {
// Positions arrive in pixels from the bottom-left corner and leave in clip space: on a screen 450
// wide, x = 0 becomes -1, 225 becomes 0 and 450 becomes 1.
const char* kVertex = R"(
attribute vec2 aPos;
attribute vec2 aUv;
attribute vec4 aColor;
uniform vec2 uScreen;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";
// uLift is (1, 1, 1, 0) for the glyph cache, whose texels are coverage alone (alpha, black): they sample
// as white of that alpha, as pictures' texels do. (0, 0, 0, 0) for everything else.
const char* kFragment = R"(
precision mediump float;
uniform sampler2D uTex;
uniform vec4 uLift;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    gl_FragColor = (texture2D(uTex, vUv) + uLift) * vColor;
}
)";
// For draws under see-through rectangles folded as tints (the planner cuts each draw to the parts wholly
// inside or outside each): the tints come down to scaling the colour and adding one, which costs next to
// nothing per pixel.
const char* kShifted = R"(
precision mediump float;
uniform sampler2D uTex;
uniform vec4 uLift;
uniform vec4 uScale;
uniform vec4 uAdd;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    gl_FragColor = (texture2D(uTex, vUv) + uLift) * vColor * uScale + uAdd;
}
)";

// Returns 0 after logging the compiler's message, cut to what 512 bytes hold. On success the
// caller owns the shader and has to delete it.
unsigned Compile(GLenum kind, const char* src) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("shader: ") + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Every texture has the same filtering and wrapping: a software rasteriser then builds few shader variants.
// No mipmaps and no repeat, so a page of any size (not a power of two) samples right on GLES2 and WebGL 1.
unsigned MakeTexture(int w, int h, GLenum format, const void* pixels, bool smooth) {
    // The new texture is still bound when this returns, and LoadPage builds on that.
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Rows are read as tightly packed. GL's default alignment of 4 would expect padding after a
    // row whose byte length is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

// Out-of-range values are clamped before rounding, so they cannot wrap around in a byte: 1.2 gives
// 255, and 0.5 gives 127.5, rounded to 128.
uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

}  // namespace

GlRenderer::~GlRenderer() = default;

// A program with id 0 means failure, which Init and CanTint test for. Whichever shader did compile
// is deleted on that path.
GlRenderer::Program GlRenderer::Link(const char* fragment) {
    Program p;
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertex), fs = Compile(GL_FRAGMENT_SHADER, fragment);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return p;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    // Locations take effect at link time, so they are bound before it. Both programs get the same
    // three, which lets RunSteps set the vertex pointers once and switch programs freely.
    glBindAttribLocation(p.id, 0, "aPos");
    glBindAttribLocation(p.id, 1, "aUv");
    glBindAttribLocation(p.id, 2, "aColor");
    glLinkProgram(p.id);
    // GL keeps attached shaders alive until their program goes, so deleting them here leaves
    // nothing to track later.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        Log::Error("shader program does not link");
        glDeleteProgram(p.id);
        return {};
    }
    // A uniform the shader lacks gets location -1; the plain program has no uAdd or uScale, and
    // RunSteps sets those on the shifted one alone.
    p.uScreen = glGetUniformLocation(p.id, "uScreen");
    p.uTex = glGetUniformLocation(p.id, "uTex");
    p.uAdd = glGetUniformLocation(p.id, "uAdd");
    p.uScale = glGetUniformLocation(p.id, "uScale");
    p.uLift = glGetUniformLocation(p.id, "uLift");
    return p;
}

// Uniform calls act on the program in use, so glUseProgram comes first. Clearing uLift here is
// what allows RunSteps to reset its `lifted` flag at each switch.
void GlRenderer::Use(const Program& p, int width, int height) {
    glUseProgram(p.id);
    glUniform2f(p.uScreen, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(p.uTex, 0);
    glUniform4f(p.uLift, 0, 0, 0, 0);
}

bool GlRenderer::Init() {
    plain_ = Link(kFragment);
    if (!plain_.id) return false;

    // Quads share one index pattern.
    std::vector<uint16_t> idx(static_cast<size_t>(kMaxQuads) * 6);
    // Two triangles share the diagonal from the first to the third corner: quad 1 gives 4, 5, 6
    // and 4, 6, 7. Indices are 16 bits wide, so kMaxQuads may not exceed 16384.
    for (int q = 0; q < kMaxQuads; ++q) {
        auto b = static_cast<uint16_t>(q * 4);
        uint16_t* p = &idx[static_cast<size_t>(q) * 6];
        p[0] = b, p[1] = static_cast<uint16_t>(b + 1), p[2] = static_cast<uint16_t>(b + 2);
        p[3] = b, p[4] = static_cast<uint16_t>(b + 2), p[5] = static_cast<uint16_t>(b + 3);
    }
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint16_t)), idx.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex stream starts at a screenful of quads and grows when a frame needs more (Flush).
    vboQuads_ = kFirstQuads;
    // A null pointer reserves the storage without filling it; Flush writes the vertices.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboQuads_ * 4 * sizeof(Vertex)), nullptr,
                 GL_DYNAMIC_DRAW);
    verts_.reserve(vboQuads_ * 4);

    // Plain coloured shapes sample this texture, so the shader's product is simply the vertex
    // colour and they need no program of their own.
    const uint8_t white[4 * 4] = {255, 255, 255, 255, 255, 255, 255, 255,
                                  255, 255, 255, 255, 255, 255, 255, 255};
    white_ = MakeTexture(2, 2, GL_RGBA, white, true);
    // A soft dot for the pinned finger.
    constexpr int kDot = 64;
    std::vector<uint8_t> dot(kDot * kDot * 4, 255);
    for (int y = 0; y < kDot; ++y)
        for (int x = 0; x < kDot; ++x) {
            // Measured at texel centres and scaled to -1 to 1, so the dot is symmetric: column 0
            // gives -0.984 and column 63 gives 0.984.
            float dx = (static_cast<float>(x) + 0.5f) / kDot * 2 - 1,
                  dy = (static_cast<float>(y) + 0.5f) / kDot * 2 - 1;
            float d = std::sqrt(dx * dx + dy * dy);
            // Full alpha up to 0.875 of the radius, then a linear fall to 0 at the rim, about 4
            // texels wide. At d = 0.9375 the alpha is 0.5, stored as 128.
            dot[static_cast<size_t>((y * kDot + x) * 4 + 3)] = Byte(std::clamp((1 - d) * 8, 0.f, 1.f));
        }
    dot_ = MakeTexture(kDot, kDot, GL_RGBA, dot.data(), true);
    // Coverage alone, a byte a texel: the shaders lift it to white (uLift).
    glyphTex_ = MakeTexture(GlyphCache::kSize, GlyphCache::kSize, GL_ALPHA, nullptr, true);
    return true;
}

// Needs the context still current, so it has to run before the context is deleted. Names are
// zeroed as they are freed, which makes a second call harmless.
void GlRenderer::Shutdown() {
    for (Page& p : pages_)
        if (p.tex) glDeleteTextures(1, &p.tex);
    pages_.clear();
    // Answers are keyed by page index, so they go together with the pages they describe.
    opaqueAnswers_.clear();
    unsigned own[] = {white_, dot_, glyphTex_};
    for (unsigned t : own)
        if (t) glDeleteTextures(1, &t);
    white_ = dot_ = glyphTex_ = 0;
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    for (Program* p : {&plain_, &shifted_})
        if (p->id) glDeleteProgram(p->id);
    vbo_ = ibo_ = 0;
    vboQuads_ = 0;
    plain_ = shifted_ = {};
    // A later context has to link its own tint program, so CanTint must try again.
    tintsTried_ = false;
}

bool GlRenderer::CanTint() {
    // Made when first wanted: most screens fold no rectangle, and a software GL keeps each program's
    // compiled code in memory. Without them every see-through rectangle is drawn as a layer.
    if (!tintsTried_) {
        // Set before linking, so a program that fails to link is not compiled again at every
        // request.
        tintsTried_ = true;
        shifted_ = Link(kShifted);
    }
    return shifted_.id != 0;
}

void GlRenderer::AddAtlas(Atlas atlas) {
    // The key is copied out first because moving the atlas may take its name along. A second atlas
    // of the same name replaces the first.
    std::string name = atlas.name;
    atlases_[name] = std::move(atlas);
}

// Returns a page without a texture when the atlas is unknown or its picture cannot be read;
// TextureFor turns that into a lasting failure. The page number must be within the atlas, as it is
// not checked here.
GlRenderer::Page GlRenderer::LoadPage(const DrawTexture& t) {
    auto it = atlases_.find(t.atlas);
    if (it == atlases_.end()) return {};
    const Atlas& atlas = it->second;
    std::string path = atlas.PagePath(t.page);
    // Only the rows and columns the manifest uses go to the GPU.
    const AtlasPage& info = atlas.pages[static_cast<size_t>(t.page)];
    // Upload is not told which texture to fill, so this one is created and left bound for it.
    unsigned tex = MakeTexture(1, 1, GL_RGBA, nullptr, true);
    PngTexture::Size size;
    Page page;
    if (!PngTexture::Upload(path, {info.usedWidth, info.usedHeight}, size, &page.opaque)) {
        Log::Error("atlas page " + path + " cannot be read");
        glDeleteTextures(1, &tex);
        return {};
    }
    page.tex = tex;
    // Quad coordinates span the whole page, but the texture may hold only part of it. With a page
    // 2048 wide and 1024 columns uploaded the scale is 2: u = 0.25 is column 512, which is 0.5 of
    // the texture.
    page.sScale = static_cast<float>(size.width) / static_cast<float>(size.columns);
    page.tScale = static_cast<float>(size.height) / static_cast<float>(size.rows);
    page.width = size.width, page.height = size.height;
    return page;
}

// Besides returning the texture, this sets sScale_ and tScale_, which EmitItem applies to the
// quads that follow. It may also load a page, binding textures as it goes, so callers bind the
// result afterwards.
unsigned GlRenderer::TextureFor(const DrawList& list, int texture) {
    sScale_ = tScale_ = 1;
    if (texture == kGlyphTexture) return glyphTex_;
    if (texture == kDotTexture) return dot_;
    if (texture < 0) return white_;
    auto i = static_cast<size_t>(texture);
    // Pages are kept by index from frame to frame, so an index has to mean the same atlas page
    // until Shutdown.
    if (pages_.size() <= i) pages_.resize(list.textures().size());
    Page& p = pages_[i];
    if (!p.tex && !p.failed) {
        p = LoadPage(list.textures()[i]);
        // Remembering the failure saves reading the file again every frame; its quads are drawn
        // with the white texture instead.
        p.failed = p.tex == 0;
        if (p.failed) p.opaque = {};
    }
    if (!p.tex) return white_;
    sScale_ = p.sScale, tScale_ = p.tScale;
    return p.tex;
}

void GlRenderer::EmitQuad(const Vec2 c[4], float u0, float t0, float u1, float t1, Color color) {
    // Vertices beyond this count could not be reached by the shared index pattern. A flush in the
    // middle of a step is fine, since the step's program, texture and blending are already set.
    if (verts_.size() + 4 > static_cast<size_t>(kMaxQuads) * 4) Flush();
    uint8_t r = Byte(color.r), g = Byte(color.g), b = Byte(color.b), a = Byte(color.a);
    verts_.push_back({c[0].x, c[0].y, u0, t0, r, g, b, a});
    verts_.push_back({c[1].x, c[1].y, u1, t0, r, g, b, a});
    verts_.push_back({c[2].x, c[2].y, u1, t1, r, g, b, a});
    verts_.push_back({c[3].x, c[3].y, u0, t1, r, g, b, a});
}

void GlRenderer::EmitText(const DrawText& text) {
    if (!glyphs_.loaded() || text.fontSize < 1) return;
    layout_.Layout(text.text, glyphs_.Metrics(text.fontSize), text.size, text.align, text.wrap);
    for (const PlacedGlyph& pg : layout_.glyphs()) {
        const Glyph* g = glyphs_.Get(pg.codepoint, text.fontSize);
        if (!g) {
            // The cache is full: draw what uses it now, then start it over.
            Flush();
            // The flush has to come first: queued quads point at places in the cache that new
            // glyphs are about to overwrite. A glyph that still finds no room is skipped.
            glyphs_.Reset();
            g = glyphs_.Get(pg.codepoint, text.fontSize);
            if (!g) continue;
        }
        // Glyphs without width, such as a space, only move the pen.
        if (g->x1 <= g->x0) continue;
        float x = text.min.x + pg.pen.x, y = text.min.y + pg.pen.y;
        Vec2 c[4] = {
            {x + g->x0, y + g->y0}, {x + g->x1, y + g->y0}, {x + g->x1, y + g->y1}, {x + g->x0, y + g->y1}};
        EmitQuad(c, g->u0, g->v1, g->u1, g->v0, text.color);
    }
}

void GlRenderer::Flush() {
    if (verts_.empty()) return;
    // Glyphs rasterised since the last upload must reach the texture before the draw that samples
    // them. Only text batches do this, because the upload binds the glyph texture and would
    // displace a page bound for quads.
    if (textBatch_ && glyphs_.dirty()) UploadGlyphs();
    size_t quads = verts_.size() / 4;
    // Doubling needs a start above zero, which Init provides. From 1000 quads, a need for 2500
    // gives 4000; the cap below still fits the batch, as EmitQuad flushes at kMaxQuads.
    if (quads > vboQuads_) {
        // The stream grows to what a frame needs, up to the shared index pattern's length.
        while (vboQuads_ < quads) vboQuads_ *= 2;
        vboQuads_ = std::min(vboQuads_, static_cast<size_t>(kMaxQuads));
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboQuads_ * 4 * sizeof(Vertex)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(verts_.size() * sizeof(Vertex)),
                    verts_.data());
    // Four vertices make six indices. The null pointer is an offset into the bound index buffer,
    // so drawing starts at its first index.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(verts_.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    ++stats_.drawCalls;
    verts_.clear();
}

void GlRenderer::UploadGlyphs() {
    // The coverage goes up as it is, the rows that changed.
    glBindTexture(GL_TEXTURE_2D, glyphTex_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const int y = glyphs_.dirtyMin();
    // Whole rows are sent because ES 2 cannot skip bytes between the rows of a narrower box.
    // dirtyMax is one past the last changed row.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, GlyphCache::kSize, glyphs_.dirtyMax() - y, GL_ALPHA,
                    GL_UNSIGNED_BYTE, glyphs_.bitmap().data() + static_cast<size_t>(y) * GlyphCache::kSize);
    glyphs_.MarkUploaded();
}

void GlRenderer::Draw(DrawList& list, int width, int height) {
    stats_ = {};
    planner_.clearColor = clearColor;
    planner_.bufferAge = bufferAge;
    planner_.keepsLastPicture = keepsLastPicture;
    planner_.asListed = asListed;
    planner_.plainFirstFrame = plainFirstFrame;
    planner_.leaveOutCovered = leaveOutCovered;
    // The planner's questions come back through TexelsOf, which finds the list here. It is set
    // only while planning, and outside that TexelsOf answers with null.
    planning_ = &list;
    planner_.Plan(list, width, height, *this);
    planning_ = nullptr;
    const FramePlanner::Stats& planned = planner_.stats();
    stats_.opaqueDraws = planned.opaqueDraws;
    stats_.cleared = planned.cleared;
    stats_.tintsFolded = planned.tintsFolded;
    stats_.whole = planned.whole;
    stats_.pixelsDrawn = planned.pixelsDrawn;
    stats_.pixelsFilled = planned.pixelsFilled;
    // The stats are filled in even when nothing is drawn: the desktop's Present reads `whole` and
    // `pixelsDrawn` to decide whether to swap.
    if (!planned.drawn) return;
    RunSteps(list, width, height);
}

// Only plans, for counting. A separate planner keeps the real one's memory of the last picture
// intact, and Invalidate makes it forget its own each time. The returned stats are overwritten by
// the next call.
const FramePlanner::Stats& GlRenderer::PlanWhole(DrawList& list, int width, int height) {
    wholePlanner_.clearColor = clearColor;
    wholePlanner_.plainFirstFrame = false;
    wholePlanner_.leaveOutCovered = leaveOutCovered;
    wholePlanner_.Invalidate();
    planning_ = &list;
    wholePlanner_.Plan(list, width, height, *this);
    planning_ = nullptr;
    return wholePlanner_.stats();
}

void GlRenderer::RunSteps(const DrawList& list, int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    auto stride = static_cast<GLsizei>(sizeof(Vertex));
    // The pointers refer to the buffer bound at this moment. Flush may give that buffer new
    // storage, but its name stays the same, so they hold for the whole frame.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    const std::vector<int>& stepItems = planner_.stepItems();
    const Program* current = nullptr;
    bool lifted = false;  // the current program's uLift, (0, 0, 0, 0) as Use leaves it
    for (const FramePlanner::Step& s : planner_.steps()) {
        if (s.scissor) {
            // The scissor is set before the clear because glClear obeys it: a partial frame clears
            // just its own rectangle.
            glEnable(GL_SCISSOR_TEST);
            glScissor(s.sx, s.sy, s.sw, s.sh);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        if (s.clear) {
            glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
            glClear(GL_COLOR_BUFFER_BIT);
            continue;
        }
        const FramePlanner::Draw& b = planner_.draws()[s.draw];
        const Program& want = s.shade == FramePlanner::Shade::Shifted ? shifted_ : plain_;
        const bool lift = b.kind == DrawKind::Text;
        if (current != &want) Use(want, width, height), current = &want, lifted = false;
        if (lift != lifted) {
            float on = lift ? 1.f : 0.f;
            glUniform4f(want.uLift, on, on, on, 0);
            lifted = lift;
        }
        if (&want == &shifted_) {
            // Alpha passes through unchanged, while a scale of 0.5 with an add of 0.1 turns a
            // colour of 0.8 into 0.5. The values belong to one step, so they are set again for
            // each.
            glUniform4f(shifted_.uScale, s.scale, s.scale, s.scale, 1);
            glUniform4f(shifted_.uAdd, s.add[0], s.add[1], s.add[2], 0);
        }
        if (s.blend)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        // Set before any item is emitted, since emitting can itself flush, and Flush looks at it
        // to decide on the glyph upload.
        textBatch_ = b.kind == DrawKind::Text;
        glBindTexture(GL_TEXTURE_2D, TextureFor(list, b.texture));
        for (size_t k = s.firstItem; k < s.firstItem + s.itemCount; ++k)
            EmitItem(list, planner_.ItemOf(list, stepItems[k]));
        if (textBatch_) glBindTexture(GL_TEXTURE_2D, glyphTex_);
        // The quads depend on this step's state, so none may be left for the next step.
        Flush();
    }
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::EmitItem(const DrawList& list, const DrawItem& d) {
    if (d.kind == DrawKind::Quad) {
        // Atlas v runs up; the uploaded page's rows run down.
        EmitQuad(d.corners, d.u0 * sScale_, (1 - d.v0) * tScale_, d.u1 * sScale_, (1 - d.v1) * tScale_,
                 d.color);
    } else if (d.kind == DrawKind::Line) {
        // A line becomes a quad with half the width on either side and no caps: (0, 0) to (10, 0)
        // at width 4 gives n = (0, 2) and corners (0, -2), (10, -2), (10, 2), (0, 2). Zero length
        // has no direction and would divide by zero.
        Vec2 a = d.corners[0], e = d.corners[1], dir = e - a;
        float len = dir.Length();
        if (len <= 0) return;
        Vec2 n{-dir.y / len * d.width * 0.5f, dir.x / len * d.width * 0.5f};
        Vec2 c[4] = {a - n, e - n, e + n, a + n};
        EmitQuad(c, 0, 0, 1, 1, d.color);
    } else if (d.text >= 0) {
        EmitText(list.texts()[static_cast<size_t>(d.text)]);
    }
}

// Appends the pixel box of each visible glyph, from the same layout EmitText uses, so plan and
// picture agree. False means the cache is full, and `out` may then hold only some of the boxes.
// Without a font there is nothing to draw, which counts as success.
bool GlRenderer::Glyphs(const DrawText& text, std::vector<PixelBox>& out) {
    if (!glyphs_.loaded()) return true;
    layout_.Layout(text.text, glyphs_.Metrics(text.fontSize), text.size, text.align, text.wrap);
    for (const PlacedGlyph& pg : layout_.glyphs()) {
        const Glyph* g = glyphs_.Get(pg.codepoint, text.fontSize);
        if (!g) return false;
        if (g->x1 <= g->x0) continue;
        float x = text.min.x + pg.pen.x, y = text.min.y + pg.pen.y;
        out.push_back({x + g->x0, y + std::min(g->y0, g->y1), x + g->x1, y + std::max(g->y0, g->y1)});
    }
    return true;
}

// Gives the half-open texel box {left, top, right, bottom} that sampling may touch, with rows
// counted from the top. On a page 256 by 128, u and v from 0.25 to 0.5 give columns 63 to 129 and
// rows 63 to 97. The margin can step outside the page: u = 0 gives -1. The texture must be a page
// index, not one of the special or negative numbers.
const GlRenderer::Page* GlRenderer::TexelsOf(int texture, float u0, float v0, float u1, float v1, int r[4]) {
    if (!planning_) return nullptr;
    TextureFor(*planning_, texture);  // loads the page and its opaque cells
    const Page& p = pages_[static_cast<size_t>(texture)];
    if (!p.tex) return nullptr;
    // A texel more on every side: linear filtering reads the neighbours of the edge texels.
    float w = static_cast<float>(p.width), h = static_cast<float>(p.height);
    r[0] = static_cast<int>(std::floor(std::min(u0, u1) * w)) - 1;
    r[1] = static_cast<int>(std::floor((1 - std::max(v0, v1)) * h)) - 1;
    r[2] = static_cast<int>(std::ceil(std::max(u0, u1) * w)) + 1;
    r[3] = static_cast<int>(std::ceil((1 - std::min(v0, v1)) * h)) + 1;
    return &p;
}

// A false answer also covers a page that could not be loaded.
bool GlRenderer::OpaqueTexels(int texture, float u0, float v0, float u1, float v1) {
    int r[4];
    const Page* p = TexelsOf(texture, u0, v0, u1, v1, r);
    if (!p) return false;
    // The same few large pictures come every frame: their answers are kept, pages never change.
    for (const OpaqueAnswer& a : opaqueAnswers_)
        if (a.texture == texture && a.x0 == r[0] && a.y0 == r[1] && a.x1 == r[2] && a.y1 == r[3]) return a.opaque;
    bool opaque = p->opaque.Opaque(r[0], r[1], r[2], r[3]);
    // The oldest answer makes room for the new one, which bounds both the memory and the linear
    // search.
    if (opaqueAnswers_.size() >= kOpaqueAnswers) opaqueAnswers_.erase(opaqueAnswers_.begin());
    opaqueAnswers_.push_back({texture, r[0], r[1], r[2], r[3], opaque, {}, false});
    return opaque;
}

// Narrows the given coordinates to a part whose samples are opaque. When the whole box is opaque
// they stay as passed, mirrored order included; otherwise they come back in rising order. After
// false they may have been changed and should not be used.
bool GlRenderer::OpaquePart(int texture, float& u0, float& v0, float& u1, float& v1) {
    int r[4];
    const Page* p = TexelsOf(texture, u0, v0, u1, v1, r);
    if (!p) return false;
    OpaqueAnswer* found = nullptr;
    for (OpaqueAnswer& a : opaqueAnswers_)
        if (a.texture == texture && a.x0 == r[0] && a.y0 == r[1] && a.x1 == r[2] && a.y1 == r[3]) found = &a;
    // An entry made by OpaqueTexels knows only whether the whole box is opaque, so its part is
    // worked out on the first request.
    if (!found || !found->partAsked) {
        int part[4] = {r[0], r[1], r[2], r[3]};
        bool any = p->opaque.OpaquePart(part[0], part[1], part[2], part[3]);
        // An empty part is stored as zero width, so the test below also rejects it when the kept
        // answer is used later.
        if (!any) part[0] = part[2] = 0;
        if (!found) {
            if (opaqueAnswers_.size() >= kOpaqueAnswers) opaqueAnswers_.erase(opaqueAnswers_.begin());
            opaqueAnswers_.push_back({texture, r[0], r[1], r[2], r[3], any && std::equal(part, part + 4, r), {}, false});
            // Taken after the push, because erasing and pushing move the vector's entries.
            found = &opaqueAnswers_.back();
        }
        std::copy_n(part, 4, found->part);
        found->partAsked = true;
    }
    const int* part = found->part;
    if (part[2] <= part[0]) return false;
    if (std::equal(part, part + 4, r)) return true;
    // Where samples read only the part's texels: a texel in from its edges, as the margin above.
    float w = static_cast<float>(p->width), h = static_cast<float>(p->height);
    // With columns 63 to 100 opaque on a page 256 wide, u runs from 64/256 to 99/256. In v the
    // ends trade places, since rows count down from the top.
    float pu0 = static_cast<float>(part[0] + 1) / w, pu1 = static_cast<float>(part[2] - 1) / w;
    float pv0 = 1 - static_cast<float>(part[3] - 1) / h, pv1 = 1 - static_cast<float>(part[1] + 1) / h;
    if (pu1 <= pu0 || pv1 <= pv0) return false;
    float ulo = std::min(u0, u1), uhi = std::max(u0, u1), vlo = std::min(v0, v1), vhi = std::max(v0, v1);
    // Clamping keeps the result inside the range asked for; if the two do not overlap, an axis
    // collapses to nothing and the last test returns false.
    u0 = std::clamp(pu0, ulo, uhi), u1 = std::clamp(pu1, ulo, uhi);
    v0 = std::clamp(pv0, vlo, vhi), v1 = std::clamp(pv1, vlo, vhi);
    return u1 > u0 && v1 > v0;
}

// Reads the framebuffer as it stands, so it belongs after drawing and before the swap, when the
// back buffer's contents may become undefined.
void GlRenderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const {
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // The window is opaque, whatever blending left in the alpha channel.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    // GL reads bottom row first; pictures keep the top row first.
    size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    // Rows are swapped in pairs up to the middle: with 5 rows, 0 trades with 4 and 1 with 3, while
    // row 2 stays put.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = rgba.data() + static_cast<size_t>(y) * row;
        uint8_t* b = rgba.data() + static_cast<size_t>(height - 1 - y) * row;
        std::copy_n(a, row, tmp.data());
        std::copy_n(b, row, a);
        std::copy_n(tmp.data(), row, b);
    }
}

// Expects tightly packed RGBA with the top row first, as ReadPixels leaves it.
bool GlRenderer::SavePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Error("cannot write " + path);
        return false;
    }
    return true;
}

void GlRenderer::LoadAssets(const std::string& assets, SpriteCatalog& sprites) {
    std::error_code ec;
    std::vector<std::filesystem::path> manifests;
    // With the error code, a missing folder gives an empty range instead of an exception, and the
    // message below reports it.
    for (auto& e : std::filesystem::directory_iterator(assets + "/atlas", ec))
        if (e.path().extension() == ".json") manifests.push_back(e.path());
    // Directory order is unspecified; sorting makes the atlases load in the same order on every
    // machine.
    std::sort(manifests.begin(), manifests.end());
    if (manifests.empty()) Log::Error("no atlas in " + assets + "/atlas: sprites draw as plain boxes");
    for (auto& m : manifests) {
        Atlas atlas;
        std::string error;
        // An atlas that fails to load is logged and left out, and the rest still load.
        if (atlas.Load(m.parent_path().string(), m.stem().string(), sprites, error))
            AddAtlas(std::move(atlas));
        else
            Log::Error(error);
    }
    glyphs_.Load(assets + "/fonts/DejaVuSans.ttf");
}

// Passes the same path and used size that LoadPage later gives to Upload. An unknown atlas name
// does nothing.
void GlRenderer::ReadAhead(const std::string& name) {
    auto it = atlases_.find(name);
    if (it == atlases_.end()) return;
    const Atlas& atlas = it->second;
    for (size_t i = 0; i < atlas.pages.size(); ++i)
        PngTexture::ReadAheadOf(atlas.PagePath(static_cast<int>(i)),
                                {atlas.pages[i].usedWidth, atlas.pages[i].usedHeight});
}

}  // namespace st
