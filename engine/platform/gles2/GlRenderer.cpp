#include "engine/platform/gles2/GlRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>

#include "engine/core/Log.h"
#include "engine/platform/gles2/PngTexture.h"

#include <stb_image_write.h>

namespace st {

namespace {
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
// The same, with see-through colours laid in turn over what falls inside rectangles of the framebuffer
// (a colour of alpha 0 leaves its rectangle as it is).
const char* kTinted = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D uTex;
uniform vec4 uLift;
uniform vec4 uTintRect[2];
uniform vec4 uTint[2];
varying vec2 vUv;
varying vec4 vColor;
void main() {
    vec4 c = (texture2D(uTex, vUv) + uLift) * vColor;
    vec2 p = gl_FragCoord.xy;
    for (int i = 0; i < 2; ++i)
        if (p.x >= uTintRect[i].x && p.y >= uTintRect[i].y && p.x < uTintRect[i].z && p.y < uTintRect[i].w)
            c.rgb = mix(c.rgb, uTint[i].rgb, uTint[i].a);
    gl_FragColor = c;
}
)";

// For draws wholly inside every tint over them: the tints come down to scaling the colour and adding
// one, which costs next to nothing per pixel.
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
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

// A quad whose sides run along the screen's axes.
bool Upright(const Vec2 c[4]) {
    return (c[0].y == c[1].y && c[1].x == c[2].x && c[2].y == c[3].y && c[3].x == c[0].x) ||
           (c[0].x == c[1].x && c[1].y == c[2].y && c[2].x == c[3].x && c[3].y == c[0].y);
}

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

// FNV-1a over words: quick, and plenty to tell an item from the same item changed.
struct Fnv {
    uint64_t h = 14695981039346656037ull;
    void Word(uint64_t w) { h = (h ^ w) * 1099511628211ull; }
    void Float(float f) {
        uint32_t w = 0;
        std::memcpy(&w, &f, sizeof w);
        Word(w);
    }
    void Color(const st::Color& c) { Float(c.r), Float(c.g), Float(c.b), Float(c.a); }
};
}  // namespace

GlRenderer::~GlRenderer() = default;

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
    glBindAttribLocation(p.id, 0, "aPos");
    glBindAttribLocation(p.id, 1, "aUv");
    glBindAttribLocation(p.id, 2, "aColor");
    glLinkProgram(p.id);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        Log::Error("shader program does not link");
        glDeleteProgram(p.id);
        return {};
    }
    p.uScreen = glGetUniformLocation(p.id, "uScreen");
    p.uTex = glGetUniformLocation(p.id, "uTex");
    p.uTintRect = glGetUniformLocation(p.id, "uTintRect");
    p.uTint = glGetUniformLocation(p.id, "uTint");
    p.uAdd = glGetUniformLocation(p.id, "uAdd");
    p.uScale = glGetUniformLocation(p.id, "uScale");
    p.uLift = glGetUniformLocation(p.id, "uLift");
    return p;
}

