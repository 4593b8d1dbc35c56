#pragma once
// Who crossed the snow first: the animals are tapped in the order their trails were made. Each one tapped
// in turn shows its place; one tapped out of turn is a wrong try and the count starts over. A tap on an
// animal already counted changes nothing.
#include <vector>

#include "engine/core/Engine.h"

class SnowTrails : public st::Component {
  public:
    std::vector<st::Ref<st::Object>> _animals;  // in the order they crossed
    std::vector<st::Ref<st::Object>> _marks;    // the place shown on each, one for each animal

    void Start() override;
    void Update() override;
    int counted() const { return next_; }
    static void Register();

  private:
    void ShowMarks();

    int next_ = 0;
};
