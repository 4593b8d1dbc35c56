/*
 * Flattens the engine's objects into one ordered list of screen-space items and groups neighbours
 * into batches. Build collects world sprites and lines and sorts them, then walks the canvases and
 * appends their items unsorted, so for UI the place in the list is the drawing order. The public
 * Add methods append on top of that and must follow Build, which starts by clearing the list.
 * Texture ids outlive a Clear, because the interned pages are kept, and batches are worked out
 * only when asked for.
 */
#include "engine/draw/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/ScrollView.h"

namespace st {

namespace {
// The search begins at the object itself, so one that carries the Canvas counts too. AddWorld uses
// this to leave such objects to WalkUi; otherwise their sprites and lines would be drawn in both
// passes.
bool UnderCanvas(const Object& o) {
    for (const Object* p = &o; p; p = p->parentObject())
        if (p->GetComponent<Canvas>()) return true;
    return false;
}
}  // namespace

int NineSlice(Vec2 lo, Vec2 hi, float border, Vec2 uvBorder, float u0, float v0, float u1, float v1,
              SlicePiece out[9]) {
    // A rectangle narrower than two borders shows both of them, each at half its width.
    float bx = std::min(border, std::fabs(hi.x - lo.x) / 2), by = std::min(border, std::fabs(hi.y - lo.y) / 2);
    // The signs step each border inwards even when hi lies left of or below lo.
    float sx = hi.x >= lo.x ? 1.f : -1.f, sy = hi.y >= lo.y ? 1.f : -1.f;
    const float xs[4] = {lo.x, lo.x + sx * bx, hi.x - sx * bx, hi.x};
    const float ys[4] = {lo.y, lo.y + sy * by, hi.y - sy * by, hi.y};
    const float us[4] = {u0, u0 + uvBorder.x, u1 - uvBorder.x, u1};
    const float vs[4] = {v0, v0 + uvBorder.y, v1 - uvBorder.y, v1};
    // The middle first: the pieces do not overlap, and with it out of the way the rim and what is drawn over
    // it can share one blended draw.
    int n = 0;
    for (int k = 0; k < 9; ++k) {
        // Starting at 4 puts the middle first: k = 0 gives cell 4, row 1 and column 1, then come 5
        // to 8, then 0 to 3.
        int cell = (k + 4) % 9, row = cell / 3, col = cell % 3;
        // Drops strips without width or height. From 0 to 10 with border 8, bx is 5 and xs is 0,
        // 5, 5, 10, so the middle column goes; with border 0 only the middle piece is left.
        if (xs[col] == xs[col + 1] || ys[row] == ys[row + 1]) continue;
        out[n++] = {{xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, us[col], vs[row], us[col + 1], vs[row + 1]};
    }
    return n;
}

void DrawList::Clear() {
    items_.clear();
    texts_.clear();
    // AddPicture and AddLines do not raise this flag themselves, so Build depends on it being
    // raised here. textures_ is left alone on purpose: ids already handed out keep their meaning.
    batchesDirty_ = true;
}

int DrawList::TextureFor(const Sprite* s) {
    // A sprite no manifest placed (art not built) draws as a plain box of its colour.
    if (!s || s->page < 0 || s->atlas.empty()) return kWhiteTexture;
    // Entries are only ever appended, so an index stays good once returned. The page number is
    // compared first, which spares most string comparisons between pages of one atlas.
    for (size_t i = 0; i < textures_.size(); ++i)
        if (textures_[i].page == s->page && textures_[i].atlas == s->atlas) return static_cast<int>(i);
    textures_.push_back({s->atlas, s->page});
    return static_cast<int>(textures_.size() - 1);
}

// Places the four corners through the object's transform and returns the new item for the caller
// to finish. The reference points into items_ and must not be used after another item is added.
DrawItem& DrawList::AddPicture(const Sprite* s, const Object& o, Vec2 lo, Vec2 hi, bool flipX, bool flipY,
                               Color color, bool world) {
    DrawItem& d = items_.emplace_back();
    d.kind = DrawKind::Quad;
    d.sprite = s;
    d.texture = TextureFor(s);
    d.color = color;
    if (s) d.u0 = s->u0, d.v0 = s->v0, d.u1 = s->u1, d.v1 = s->v1;
    // A flip swaps texture coordinates and leaves the corners in their usual order, so it combines
    // with whatever mirroring the transform does.
    if (flipX) std::swap(d.u0, d.u1);
    if (flipY) std::swap(d.v0, d.v1);
    const Vec3 local[4] = {{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {hi.x, hi.y, 0}, {lo.x, hi.y, 0}};
    const Camera& cam = engine_->camera();
    for (int i = 0; i < 4; ++i) {
        // Turns about y or x mirror the picture through the full transform, as a 3D turn would show it.
        Vec3 p = o.transform.TransformPoint(local[i]);
        if (world) p = cam.WorldToScreenPoint(p);
        d.corners[i] = {p.x, p.y};
    }
    return d;
}

void DrawList::AddWorld(Object& o) {
    if (o.isDestroyed() || !o.activeInHierarchy()) return;
    SpriteRenderer* sr = nullptr;
    LineRenderer* line = nullptr;
    for (auto& c : o.components()) {
        DrawRole role = c->drawRole();
        // The role says which class the component is, which is what makes the static_cast valid.
        // Only the first sprite renderer and the first line renderer of an object are drawn in the
        // world.
        if (role == DrawRole::Sprite && !sr) sr = static_cast<SpriteRenderer*>(c.get());
        if (role == DrawRole::Lines && !line) line = static_cast<LineRenderer*>(c.get());
    }
    if (!sr && !line) return;
    // Asked only after the component check, since it climbs the whole parent chain and many
    // objects have nothing to draw.
    if (UnderCanvas(o)) return;
    if (line && line->enabled) AddLines(*line, true, engine_->camera().pixelsPerUnit());
    if (!sr || !sr->enabled || !sr->sprite || sr->color.a <= 0) return;
    const Sprite* s = sr->sprite;
    // Puts the pivot at the object's origin: a 2 x 1 sprite with pivot (0.5, 0.5) spans (-1, -0.5)
    // to (1, 0.5).
    Vec2 lo{-s->pivot.x * s->size.x, -s->pivot.y * s->size.y};
    DrawItem& d = AddPicture(s, o, lo, lo + s->size, sr->flipX, sr->flipY, sr->color, true);
    const SortingLayer* layer = engine_->sprites().LayerById(sr->sortingLayerID());
    // A layer id that is not found sorts at position 0.
    d.layerPosition = layer ? layer->position : 0;
    d.order = sr->sortingOrder;
    d.seq = sr->gameObject().creationSeq();
}

void DrawList::AddLines(const LineRenderer& line, bool world, float ppu) {
    int n = line.positionCount();
    if (n < 2 || line.color.a <= 0 || line.width <= 0) return;
    const SortingLayer* layer = engine_->sprites().LayerById(line.sortingLayer.id);
    // A loop of 4 points has 4 segments, the last joining point 3 to point 0 through the modulo
    // below. With 2 points a loop would draw the same segment twice, so it is treated as open.
    int segments = line.loop && n > 2 ? n : n - 1;
    const Camera& cam = engine_->camera();
    for (int i = 0; i < segments; ++i) {
        Vec3 a = line.PlacedPoint(i), b = line.PlacedPoint((i + 1) % n);
        if (world) a = cam.WorldToScreenPoint(a), b = cam.WorldToScreenPoint(b);
        DrawItem& d = items_.emplace_back();
        d.kind = DrawKind::Line;
        d.texture = kWhiteTexture;
        d.color = line.color;
        d.width = line.width * ppu;
        d.corners[0] = {a.x, a.y};
        d.corners[1] = {b.x, b.y};
        d.layerPosition = layer ? layer->position : 0;
        d.order = line.sortingOrder;
        d.seq = line.gameObject().creationSeq();
        d.part = static_cast<uint32_t>(i);
    }
}

// Appends this object's items, then its children's, so children draw over their parent and later
// siblings over earlier ones. Testing activeSelf is enough, because the walk never goes below an
// inactive object and Build has checked the canvas's own ancestors. Without a UiRect, images and
// texts are skipped but the children are still visited.
void DrawList::WalkUi(Object& o, float ppu, float uiScale, ClipRect clip) {
    if (!o.activeSelf() || o.isDestroyed()) return;
    auto* rect = o.GetComponent<UiRect>();
    size_t firstItem = items_.size();
    UiScrollView* view = nullptr;
    for (auto& c : o.components()) {
        DrawRole role = c->drawRole();
        if (role == DrawRole::ScrollView && !view) view = static_cast<UiScrollView*>(c.get());
        if (!c->enabled || role == DrawRole::None) continue;
        if (role == DrawRole::UiImage) {
            auto* img = static_cast<UiImage*>(c.get());
            if (!rect || img->color.a <= 0) continue;
            Vec2 size = rect->rectSize();
            Vec2 lo{-rect->pivot.x * size.x, -rect->pivot.y * size.y};
            const Sprite* s = img->sprite;
            // A border that SliceBorderError objects to falls back to the plain stretched picture.
            if (img->border > 0 && s && SliceBorderError(*s, img->border).empty()) {
                // Turns the border from source pixels into a share of the sprite's part of the
                // page: 8 pixels of a 64 pixel wide sprite covering 0.5 in u give 8 / 64 * 0.5 =
                // 0.0625.
                Vec2 uvBorder{img->border / (s->size.x * kSourcePixelsPerUnit) * (s->u1 - s->u0),
                              img->border / (s->size.y * kSourcePixelsPerUnit) * (s->v1 - s->v0)};
                SlicePiece pieces[9];
                int n = NineSlice(lo, lo + size, img->border * uiScale, uvBorder, s->u0, s->v0, s->u1, s->v1,
                                  pieces);
                for (int p = 0; p < n; ++p) {
                    DrawItem& d = AddPicture(s, o, pieces[p].lo, pieces[p].hi, false, false, img->color, false);
                    // AddPicture has filled in the whole sprite's coordinates, so each piece must
                    // overwrite them with its own part.
                    d.u0 = pieces[p].u0, d.v0 = pieces[p].v0, d.u1 = pieces[p].u1, d.v1 = pieces[p].v1;
                }
            } else {
                AddPicture(s, o, lo, lo + size, false, false, img->color, false);
            }
        } else if (role == DrawRole::UiText) {
            auto* txt = static_cast<UiText*>(c.get());
            if (!rect || txt->text.empty() || txt->color.a <= 0) continue;
            Vec2 lo, hi;
            rect->ScreenRect(lo, hi);
            // The absolute value keeps the font size positive when the object is mirrored.
            float scale = std::fabs(o.transform.lossyScale().y);
            AddText(txt->text, lo, hi - lo, txt->fontSize * uiScale * scale, txt->align, txt->wrap,
                    txt->color);
        } else if (role == DrawRole::Lines) {
            // The sort keys written for these segments have no effect, as sorting is over before
            // the canvases are walked.
            AddLines(*static_cast<LineRenderer*>(c.get()), false, ppu);
        } else if (role == DrawRole::Sprite) {
            auto* sr = static_cast<SpriteRenderer*>(c.get());
            // Effects parented to a panel: placed in pixels, one world unit to the camera's pixels per unit.
            const Sprite* s = sr->sprite;
            if (!s || sr->color.a <= 0) continue;
            Vec2 size = s->size * ppu;
            Vec2 lo{-s->pivot.x * size.x, -s->pivot.y * size.y};
            AddPicture(s, o, lo, lo + size, sr->flipX, sr->flipY, sr->color, false);
        }
    }
    // Stamped before clip is narrowed below, so a scroll view's own picture is cut only by the
    // outer rectangle, not by its own.
    for (size_t i = firstItem; i < items_.size(); ++i) items_[i].clip = clip;
    // A scroll view's children are cut to its rectangle (within any outer cut).
    if (view && view->enabled && rect) {
        Vec2 lo, hi;
        rect->ScreenRect(lo, hi);
        if (clip.on) {
            lo = {std::max(lo.x, clip.min.x), std::max(lo.y, clip.min.y)};
            hi = {std::min(hi.x, clip.max.x), std::min(hi.y, clip.max.y)};
        }
        // When the two rectangles do not meet, hi is raised to lo so the cut is empty rather than
        // inside out: an outer cut of 0 to 100 and a view of 150 to 200 give 150 to 150. clip is
        // this call's own copy, so siblings of the view are unaffected.
        clip = {true, lo, {std::max(lo.x, hi.x), std::max(lo.y, hi.y)}};
    }
    for (int i = 0; i < o.transform.childCount(); ++i)
        if (Transform* t = o.transform.GetChild(i)) WalkUi(t->gameObject(), ppu, uiScale, clip);
}

void DrawList::Build(Engine& engine) {
    // Must be set before the walk, since AddWorld, AddLines and AddPicture reach the camera and
    // sorting layers through it.
    engine_ = &engine;
    Clear();
    screen_ = engine.screenSize();
    engine.ForEachObject([this](Object& o) { AddWorld(o); });
    // std::sort does not keep equal items in place, so creation number and line segment serve as
    // tie-breakers. It has to run before the canvases are added, or UI items would be mixed into
    // the world.
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.layerPosition != b.layerPosition) return a.layerPosition < b.layerPosition;
        if (a.order != b.order) return a.order < b.order;
        if (a.seq != b.seq) return a.seq < b.seq;
        return a.part < b.part;
    });
    // The canvases in UiSystem::Canvases order (sorting order, then creation), gathered here without the
    // temporary buffer a stable sort would take every frame.
    canvases_.clear();
    engine.ForEachObject([this](Object& o) {
        if (o.isDestroyed() || !o.activeInHierarchy()) return;
        if (auto* c = o.GetComponent<Canvas>()) {
            canvases_.push_back(c);
            // One insertion step: a canvas of order 2 arriving after 0 and 5 swaps past the 5. The
            // strict comparison leaves equal orders as they were met.
            for (size_t i = canvases_.size() - 1; i > 0 && canvases_[i - 1]->sortingOrder > c->sortingOrder;
                 --i)
                std::swap(canvases_[i - 1], canvases_[i]);
        }
    });
    float ppu = engine.camera().pixelsPerUnit();
    float uiScale = engine.ui().scaleFactor();
    for (Canvas* c : canvases_) WalkUi(c->gameObject(), ppu, uiScale, {});
}