void GlRenderer::Use(const Program& p, int width, int height) {
    glUseProgram(p.id);
    glUniform2f(p.uScreen, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(p.uTex, 0);
    glUniform4f(p.uLift, 0, 0, 0, 0);
}

void GlRenderer::SetTints(unsigned mask) {
    float rects[kMaxTints * 4] = {}, colors[kMaxTints * 4] = {};
    for (size_t t = 0; t < tintCount_; ++t) {
        std::copy_n(tints_[t].rect, 4, rects + t * 4);
        const Color& c = tints_[t].color;
        float on = mask >> t & 1 ? 1.f : 0.f;
        colors[t * 4] = c.r, colors[t * 4 + 1] = c.g, colors[t * 4 + 2] = c.b, colors[t * 4 + 3] = c.a * on;
    }
    glUniform4fv(tinted_.uTintRect, kMaxTints, rects);
    glUniform4fv(tinted_.uTint, kMaxTints, colors);
}

bool GlRenderer::Init() {
    plain_ = Link(kFragment);
    if (!plain_.id) return false;

    // Quads share one index pattern.
    std::vector<uint16_t> idx(static_cast<size_t>(kMaxQuads) * 6);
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
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboQuads_ * 4 * sizeof(Vertex)), nullptr,
                 GL_DYNAMIC_DRAW);
    verts_.reserve(vboQuads_ * 4);

    const uint8_t white[4 * 4] = {255, 255, 255, 255, 255, 255, 255, 255,
                                  255, 255, 255, 255, 255, 255, 255, 255};
    white_ = MakeTexture(2, 2, GL_RGBA, white, true);
    // A soft dot for the pinned finger.
    constexpr int kDot = 64;
    std::vector<uint8_t> dot(kDot * kDot * 4, 255);
    for (int y = 0; y < kDot; ++y)
        for (int x = 0; x < kDot; ++x) {
            float dx = (static_cast<float>(x) + 0.5f) / kDot * 2 - 1,
                  dy = (static_cast<float>(y) + 0.5f) / kDot * 2 - 1;
            float d = std::sqrt(dx * dx + dy * dy);
            dot[static_cast<size_t>((y * kDot + x) * 4 + 3)] = Byte(std::clamp((1 - d) * 8, 0.f, 1.f));
        }
    dot_ = MakeTexture(kDot, kDot, GL_RGBA, dot.data(), true);
    // Coverage alone, a byte a texel: the shaders lift it to white (uLift).
    glyphTex_ = MakeTexture(GlyphCache::kSize, GlyphCache::kSize, GL_ALPHA, nullptr, true);
    return true;
}

void GlRenderer::Shutdown() {
    for (Page& p : pages_)
        if (p.tex) glDeleteTextures(1, &p.tex);
    pages_.clear();
    opaqueAnswers_.clear();
    unsigned own[] = {white_, dot_, glyphTex_};
    for (unsigned t : own)
        if (t) glDeleteTextures(1, &t);
    white_ = dot_ = glyphTex_ = 0;
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    for (Program* p : {&plain_, &tinted_, &shifted_})
        if (p->id) glDeleteProgram(p->id);
    vbo_ = ibo_ = 0;
    vboQuads_ = 0;
    plain_ = tinted_ = shifted_ = {};
    tintsTried_ = false;
}

bool GlRenderer::TintsReady() {
    // Made when first wanted: most screens fold no rectangle, and a software GL keeps each program's
    // compiled code in memory. Without them every see-through rectangle is drawn as a layer.
    if (!tintsTried_) {
        tintsTried_ = true;
        tinted_ = Link(kTinted);
        shifted_ = Link(kShifted);
    }
    return tinted_.id != 0;
}

void GlRenderer::AddAtlas(Atlas atlas) {
    std::string name = atlas.name;
    atlases_[name] = std::move(atlas);
}

GlRenderer::Page GlRenderer::LoadPage(const DrawTexture& t) {
    auto it = atlases_.find(t.atlas);
    if (it == atlases_.end()) return {};
    const Atlas& atlas = it->second;
    std::string path = atlas.PagePath(t.page);
    // Only the rows and columns the manifest uses go to the GPU.
    const AtlasPage& info = atlas.pages[static_cast<size_t>(t.page)];
    unsigned tex = MakeTexture(1, 1, GL_RGBA, nullptr, true);
    PngTexture::Size size;
    Page page;
    if (!PngTexture::Upload(path, {info.usedWidth, info.usedHeight}, size, &page.opaque)) {
        Log::Error("atlas page " + path + " cannot be read");
        glDeleteTextures(1, &tex);
        return {};
    }
    page.tex = tex;
    page.sScale = static_cast<float>(size.width) / static_cast<float>(size.columns);
    page.tScale = static_cast<float>(size.height) / static_cast<float>(size.rows);
    page.width = size.width, page.height = size.height;
    return page;
}

