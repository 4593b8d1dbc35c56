#pragma once
// The play scene's answer to a tap that nothing else answered: a touchable picture of the level that was
// tapped, gave no verdict and did not change rocks and clicks (a TapWobble it is given then), so no object
// of any level reads as broken. A level's own reaction always comes first: an object with a component of
// its own (a TapWobble that says a line, a level's logic), a verdict, a pick the level took or any change
// to the object on that tap leave it alone. Large scenery and hidden pictures never rock, and nothing
// does while a body falls or walks in the scene: a turned platform would shove what stands on it.
#include "engine/core/Engine.h"

class DefaultTapWobble : public st::Component {
  public:
    // After the level, its answers and their verdicts, so it sees what they made of the tap.
    static constexpr int kExecutionOrder = 1500;
    float maxSize = 3.2f;  // world units; a picture wider or taller than this is scenery

    void Update() override;
    // Whether a tap on `object` may get the default wobble at all (its looks aside).
    bool Rockable(const st::Object& object) const;
    static void Register();

  private:
    struct Look {
        st::Vec3 position, euler, scale;
        const void* sprite = nullptr;
        bool shown = false;
        float r = 0, g = 0, b = 0, a = 0;
        bool operator==(const Look&) const = default;
    };
    static Look LookOf(const st::Object& object);
    bool BodiesInPlay() const;

    st::Ref<st::Object> pressed_;  // what the press picked, and how it looked once the level had seen it
    Look look_;
    int wrong_ = 0;
    bool won_ = false;
};
