#include "minigames/WhackAMole.h"

#include <algorithm>

#include "core/Play.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RegisterClass.h"

namespace {
constexpr float kRiseStep = 0.1f;   // of the remaining way, each frame
constexpr float kRisen = 0.004f;    // world units: half a pixel on a 1280-pixel-high screen
constexpr float kDragSpeed = 0.1f;  // screens per second: slower than this is no drag
constexpr int kRaise = 5;           // sorting orders a dragged mole comes forward by
constexpr int kRaiseBelow = 5;      // a mole from this order up is in front already
}  // namespace

void WhackAMole::Start() {
    auto fail = [&](const std::string& why) { st::Log::Error("WhackAMole on \"" + gameObject().name + "\": " + why); };
    size_t given = _arrHole.size();
    std::erase_if(_arrHole, [](const st::Ref<st::Object>& h) { return !h; });
    if (_arrHole.size() != given) fail("an entry of _arrHole is empty");
    if (!_mole) return fail("_mole is not set");
    if (_arrHole.empty()) return fail("_arrHole has no holes");
    // With one hole the mole can only go back into it.
    if (_arrHole.size() < 2) fail("needs at least two holes, has one");
    if (!_hammer) fail("_hammer is not set, so the mole cannot be caught");
    _ready = true;
    rd = st::Random::Range(0, static_cast<int>(_arrHole.size()));
    tempRd = rd;
    _mole->transform.SetPosition(_arrHole[static_cast<size_t>(rd)]->transform.position());
    moleSprite = _mole->GetComponent<st::SpriteRenderer>();
}

void WhackAMole::Update() {
    StepDrops();
    if (!_ready || !_mole || _checkDone || play::Won()) return;
    const st::Input& in = engine().input();
    if (st::Object* picked = play::Picked()) {
        if (picked->name == _mole->name) {
            st::SpriteRenderer* r = moleSprite.get();
            if (in.pointerHeld() && play::DragSpeed() > kDragSpeed && r && r->sortingOrder < kRaiseBelow) {
                r->sortingOrder += kRaise;
                _raised = true;
            }
            if (in.pointerReleased()) {
                if (_raised && r) r->sortingOrder -= kRaise;
                _raised = false;
                st::Vec2 p = in.pointerPosition();
                st::Vec2 finger = engine().camera().ScreenToWorldPoint({p.x, p.y, 10}).xy();
                if (OnHammer(finger)) {
                    _checkDone = true;
                    play::Verdict(true, _hammer->transform.position().xy());
                } else {
                    Jump();
                }
            }
        } else if (in.pointerReleased()) {
            Jump();
        }
    }
    MoleShowRandom();
}

// Within reach of the hammer's middle, or anywhere on its picture (turned with it): a player aims at the
// picture, head or handle, not at its middle.
bool WhackAMole::OnHammer(st::Vec2 finger) const {
    if (!_hammer) return false;
    st::Vec2 m = _mole->transform.position().xy();
    if (st::Vec2::Distance(m, _hammer->transform.position().xy()) < kCatchReach) return true;
    auto* picture = _hammer->GetComponent<st::SpriteRenderer>();
    if (!picture || !picture->sprite) return false;
    const st::Sprite& sp = *picture->sprite;
    auto on = [&](st::Vec2 w) {
        st::Vec3 l = _hammer->transform.InverseTransformPoint({w.x, w.y, 0});
        float x0 = -sp.pivot.x * sp.size.x, y0 = -sp.pivot.y * sp.size.y;
        return l.x >= x0 && l.x <= x0 + sp.size.x && l.y >= y0 && l.y <= y0 + sp.size.y;
    };
    return on(finger) || on(m);
}

void WhackAMole::Jump() {
    LeaveDropBehind();
    const int holes = static_cast<int>(_arrHole.size());
    if (holes < 2) {
        rd = 0;
    } else {
        do rd = st::Random::Range(0, holes);
        while (rd == tempRd);
    }
    if (st::Object* hole = _arrHole[static_cast<size_t>(rd)].get()) _mole->transform.SetPosition(hole->transform.position());
}

void WhackAMole::MoleShowRandom() {
    tempRd = rd;
    st::Object* hole = _arrHole[static_cast<size_t>(rd)].get();
    if (!hole) return;
    st::Vec2 h = hole->transform.position().xy();
    st::Vec2 goal{h.x, h.y + kRise};
    st::Vec2 p = _mole->transform.position().xy();
    // Within half a pixel it has risen: it rests there instead of creeping on by less than a pixel a frame
    // for seconds, each frame drawn again.
    st::Vec2 n = st::Vec2::Distance(p, goal) < kRisen ? goal : p + (goal - p) * kRiseStep;
    if (n.x != p.x || n.y != p.y) _mole->transform.SetPosition({n.x, n.y, 0});
}

// The mole itself is already in its new hole; a copy of its picture sinks and fades where it was, so the
// player sees it duck rather than vanish.
void WhackAMole::LeaveDropBehind() {
    st::SpriteRenderer* r = moleSprite.get();
    if (!r || !r->sprite || !r->enabled) return;
    st::Object* picture = engine().CreateObject(_mole->name + "_Drop");
    picture->transform.SetPosition(_mole->transform.position());
    picture->transform.SetEulerAngles(_mole->transform.eulerAngles());
    picture->transform.SetLocalScale(_mole->transform.lossyScale());
    auto* copy = picture->AddComponent<st::SpriteRenderer>();
    copy->sprite = r->sprite;
    copy->color = r->color;
    copy->sortingLayer = r->sortingLayer;
    copy->sortingOrder = r->sortingOrder;
    copy->flipX = r->flipX;
    copy->flipY = r->flipY;
    _drops.push_back({picture, picture->transform.position(), r->color.a, 0});
}

void WhackAMole::StepDrops() {
    float dt = engine().deltaTime();
    std::erase_if(_drops, [&](Drop& d) {
        st::Object* o = d.picture.get();
        if (!o) return true;
        d.elapsed += dt;
        float t = std::min(1.f, d.elapsed / kDropTime);
        o->transform.SetPosition(d.from - st::Vec3{0, kRise * t * t, 0});  // speeding up as it falls
        if (auto* r = o->GetComponent<st::SpriteRenderer>()) r->color.a = d.alpha * (1 - t);
        if (t < 1) return false;
        engine().Destroy(o);
        return true;
    });
}

// The sinking pictures are top-level objects: they go with the level even halfway down.
void WhackAMole::OnDestroy() {
    for (auto& d : _drops) engine().Destroy(d.picture.get());
    _drops.clear();
}

void WhackAMole::Register() {
    ST_REGISTER(WhackAMole, _arrHole, _mole, _hammer);
}
