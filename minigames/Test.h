#pragma once
// A peg-jumping board: n - 1 columns of n pegs, a cell apart and laid out from the board's own place, with
// one hole. A peg dragged over a neighbour (straight or diagonal) and let go on the hole two cells away
// jumps it, and the jumped peg leaves. The pegs are dragged by their own draggable answers; this only reads
// the press and the release. It gives no verdict itself (PegBoardGoal does).
#include <vector>

#include "engine/core/Engine.h"

namespace st {
class SpriteRenderer;
}

class Test : public st::Component {
  public:
    // Editor fields.
    st::Ref<st::Object> _objectDone;  // a peg: a sprite and a collider
    st::Ref<st::Object> _base;        // a board cell
    int _maxValue = 5;                // n: n - 1 columns, n rows

    // [column][row]; a hidden peg is a hole.
    std::vector<std::vector<st::Ref<st::Object>>> _arrObject;
    std::vector<std::vector<st::Ref<st::Object>>> _arrBase;

    void Start() override;
    void Update() override;
    int columns() const { return _maxValue - 1; }
    int rows() const { return _maxValue; }
    bool Peg(int i, int j) const;
    int PegsLeft() const;
    // A jump from (i, j) to the hole at (ti, tj) is allowed now; `mi`, `mj` get the jumped cell.
    bool CanJump(int i, int j, int ti, int tj, int& mi, int& mj) const;
    bool AnyJumpLeft() const;
    // Every peg back, the starting hole empty again.
    void ResetMap();
    static void Register();

  private:
    void CreateMap();
    bool DetectPosInArr(const st::Object& _object);
    void Process_1();
    void Lift(st::Object* peg);
    bool Inside(int i, int j) const { return i >= 0 && i < columns() && j >= 0 && j < rows(); }

    float _startPosX = -2;
    float _startPosY = -4;
    float _tempPosStartY = 0;
    st::Vec2 _temPosArrElement;
    st::Vec2 _tempPos;
    bool _pegPressed = false;  // the last press took a peg of this board
    st::Ref<st::SpriteRenderer> _lifted;
};