unsigned GlRenderer::TextureFor(const DrawList& list, int texture) {
    sScale_ = tScale_ = 1;
    if (texture == kGlyphTexture) return glyphTex_;
    if (texture == kDotTexture) return dot_;
    if (texture < 0) return white_;
    auto i = static_cast<size_t>(texture);
    if (pages_.size() <= i) pages_.resize(list.textures().size());
    Page& p = pages_[i];
    if (!p.tex && !p.failed) {
        p = LoadPage(list.textures()[i]);
        p.failed = p.tex == 0;
        if (p.failed) p.opaque = {};
    }
    if (!p.tex) return white_;
    sScale_ = p.sScale, tScale_ = p.tScale;
    return p.tex;
}

void GlRenderer::EmitQuad(const Vec2 c[4], float u0, float t0, float u1, float t1, Color color) {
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
            glyphs_.Reset();
            g = glyphs_.Get(pg.codepoint, text.fontSize);
            if (!g) continue;
        }
        if (g->x1 <= g->x0) continue;
        float x = text.min.x + pg.pen.x, y = text.min.y + pg.pen.y;
        Vec2 c[4] = {
            {x + g->x0, y + g->y0}, {x + g->x1, y + g->y0}, {x + g->x1, y + g->y1}, {x + g->x0, y + g->y1}};
        EmitQuad(c, g->u0, g->v1, g->u1, g->v0, text.color);
    }
}

