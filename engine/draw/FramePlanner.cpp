#include "engine/draw/FramePlanner.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>

namespace st {

namespace {

// A quad whose sides run along the screen's axes.
bool Upright(const Vec2 c[4]) {
    return (c[0].y == c[1].y && c[1].x == c[2].x && c[2].y == c[3].y && c[3].x == c[0].x) ||
           (c[0].x == c[1].x && c[1].y == c[2].y && c[2].x == c[3].x && c[3].y == c[0].y);
}

// The rectangle between a quad's corners 0 and 2: an upright quad's own.
PixelBox Spanned(const Vec2 c[4]) {
    return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
            std::max(c[0].y, c[2].y)};
}

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

// The four corners of a line drawn as a quad, as the backend draws it; false for a line of no length.
bool LineQuad(const DrawItem& d, Vec2 out[4]) {
    Vec2 a = d.corners[0], e = d.corners[1], dir = e - a;
    float len = dir.Length();
    if (len <= 0) return false;
    Vec2 n{-dir.y / len * d.width * 0.5f, dir.x / len * d.width * 0.5f};
    out[0] = a - n, out[1] = e - n, out[2] = e + n, out[3] = a + n;
    return true;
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

void PixelBox::Add(const PixelBox& o) {
    if (o.Empty()) return;
    if (Empty()) {
        *this = o;
        return;
    }
    x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0), x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
}

bool NullDrawBackend::Glyphs(const DrawText& text, std::vector<PixelBox>& out) {
    out.push_back({text.min.x, text.min.y, text.min.x + text.size.x, text.min.y + text.size.y});
    return true;
}

bool NullDrawBackend::OpaqueTexels(int texture, float, float, float, float) {
    return std::find(opaque.begin(), opaque.end(), texture) != opaque.end();
}

bool NullDrawBackend::OpaquePart(int texture, float& u0, float& v0, float& u1, float& v1) {
    if (OpaqueTexels(texture, u0, v0, u1, v1)) return true;
    if (std::find(opaqueInside.begin(), opaqueInside.end(), texture) == opaqueInside.end()) return false;
    float du = (u1 - u0) * inset, dv = (v1 - v0) * inset;
    u0 += du, u1 -= du, v0 += dv, v1 -= dv;
    return true;
}

double FramePlanner::AreaWithin(const Vec2* c, int n, const PixelBox& r) {
    if (r.Empty() || n < 3) return 0;
    // Sutherland-Hodgman against the four sides, then the shoelace.
    Vec2 a[8], b[8];
    int count = std::min(n, 4);
    std::copy_n(c, count, a);
    auto side = [&](auto inside, auto cross) {
        int out = 0;
        for (int i = 0; i < count; ++i) {
            Vec2 p = a[i], q = a[(i + 1) % count];
            bool pin = inside(p), qin = inside(q);
            if (pin) b[out++] = p;
            if (pin != qin) b[out++] = cross(p, q);
        }
        count = out;
        std::copy_n(b, count, a);
    };
    auto atX = [](float x) {
        return [x](Vec2 p, Vec2 q) { return Vec2{x, p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x)}; };
    };
    auto atY = [](float y) {
        return [y](Vec2 p, Vec2 q) { return Vec2{p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y), y}; };
    };
    side([&](Vec2 p) { return p.x >= r.x0; }, atX(r.x0));
    side([&](Vec2 p) { return p.x <= r.x1; }, atX(r.x1));
    side([&](Vec2 p) { return p.y >= r.y0; }, atY(r.y0));
    side([&](Vec2 p) { return p.y <= r.y1; }, atY(r.y1));
    double twice = 0;
    for (int i = 0; i < count; ++i) {
        Vec2 p = a[i], q = a[(i + 1) % count];
        twice += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return std::fabs(twice) / 2;
}

