/*
 * Passes level code's questions and orders on to the play controller. No state is kept here: the
 * pick, the verdict flags and the drag flags all live in the controller, so every caller shares
 * them. The controller is looked up again on each call, so its coming or going between calls is
 * noticed.
 */
#include "core/Play.h"

#include "core/GameControllers.h"

namespace play {
namespace {
GameControllers* Controller() {
    return GameControllers::Instance.get();
}
}  // namespace

bool InPlay() {
    return Controller() != nullptr;
}

bool Playing() {
    GameControllers* c = Controller();
    return c && !c->_checkComplete;
}

bool Won() {
    GameControllers* c = Controller();
    // Not the opposite of Playing: without a controller both are false.
    return c && c->_checkComplete;
}

st::Object* Picked() {
    GameControllers* c = Controller();
    return c ? c->_curentObject.get() : nullptr;
}

st::Object* Released() {
    GameControllers* c = Controller();
    return c && c->engine().input().pointerReleased() ? c->_curentObject.get() : nullptr;
}

bool TappedOn(const st::Object* object) {
    GameControllers* c = Controller();
    // The null test on `object` matters, since Released() is null on most frames and would equal a
    // null argument.
    return object && c && Released() == object && c->ReleaseIsTap();
}

void TakePick() {
    // Picked, Released and TappedOn all read this one field, so clearing it silences them together
    // until something is picked again.
    if (GameControllers* c = Controller()) c->_curentObject = nullptr;
}

st::Object* UnderPointer() {
    GameControllers* c = Controller();
    return c ? c->ChooseObject() : nullptr;
}

void PickAgain() {
    if (GameControllers* c = Controller()) c->TouchDown();
}

float DragSpeed() {
    GameControllers* c = Controller();
    // Each call measures from the one before, so a second caller in the same frame gets only what
    // is left of the movement.
    return c ? c->GetSpeedMouseDrag() : 0;
}

void Verdict(bool right, st::Vec2 at) {
    // The last argument tells EffectCheck the units of `at`: true for world units here, false for
    // screen pixels in VerdictAtScreen.
    if (GameControllers* c = Controller()) c->EffectCheck(right, at, true);
}

void VerdictAtScreen(bool right, st::Vec2 at) {
    if (GameControllers* c = Controller()) c->EffectCheck(right, at, false);
}

void VerdictOnTap(bool right, st::Vec2 at) {
    if (GameControllers* c = Controller()) c->TouchUp(right, at);
}

int WrongVerdicts() {
    GameControllers* c = Controller();
    return c ? c->wrongVerdicts : 0;
}

bool TakeWrong() {
    GameControllers* c = Controller();
    if (!c || !c->_checkFalse) return false;
    // Clearing the flag gives the wrong answer to the first caller only. Being a bool, it cannot
    // tell two wrong verdicts from one; WrongVerdicts has the count.
    c->_checkFalse = false;
    return true;
}

bool AnswersDone() {
    GameControllers* c = Controller();
    return c && c->_checkDone;
}

void SetAnswersDone() {
    if (GameControllers* c = Controller()) c->_checkDone = true;
}

bool DragStopped() {
    GameControllers* c = Controller();
    return c && c->_stopDrag;
}

void StopDragging() {
    if (GameControllers* c = Controller()) c->_stopDrag = true;
}

void Drag(st::Object& object) {
    if (GameControllers* c = Controller()) c->DragObject(&object);
}

void Scale(st::Object& object, float minSize, float maxSize) {
    if (GameControllers* c = Controller()) c->ScaleControl(&object, minSize, maxSize);
}

void ButtonAnim() {
    if (GameControllers* c = Controller()) c->ButtonAnim();
}

void SetPayoffSeconds(float seconds) {
    if (GameControllers* c = Controller()) c->SetPayoffSeconds(seconds);
}

st::Object* RightEffect() {
    GameControllers* c = Controller();
    return c ? c->_effectRight.get() : nullptr;
}

}  // namespace play