void GlRenderer::Flush() {
    if (verts_.empty()) return;
    if (textBatch_ && glyphs_.dirty()) UploadGlyphs();
    size_t quads = verts_.size() / 4;
    if (quads > vboQuads_) {
        // The stream grows to what a frame needs, up to the shared index pattern's length.
        while (vboQuads_ < quads) vboQuads_ *= 2;
        vboQuads_ = std::min(vboQuads_, static_cast<size_t>(kMaxQuads));
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboQuads_ * 4 * sizeof(Vertex)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(verts_.size() * sizeof(Vertex)),
                    verts_.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(verts_.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    ++stats_.drawCalls;
    verts_.clear();
}

void GlRenderer::UploadGlyphs() {
    // The coverage goes up as it is, the rows that changed.
    glBindTexture(GL_TEXTURE_2D, glyphTex_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const int y = glyphs_.dirtyMin();
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, GlyphCache::kSize, glyphs_.dirtyMax() - y, GL_ALPHA, GL_UNSIGNED_BYTE,
                    glyphs_.bitmap().data() + static_cast<size_t>(y) * GlyphCache::kSize);
    glyphs_.MarkUploaded();
}

void GlRenderer::Draw(DrawList& list, int width, int height) {
    stats_ = {};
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
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, r)));

    // What is not an item but shows: the clear, and the drawable's size.
    Fnv key;
    key.Color(clearColor);
    key.Word(static_cast<uint64_t>(width) << 32 | static_cast<uint32_t>(height));
    Vec2 listSize = list.screenSize();
    // The run's first picture is drawn layer by layer: a software GL then builds only the shader variants
    // a plain program needs before it is shown, and the rest on the next frame.
    listed_ = asListed || (plainFirstFrame && framesDrawn_ == 0);
    ++framesDrawn_;
    damage_.Begin(key.h, static_cast<int>(std::ceil(listSize.x)), static_cast<int>(std::ceil(listSize.y)));
    Plan(list);
    stats_.tintsFolded = static_cast<int>(tintCount_);
    // Drawn as listed, the frame is a reference picture: always whole.
    bool whole = damage_.Finish(listed_ ? 0 : bufferAge);
    if (keepsLastPicture && !listed_ && damage_.unchanged()) {
        stats_.whole = false;
        return;
    }
    if (whole) {
        stats_.pixelsDrawn = static_cast<long>(width) * height;
        if (listSize.x == static_cast<float>(width) && listSize.y == static_cast<float>(height))
            DrawRegion(list, width, height, {0, 0, width, height});
        else
            DrawPlan(list, width, height, nullptr, 0);
    } else {
        stats_.whole = false;
        for (const FrameDamage::Rect& r : damage_.rects()) {
            stats_.pixelsDrawn += r.Area();
            DrawRegion(list, width, height, r);
        }
    }
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::DrawRegion(const DrawList& list, int width, int height, FrameDamage::Rect r) {
    // The largest part of the region that one opaque upright picture covers, whole pixels only. Regions
    // are in the list's pixels: only where those are the framebuffer's is a part known to be covered.
    FrameDamage::Rect covered;
    size_t from = 0;
    Vec2 listSize = list.screenSize();
    if (leaveOutCovered && listSize.x == static_cast<float>(width) && listSize.y == static_cast<float>(height)) {
        const auto& items = list.items();
        for (size_t m = 1; m < planned_; ++m) {
            const Merged& b = plan_[m];
            if (!b.opaque || b.clip.on) continue;
            for (int i : b.items) {
                const DrawItem& d = items[static_cast<size_t>(i)];
                if (d.kind != DrawKind::Quad || !Upright(d.corners)) continue;
                Box q = Spanned(d.corners);
                FrameDamage::Rect o{std::max(r.x0, static_cast<int>(std::ceil(q.x0))),
                                    std::max(r.y0, static_cast<int>(std::ceil(q.y0))),
                                    std::min(r.x1, static_cast<int>(std::floor(q.x1))),
                                    std::min(r.y1, static_cast<int>(std::floor(q.y1)))};
                if (o.x1 > o.x0 && o.y1 > o.y0 && o.Area() >= covered.Area()) covered = o, from = m;
            }
        }
    }
    // Worth a cut only when it spares a good share of the region.
    if (covered.Area() < r.Area() / 4) {
        DrawPlan(list, width, height, &r, 0);
        return;
    }
    // Nothing drawn before the picture shows where it covers; around it, everything is drawn.
    DrawPlan(list, width, height, &covered, from);
    const FrameDamage::Rect around[] = {{r.x0, r.y0, r.x1, covered.y0},
                                        {r.x0, covered.y1, r.x1, r.y1},
                                        {r.x0, covered.y0, covered.x0, covered.y1},
                                        {covered.x1, covered.y0, r.x1, covered.y1}};
    for (const FrameDamage::Rect& a : around)
        if (a.x1 > a.x0 && a.y1 > a.y0) DrawPlan(list, width, height, &a, 0);
}

