/*
 * Waits until the slicer's picture is whole, then reports one right verdict to GameControllers and
 * stays quiet.
 */
#include "minigames/SlidingPictureGoal.h"

#include "core/GameControllers.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

void SlidingPictureGoal::Start() {
    if (!_slicer) _slicer = gameObject().GetComponent<AutoSpriteSlicer>();
    if (!_slicer) st::Log::Error("SlidingPictureGoal on \"" + gameObject().name + "\" has no AutoSpriteSlicer to watch");
}

void SlidingPictureGoal::Update() {
    GameControllers* c = GameControllers::Instance.get();
    AutoSpriteSlicer* slicer = _slicer.get();
    // A frame without a controller, or with _checkComplete set, leaves before _given is set, so
    // the report is postponed, not lost.
    if (_given || !c || c->_checkComplete || !slicer || !slicer->pictureWhole()) return;
    _given = true;
    c->EffectCheck(true, {0, 0}, true);
}

void SlidingPictureGoal::Register() {
    st::ClassRegistry::Get().Add<SlidingPictureGoal>("SlidingPictureGoal").Field("_slicer", &SlidingPictureGoal::_slicer);
}