uint64_t FramePlanner::Fingerprint(const DrawList& list, const DrawItem& d, const ClipRect& clip) {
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

PixelBox FramePlanner::BoxOf(const DrawList& list, int item, DrawBackend& backend) {
    const DrawItem& d = list.items()[static_cast<size_t>(item)];
    PixelBox b;
    auto add = [&](Vec2 p, float r) { b.Add({p.x - r, p.y - r, p.x + r, p.y + r}); };
    // A pixel past the geometry on every side: rounding never lets an item touch what its box leaves out.
    if (d.kind == DrawKind::Quad) {
        for (const Vec2& c : d.corners) add(c, 1);
    } else if (d.kind == DrawKind::Line) {
        add(d.corners[0], d.width * 0.5f + 1), add(d.corners[1], d.width * 0.5f + 1);
    } else if (d.text >= 0) {
        // Text may overflow its rectangle: the glyphs as placed decide.
        const DrawText& text = list.texts()[static_cast<size_t>(d.text)];
        if (text.fontSize < 1) return b;
        scratch_.clear();
        if (!backend.Glyphs(text, scratch_)) return {-1e30f, -1e30f, 1e30f, 1e30f};  // it stays in its place
        GlyphRange& range = glyphRanges_[static_cast<size_t>(item)];
        range.first = static_cast<uint32_t>(glyphBoxes_.size());
        range.count = static_cast<uint32_t>(scratch_.size());
        for (const PixelBox& g : scratch_) {
            glyphBoxes_.push_back(g);
            b.Add({g.x0 - 1, g.y0 - 1, g.x1 + 1, g.y1 + 1});
        }
    }
    return b;
}

bool FramePlanner::DrawsOpaque(const DrawItem& d, const PixelBox& box, float screenArea,
                               DrawBackend& backend) {
    // Small pictures cost little to blend and would only split their batch.
    if (d.kind != DrawKind::Quad || d.texture < 0 || Byte(d.color.a) != 255) return false;
    if ((box.x1 - box.x0) * (box.y1 - box.y0) < screenArea / 16) return false;
    return backend.OpaqueTexels(d.texture, d.u0, d.v0, d.u1, d.v1);
}

bool FramePlanner::CoversScreen(const std::vector<DrawItem>& items, Vec2 screen) const {
    if (planned_ == 0) return false;
    const Draw& first = draws_[0];
    if (!first.opaque || first.clip.on || first.items.empty() || screen.x <= 0 || screen.y <= 0) return false;
    const DrawItem& d = items[static_cast<size_t>(first.items.front())];
    // Upright and over every pixel.
    PixelBox q = Spanned(d.corners);
    return Upright(d.corners) && q.x0 <= 0 && q.y0 <= 0 && q.x1 >= screen.x && q.y1 >= screen.y;
}

bool FramePlanner::FoldsAsTint(const DrawItem& d, const ClipRect& clip, const std::vector<DrawItem>& items,
                               Vec2 screen, DrawBackend& backend) const {
    if (plain_ || d.kind != DrawKind::Quad || d.texture != kWhiteTexture || clip.on) return false;
    uint8_t a = Byte(d.color.a);
    if (a == 0 || a == 255) return false;
    // Only over pixels that all come from draws: the clear cannot take a tint.
    if (!CoversScreen(items, screen)) return false;
    const Vec2* c = d.corners;
    // Small ones cost little to blend and would switch programs for nothing.
    float area = std::fabs((c[2].x - c[0].x) * (c[2].y - c[0].y));
    return Upright(c) && area >= screen.x * screen.y / 16 && backend.CanTint();
}

void FramePlanner::NewDraw(DrawKind kind, int texture, const ClipRect& clip, bool opaque) {
    if (draws_.size() <= planned_) draws_.emplace_back();
    Draw& fresh = draws_[planned_++];
    fresh.kind = kind, fresh.texture = texture, fresh.clip = clip;
    fresh.opaque = opaque;
    fresh.box = {};
    fresh.items.clear();
    fresh.boxes.clear();
}

void FramePlanner::NoteCover(const DrawItem& d, size_t draw, bool opaque, float screenArea,
                             const ClipRect& clip, DrawBackend& backend) {
    if (draw == 0 || d.kind != DrawKind::Quad || d.texture < 0 || Byte(d.color.a) != 255) return;
    const Vec2* c = d.corners;
    // Turned, a picture is still a parallelogram; anything else is left alone.
    bool upright = Upright(c);
    if (!upright && ((c[0] + c[2]) - (c[1] + c[3])).Length() > 0.01f) return;
    auto cross = [](Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; };
    // Only large ones spare more than the passes around them cost.
    if (std::fabs(cross(c[1] - c[0], c[3] - c[0])) < screenArea / 64) return;
    float u0 = d.u0, v0 = d.v0, u1 = d.u1, v1 = d.v1;
    if (!opaque && !backend.OpaquePart(d.texture, u0, v0, u1, v1)) return;
    // The part's corners on the screen: corner 0 shows (u0, v0), corner 1 (u1, v0), corner 3 (u0, v1).
    auto at = [&](float u, float v) {
        float fu = d.u1 != d.u0 ? (u - d.u0) / (d.u1 - d.u0) : 0, fv = d.v1 != d.v0 ? (v - d.v0) / (d.v1 - d.v0) : 0;
        return c[0] + (c[1] - c[0]) * fu + (c[3] - c[0]) * fv;
    };
    const Vec2 p[4] = {at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)};
    PixelBox box;
    for (const Vec2& q : p) box.Add({q.x, q.y, q.x, q.y});
    if (!upright) {
        // The largest upright box of the part's own proportions about its middle that lies inside it.
        Vec2 mid = (p[0] + p[2]) * 0.5f, half{(box.x1 - box.x0) * 0.5f, (box.y1 - box.y0) * 0.5f};
        float turn = cross(p[1] - p[0], p[3] - p[0]) > 0 ? 1.f : -1.f;
        auto inside = [&](Vec2 q) {
            for (int i = 0; i < 4; ++i)
                if (cross(p[(i + 1) % 4] - p[i], q - p[i]) * turn < 0) return false;
            return true;
        };
        float lo = 0, hi = 1;
        for (int i = 0; i < 20; ++i) {
            float k = (lo + hi) / 2;
            Vec2 e{half.x * k, half.y * k};
            bool fits = inside(mid + Vec2{-e.x, -e.y}) && inside(mid + Vec2{e.x, -e.y}) && inside(mid + e) &&
                        inside(mid + Vec2{-e.x, e.y});
            (fits ? lo : hi) = k;
        }
        box = {mid.x - half.x * lo, mid.y - half.y * lo, mid.x + half.x * lo, mid.y + half.y * lo};
    }
    // Clipped, it hides only what lies inside its clip.
    if (clip.on)
        box = {std::max(box.x0, clip.min.x), std::max(box.y0, clip.min.y), std::min(box.x1, clip.max.x),
               std::min(box.y1, clip.max.y)};
    // Whole pixels only.
    FrameDamage::Rect r{static_cast<int>(std::ceil(box.x0)), static_cast<int>(std::ceil(box.y0)),
                        static_cast<int>(std::floor(box.x1)), static_cast<int>(std::floor(box.y1))};
    if (r.x1 > r.x0 && r.y1 > r.y0) covers_.push_back({draw, r});
}