void GlRenderer::DrawPlan(const DrawList& list, int width, int height, const FrameDamage::Rect* region,
                          size_t from) {
    // Clip rectangles and regions are in the list's pixels; the framebuffer may have more of them.
    Vec2 listSize = list.screenSize();
    float sx = listSize.x > 0 ? static_cast<float>(width) / listSize.x : 1;
    float sy = listSize.y > 0 ? static_cast<float>(height) / listSize.y : 1;
    const auto& items = list.items();
    Box area{-1e30f, -1e30f, 1e30f, 1e30f};
    if (region)
        area = {static_cast<float>(region->x0), static_cast<float>(region->y0), static_cast<float>(region->x1),
                static_cast<float>(region->y1)};
    // Cuts drawing to the region and the clip, in framebuffer pixels; false when nothing is left.
    auto cut = [&](const ClipRect& clip) {
        if (!region && !clip.on) {
            glDisable(GL_SCISSOR_TEST);
            return true;
        }
        float x0 = area.x0, y0 = area.y0, x1 = area.x1, y1 = area.y1;
        if (clip.on) {
            x0 = std::max(x0, clip.min.x), y0 = std::max(y0, clip.min.y);
            x1 = std::min(x1, clip.max.x), y1 = std::min(y1, clip.max.y);
        }
        if (x1 <= x0 || y1 <= y0) return false;
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(std::floor(x0 * sx)), static_cast<GLint>(std::floor(y0 * sy)),
                  static_cast<GLsizei>(std::ceil((x1 - x0) * sx)), static_cast<GLsizei>(std::ceil((y1 - y0) * sy)));
        return true;
    };
    // Nothing of the clear would show under an opaque picture over the whole screen drawn first.
    if (from == 0 && (planned_ == 0 || !CoversScreen(plan_[0], items, listSize))) {
        cut({});
        glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT);
        stats_.cleared = true;
    }
    const Program* current = nullptr;
    bool lifted = false;  // the current program's uLift, (0, 0, 0, 0) as Use leaves it
    unsigned tintsSet = ~0u;
    for (size_t m = from; m < planned_; ++m) {
        const Merged& b = plan_[m];
        if (!b.box.Overlaps(area) || !cut(b.clip)) continue;
        // The tints that come after this draw and reach into it.
        unsigned mask = 0;
        bool inside = shifted_.id != 0;
        float scale = 1, add[3] = {0, 0, 0};
        for (size_t t = 0; t < tintCount_; ++t) {
            const Tint& tint = tints_[t];
            if (m >= tint.before || !b.box.Overlaps(tint.box)) continue;
            mask |= 1u << t;
            inside = inside && b.box.x0 >= tint.rect[0] && b.box.y0 >= tint.rect[1] && b.box.x1 <= tint.rect[2] &&
                     b.box.y1 <= tint.rect[3];
            // c -> c (1 - a) + colour a, one tint after another.
            float a = tint.color.a;
            scale *= 1 - a;
            add[0] = add[0] * (1 - a) + tint.color.r * a;
            add[1] = add[1] * (1 - a) + tint.color.g * a;
            add[2] = add[2] * (1 - a) + tint.color.b * a;
        }
        const Program& want = !mask ? plain_ : inside ? shifted_ : tinted_;
        const bool lift = b.kind == DrawKind::Text;
        if (current != &want) Use(want, width, height), current = &want, tintsSet = ~0u, lifted = false;
        if (lift != lifted) {
            float on = lift ? 1.f : 0.f;
            glUniform4f(want.uLift, on, on, on, 0);
            lifted = lift;
        }
        if (&want == &shifted_) {
            glUniform4f(shifted_.uScale, scale, scale, scale, 1);
            glUniform4f(shifted_.uAdd, add[0], add[1], add[2], 0);
        } else if (mask && mask != tintsSet) {
            SetTints(mask), tintsSet = mask;
        }
        stats_.opaqueDraws += b.opaque;
        if (b.opaque)
            glDisable(GL_BLEND);
        else
            glEnable(GL_BLEND);
        textBatch_ = b.kind == DrawKind::Text;
        glBindTexture(GL_TEXTURE_2D, TextureFor(list, b.texture));
        for (size_t k = 0; k < b.items.size(); ++k)
            if (b.boxes[k].Overlaps(area)) EmitItem(list, items[static_cast<size_t>(b.items[k])]);
        if (textBatch_) glBindTexture(GL_TEXTURE_2D, glyphTex_);
        Flush();
    }
}

uint64_t GlRenderer::Fingerprint(const DrawList& list, const DrawItem& d, const ClipRect& clip) {
    Fnv f;
    f.Word(static_cast<uint64_t>(d.kind) << 32 | static_cast<uint32_t>(d.texture));
    for (const Vec2& c : d.corners) f.Float(c.x), f.Float(c.y);
    f.Float(d.u0), f.Float(d.v0), f.Float(d.u1), f.Float(d.v1);
    f.Color(d.color);
    f.Float(d.width);
    f.Word(clip.on);
    if (clip.on) f.Float(clip.min.x), f.Float(clip.min.y), f.Float(clip.max.x), f.Float(clip.max.y);
    if (d.kind == DrawKind::Text && d.text >= 0) {
        const DrawText& t = list.texts()[static_cast<size_t>(d.text)];
        f.Word(std::hash<std::string_view>{}(t.text));
        f.Float(t.min.x), f.Float(t.min.y), f.Float(t.size.x), f.Float(t.size.y), f.Float(t.fontSize);
        f.Word(static_cast<uint64_t>(t.align) << 1 | t.wrap);
        f.Color(t.color);
    }
    return f.h;
}

