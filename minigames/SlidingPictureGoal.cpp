/*
 * Polls the slicer each frame and gives the right verdict once, when the picture is whole while
 * the game is playing.
 */
#include "minigames/SlidingPictureGoal.h"

#include "core/Play.h"
#include "engine/core/Log.h"
#include "engine/core/RegisterClass.h"

void SlidingPictureGoal::Start() {
    if (!_slicer) _slicer = gameObject().GetComponent<AutoSpriteSlicer>();
    if (!_slicer) st::Log::Error("SlidingPictureGoal on \"" + gameObject().name + "\" has no AutoSpriteSlicer to watch");
}

void SlidingPictureGoal::Update() {
    AutoSpriteSlicer* slicer = _slicer.get();
    // Once _given is set, a picture that stays whole gives no second verdict.
    if (_given || !play::Playing() || !slicer || !slicer->pictureWhole()) return;
    _given = true;
    play::Verdict(true);
}

void SlidingPictureGoal::Register() {
    ST_REGISTER(SlidingPictureGoal, _slicer);
}