void FramePlanner::Merge(DrawList& list, DrawBackend& backend) {
    // How far back an item looks for a draw to join: enough for a screen of buttons.
    constexpr size_t kLookBack = 64;
    planned_ = 0;
    tintCount_ = 0;
    covers_.clear();
    const auto& items = list.items();
    glyphRanges_.assign(items.size(), {});
    glyphBoxes_.clear();
    Vec2 screen = list.screenSize();
    float screenArea = screen.x * screen.y;
    const PixelBox screenBox{0, 0, screen.x > 0 ? screen.x : 1e30f, screen.y > 0 ? screen.y : 1e30f};
    // Draws of one texture, clip and kind, in the list's order within each. An item joins the latest
    // earlier draw it could share when nothing drawn in between covers any pixel of it, so the picture is
    // the list's picture with fewer binds and draw calls. Items wholly outside the screen or their clip
    // are left out.
    for (const DrawBatch& batch : list.batches()) {
        for (int i = batch.first; i < batch.first + batch.count; ++i) {
            const DrawItem& d = items[static_cast<size_t>(i)];
            PixelBox box = BoxOf(list, i, backend);
            if (listed_) {
                // Each batch of the list a draw of its own, blended, as it comes.
                bool same = planned_ > 0 && draws_[planned_ - 1].items.back() == i - 1 && i > batch.first;
                if (!same) NewDraw(batch.kind, batch.texture, batch.clip, false);
                draws_[planned_ - 1].box.Add(box);
                draws_[planned_ - 1].items.push_back(i);
                draws_[planned_ - 1].boxes.push_back(box);
                continue;
            }
            // Nothing of it would show: the scroll list's rows beyond its view, say.
            const PixelBox clipBox{batch.clip.min.x, batch.clip.min.y, batch.clip.max.x, batch.clip.max.y};
            if (!box.Overlaps(screenBox) || (batch.clip.on && !box.Overlaps(clipBox))) continue;
            // Wholly inside its clip, it draws the same without one and may join unclipped draws.
            ClipRect clip = batch.clip;
            if (clip.on && clipBox.Contains(box)) clip = {};
            // Its pixels are those of its box within its clip.
            PixelBox touched = box;
            if (clip.on)
                touched = {std::max(box.x0, clipBox.x0), std::max(box.y0, clipBox.y0),
                           std::min(box.x1, clipBox.x1), std::min(box.y1, clipBox.y1)};
            damage_.Add(Fingerprint(list, d, clip), touched.x0, touched.y0, touched.x1, touched.y1);
            if (tintCount_ < kMaxTints && FoldsAsTint(d, clip, items, screen, backend)) {
                Tint& t = tints_[tintCount_++];
                t.box = box;
                PixelBox q = Spanned(d.corners);
                t.rect[0] = q.x0 * sx_, t.rect[1] = q.y0 * sy_, t.rect[2] = q.x1 * sx_,
                t.rect[3] = q.y1 * sy_;
                t.color = d.color;
                t.before = planned_;
                continue;
            }
            bool opaque = screenArea > 0 && DrawsOpaque(d, box, screenArea, backend);
            size_t target = planned_;
            for (size_t m = planned_; m > 0 && planned_ - m < kLookBack; --m) {
                // What joins a draw from before a tint must lie clear of it.
                bool underTint = false;
                for (size_t t = 0; t < tintCount_; ++t)
                    underTint = underTint || (m == tints_[t].before && tints_[t].box.Overlaps(box));
                if (underTint) break;
                const Draw& p = draws_[m - 1];
                if (p.kind == batch.kind && p.texture == batch.texture && p.clip == clip &&
                    p.opaque == opaque) {
                    target = m - 1;
                    break;
                }
                if (p.box.Overlaps(box) && std::any_of(p.boxes.begin(), p.boxes.end(),
                                                       [&](const PixelBox& b) { return b.Overlaps(box); }))
                    break;
            }
            if (target == planned_) NewDraw(batch.kind, batch.texture, clip, opaque);
            draws_[target].box.Add(box);
            draws_[target].boxes.push_back(box);
            draws_[target].items.push_back(i);
            if (screenArea > 0) NoteCover(d, target, opaque, screenArea, clip, backend);
        }
    }
}

