#pragma once
// The verdict of a peg board level: right when one peg is left. A board with more pegs and no jump left is
// a wrong verdict, and a moment later the board starts again, so a stuck board is never a dead end.
#include "engine/core/Engine.h"
#include "minigames/Test.h"

class PegBoardGoal : public st::Component {
  public:
    static constexpr float kResetDelay = 1.0f;  // time to see the stuck board before it fills again

    st::Ref<Test> _board;  // empty: the one on this object

    void Start() override;
    void Update() override;
    void ResetBoard();
    bool resetting() const { return _resetting; }
    static void Register();

  private:
    bool _given = false;
    bool _resetting = false;
};
