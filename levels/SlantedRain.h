#pragma once
// Rain blown aslant by the wind, and a garden umbrella that slides along the lawn. The umbrella keeps dry
// only what lies downwind of it, along the slant of the rain: its dry patch is beside it, not under it. Let
// go so that its shelter covers the cat on the bench, it is won; let go straight over the cat, the rain
// still reaches it, a wrong try.
#include <vector>

#include "engine/core/Engine.h"

class SlantedRain : public st::Component {
  public:
    st::Ref<st::Object> _umbrella;  // its pivot at the foot of the pole, on the ground
    st::Ref<st::Object> _cat;       // its pivot at its feet
    st::Ref<st::Object> _dry;       // the dry patch on the lawn, moved with the umbrella
    st::Ref<st::Object> _drips;     // shown while the cat is in the rain
    st::Ref<st::Object> _drop;      // one streak, copied for the rain
    int _drops = 40;
    float _slope = 0.8f;          // the rain's sideways move for each unit it falls (to the right)
    float _fallSpeed = 5.5f;      // world units a second, downwards
    float _canopyHeight = 2.28f;  // the rim of the umbrella above its foot
    float _canopyHalf = 1.05f;
    float _catHalf = 0.35f;   // the part of the cat that must stay dry, either side of its middle
    float _catHeight = 0.5f;  // the height of that part above the cat's feet
    float _overCat = 0.45f;   // an umbrella foot this close to the cat's stands straight over it
    float _rainTop = 3.0f;
    float _minX = -2.3f, _maxX = 2.3f;

    void Start() override;
    void Update() override;
    // Whether the umbrella, its foot at `x`, keeps the cat dry.
    bool Shelters(float x) const;
    bool catDry() const;
    static void Register();

  private:
    void Rain();
    void LetGo();

    std::vector<st::Ref<st::Object>> streaks_;
    float grab_ = 0;  // the umbrella's x less the finger's, while it is held
    bool held_ = false;
    double t_ = 0;
};
