#pragma once
// Lays its children out in rows of fixed cells, left to right, top to bottom, the rows centred; optionally
// grows its own height to hold every row (the content of a scroll view).
#include "engine/ui/Ui.h"

namespace st {

class UiGrid : public Component {
  public:
    static constexpr int kExecutionOrder = 50;  // before the scroll view reads the content's size

    Vec2 cellSize{100, 100};  // reference pixels
    Vec2 spacing{0, 0};
    int columns = 1;
    Vec2 padding{0, 0};  // left/right and top/bottom
    bool fitHeight = true;

    // Places the children now; done by itself whenever the child count changed.
    void Arrange();
    void Start() override { Arrange(); }
    void Update() override;
    static void Register();

  private:
    int arranged_ = -1;
};

}  // namespace st