double FramePlanner::ItemFill(const DrawList& list, int item, const PixelBox& cut) const {
    const DrawItem& d = ItemOf(list, item);
    if (d.kind == DrawKind::Quad) return AreaWithin(d.corners, 4, cut);
    if (d.kind == DrawKind::Line) {
        Vec2 c[4];
        return LineQuad(d, c) ? AreaWithin(c, 4, cut) : 0;
    }
    double area = 0;
    const GlyphRange& range = glyphRanges_[static_cast<size_t>(item)];
    for (uint32_t g = range.first; g < range.first + range.count; ++g) {
        const PixelBox& q = glyphBoxes_[g];
        const Vec2 c[4] = {{q.x0, q.y0}, {q.x1, q.y0}, {q.x1, q.y1}, {q.x0, q.y1}};
        area += AreaWithin(c, 4, cut);
    }
    return area;
}

bool FramePlanner::Punch(const DrawItem& d, size_t m, std::vector<int>& out) {
    if (d.kind != DrawKind::Quad || !Upright(d.corners)) return false;
    const PixelBox q = Spanned(d.corners);
    // The holes in it, whole pixels of the screen. A small one spares less than its pieces cost.
    constexpr int kLeast = 16;
    cut_.clear();
    for (const Cover& c : covers_) {
        if (c.draw <= m) continue;
        FrameDamage::Rect h{std::max(c.rect.x0, static_cast<int>(std::ceil(q.x0))),
                            std::max(c.rect.y0, static_cast<int>(std::ceil(q.y0))),
                            std::min(c.rect.x1, static_cast<int>(std::floor(q.x1))),
                            std::min(c.rect.y1, static_cast<int>(std::floor(q.y1)))};
        if (h.x1 - h.x0 >= kLeast && h.y1 - h.y0 >= kLeast) cut_.push_back(h);
    }
    if (cut_.empty()) return false;
    // Bands between the holes' top and bottom edges; in each, what the holes across it leave.
    std::vector<float> ys{q.y0, q.y1};
    for (const FrameDamage::Rect& h : cut_)
        ys.push_back(static_cast<float>(h.y0)), ys.push_back(static_cast<float>(h.y1));
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::sort(cut_.begin(), cut_.end(),
              [](const FrameDamage::Rect& a, const FrameDamage::Rect& b) { return a.x0 < b.x0; });
    // Where on the picture a point of the screen falls: its sides run along the screen's axes, corner 0
    // shows (u0, v0), corner 1 (u1, v0) and corner 3 (u0, v1).
    const Vec2* c = d.corners;
    const bool across = c[0].y == c[1].y;  // u runs along x
    auto along = [](float p, float p0, float p1, float t0, float t1) {
        return p1 != p0 ? t0 + (t1 - t0) * (p - p0) / (p1 - p0) : t0;
    };
    const size_t firstPiece = pieces_.size();
    auto piece = [&](float x0, float y0, float x1, float y1) {
        // A piece that goes on from the one just below it, as wide, grows instead.
        for (size_t i = firstPiece; i < pieces_.size(); ++i) {
            PixelBox b = Spanned(pieces_[i].corners);
            if (b.x0 == x0 && b.x1 == x1 && b.y1 == y0) {
                DrawItem& p = pieces_[i];
                if (across) {
                    p.corners[2].y = p.corners[3].y = y1;
                    p.v1 = along(y1, c[0].y, c[3].y, d.v0, d.v1);
                } else {
                    p.corners[1].y = p.corners[2].y = y1;
                    p.u1 = along(y1, c[0].y, c[1].y, d.u0, d.u1);
                }
                return;
            }
        }
        DrawItem& p = pieces_.emplace_back(d);
        if (across) {
            p.corners[0] = {x0, y0}, p.corners[1] = {x1, y0}, p.corners[2] = {x1, y1},
            p.corners[3] = {x0, y1};
            p.u0 = along(x0, c[0].x, c[1].x, d.u0, d.u1), p.u1 = along(x1, c[0].x, c[1].x, d.u0, d.u1);
            p.v0 = along(y0, c[0].y, c[3].y, d.v0, d.v1), p.v1 = along(y1, c[0].y, c[3].y, d.v0, d.v1);
        } else {
            p.corners[0] = {x0, y0}, p.corners[1] = {x0, y1}, p.corners[2] = {x1, y1},
            p.corners[3] = {x1, y0};
            p.u0 = along(y0, c[0].y, c[1].y, d.u0, d.u1), p.u1 = along(y1, c[0].y, c[1].y, d.u0, d.u1);
            p.v0 = along(x0, c[0].x, c[3].x, d.v0, d.v1), p.v1 = along(x1, c[0].x, c[3].x, d.v0, d.v1);
        }
    };
    for (size_t j = 0; j + 1 < ys.size(); ++j) {
        const float y0 = ys[j], y1 = ys[j + 1];
        float x = q.x0;
        for (const FrameDamage::Rect& h : cut_) {
            if (static_cast<float>(h.y0) > y0 || static_cast<float>(h.y1) < y1) continue;
            if (static_cast<float>(h.x0) > x) piece(x, y0, static_cast<float>(h.x0), y1);
            x = std::max(x, static_cast<float>(h.x1));
        }
        if (x < q.x1) piece(x, y0, q.x1, y1);
    }
    for (size_t i = firstPiece; i < pieces_.size(); ++i) out.push_back(~static_cast<int>(i));
    stats_.pieces += static_cast<int>(pieces_.size() - firstPiece);
    return true;
}

