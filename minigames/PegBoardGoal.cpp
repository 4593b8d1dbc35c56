/*
 * Watches the board each frame during play and turns its state into a verdict; a stuck board is
 * refilled after a delay and watched again.
 */
#include "minigames/PegBoardGoal.h"

#include "core/Play.h"
#include "engine/core/Log.h"
#include "engine/core/RegisterClass.h"

void PegBoardGoal::Start() {
    if (!_board) _board = gameObject().GetComponent<Test>();
    if (!_board) st::Log::Error("PegBoardGoal on \"" + gameObject().name + "\" has no Test board to watch");
}

void PegBoardGoal::Update() {
    Test* board = _board.get();
    // A board with no pegs made yet is not judged, and _resetting keeps a stuck one from giving a
    // wrong verdict every frame.
    if (_given || _resetting || !play::Playing() || !board || board->_arrObject.empty()) return;
    if (board->PegsLeft() == 1) {
        _given = true;
        play::Verdict(true);
    } else if (!board->AnyJumpLeft()) {
        _resetting = true;
        play::Verdict(false);
        Invoke<&PegBoardGoal::ResetBoard>(kResetDelay);
    }
}

void PegBoardGoal::ResetBoard() {
    if (Test* board = _board.get()) board->ResetMap();
    // Cleared even when the board is gone, so the wait ends either way.
    _resetting = false;
}

void PegBoardGoal::Register() {
    ST_REGISTER(PegBoardGoal, _board).Method("ResetBoard", &PegBoardGoal::ResetBoard);
}
