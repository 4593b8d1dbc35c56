#pragma once
// The screen-space UI: a canvas laid out in a 720 x 1280 reference resolution with anchors and pivots,
// scaled to the screen. At run time an element's position is its pivot in screen pixels.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLayout.h"

namespace st {

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;
    bool dragging = false;
};

enum class Anchor { Center, Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight, Stretch };
template <>
struct EnumNames<Anchor> {
    static constexpr std::pair<const char*, Anchor> values[] = {
        {"center", Anchor::Center},          {"top", Anchor::Top},
        {"bottom", Anchor::Bottom},          {"left", Anchor::Left},
        {"right", Anchor::Right},            {"top-left", Anchor::TopLeft},
        {"top-right", Anchor::TopRight},     {"bottom-left", Anchor::BottomLeft},
        {"bottom-right", Anchor::BottomRight}, {"stretch", Anchor::Stretch}};
};

template <>
struct EnumNames<TextAlign> {
    static constexpr std::pair<const char*, TextAlign> values[] = {
        {"top-left", TextAlign::TopLeft}, {"top", TextAlign::Top},       {"top-right", TextAlign::TopRight},
        {"left", TextAlign::Left},        {"center", TextAlign::Center}, {"right", TextAlign::Right},
        {"bottom-left", TextAlign::BottomLeft}, {"bottom", TextAlign::Bottom}, {"bottom-right", TextAlign::BottomRight}};
};

// The root of a screen-space UI tree.
class Canvas : public Component {
public:
    int sortingOrder = 0;  // canvases draw in this order, then in creation order
    static void Register();
};

// Placement of a UI element inside its parent's rectangle, in reference pixels.
class UiRect : public Component {
public:
    Anchor anchor = Anchor::Center;
    Vec2 pos;                 // pivot offset from the anchor point; for "stretch", unused
    Vec2 size{100, 100};      // for "stretch": the inset on each side (x left/right, y top/bottom)
    Vec2 pivot{0.5f, 0.5f};
    // In screen pixels after layout, before the object's own scale.
    Vec2 rectSize() const { return rectSize_; }
    // Screen rectangle of the element with its scale, as pointer hits see it.
    void ScreenRect(Vec2& min, Vec2& max) const;
    bool Contains(Vec2 screen) const;
    static void Register();

private:
    friend class UiSystem;
    Vec2 rectSize_;
};

// A graphic that pointer hits can land on.
class UiGraphic : public Component {
public:
    Color color;
    bool raycastTarget = true;
};

class UiImage : public UiGraphic {
public:
    DrawRole drawRole() const override { return DrawRole::UiImage; }
    const Sprite* sprite = nullptr;
    // Above 0: drawn nine-sliced, this many source pixels in from every side kept at their natural size,
    // so a big panel's solid middle is one opaque quad and only its rim is blended.
    float border = 0;
    // A border that does not fit the sprite is an error in the data: logged, and the picture drawn whole.
    void Awake() override;
    static void Register();
};

class UiText : public UiGraphic {
public:
    DrawRole drawRole() const override { return DrawRole::UiText; }
    std::string text;
    float fontSize = 40;  // reference pixels
    TextAlign align = TextAlign::Center;
    bool wrap = true;
    static void Register();
};

// A persistent click binding from data: "@Path:Type.Method", with an optional int.
struct ButtonBinding {
    Ref<Component> target;
    std::string method;
    std::optional<int> arg;
};
template <>
struct FieldTraits<ButtonBinding> {
    static ButtonBinding Read(const Json& j, FieldReader& r);
    static ButtonBinding Copy(const ButtonBinding& b, const CopyMap& map);
};

class UiButton : public Component {
public:
    std::vector<ButtonBinding> onClick;  // from data, run before the listeners added in code
    bool interactable = true;
    void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    // Runs the bindings and listeners in order (a click).
    void Click();
    bool ReceivesPointerEvents() const override { return true; }
    static void Register();

private:
    std::vector<std::function<void()>> listeners_;
};

// Small named tweens of scale, alpha and rotation ("Scale" on buttons: a short pop).
struct AnimClip {
    std::string name;
    float duration = 0.2f;
    std::vector<float> scale;     // multipliers of the resting scale, spread evenly over the duration
    std::vector<float> alpha;     // multipliers of the resting alpha
    std::vector<float> rotation;  // degrees added about z
    bool loop = false;            // starts over at its end: idle motion that runs until another state plays
};
template <>
struct FieldTraits<AnimClip> {
    static AnimClip Read(const Json& j, FieldReader& r);
    static AnimClip Copy(const AnimClip& c, const CopyMap&) { return c; }
};

class UiAnim : public Component {
public:
    std::vector<AnimClip> states;
    std::string autoplay;  // state played on the first frame
    bool Play(const std::string& state);
    bool playing() const { return current_ != nullptr; }
    void Start() override;
    void Update() override;
    static void Register();

private:
    void Apply(float t);
    const AnimClip* current_ = nullptr;
    float elapsed_ = 0;
    Vec3 restScale_{1, 1, 1};
    Vec3 restEuler_;
    float restAlpha_ = 1;
};

class UiSystem {
public:
    explicit UiSystem(Engine& engine) : engine_(engine) {}

    // Lays out every canvas (after a screen resize), or one newly made tree.
    void Layout();
    void LayoutTree(Object& root);
    float scaleFactor() const;

    // Step 4 of a frame: pointer-down, drag, release and click for every pointer.
    void ProcessPointers();
    // A pointer-target element lies under the primary pointer.
    bool IsPointerOverUi() const;
    // The topmost pointer-target graphic at a screen point, or nullptr.
    UiGraphic* HitTest(Vec2 screen) const;
    // The element a press at a screen point would go to (the hit graphic or the nearest parent that takes
    // pointer events), or nullptr. A platform uses it to act inside the browser's own event.
    Object* PointerTargetAt(Vec2 screen) const;
    Object* selected() const { return selected_.get(); }
    void SetSelected(Object* o) { selected_ = o; }
    void OnObjectsDestroyed() {}
    // Canvases in drawing order.
    void Canvases(std::vector<Canvas*>& out) const;

private:
    struct PointerState {
        int id;
        Ref<Object> pressTarget;
        Ref<Object> dragTarget;
        Vec2 pressPos;
        bool dragging = false;
    };
    void LayoutElement(Object& o, Vec2 parentMin, Vec2 parentSize, float scale);
    Object* HandlerFor(Object* hit) const;
    Engine& engine_;
    std::vector<PointerState> pointers_;
    Ref<Object> selected_;
};

}  // namespace st