void FramePlanner::Pass(const DrawList& list, const FrameDamage::Rect* region, size_t from) {
    const auto& items = list.items();
    Vec2 listSize = list.screenSize();
    const PixelBox screen{0, 0, listSize.x > 0 ? listSize.x : static_cast<float>(width_) / sx_,
                          listSize.y > 0 ? listSize.y : static_cast<float>(height_) / sy_};
    PixelBox area{-1e30f, -1e30f, 1e30f, 1e30f};
    if (region)
        area = {static_cast<float>(region->x0), static_cast<float>(region->y0),
                static_cast<float>(region->x1), static_cast<float>(region->y1)};
    const double perPixel = static_cast<double>(sx_) * sy_;
    // Cuts drawing to the region and the clip, in framebuffer pixels; false when nothing is left. `within`
    // is what is left, in list pixels and on the screen.
    PixelBox within;
    auto cut = [&](const ClipRect& clip, Step& s) {
        float x0 = area.x0, y0 = area.y0, x1 = area.x1, y1 = area.y1;
        if (clip.on) {
            x0 = std::max(x0, clip.min.x), y0 = std::max(y0, clip.min.y);
            x1 = std::min(x1, clip.max.x), y1 = std::min(y1, clip.max.y);
        }
        if (x1 <= x0 || y1 <= y0) return false;
        within = {std::max(x0, screen.x0), std::max(y0, screen.y0), std::min(x1, screen.x1),
                  std::min(y1, screen.y1)};
        s.scissor = region || clip.on;
        if (s.scissor) {
            s.sx = static_cast<int>(std::floor(x0 * sx_)), s.sy = static_cast<int>(std::floor(y0 * sy_));
            s.sw = static_cast<int>(std::ceil((x1 - x0) * sx_)),
            s.sh = static_cast<int>(std::ceil((y1 - y0) * sy_));
        }
        return true;
    };
    // Nothing of the clear would show under an opaque picture over the whole screen drawn first.
    if (from == 0 && !CoversScreen(items, listSize)) {
        Step s;
        s.clear = true;
        cut({}, s);
        steps_.push_back(s);
        stats_.cleared = true;
        stats_.pixelsFilled += (within.x1 - within.x0) * (within.y1 - within.y0) * perPixel;
    }
    // The draw's items that reach into `box` (list pixels), as a step; its fill counted within `in`.
    auto emit = [&](size_t m, Step s, const PixelBox& box, const PixelBox& in) {
        const Draw& b = draws_[m];
        s.draw = m;
        s.firstItem = stepItems_.size();
        double filled = 0;
        for (size_t k = 0; k < b.items.size(); ++k)
            if (b.boxes[k].Overlaps(area) && b.boxes[k].Overlaps(box)) {
                const size_t first = stepItems_.size();
                if (!holes_ || !Punch(items[static_cast<size_t>(b.items[k])], m, stepItems_))
                    stepItems_.push_back(b.items[k]);
                for (size_t j = first; j < stepItems_.size(); ++j)
                    filled += ItemFill(list, stepItems_[j], in);
            }
        s.itemCount = stepItems_.size() - s.firstItem;
        if (!s.itemCount) return;
        stats_.pixelsFilled += filled * perPixel;
        // Opaque where it draws, a picture blended comes out the same: source times 1, nothing of what was there.
        s.blend = !b.opaque || plain_;
        ++stats_.draws;
        stats_.opaqueDraws += !s.blend;
        steps_.push_back(s);
    };
    // c -> c (1 - a) + colour a, one tint after another: the tints of `mask` as one scale and one add.
    auto shift = [&](Step& s, unsigned mask) {
        s.mask = mask;
        s.scale = 1, s.add[0] = s.add[1] = s.add[2] = 0;
        for (size_t t = 0; t < tintCount_; ++t) {
            if (!(mask >> t & 1)) continue;
            const Color& c = tints_[t].color;
            s.scale *= 1 - c.a;
            for (int k = 0; k < 3; ++k) s.add[k] = s.add[k] * (1 - c.a) + (&c.r)[k] * c.a;
        }
        s.shade = mask ? Shade::Shifted : Shade::Plain;
    };
    // The first framebuffer pixel a tint's edge lets in: the pixel whose centre lies on or past it.
    auto edge = [](float v) { return static_cast<int>(std::ceil(v - 0.5f)); };
    for (size_t m = from; m < planned_; ++m) {
        const Draw& b = draws_[m];
        Step s;
        if (!b.box.Overlaps(area) || !cut(b.clip, s)) continue;
        // The tints that come after this draw and reach into it.
        unsigned mask = 0;
        bool inside = true;
        for (size_t t = 0; t < tintCount_; ++t) {
            const Tint& tint = tints_[t];
            if (m >= tint.before || !b.box.Overlaps(tint.box)) continue;
            mask |= 1u << t;
            inside = inside && b.box.x0 * sx_ >= tint.rect[0] && b.box.y0 * sy_ >= tint.rect[1] &&
                     b.box.x1 * sx_ <= tint.rect[2] && b.box.y1 * sy_ <= tint.rect[3];
        }
        if (!mask || inside) {
            shift(s, mask);
            emit(m, s, area, within);
            continue;
        }
        // Partly under its tints: cut along their edges into rectangles that each lie wholly inside or
        // outside every one of them, so that each is drawn plainly or with one scale and add.
        const PixelBox in = within;
        int x0 = 0, y0 = 0, x1 = width_, y1 = height_;
        if (s.scissor)
            x0 = std::max(0, s.sx), y0 = std::max(0, s.sy), x1 = std::min(width_, s.sx + s.sw),
            y1 = std::min(height_, s.sy + s.sh);
        std::vector<int> xs{x0, x1}, ys{y0, y1};
        for (size_t t = 0; t < tintCount_; ++t) {
            if (!(mask >> t & 1)) continue;
            for (int e : {edge(tints_[t].rect[0]), edge(tints_[t].rect[2])})
                if (e > x0 && e < x1) xs.push_back(e);
            for (int e : {edge(tints_[t].rect[1]), edge(tints_[t].rect[3])})
                if (e > y0 && e < y1) ys.push_back(e);
        }
        std::sort(xs.begin(), xs.end()), xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        std::sort(ys.begin(), ys.end()), ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
        auto under = [&](int cx0, int cy0, int cx1, int cy1) {
            unsigned on = 0;
            for (size_t t = 0; t < tintCount_; ++t)
                if (mask >> t & 1 && edge(tints_[t].rect[0]) <= cx0 && edge(tints_[t].rect[1]) <= cy0 &&
                    cx1 <= edge(tints_[t].rect[2]) && cy1 <= edge(tints_[t].rect[3]))
                    on |= 1u << t;
            return on;
        };
        for (size_t j = 0; j + 1 < ys.size(); ++j)
            for (size_t i = 0; i + 1 < xs.size();) {
                // Neighbours in a row under the same tints go as one.
                unsigned on = under(xs[i], ys[j], xs[i + 1], ys[j + 1]);
                size_t k = i + 1;
                while (k + 1 < xs.size() && under(xs[k], ys[j], xs[k + 1], ys[j + 1]) == on) ++k;
                Step c;
                c.scissor = true;
                c.sx = xs[i], c.sy = ys[j], c.sw = xs[k] - xs[i], c.sh = ys[j + 1] - ys[j];
                shift(c, on);
                const PixelBox box{static_cast<float>(c.sx) / sx_, static_cast<float>(c.sy) / sy_,
                                   static_cast<float>(xs[k]) / sx_, static_cast<float>(ys[j + 1]) / sy_};
                emit(m, c, box,
                     {std::max(in.x0, box.x0), std::max(in.y0, box.y0), std::min(in.x1, box.x1),
                      std::min(in.y1, box.y1)});
                i = k;
            }
    }
}

