/*
 * Compares the controller's count of wrong verdicts with the last one seen and, on a change, looks
 * up each bound method by name and calls it on its target.
 */
#include "mechanics/OnWrongVerdict.h"

#include "core/GameControllers.h"
#include "engine/core/Registry.h"

void OnWrongVerdict::Start() {
    // Verdicts counted before the first frame are not answered.
    if (GameControllers* c = GameControllers::Instance.get()) _seen = c->wrongVerdicts;
}

void OnWrongVerdict::Update() {
    GameControllers* c = GameControllers::Instance.get();
    if (!c || c->wrongVerdicts == _seen) return;
    // Stored before the calls, so several verdicts since the last frame lead to a single run.
    _seen = c->wrongVerdicts;
    if (c->_checkComplete) return;
    auto calls = _calls;  // a call may change this component
    for (auto& b : calls)
        if (st::Component* target = b.target.get())
            if (auto* m = target->classInfo().FindMethod(b.method)) m->call(*target, b.arg);
}

void OnWrongVerdict::Register() {
    st::ClassRegistry::Get().Add<OnWrongVerdict>("OnWrongVerdict", kExecutionOrder).Field("_calls", &OnWrongVerdict::_calls);
}