void GlRenderer::EmitItem(const DrawList& list, const DrawItem& d) {
    if (d.kind == DrawKind::Quad) {
        // Atlas v runs up; the uploaded page's rows run down.
        EmitQuad(d.corners, d.u0 * sScale_, (1 - d.v0) * tScale_, d.u1 * sScale_, (1 - d.v1) * tScale_, d.color);
    } else if (d.kind == DrawKind::Line) {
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

void GlRenderer::Box::Add(const Box& o) {
    if (o.x1 < o.x0) return;
    if (x1 < x0) {
        *this = o;
        return;
    }
    x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0), x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
}

GlRenderer::Box GlRenderer::BoxOf(const DrawList& list, const DrawItem& d) {
    Box b;
    auto add = [&](Vec2 p, float r) { b.Add({p.x - r, p.y - r, p.x + r, p.y + r}); };
    // A pixel past the geometry on every side: rounding never lets an item touch what its box leaves out.
    if (d.kind == DrawKind::Quad) {
        for (const Vec2& c : d.corners) add(c, 1);
    } else if (d.kind == DrawKind::Line) {
        add(d.corners[0], d.width * 0.5f + 1), add(d.corners[1], d.width * 0.5f + 1);
    } else if (d.text >= 0) {
        // Text may overflow its rectangle: the glyphs as placed decide.
        const DrawText& text = list.texts()[static_cast<size_t>(d.text)];
        if (!glyphs_.loaded() || text.fontSize < 1) return b;
        layout_.Layout(text.text, glyphs_.Metrics(text.fontSize), text.size, text.align, text.wrap);
        for (const PlacedGlyph& pg : layout_.glyphs()) {
            const Glyph* g = glyphs_.Get(pg.codepoint, text.fontSize);
            if (!g) return {-1e30f, -1e30f, 1e30f, 1e30f};  // the cache is full: it stays in its place
            float x = text.min.x + pg.pen.x, y = text.min.y + pg.pen.y;
            b.Add({x + g->x0 - 1, y + std::min(g->y0, g->y1) - 1, x + g->x1 + 1, y + std::max(g->y0, g->y1) + 1});
        }
    }
    return b;
}

bool GlRenderer::DrawsOpaque(const DrawList& list, const DrawItem& d, const Box& box, float screenArea) {
    // Small pictures cost little to blend and would only split their batch.
    if (d.kind != DrawKind::Quad || d.texture < 0 || Byte(d.color.a) != 255) return false;
    if ((box.x1 - box.x0) * (box.y1 - box.y0) < screenArea / 16) return false;
    TextureFor(list, d.texture);  // loads the page and its opaque cells
    const Page& p = pages_[static_cast<size_t>(d.texture)];
    if (!p.tex) return false;
    // A texel more on every side: linear filtering reads the neighbours of the edge texels.
    float w = static_cast<float>(p.width), h = static_cast<float>(p.height);
    int x0 = static_cast<int>(std::floor(std::min(d.u0, d.u1) * w)) - 1;
    int x1 = static_cast<int>(std::ceil(std::max(d.u0, d.u1) * w)) + 1;
    int y0 = static_cast<int>(std::floor((1 - std::max(d.v0, d.v1)) * h)) - 1;
    int y1 = static_cast<int>(std::ceil((1 - std::min(d.v0, d.v1)) * h)) + 1;
    // The same few large pictures come every frame: their answers are kept, pages never change.
    for (const OpaqueAnswer& a : opaqueAnswers_)
        if (a.texture == d.texture && a.x0 == x0 && a.y0 == y0 && a.x1 == x1 && a.y1 == y1) return a.opaque;
    bool opaque = p.opaque.Opaque(x0, y0, x1, y1);
    if (opaqueAnswers_.size() >= kOpaqueAnswers) opaqueAnswers_.erase(opaqueAnswers_.begin());
    opaqueAnswers_.push_back({d.texture, x0, y0, x1, y1, opaque});
    return opaque;
}

bool GlRenderer::CoversScreen(const Merged& first, const std::vector<DrawItem>& items, Vec2 screen) {
    if (!first.opaque || first.clip.on || first.items.empty() || screen.x <= 0 || screen.y <= 0) return false;
    const DrawItem& d = items[static_cast<size_t>(first.items.front())];
    // Upright and over every pixel.
    Box q = Spanned(d.corners);
    return Upright(d.corners) && q.x0 <= 0 && q.y0 <= 0 && q.x1 >= screen.x && q.y1 >= screen.y;
}

GlRenderer::Box GlRenderer::Spanned(const Vec2 c[4]) {
    return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)};
}

