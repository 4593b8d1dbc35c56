/*
 * Handles picking, merging and growing for a group of objects. A press raises the picked object in
 * the drawing order, or marks it right if it is the last one; a release lowers it again and looks
 * for a neighbour to merge with. UpdateScale leaves the survivor in _currentObject and its goal
 * size in _valueScale, which Update then approaches frame by frame.
 */
#include "levels/LevelScript_3.h"

#include "core/Play.h"
#include "engine/core/RegisterClass.h"
#include "engine/render/SpriteRenderer.h"
#include "mechanics/AnswerManagers.h"

namespace {
constexpr int kLift = 5;  // drawn above the others while dragged
constexpr float kMergeDistance = 1.5f;
}  // namespace

void LevelScript_3::RaiseOrder(st::Object* o, int by) {
    if (auto* r = o ? o->GetComponent<st::SpriteRenderer>() : nullptr) r->sortingOrder += by;
}

void LevelScript_3::Update() {
    if (!play::Playing() || !_listobject) return;
    const st::Input& in = engine().input();
    int count = _listobject->transform.childCount();
    if (in.pointerPressed()) {
        // Growth pauses while the pointer is down and can go on only after a release.
        _isup = false;
        _currentObject = play::UnderPointer();
        if (st::Object* o = _currentObject.get()) {
            if (count == 1) {
                if (auto* a = o->GetComponent<AnswerManagers>()) a->_isRight = true;
            } else {
                RaiseOrder(o, kLift);
                _raised = o;
            }
        }
    }
    if (in.pointerReleased()) {
        // Only what the press raised comes down: lowering the last one after every drag would sink it
        // behind the basket.
        RaiseOrder(_raised.get(), -kLift);
        // Cleared so that a further release cannot lower the same object twice.
        _raised = nullptr;
        _currentObject = play::UnderPointer();
        _isup = true;
        if (_currentObject && count >= 2) {
            for (int i = 0; i < count; ++i) {
                UpdateScale(_currentObject.get(), &_listobject->transform.GetChild(i)->gameObject(),
                            kMergeDistance);
                // A goal other than 0 means a merge took place, so the search ends before a second
                // child is merged in the same release.
                if (_valueScale != 0) break;
            }
        }
    }
    if (st::Object* o = _currentObject.get(); o && _isup) {
        st::Vec3 s = o->transform.localScale();
        if (_valueScale > s.x) {
            // Each frame closes a tenth of the remaining gap: from 1.5 towards 1.83 the first
            // frame reaches about 1.53.
            st::Vec2 n = s.xy() + (st::Vec2{_valueScale, _valueScale} - s.xy()) * 0.1f;
            o->transform.SetLocalScale({n.x, n.y, 0});
        }
    }
}

void LevelScript_3::UpdateScale(st::Object* sel, st::Object* tgt, float minDistance) {
    if (!sel || !tgt || sel == tgt ||
        st::Vec2::Distance(sel->transform.position().xy(), tgt->transform.position().xy()) > minDistance) {
        _valueScale = 0;
        return;
    }
    float s = sel->transform.localScale().x, t = tgt->transform.localScale().x;
    // On equal scales the group's child, the target, survives.
    if (t >= s) {
        // A scale of 1 dropped onto 1.5 gives a goal of 1.5 + 1/3, about 1.83.
        _valueScale = t + s / 3;
        engine().Destroy(sel);
        _currentObject = tgt;
    } else {
        _valueScale = s + t / 3;
        engine().Destroy(tgt);
        _currentObject = sel;
    }
}

void LevelScript_3::Register() {
    ST_REGISTER(LevelScript_3, _listobject);
}
