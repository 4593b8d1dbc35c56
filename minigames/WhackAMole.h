#pragma once
// A mole that dodges: every press on anything pickable, once let go, sends it down and up in another hole,
// so tapping it never works. Carried to the hammer with a press that started on it, it is caught: right. A
// drop counts when the finger or the mole ends on the hammer's picture, or the mole within reach of it.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"

class WhackAMole : public st::Component {
  public:
    static constexpr float kCatchReach = 0.5f;  // the mole let go closer than this to the hammer is caught
    static constexpr float kRise = 0.8f;        // how far above its hole the mole peeks out
    static constexpr float kDropTime = 0.15f;   // seconds the picture left behind takes to sink

    // Editor fields.
    std::vector<st::Ref<st::Object>> _arrHole;  // at least two
    st::Ref<st::Object> _mole;                  // pickable, dragged by the template
    st::Ref<st::Object> _hammer;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    int hole() const { return rd; }
    bool caught() const { return _checkDone; }
    static void Register();

  private:
    struct Drop {
        st::Ref<st::Object> picture;
        st::Vec3 from;
        float alpha = 1;
        float elapsed = 0;
    };

    void Jump();
    bool OnHammer(st::Vec2 finger) const;
    void MoleShowRandom();
    void LeaveDropBehind();
    void StepDrops();

    bool _checkDone = false;
    int rd = 0;
    int tempRd = 0;
    st::Ref<st::SpriteRenderer> moleSprite;
    bool _raised = false;  // the sorting order was raised by this press, so the release takes it back
    bool _ready = false;
    std::vector<Drop> _drops;
};
