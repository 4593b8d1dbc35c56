/*
 * Compares the level's count of wrong verdicts with the last one seen and, when it differs, looks
 * up each bound method by name and calls it.
 */
#include "mechanics/OnWrongVerdict.h"

#include "core/Play.h"
#include "engine/core/RegisterClass.h"

void OnWrongVerdict::Start() {
    if (play::InPlay()) _seen = play::WrongVerdicts();
}

void OnWrongVerdict::Update() {
    if (!play::InPlay() || play::WrongVerdicts() == _seen) return;
    // Noted before the win test, so a change seen after a win is dropped, not kept for later.
    _seen = play::WrongVerdicts();
    if (play::Won()) return;
    auto calls = _calls;  // a call may change this component
    for (auto& b : calls)
        if (st::Component* target = b.target.get())
            if (auto* m = target->classInfo().FindMethod(b.method)) m->call(*target, b.arg);
}

void OnWrongVerdict::Register() {
    ST_REGISTER(OnWrongVerdict, _calls).Order(kExecutionOrder);
}
