/*
 * Scrolls a content rectangle inside a view by drags, the wheel and an optional scroll bar. The
 * position is a fraction from 0 to 1, held by the bar if there is one and by the view otherwise;
 * times ScrollRange it gives an offset in reference pixels. A drag on the view and ShowSpan apply
 * the offset at once, while Update compares it with the one applied last, which is how a dragged
 * bar moves the content.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>

namespace st {

namespace {
// Reference pixels of a laid-out rectangle along one axis.
float RefLength(const UiRect& r, bool vertical, float scale) {
    Vec2 s = r.rectSize();
    // A scale of zero or less counts as 1, which avoids dividing by zero.
    return (vertical ? s.y : s.x) / (scale > 0 ? scale : 1);
}
}  // namespace

// ---- scroll bar ----

float UiScrollbar::Travel() const {
    auto* bar = gameObject().GetComponent<UiRect>();
    if (!bar || !handle) return 0;
    float scale = engine().ui().scaleFactor();
    return std::max(0.f, RefLength(*bar, vertical, scale) - RefLength(*handle, vertical, scale));
}

void UiScrollbar::OnDrag(const PointerEventData& e) {
    float travel = Travel();
    // No handle, or one that fills the bar, leaves nothing to drag and would make the division
    // below one by zero.
    if (travel <= 0) return;
    float scale = engine().ui().scaleFactor();
    // Value 0 sits at the top (or left) end of the bar, unless reversed.
    float moved = (vertical ? -e.delta.y : e.delta.x) * (reversed ? -1.f : 1.f);
    // With a scale of 2 and a travel of 150, a drag of 30 moves the value by 30 / 2 / 150 = 0.1;
    // SetValue keeps it within 0..1.
    SetValue(value + moved / scale / travel);
}

void UiScrollbar::Update() {
    if (!handle) return;
    float travel = Travel();
    UiRect& h = *handle;
    if (vertical) {
        h.anchor = Anchor::Top;
        h.pivot = {0.5f, 1};
        // y grows upwards, so the handle goes down the bar by a negative offset.
        h.pos = {0, -position() * travel};
    } else {
        h.anchor = Anchor::Left;
        h.pivot = {0, 0.5f};
        h.pos = {position() * travel, 0};
    }
    engine().ui().LayoutTree(h.gameObject());
}

void UiScrollbar::Register() {
    ClassRegistry::Get()
        .Add<UiScrollbar>("UiScrollbar")
        .Field("value", &UiScrollbar::value)
        .Field("handle", &UiScrollbar::handle)
        .Field("vertical", &UiScrollbar::vertical)
        .Field("reversed", &UiScrollbar::reversed);
}

// ---- scroll view ----

float UiScrollView::ScrollRange() const {
    auto* view = gameObject().GetComponent<UiRect>();
    if (!view || !content) return 0;
    float scale = engine().ui().scaleFactor();
    return std::max(0.f, RefLength(*content, vertical, scale) - RefLength(*view, vertical, scale));
}

void UiScrollView::SetNormalizedPosition(float v) {
    v = Clamp01(v);
    if (scrollbar)
        scrollbar->SetValue(scrollbar->reversed ? 1 - v : v);
    else
        value_ = v;
}

void UiScrollView::ShowSpan(float from, float to) {
    float range = ScrollRange();
    auto* view = gameObject().GetComponent<UiRect>();
    if (range <= 0 || !view) return;
    float length = RefLength(*view, vertical, engine().ui().scaleFactor());
    float offset = normalizedPosition() * range;
    // With a view 100 long at offset 50, the span 140 to 180 moves the offset to 180 - 100 = 80,
    // the span 20 to 60 moves it to 20, and one already in sight leaves it alone.
    if (to - from > length || from < offset)
        offset = from;
    else if (to > offset + length)
        offset = to - length;
    SetNormalizedPosition(offset / range);
    Apply();
}

void UiScrollView::Apply() {
    if (!content) return;
    float offset = normalizedPosition() * ScrollRange();
    UiRect& c = *content;
    if (vertical) {
        c.anchor = Anchor::Top;
        c.pivot = {0.5f, 1};
        // A positive y lifts the content, bringing its lower part into view; x is kept as it was.
        c.pos = {c.pos.x, offset};
    } else {
        c.anchor = Anchor::Left;
        c.pivot = {0, 0.5f};
        c.pos = {-offset, c.pos.y};
    }
    engine().ui().LayoutTree(c.gameObject());
    applied_ = offset;
}

void UiScrollView::OnDrag(const PointerEventData& e) {
    float range = ScrollRange();
    if (range <= 0) return;
    float scale = engine().ui().scaleFactor();
    // The content follows the finger: up shows what lies below, left what lies to the right.
    float moved = (vertical ? e.delta.y : -e.delta.x) / scale;
    SetNormalizedPosition(normalizedPosition() + moved / range);
    Apply();
}

void UiScrollView::Update() {
    const Input& in = engine().input();
    if (in.scroll() != 0)
        if (auto* view = gameObject().GetComponent<UiRect>(); view && view->Contains(in.pointerPosition())) {
            float range = ScrollRange();
            // Wheel up (positive) goes back towards the start.
            if (range > 0) SetNormalizedPosition(normalizedPosition() - in.scroll() * wheelSpeed / range);
        }
    // The range is measured afresh, so content that grew or shrank is placed again too. applied_
    // starts at -1, which no position within 0..1 can give, so the first Update places the
    // content.
    if (normalizedPosition() * ScrollRange() != applied_) Apply();
}

void UiScrollView::Register() {
    ClassRegistry::Get()
        .Add<UiScrollView>("UiScrollView", kExecutionOrder)
        .Field("content", &UiScrollView::content)
        .Field("scrollbar", &UiScrollView::scrollbar)
        .Field("vertical", &UiScrollView::vertical)
        .Field("wheelSpeed", &UiScrollView::wheelSpeed);
}

}  // namespace st
