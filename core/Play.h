#pragma once
// What level code asks of the play scene's controller, behind a header that does not change when the
// controller does: whether the level is still being played, what the press picked, taps, drags and the
// verdict. Every call is safe without a controller (outside the play scene, in tests): it reads as
// "not playing" and does nothing.
#include "engine/core/Math.h"

namespace st {
class Object;
}

namespace play {

// The play scene's controller is there (the level may be won already).
bool InPlay();
// A controller is there and no right verdict has ended the level yet.
bool Playing();
// A controller is there and the level is won (its complete panel is on the way).
bool Won();

// What the last press picked (null when nothing, when the press was on the UI, or after TakePick).
st::Object* Picked();
// The picked object on the frame the pointer is released, else null.
st::Object* Released();
// Released on `object` after a press that picked it, the pointer within a tap's reach of where it went down.
bool TappedOn(const st::Object* object);
// Empties the pick, so that one release acts once (components later in the frame see nothing picked).
void TakePick();
// The object under the pointer now, by the same pick rule as a press (the last finger when several are down).
st::Object* UnderPointer();
// Picks again as a press would (a second finger pressing while the first holds).
void PickAgain();
// How far the pointer moved since the last call, in screen fractions (0 unless it is held).
float DragSpeed();

// The verdict, its effect shown at `at` (world units; the screen's centre for {0, 0}). A right verdict
// ends the level; after the first one, later verdicts are ignored.
void Verdict(bool right, st::Vec2 at = {0, 0});
// The same, with `at` in screen pixels.
void VerdictAtScreen(bool right, st::Vec2 at);
// The verdict only if the release was a tap, not the end of a drag.
void VerdictOnTap(bool right, st::Vec2 at);
// Wrong verdicts since the level started.
int WrongVerdicts();
// True once after each wrong verdict (a level that reacts to a wrong answer takes it).
bool TakeWrong();

// Draggable answers: once done they stop reacting; once dragging is stopped they no longer follow.
bool AnswersDone();
void SetAnswersDone();
bool DragStopped();
void StopDragging();
// Moves `object` with the pointer, keeping where it was grabbed.
void Drag(st::Object& object);
// Scales `object` with a two-finger pinch or the wheel, between the two sizes.
void Scale(st::Object& object, float minSize, float maxSize);

// The press animation and click of the play screen's buttons (keypads).
void ButtonAnim();
// How long a right answer's consequence plays before the complete card, fingers held (a level's payoff
// sets it as the level is made; a short default otherwise).
void SetPayoffSeconds(float seconds);
// The right verdict's effect template, for a level that shows it elsewhere too (null when none).
st::Object* RightEffect();

}  // namespace play
