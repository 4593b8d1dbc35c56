/*
 * Places a grid's children in fixed cells and can size the grid's own rectangle to the rows. Start
 * and Update both lead to Arrange; Update calls it only when the child count differs from the last
 * pass, so a changed cell size or column count needs an explicit Arrange.
 */
#include "engine/ui/Grid.h"

#include <algorithm>

namespace st {

void UiGrid::Arrange() {
    Transform& t = transform();
    int n = t.childCount();
    int cols = std::max(1, columns);
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
    int rows = (n + cols - 1) / cols;
    float width = static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x;
    for (int i = 0; i < n; ++i) {
        auto* r = t.GetChild(i)->gameObject().GetComponent<UiRect>();
        // A child without a rectangle still uses up its cell.
        if (!r) continue;
        int row = i / cols, col = i % cols;
        r->anchor = Anchor::Top;
        r->pivot = {0.5f, 0.5f};
        r->size = cellSize;
        // Two 100-wide columns spaced by 10 make a width of 210, with centres at -55 and 55.
        r->pos = {-width / 2 + cellSize.x / 2 + static_cast<float>(col) * (cellSize.x + spacing.x),
                  -(padding.y + cellSize.y / 2 + static_cast<float>(row) * (cellSize.y + spacing.y))};
    }
    if (fitHeight)
        if (auto* own = gameObject().GetComponent<UiRect>(); own && own->anchor != Anchor::Stretch)
            own->size.y = 2 * padding.y + static_cast<float>(rows) * cellSize.y +
                          static_cast<float>(std::max(0, rows - 1)) * spacing.y;
    engine().ui().LayoutTree(gameObject());
    arranged_ = n;
}

void UiGrid::Update() {
    if (transform().childCount() != arranged_) Arrange();
}

void UiGrid::Register() {
    ClassRegistry::Get()
        .Add<UiGrid>("UiGrid", kExecutionOrder)
        .Field("cell", &UiGrid::cellSize)
        .Field("spacing", &UiGrid::spacing)
        .Field("columns", &UiGrid::columns)
        .Field("padding", &UiGrid::padding)
        .Field("fitHeight", &UiGrid::fitHeight)
        .Method("Arrange", &UiGrid::Arrange);
}

}  // namespace st
