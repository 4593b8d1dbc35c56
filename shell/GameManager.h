#pragma once
// Counts the openings of its scene and hands the count to the rating prompt.
#include "engine/ads/RatingPrompt.h"
#include "engine/core/Engine.h"

class GameManager : public st::Component {
  public:
    st::Ref<st::RatingPrompt> ratingPrompt;

    void Start() override { Init(); }
    void Init();
    static void Register();
};