bool GlRenderer::FoldsAsTint(const DrawItem& d, const ClipRect& clip, const std::vector<DrawItem>& items,
                             Vec2 screen) {
    if (d.kind != DrawKind::Quad || d.texture != kWhiteTexture || clip.on) return false;
    uint8_t a = Byte(d.color.a);
    if (a == 0 || a == 255) return false;
    // Only over pixels that all come from draws: the clear cannot take a tint.
    if (planned_ == 0 || !CoversScreen(plan_[0], items, screen)) return false;
    const Vec2* c = d.corners;
    bool upright = Upright(c);
    // Small ones cost little to blend and would switch programs for nothing.
    float area = std::fabs((c[2].x - c[0].x) * (c[2].y - c[0].y));
    return upright && area >= screen.x * screen.y / 16 && TintsReady();
}

void GlRenderer::NewDraw(DrawKind kind, int texture, const ClipRect& clip, bool opaque) {
    if (plan_.size() <= planned_) plan_.emplace_back();
    Merged& fresh = plan_[planned_++];
    fresh.kind = kind, fresh.texture = texture, fresh.clip = clip;
    fresh.opaque = opaque;
    fresh.box = {};
    fresh.items.clear();
    fresh.boxes.clear();
}

void GlRenderer::Plan(DrawList& list) {
    // How far back an item looks for a draw to join: enough for a screen of buttons.
    constexpr size_t kLookBack = 64;
    planned_ = 0;
    tintCount_ = 0;
    const auto& items = list.items();
    Vec2 screen = list.screenSize();
    float screenArea = screen.x * screen.y;
    const Box screenBox{0, 0, screen.x > 0 ? screen.x : 1e30f, screen.y > 0 ? screen.y : 1e30f};
    for (const DrawBatch& batch : list.batches()) {
        for (int i = batch.first; i < batch.first + batch.count; ++i) {
            const DrawItem& d = items[static_cast<size_t>(i)];
            Box box = BoxOf(list, d);
            if (listed_) {
                // Each batch of the list a draw of its own, blended, as it comes.
                bool same = planned_ > 0 && plan_[planned_ - 1].items.back() == i - 1 && i > batch.first;
                if (!same) NewDraw(batch.kind, batch.texture, batch.clip, false);
                plan_[planned_ - 1].box.Add(box);
                plan_[planned_ - 1].items.push_back(i);
                plan_[planned_ - 1].boxes.push_back(box);
                continue;
            }
            // Nothing of it would show: the scroll list's rows beyond its view, say.
            const Box clipBox{batch.clip.min.x, batch.clip.min.y, batch.clip.max.x, batch.clip.max.y};
            if (!box.Overlaps(screenBox) || (batch.clip.on && !box.Overlaps(clipBox))) continue;
            // Wholly inside its clip, it draws the same without one and may join unclipped draws.
            ClipRect clip = batch.clip;
            if (clip.on && box.x0 >= clipBox.x0 && box.y0 >= clipBox.y0 && box.x1 <= clipBox.x1 && box.y1 <= clipBox.y1)
                clip = {};
            // Its pixels are those of its box within its clip.
            Box touched = box;
            if (clip.on)
                touched = {std::max(box.x0, clipBox.x0), std::max(box.y0, clipBox.y0), std::min(box.x1, clipBox.x1),
                           std::min(box.y1, clipBox.y1)};
            damage_.Add(Fingerprint(list, d, clip), touched.x0, touched.y0, touched.x1, touched.y1);
            if (tintCount_ < kMaxTints && FoldsAsTint(d, clip, items, screen)) {
                Tint& t = tints_[tintCount_++];
                t.box = box;
                Box q = Spanned(d.corners);
                t.rect[0] = q.x0, t.rect[1] = q.y0, t.rect[2] = q.x1, t.rect[3] = q.y1;
                t.color = d.color;
                t.before = planned_;
                continue;
            }
            bool opaque = screenArea > 0 && DrawsOpaque(list, d, box, screenArea);
            size_t target = planned_;
            for (size_t m = planned_; m > 0 && planned_ - m < kLookBack; --m) {
                // What joins a draw from before a tint must lie clear of it.
                bool underTint = false;
                for (size_t t = 0; t < tintCount_; ++t)
                    underTint = underTint || (m == tints_[t].before && tints_[t].box.Overlaps(box));
                if (underTint) break;
                const Merged& p = plan_[m - 1];
                if (p.kind == batch.kind && p.texture == batch.texture && p.clip == clip &&
                    p.opaque == opaque) {
                    target = m - 1;
                    break;
                }
                if (p.box.Overlaps(box) && std::any_of(p.boxes.begin(), p.boxes.end(),
                                                       [&](const Box& b) { return b.Overlaps(box); }))
                    break;
            }
            if (target == planned_) NewDraw(batch.kind, batch.texture, clip, opaque);
            plan_[target].box.Add(box);
            plan_[target].boxes.push_back(box);
            plan_[target].items.push_back(i);
        }
    }
}

void GlRenderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const {
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // The window is opaque, whatever blending left in the alpha channel.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    // GL reads bottom row first; pictures keep the top row first.
    size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = rgba.data() + static_cast<size_t>(y) * row;
        uint8_t* b = rgba.data() + static_cast<size_t>(height - 1 - y) * row;
        std::copy_n(a, row, tmp.data());
        std::copy_n(b, row, a);
        std::copy_n(tmp.data(), row, b);
    }
}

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
    for (auto& e : std::filesystem::directory_iterator(assets + "/atlas", ec))
        if (e.path().extension() == ".json") manifests.push_back(e.path());
    std::sort(manifests.begin(), manifests.end());
    if (manifests.empty()) Log::Error("no atlas in " + assets + "/atlas: sprites draw as plain boxes");
    for (auto& m : manifests) {
        Atlas atlas;
        std::string error;
        if (atlas.Load(m.parent_path().string(), m.stem().string(), sprites, error))
            AddAtlas(std::move(atlas));
        else
            Log::Error(error);
    }
    glyphs_.Load(assets + "/fonts/DejaVuSans.ttf");
}

void GlRenderer::ReadAhead(const std::string& name) {
    auto it = atlases_.find(name);
    if (it == atlases_.end()) return;
    const Atlas& atlas = it->second;
    for (size_t i = 0; i < atlas.pages.size(); ++i)
        PngTexture::ReadAheadOf(atlas.PagePath(static_cast<int>(i)), {atlas.pages[i].usedWidth, atlas.pages[i].usedHeight});
}

}  // namespace st