void DrawList::AddQuad(Vec2 min, Vec2 max, Color color, int texture) {
    DrawItem& d = items_.emplace_back();
    d.kind = DrawKind::Quad;
    d.texture = texture;
    d.color = color;
    d.corners[0] = min, d.corners[1] = {max.x, min.y}, d.corners[2] = max, d.corners[3] = {min.x, max.y};
    batchesDirty_ = true;
}

void DrawList::AddSprite(const Sprite& sprite, Vec2 min, Vec2 max, Color color) {
    // AddQuad leaves the default texture coordinates of 0 to 1, so the item just added is fetched
    // again to receive the sprite's own.
    AddQuad(min, max, color, TextureFor(&sprite));
    DrawItem& d = items_.back();
    d.sprite = &sprite;
    d.u0 = sprite.u0, d.v0 = sprite.v0, d.u1 = sprite.u1, d.v1 = sprite.v1;
}

void DrawList::AddLine(Vec2 a, Vec2 b, float width, Color color) {
    DrawItem& d = items_.emplace_back();
    d.kind = DrawKind::Line;
    d.texture = kWhiteTexture;
    d.color = color;
    d.width = width;
    d.corners[0] = a, d.corners[1] = b;
    batchesDirty_ = true;
}

void DrawList::AddText(std::string_view text, Vec2 min, Vec2 size, float fontSize, TextAlign align, bool wrap,
                       Color color) {
    // Only a view is stored, so the caller's characters must stay alive as long as the list is
    // read. The item refers to the run by index, which survives texts_ growing.
    texts_.push_back({text, min, size, fontSize, align, wrap, color});
    DrawItem& d = items_.emplace_back();
    d.kind = DrawKind::Text;
    d.texture = kGlyphTexture;
    d.color = color;
    d.text = static_cast<int>(texts_.size() - 1);
    d.corners[0] = min, d.corners[1] = {min.x + size.x, min.y}, d.corners[2] = min + size,
    d.corners[3] = {min.x, min.y + size.y};
    batchesDirty_ = true;
}

const std::vector<DrawBatch>& DrawList::batches() {
    if (!batchesDirty_) return batches_;
    batchesDirty_ = false;
    batches_.clear();
    for (size_t i = 0; i < items_.size(); ++i) {
        const DrawItem& d = items_[i];
        // Only neighbours are joined, because reordering would change what covers what: textures
        // A, A, B, A give three batches with counts 2, 1 and 1. A change of clip also starts a new
        // batch.
        if (!batches_.empty() && batches_.back().kind == d.kind && batches_.back().texture == d.texture &&
            batches_.back().clip == d.clip) {
            ++batches_.back().count;
        } else {
            batches_.push_back({d.kind, d.texture, static_cast<int>(i), 1, d.clip});
        }
    }
    return batches_;
}

}  // namespace st
