/*
 * Puts objects into the box one after another. A release selects something lying on the box, and
 * ObjectToBox then turns and shrinks it every frame until it is switched off and counted. The
 * selection in _objectSelected lasts between frames, and the count decides the win.
 */
#include "levels/LevelScript_37.h"

#include "core/Play.h"
#include "core/UiControllers.h"
#include "engine/core/RegisterClass.h"
#include "mechanics/DropOnTarget.h"

namespace {
constexpr float kBoxReach = 1.0f;   // strictly closer than this to the box goes in
constexpr float kTurnPerTick = 10;  // degrees a frame, not per second
constexpr float kGoneBelow = 0.2f;  // shrunk to this, it is in the box
}  // namespace

void LevelScript_37::Start() {
    if (UiControllers::Instance) UiControllers::Instance->CanDrag_TxtQuestion(true);
    _count = 0;
}

void LevelScript_37::Update() {
    if (!play::Playing() || !_theBox) return;
    st::Object* busy = _objectSelected.get();
    // Nothing new is selected while an object is still shrinking. One dropped meanwhile stays on
    // the box, and a later release finds it, since the search goes by position and not by what was
    // dragged.
    if (engine().input().pointerReleased() && (!busy || !busy->activeInHierarchy())) {
        if (_listAnswer)
            for (int i = 0; i < _listAnswer->transform.childCount(); ++i) {
                st::Object& child = _listAnswer->transform.GetChild(i)->gameObject();
                // A later child overrides an earlier one.
                if (child.activeInHierarchy() &&
                    drop::Distance(child, _theBox->transform.position().xy()) < kBoxReach)
                    _objectSelected = &child;
            }
        UiControllers* ui = UiControllers::Instance.get();
        if (ui && ui->txt_Question && ui->txt_Question->gameObject().activeInHierarchy()) {
            st::Vec3 p = engine().camera().ScreenToWorldPoint(ui->txt_Question->transform().position());
            // Checked after the children, so the question text takes precedence over any answer on
            // the box.
            if (drop::Distance(*_theBox, p.xy()) < kBoxReach)
                _objectSelected = &ui->txt_Question->gameObject();
        }
    }
    ObjectToBox(_objectSelected.get());
}

void LevelScript_37::ObjectToBox(st::Object* object) {
    if (!object || !object->activeInHierarchy()) return;
    st::Transform& t = object->transform;
    st::Vec3 e = t.localEulerAngles();
    t.SetLocalEulerAngles({e.x, e.y, e.z + kTurnPerTick});
    st::Vec3 s = t.localScale();
    // The scale loses 1 per second, so an object that starts at 1 takes about 0.8 seconds to reach
    // 0.2.
    if (s.x > kGoneBelow) {
        float dt = engine().deltaTime();
        t.SetLocalScale({s.x - dt, s.y - dt, 0});
        return;
    }
    // Switching it off lets the next release select another object and keeps this one from being
    // counted twice.
    object->SetActive(false);
    ++_count;
    // Inactive children still count here, so with three answers the fourth object in wins.
    int answers = _listAnswer ? _listAnswer->transform.childCount() : 0;
    // Every answer and the question text: one more than the answers.
    if (_count > answers) play::Verdict(true);
}

void LevelScript_37::Register() {
    ST_REGISTER(LevelScript_37, _listAnswer, _theBox);
}