void FramePlanner::Region(const DrawList& list, FrameDamage::Rect r, int depth) {
    // The largest part of the region that one picture hides, opaque there. Regions are in the list's
    // pixels: only where those are the framebuffer's is a part known to be hidden.
    FrameDamage::Rect covered;
    size_t from = 0;
    Vec2 listSize = list.screenSize();
    if (leaveOutCovered && listSize.x == static_cast<float>(width_) && listSize.y == static_cast<float>(height_))
        for (const Cover& c : covers_) {
            FrameDamage::Rect o{std::max(r.x0, c.rect.x0), std::max(r.y0, c.rect.y0), std::min(r.x1, c.rect.x1),
                                std::min(r.y1, c.rect.y1)};
            if (o.x1 > o.x0 && o.y1 > o.y0 && o.Area() >= covered.Area()) covered = o, from = c.draw;
        }
    // Worth a cut only when it spares a good share of the region.
    if (covered.Area() < r.Area() / 4) {
        Pass(list, &r, 0);
        return;
    }
    // Nothing drawn before the picture shows where it hides; around it, everything is drawn, and another
    // picture may hide part of that.
    Pass(list, &covered, from);
    const FrameDamage::Rect around[] = {{r.x0, r.y0, r.x1, covered.y0},
                                        {r.x0, covered.y1, r.x1, r.y1},
                                        {r.x0, covered.y0, covered.x0, covered.y1},
                                        {covered.x1, covered.y0, r.x1, covered.y1}};
    for (const FrameDamage::Rect& a : around)
        if (a.x1 > a.x0 && a.y1 > a.y0) {
            if (depth > 0)
                Region(list, a, depth - 1);
            else
                Pass(list, &a, 0);
        }
}

