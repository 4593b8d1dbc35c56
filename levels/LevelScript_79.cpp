/*
 * Moves its own object in the direction kept in _State. A press sets the state through ButtonDown,
 * ObjectControl turns it into a step, and a release sets it back to Idle. Done marks the answers
 * done, after which Update returns at once.
 */
#include "levels/LevelScript_79.h"

#include "core/Play.h"
#include "engine/core/RegisterClass.h"

void LevelScript_79::Update() {
    if (play::AnswersDone() || !play::Playing()) return;
    const st::Input& in = engine().input();
    // A lifted finger always stops the object, even when something emptied the pick meanwhile: nothing
    // may go on moving with no finger down.
    if (in.pointerReleased()) _State = Object_State::Idle;
    // Without a pick the direction is kept but no step is taken.
    if (!play::Picked()) return;
    // Read before the move, so the object already sets off in the frame of the press.
    if (in.pointerPressed()) ButtonDown();
    ObjectControl();
}

void LevelScript_79::ButtonDown() {
    const st::Object* picked = play::Picked();
    if (!picked) return;
    const std::string& name = picked->name;
    if (name == "Btn_Next")
        _State = Object_State::Right;
    else if (name == "Btn_Prev")
        _State = Object_State::Left;
    else if (name == "Btn_Up")
        _State = Object_State::Up;
    else if (name == "Btn_Down")
        _State = Object_State::Down;
}

void LevelScript_79::ObjectControl() {
    st::Vec3 step;
    switch (_State) {
        case Object_State::Left:
            step = {-1, 0, 0};
            break;
        case Object_State::Right:
            step = {1, 0, 0};
            break;
        case Object_State::Up:
            step = {0, 1, 0};
            break;
        case Object_State::Down:
            step = {0, -1, 0};
            break;
        case Object_State::Idle:
            return;
    }
    // The unit step scaled by frame time: a 0.05 s frame moves 0.1 units.
    transform().Translate(step * (engine().deltaTime() * kSpeed), st::Space::Self);
}

void LevelScript_79::Done() {
    play::SetAnswersDone();
    play::Verdict(true);
}

void LevelScript_79::Register() {
    ST_REGISTER(LevelScript_79).Method("Done", &LevelScript_79::Done);
}
