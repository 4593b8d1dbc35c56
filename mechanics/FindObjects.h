#pragma once
// Find-the-objects levels: each object of the list, tapped, shows its mark (its first child), flashes the
// right effect over its picture in the top row, fills that picture with its own for good, and is renamed
// "DoneOB" so it cannot be found twice. The
// last find wins the level. A variant that first hides the objects builds on it through CheckChooseDone.
#include <vector>

#include "engine/core/Engine.h"

class FindObjects : public st::Component {
  public:
    static constexpr const char* kFound = "DoneOB";

    std::vector<st::Ref<st::Object>> _arrObject;
    int _numObject = 0;  // still to be found
    std::vector<st::Ref<st::Object>> _arrObjectShowTop;

    void Start() override;
    void Update() override;
    void CheckChooseDone();
    static void Register();

  protected:
    // The top row's picture `i` shows what was found, fitted to the slot's size.
    void FillSlot(size_t i, const st::Object& found);
    // A release this frame on what the last press picked, while the level is still open.
    bool ReleasedOnPick() const;
};