void FramePlanner::Plan(DrawList& list, int width, int height, DrawBackend& backend) {
    stats_ = {};
    steps_.clear();
    stepItems_.clear();
    width_ = width, height_ = height;
    Vec2 listSize = list.screenSize();
    sx_ = listSize.x > 0 ? static_cast<float>(width) / listSize.x : 1;
    sy_ = listSize.y > 0 ? static_cast<float>(height) / listSize.y : 1;
    // What is not an item but shows: the clear, and the drawable's size.
    Fnv key;
    key.Color(clearColor);
    key.Word(static_cast<uint64_t>(width) << 32 | static_cast<uint32_t>(height));
    // The run's first picture is drawn layer by layer: a software GL then builds only the shader variants
    // a plain program needs before it is shown, and the rest on the next frame.
    listed_ = asListed;
    plain_ = plainFirstFrame && framesPlanned_ == 0;
    ++framesPlanned_;
    damage_.Begin(key.h, static_cast<int>(std::ceil(listSize.x)), static_cast<int>(std::ceil(listSize.y)));
    Merge(list, backend);
    stats_.tintsFolded = static_cast<int>(tintCount_);
    // Covers are whole pixels of the list: only where those are the framebuffer's do they hide pixels.
    holes_ = leaveOutCovered && !listed_ && listSize.x == static_cast<float>(width) &&
             listSize.y == static_cast<float>(height);
    pieces_.clear();
    // Drawn as listed, the frame is a reference picture: always whole.
    bool whole = damage_.Finish(listed_ || plain_ ? 0 : bufferAge);
    if (keepsLastPicture && !listed_ && !plain_ && damage_.unchanged()) {
        stats_.whole = false;
        return;
    }
    if (whole) {
        stats_.pixelsDrawn = static_cast<long>(width) * height;
        if (listSize.x == static_cast<float>(width) && listSize.y == static_cast<float>(height))
            Region(list, {0, 0, width, height});
        else
            Pass(list, nullptr, 0);
    } else {
        stats_.whole = false;
        for (const FrameDamage::Rect& r : damage_.rects()) {
            stats_.pixelsDrawn += r.Area();
            Region(list, r);
        }
    }
    stats_.drawn = !steps_.empty();
}

}  // namespace st
