/*
 * Remembers what a press picked and how it looked, and at the release rocks that object if nothing
 * about it has changed. Update applies the tests in turn: same object, no new verdict, level still
 * open, a rockable picture with an unchanged look, and no dynamic body in the scene. The late
 * execution order matters, since the tests depend on the other components having already reacted.
 */
#include "mechanics/DefaultTapWobble.h"

#include "core/Play.h"
#include "engine/core/RegisterClass.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "mechanics/AnswerManagers.h"
#include "mechanics/TapWobble.h"

void DefaultTapWobble::Update() {
    int wrong = play::WrongVerdicts();
    bool won = play::Won();
    // A verdict shows as a change since the last frame. The stored values are renewed every frame,
    // before any return, or an old verdict would pass for a new one at a later tap.
    bool verdict = wrong != wrong_ || won != won_;
    wrong_ = wrong, won_ = won;
    const st::Input& in = engine().input();
    if (in.pointerPressed()) {
        pressed_ = play::Picked();
        if (st::Object* o = pressed_.get()) look_ = LookOf(*o);
    }
    st::Object* released = play::Released();
    if (!released) return;
    st::Object* pressed = pressed_.get();
    // Cleared so that one press serves one release at most.
    pressed_ = nullptr;
    if (released != pressed || verdict || !play::Playing() || play::AnswersDone()) return;
    // The looks are compared exactly, so even a tiny drag between press and release rules the
    // wobble out.
    if (!play::TappedOn(released) || !Rockable(*released) || !(LookOf(*released) == look_)) return;
    // Comes last because it goes through the objects of the whole scene.
    if (BodiesInPlay()) return;
    auto* wobble = released->GetComponent<TapWobble>();
    if (!wobble) {
        wobble = released->AddComponent<TapWobble>();
        // Marks the wobble as given here; with byTap set, Rockable would refuse the object at its
        // next tap.
        wobble->byTap = false;
    }
    wobble->Rock();
}

bool DefaultTapWobble::Rockable(const st::Object& o) const {
    if (!o.activeInHierarchy() || o.isDestroyed()) return false;
    auto* sr = o.GetComponent<st::SpriteRenderer>();
    if (!sr || !sr->enabled || !sr->sprite || sr->color.a <= 0) return false;
    st::Vec2 size = sr->bounds().size();
    if (size.x > maxSize || size.y > maxSize) return false;
    bool collider = false;
    for (auto& c : o.components()) {
        st::Component* p = c.get();
        if (auto* col = dynamic_cast<st::Collider2D*>(p)) {
            // One enabled collider is enough; a disabled one neither helps nor rules the object
            // out.
            collider = collider || col->enabled;
            continue;
        }
        if (p == sr || dynamic_cast<st::LineRenderer*>(p) || dynamic_cast<AnswerManagers*>(p)) continue;
        // A runtime wobble this class gave is its own; any other component is the object's own reaction
        // (a level's wobble with a line, a body that physics turns, a level's logic).
        if (auto* w = dynamic_cast<TapWobble*>(p); w && !w->byTap) continue;
        return false;
    }
    return collider;
}

bool DefaultTapWobble::BodiesInPlay() const {
    bool any = false;
    engine().ForEachObject([&any](st::Object& o) {
        if (any || o.isDestroyed() || !o.activeInHierarchy()) return;
        if (auto* rb = o.GetComponent<st::Rigidbody2D>();
            rb && rb->enabled && rb->type == st::BodyType::Dynamic)
            any = true;
    });
    return any;
}

DefaultTapWobble::Look DefaultTapWobble::LookOf(const st::Object& o) {
    Look l;
    l.position = o.transform.position();
    l.euler = o.transform.localEulerAngles();
    l.scale = o.transform.localScale();
    // Its own rocking is no change: a second tap during it rocks it again.
    if (auto* w = o.GetComponent<TapWobble>(); w && w->wobbling()) l.euler.z = 0;
    l.shown = o.activeInHierarchy();
    if (auto* sr = o.GetComponent<st::SpriteRenderer>()) {
        // A disabled renderer counts as having no sprite, so switching it on or off is a change of
        // look.
        l.sprite = sr->enabled ? sr->sprite : nullptr;
        l.r = sr->color.r, l.g = sr->color.g, l.b = sr->color.b, l.a = sr->color.a;
    }
    return l;
}

void DefaultTapWobble::Register() {
    ST_REGISTER(DefaultTapWobble, maxSize).Order(kExecutionOrder);
}
