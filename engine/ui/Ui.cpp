/*
 * Lays out screen-space elements, finds the one under a point, and turns touches into presses,
 * drags and clicks. Layout runs from the canvas down and stores a size and a pivot position for
 * each element; hit tests read these through ScreenRect, so a tree must be laid out before it can
 * be pressed. ProcessPointers keeps a state per finger from start to end, and a release without a
 * drag can reach UiButton::Click, which runs bindings read from data, then listeners. UiAnim
 * scales, fades and turns an object relative to a resting pose taken when a clip starts.
 */
#include "engine/ui/Ui.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/ui/ScrollView.h"

namespace st {

namespace {
constexpr float kRefWidth = 720, kRefHeight = 1280;
constexpr float kDragThreshold = 10;  // pixels a pointer moves before a press becomes a drag

// Gives fractions of the parent rectangle with y pointing up, so the top edge is 1. The default
// serves Center; LayoutElement handles Stretch before it would ask for a point.
Vec2 AnchorPoint(Anchor a) {
    switch (a) {
        case Anchor::Top: return {0.5f, 1};
        case Anchor::Bottom: return {0.5f, 0};
        case Anchor::Left: return {0, 0.5f};
        case Anchor::Right: return {1, 0.5f};
        case Anchor::TopLeft: return {0, 1};
        case Anchor::TopRight: return {1, 1};
        case Anchor::BottomLeft: return {0, 0};
        case Anchor::BottomRight: return {1, 0};
        default: return {0.5f, 0.5f};
    }
}
}  // namespace

// ---- elements ----

void UiRect::ScreenRect(Vec2& min, Vec2& max) const {
    Vec3 p = transform().position();
    Vec3 s = transform().lossyScale();
    // A mirrored object has a negative scale, and fabs keeps min below max. With width 100, scale
    // -1.5, pivot 0.5 and x at 360, the size is 150 and the rectangle runs from 285 to 435.
    Vec2 size{rectSize_.x * std::fabs(s.x), rectSize_.y * std::fabs(s.y)};
    min = {p.x - pivot.x * size.x, p.y - pivot.y * size.y};
    max = min + size;
}

bool UiRect::Contains(Vec2 q) const {
    Vec2 lo, hi;
    ScreenRect(lo, hi);
    // Edges count as inside, so a point on the border shared by two neighbours is in both, and
    // HitTest then takes the later one.
    return q.x >= lo.x && q.x <= hi.x && q.y >= lo.y && q.y <= hi.y;
}

void UiButton::Click() {
    if (!interactable) return;
    // Copies: a handler may load a scene or change the listeners.
    auto bindings = onClick;
    auto listeners = listeners_;
    // A binding whose target is gone, or whose method is not found, is passed over and the rest
    // still run.
    for (auto& b : bindings)
        if (Component* c = b.target.get())
            if (auto* m = c->classInfo().FindMethod(b.method)) m->call(*c, b.arg);
    for (auto& l : listeners) l();
}

ButtonBinding FieldTraits<ButtonBinding>::Read(const Json& j, FieldReader& r) {
    if (!j.is_object() || !j.contains("call") || !j["call"].is_string())
        r.Fail("expected {\"call\": \"@Path:Type.Method\"}");
    std::string call = j["call"].get<std::string>();
    // Searching from the end lets the path itself hold colons and dots.
    // "@Menu/Panel:UiButton.Click" splits into path "Menu/Panel", type "UiButton" and method
    // "Click"; a last dot before the last colon means there is no method part.
    auto colon = call.rfind(':');
    auto dot = call.rfind('.');
    if (call.empty() || call[0] != '@' || colon == std::string::npos || dot == std::string::npos || dot < colon)
        r.Fail("expected \"@Path:Type.Method\", got \"" + call + "\"");
    std::string path = call.substr(1, colon - 1), type = call.substr(colon + 1, dot - colon - 1),
                method = call.substr(dot + 1);
    Object* o = r.ResolveObject(path);
    // The lines below dereference what was looked up, so they rely on Fail not returning.
    if (!o) r.Fail("unresolved reference \"@" + path + "\"");
    const ClassInfo* info = ClassRegistry::Get().Find(type);
    if (!info) r.Fail("unknown component type \"" + type + "\"");
    Component* target = nullptr;
    // Only the named class itself matches, not one derived from it. If the object has several, the
    // last one is bound.
    for (auto& c : o->components())
        if (&c->classInfo() == info) target = c.get();
    if (!target) r.Fail("object \"" + path + "\" has no component " + type);
    const ClassInfo::Method* m = info->FindMethod(method);
    if (!m) r.Fail("button bound to " + type + "." + method + ", which does not exist");
    ButtonBinding b{target, method, std::nullopt};
    if (j.contains("arg")) {
        // An argument is refused here when the method takes none. Without "arg" the binding keeps
        // nullopt, which is distinct from passing 0.
        if (!m->takesInt) r.Fail(type + "." + method + " takes no argument");
        b.arg = FieldTraits<int>::Read(j["arg"], r);
    }
    // A misspelt key such as "args" is reported here instead of leaving the binding silently
    // without its argument.
    for (auto& [k, v] : j.items())
        if (k != "call" && k != "arg") r.Fail("unknown key \"" + k + "\" in a binding");
    return b;
}

ButtonBinding FieldTraits<ButtonBinding>::Copy(const ButtonBinding& b, const CopyMap& map) {
    return {FieldTraits<Ref<Component>>::Copy(b.target, map), b.method, b.arg};
}

AnimClip FieldTraits<AnimClip>::Read(const Json& j, FieldReader& r) {
    if (!j.is_object()) r.Fail("expected an animation state {\"name\", \"duration\", \"scale\"...}");
    AnimClip c;
    for (auto& [k, v] : j.items()) {
        if (k == "name") c.name = FieldTraits<std::string>::Read(v, r);
        else if (k == "duration") c.duration = FieldTraits<float>::Read(v, r);
        else if (k == "scale") c.scale = FieldTraits<std::vector<float>>::Read(v, r);
        else if (k == "alpha") c.alpha = FieldTraits<std::vector<float>>::Read(v, r);
        else if (k == "rotation") c.rotation = FieldTraits<std::vector<float>>::Read(v, r);
        else if (k == "loop") c.loop = FieldTraits<bool>::Read(v, r);
        else r.Fail("unknown key \"" + k + "\" in an animation state");
    }
    if (c.name.empty()) r.Fail("an animation state needs a name");
    // Checked after the loop because keys may come in any order. A missing duration keeps the
    // default 0.2 and passes. UiAnim::Update divides by this value, so zero must not get through.
    if (c.duration <= 0) r.Fail("an animation state needs a duration above 0");
    return c;
}

namespace {
// Interpolates linearly between evenly spaced keys. For {1, 1.2, 1} at t = 0.75, x is 1.5, so i =
// 1 and f = 0.5, giving 1.1. No keys gives 1, the neutral multiplier.
float Sample(const std::vector<float>& keys, float t) {
    if (keys.empty()) return 1;
    if (keys.size() == 1) return keys[0];
    float x = Clamp01(t) * static_cast<float>(keys.size() - 1);
    // At t = 1, x lands on the last index. Holding i to the last but one keeps keys[i + 1] in
    // range, and f = 1 then yields the last key exactly.
    size_t i = std::min(static_cast<size_t>(x), keys.size() - 2);
    float f = x - static_cast<float>(i);
    return keys[i] + (keys[i + 1] - keys[i]) * f;
}

void SetAlpha(Object& o, float a) {
    if (auto* g = o.GetComponent<UiGraphic>()) g->color.a = a;
    if (auto* s = o.GetComponent<SpriteRenderer>()) s->color.a = a;
}
// Reads the UI graphic first, while SetAlpha writes both kinds. An object with neither reports 1.
float GetAlpha(Object& o) {
    if (auto* g = o.GetComponent<UiGraphic>()) return g->color.a;
    if (auto* s = o.GetComponent<SpriteRenderer>()) return s->color.a;
    return 1;
}
}  // namespace

bool UiAnim::Play(const std::string& state) {
    const AnimClip* clip = nullptr;
    // With duplicate names the last one wins. The pointer kept in current_ refers into states, so
    // that vector must not be changed while a clip plays.
    for (auto& s : states)
        if (s.name == state) clip = &s;
    if (!clip) return false;
    // Must come before the resting values are read below, or a half-finished pose would become the
    // new rest. It relies on the clip's last keys being neutral: 1 for scale and alpha, 0 for
    // rotation.
    if (current_) Apply(1);  // back to rest before the new run
    restScale_ = transform().localScale();
    restEuler_ = transform().localEulerAngles();
    restAlpha_ = GetAlpha(gameObject());
    current_ = clip;
    elapsed_ = 0;
    // Shows the first key at once instead of leaving the old pose until the next Update.
    Apply(0);
    return true;
}

void UiAnim::Start() {
    if (!autoplay.empty() && !Play(autoplay)) Log::Error("animation state \"" + autoplay + "\" not found on \"" + gameObject().name + "\"");
}

void UiAnim::Update() {
    if (!current_) return;
    elapsed_ += engine().deltaTime();
    float t = elapsed_ / current_->duration;
    if (current_->loop) {
        // Carries the overshoot into the next round, so the loop keeps its pace: 0.53 s into a 0.5
        // s clip becomes 0.03 s.
        elapsed_ = std::fmod(elapsed_, current_->duration);
        float shown = engine().IdleTime(elapsed_);
        // A negative time is wrapped to the end of the clip: -0.1 s in a 0.5 s clip is shown at
        // 0.4 / 0.5 = 0.8. The running time in elapsed_ is not affected.
        Apply((shown < 0 ? shown + current_->duration : shown) / current_->duration);
        return;
    }
    // Apply reads current_, so the pointer is cleared only afterwards. Sample clamps t, so a late
    // last frame still lands on the final key.
    Apply(t);
    if (t >= 1) current_ = nullptr;
}

// Each value is computed from the stored rest and not from the current pose, so frames do not
// build up on one another.
void UiAnim::Apply(float t) {
    float s = Sample(current_->scale, t);
    transform().SetLocalScale(restScale_ * s);
    // An empty list must be skipped here: Sample would return 1, which is neutral for a multiplier
    // but would turn the object by one degree.
    if (!current_->rotation.empty())
        transform().SetLocalEulerAngles({restEuler_.x, restEuler_.y, restEuler_.z + Sample(current_->rotation, t)});
    if (!current_->alpha.empty()) SetAlpha(gameObject(), restAlpha_ * Sample(current_->alpha, t));
}

// ---- registration ----

void Canvas::Register() { ClassRegistry::Get().Add<Canvas>("Canvas").Field("order", &Canvas::sortingOrder); }

void UiRect::Register() {
    ClassRegistry::Get()
        .Add<UiRect>("UiRect")
        .Field("anchor", &UiRect::anchor)
        .Field("pos", &UiRect::pos)
        .Field("size", &UiRect::size)
        .Field("pivot", &UiRect::pivot);
}

void UiImage::Awake() {
    if (border == 0 || !sprite) return;
    // An empty string from SliceBorderError means that the border fits.
    if (std::string why = SliceBorderError(*sprite, border); !why.empty()) {
        Log::Error("\"" + gameObject().name + "\": " + why);
        border = 0;
    }
}

void UiImage::Register() {
    ClassRegistry::Get()
        .Add<UiImage>("UiImage")
        .Field("sprite", &UiImage::sprite)
        .Field("border", &UiImage::border)
        .Field<Color>("color", &UiImage::color)
        .Field<bool>("raycast", &UiImage::raycastTarget)
        .Field<bool>("enabled", &UiImage::enabled)
        .Shorthand("sprite");
}

void UiText::Register() {
    ClassRegistry::Get()
        .Add<UiText>("UiText")
        .Field("text", &UiText::text)
        .Field("size", &UiText::fontSize)
        .Field("align", &UiText::align)
        .Field("wrap", &UiText::wrap)
        .Field<Color>("color", &UiText::color)
        .Field<bool>("raycast", &UiText::raycastTarget)
        .Field<bool>("enabled", &UiText::enabled)
        .Shorthand("text");
}

// Click is registered as a method so that a binding in data can name it through FindMethod,
// letting one button press another.
void UiButton::Register() {
    ClassRegistry::Get()
        .Add<UiButton>("UiButton")
        .Field("onClick", &UiButton::onClick)
        .Field("interactable", &UiButton::interactable)
        .Method("Click", &UiButton::Click);
}

void UiAnim::Register() {
    ClassRegistry::Get().Add<UiAnim>("UiAnim").Field("states", &UiAnim::states).Field("autoplay", &UiAnim::autoplay);
}

// ---- the system ----

float UiSystem::scaleFactor() const {
    Vec2 s = engine_.screenSize();
    // The smaller ratio keeps the whole reference area on screen. At 1440 x 1920 the ratios are 2
    // and 1.5, so 1.5 is used and the spare width is left to the anchors.
    return std::min(s.x / kRefWidth, s.y / kRefHeight);
}

void UiSystem::Canvases(std::vector<Canvas*>& out) const {
    out.clear();
    engine_.ForEachObject([&](Object& o) {
        if (o.isDestroyed() || !o.activeInHierarchy()) return;
        if (auto* c = o.GetComponent<Canvas>()) out.push_back(c);
    });
    // The sort must be stable so that canvases of equal order keep the order in which
    // ForEachObject visits them.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
}

void UiSystem::Layout() {
    // Unlike Canvases, this includes inactive ones, so a hidden canvas already has its places when
    // it is shown.
    engine_.ForEachObject([&](Object& o) {
        if (o.GetComponent<Canvas>()) LayoutTree(o);
    });
}

void UiSystem::LayoutTree(Object& root) {
    // The element's parent rectangle: the nearest laid-out ancestor, or the whole screen under a canvas.
    Canvas* canvas = root.GetComponentInParent<Canvas>();
    if (!canvas) {
        // World objects may carry a canvas further down (a level with a keypad): lay that out.
        for (int i = 0; i < root.transform.childCount(); ++i) LayoutTree(root.transform.GetChild(i)->gameObject());
        return;
    }
    float scale = scaleFactor();
    Vec2 screen = engine_.screenSize();
    if (&canvas->gameObject() == &root) {
        root.transform.SetPosition({0, 0, 0});
        for (int i = 0; i < root.transform.childCount(); ++i)
            LayoutElement(root.transform.GetChild(i)->gameObject(), {0, 0}, screen, scale);
        return;
    }
    Vec2 pmin{0, 0}, psize = screen;
    // Starts at the parent and skips ancestors without a UiRect. The one found must already be
    // laid out, since ScreenRect uses its stored size and position.
    for (Object* p = root.parentObject(); p; p = p->parentObject())
        if (auto* r = p->GetComponent<UiRect>()) {
            Vec2 hi;
            r->ScreenRect(pmin, hi);
            psize = hi - pmin;
            break;
        }
    LayoutElement(root, pmin, psize, scale);
}

// Places an element before its children, because they need its final rectangle. An object without
// a UiRect is not moved and passes its parent's rectangle on unchanged.
void UiSystem::LayoutElement(Object& o, Vec2 parentMin, Vec2 parentSize, float scale) {
    Vec2 myMin = parentMin, mySize = parentSize;
    if (auto* r = o.GetComponent<UiRect>()) {
        if (r->anchor == Anchor::Stretch) {
            // The inset is taken off both sides. With a parent 1080 wide, size.x 20 and scale 1.5,
            // the element starts 30 pixels in and is 1020 wide.
            mySize = {parentSize.x - 2 * r->size.x * scale, parentSize.y - 2 * r->size.y * scale};
            myMin = {parentMin.x + r->size.x * scale, parentMin.y + r->size.y * scale};
        } else {
            Vec2 a = AnchorPoint(r->anchor);
            mySize = r->size * scale;
            // For TopRight in a 1080 x 1920 parent at scale 1.5, pos {-20, -20} puts the pivot at
            // {1050, 1890}. With size {100, 100} and pivot {1, 1}, the lower left corner is {900,
            // 1740}.
            Vec2 pivotAt{parentMin.x + a.x * parentSize.x + r->pos.x * scale, parentMin.y + a.y * parentSize.y + r->pos.y * scale};
            myMin = {pivotAt.x - r->pivot.x * mySize.x, pivotAt.y - r->pivot.y * mySize.y};
        }
        // Stored without the object's own scale, because ScreenRect multiplies by it; storing the
        // scaled size would count it twice.
        r->rectSize_ = mySize;
        Vec3 pivotPos{myMin.x + r->pivot.x * mySize.x, myMin.y + r->pivot.y * mySize.y, 0};
        o.transform.SetPosition(pivotPos);
        // Children lay out in this element's scaled rectangle.
        Vec3 s = o.transform.lossyScale();
        Vec2 scaled{mySize.x * std::fabs(s.x), mySize.y * std::fabs(s.y)};
        myMin = {pivotPos.x - r->pivot.x * scaled.x, pivotPos.y - r->pivot.y * scaled.y};
        mySize = scaled;
    }
    for (int i = 0; i < o.transform.childCount(); ++i)
        LayoutElement(o.transform.GetChild(i)->gameObject(), myMin, mySize, scale);
}

UiGraphic* UiSystem::HitTest(Vec2 screen) const {
    std::vector<Canvas*> canvases;
    Canvases(canvases);
    UiGraphic* hit = nullptr;
    // Later in drawing order lies on top, so the last hit wins.
    std::function<void(Object&)> walk = [&](Object& o) {
        // Checking the object's own flag is enough, as the walk starts at canvases active in the
        // hierarchy and drops the whole subtree of an inactive object.
        if (!o.activeSelf()) return;
        // A graphic that fails these tests does not end the walk: its children are still tested,
        // even where they reach outside its rectangle.
        if (auto* g = o.GetComponent<UiGraphic>(); g && g->enabled && g->raycastTarget)
            if (auto* r = o.GetComponent<UiRect>(); r && r->Contains(screen)) hit = g;
        for (int i = 0; i < o.transform.childCount(); ++i) walk(o.transform.GetChild(i)->gameObject());
    };
    for (Canvas* c : canvases) walk(c->gameObject());
    return hit;
}

bool UiSystem::IsPointerOverUi() const {
    const Input& in = engine_.input();
    return HitTest(in.pointerPosition()) != nullptr;
}

Object* UiSystem::PointerTargetAt(Vec2 screen) const {
    // Only the topmost graphic is considered. If neither it nor an ancestor takes pointer events
    // the result is null, even with a button underneath, so a plain panel blocks what it covers.
    UiGraphic* g = HitTest(screen);
    return g ? HandlerFor(&g->gameObject()) : nullptr;
}

Object* UiSystem::HandlerFor(Object* hit) const {
    // The climb starts at the hit object itself, so a press on a button's label goes to the
    // button.
    for (Object* o = hit; o; o = o->parentObject())
        for (auto& c : o->components())
            if (c->enabled && c->ReceivesPointerEvents()) return o;
    return nullptr;
}

void UiSystem::ProcessPointers() {
    const Input& in = engine_.input();
    for (const Touch& t : in.touches()) {
        auto state = std::find_if(pointers_.begin(), pointers_.end(), [&](const PointerState& p) { return p.id == t.fingerId; });
        PointerEventData ev{t.fingerId, t.position, t.position, t.deltaPosition, false};
        auto send = [&](Object* target, auto method) {
            if (!target || !target->activeInHierarchy()) return;
            // The index and size are read anew on each turn because a handler may add components
            // to the object while the loop runs.
            for (size_t i = 0; i < target->components().size(); ++i) {
                Component* c = target->components()[i].get();
                if (c->enabled && c->ReceivesPointerEvents()) (c->*method)(ev);
            }
        };
        if (t.phase == TouchPhase::Began) {
            // A finger that begins again without having ended replaces its old state, which keeps
            // one state per id.
            if (state != pointers_.end()) pointers_.erase(state);
            Object* target = PointerTargetAt(t.position);
            // Stored even when nothing was hit, so a press that began on empty space does not
            // become a press on an element it slides over.
            pointers_.push_back({t.fingerId, target, nullptr, t.position, false});
            send(target, &Component::OnPointerDown);
            continue;
        }
        // A touch whose start was not recorded is ignored to its end.
        if (state == pointers_.end()) continue;
        ev.pressPosition = state->pressPos;
        // Exactly 10 pixels is still a press. Once set, dragging stays set, so moving back to the
        // start does not restore the click.
        if (!state->dragging && Vec2::Distance(t.position, state->pressPos) > kDragThreshold) {
            state->dragging = true;
            state->dragTarget = state->pressTarget;
            // A drag that starts on a button inside a scroll view scrolls the view; the button gets no click.
            if (Object* pressed = state->pressTarget.get(); pressed && pressed->GetComponent<UiButton>())
                if (auto* view = pressed->GetComponentInParent<UiScrollView>(); view && view->enabled)
                    state->dragTarget = &view->gameObject();
        }
        ev.dragging = state->dragging;
        // Comes before the end of the touch is handled, so movement in the final frame is still
        // delivered.
        if (state->dragging && (t.deltaPosition.x != 0 || t.deltaPosition.y != 0))
            send(state->dragTarget.get(), &Component::OnDrag);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // Copied out because the erase below invalidates state. The release goes to the
            // pressed object even when the drag went to a scroll view.
            Object* pressed = state->pressTarget.get();
            bool dragged = state->dragging;
            pointers_.erase(state);
            send(pressed, &Component::OnPointerUp);
            if (!pressed || dragged || t.phase == TouchPhase::Canceled) continue;
            UiGraphic* g = HitTest(t.position);
            // The release point is tested afresh and must lead to the same handler. Pressing a
            // button's label and releasing on its icon still counts, while sliding off the button
            // does not.
            if (!g || HandlerFor(&g->gameObject()) != pressed) continue;
            if (auto* b = pressed->GetComponent<UiButton>(); b && b->enabled && b->interactable) {
                // Set before the click so that handlers already see this button as selected.
                selected_ = pressed;
                b->Click();
            }
        }
    }
    // Fingers that vanished without an end (a reset) are forgotten.
    std::erase_if(pointers_, [&](const PointerState& p) {
        for (auto& t : in.touches())
            if (t.fingerId == p.id) return false;
        return true;
    });
}

}  // namespace st
