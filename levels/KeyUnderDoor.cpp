/*
 * Follows a key from the lock to the paper, out to this side and back to the keyhole, with four
 * flags holding its state and the paper's. Update drags what is held and hands each release to
 * Release, which makes the moves between states. A key pushed out with no paper below is restored
 * by the delayed KeyBack.
 */
#include "levels/KeyUnderDoor.h"

#include "core/Play.h"
#include "engine/core/RegisterClass.h"
#include "engine/render/SpriteRenderer.h"
#include "mechanics/DropOnTarget.h"

namespace {
bool Is(const st::Object* o, const st::Ref<st::Object>& r) {
    return o && r && o == r.get();
}
void Put(st::Object& o, st::Vec2 at) {
    o.transform.SetPosition({at.x, at.y, 0});
}
}  // namespace

void KeyUnderDoor::Start() {
    if (_paper) paperHome_ = _paper->transform.position();
    if (_pencil) pencilHome_ = _pencil->transform.position();
    st::SetShown(_key, false);
    st::SetShown(_keyEnd, true);
    SetOrder(kFreeOrder);
}

void KeyUnderDoor::SetOrder(int order) {
    if (auto* r = _paper ? _paper->GetComponent<st::SpriteRenderer>() : nullptr) r->sortingOrder = order;
}

void KeyUnderDoor::Update() {
    if (!play::Playing() || !_paper || !_pencil || !_key || !_keyhole || !_gap) return;
    st::Object* picked = play::Picked();
    // The key can be dragged only once it is out.
    if (engine().input().pointerHeld() && picked &&
        (Is(picked, _paper) || Is(picked, _pencil) || (keyOut_ && Is(picked, _key)))) {
        play::Drag(*picked);
        // While still under the door, the paper keeps its lower order, so it is drawn behind the
        // door as it is pulled.
        if (Is(picked, _paper) && !paperUnder_) SetOrder(kFreeOrder);
    }
    // Release may end play with a verdict, so Playing() is asked again below; otherwise the key
    // could be moved from the keyhole back to the paper.
    if (st::Object* let = play::Released()) Release(*let);
    // Out on this side, the key lies on the paper wherever the paper goes, until a finger takes it.
    if (keyOut_ && !(engine().input().pointerHeld() && Is(play::Picked(), _key)) && play::Playing())
        Put(*_key, _paper->transform.position().xy() + _keyOnPaper);
}

void KeyUnderDoor::Release(st::Object& o) {
    if (Is(&o, _paper)) {
        st::Vec2 gap = _gap->transform.position().xy();
        // Pulled out means below the gap and far enough from it: with the gap at y = -1, a paper
        // let go straight below at -1.4 is out, at -1.2 it is not.
        bool pulled = o.transform.position().y < gap.y && drop::Distance(o, gap) > _pullOut;
        if (paperUnder_ && pulled) {
            // Out from under the door, with whatever fell on its far half.
            paperUnder_ = false;
            SetOrder(kFreeOrder);
            o.transform.SetPosition(paperHome_);
            if (keyOnPaper_) {
                keyOnPaper_ = false;
                keyOut_ = true;
                Put(*_key, paperHome_.xy() + _keyOnPaper);
                st::SetShown(_key, true);
            }
        } else if (paperUnder_ || (!keyOut_ && drop::Distance(o, gap) < _reach)) {
            // Reached by a paper not pulled far enough, which snaps back, or by one let go near
            // the gap before the key is out.
            paperUnder_ = true;
            SetOrder(kUnderOrder);
            Put(o, _gap->transform.position().xy());
        } else {
            o.transform.SetPosition(paperHome_);
        }
    } else if (Is(&o, _pencil)) {
        // The shown key end stands for a key in the lock, so a second push does nothing while it
        // is hidden.
        bool inLock = _keyEnd && _keyEnd->activeSelf();
        if (inLock && drop::Distance(o, *_keyhole) < _reach) {
            st::SetShown(_keyEnd, false);
            if (paperUnder_) {
                keyOnPaper_ = true;
            } else {
                keyLost_ = true;
                play::Verdict(false, _keyhole->transform.position().xy());
                Invoke<&KeyUnderDoor::KeyBack>(_keyBackSeconds);
            }
        }
        o.transform.SetPosition(pencilHome_);
    } else if (keyOut_ && Is(&o, _key)) {
        // A miss needs no handling: Update lays the key back on the paper.
        if (drop::Distance(o, *_keyhole) < _reach) {
            Put(o, _keyhole->transform.position().xy());
            play::Verdict(true, _keyhole->transform.position().xy());
        }
    }
}

void KeyUnderDoor::KeyBack() {
    // Without a lost key the call does nothing, so it cannot show a second key in the lock.
    if (!keyLost_) return;
    keyLost_ = false;
    st::SetShown(_keyEnd, true);
}

void KeyUnderDoor::Register() {
    ST_REGISTER(KeyUnderDoor, _paper, _pencil, _key, _keyEnd, _keyhole, _gap, _reach, _pullOut,
                _keyBackSeconds, _keyOnPaper)
        .Method("KeyBack", &KeyUnderDoor::KeyBack);
}
