#pragma once
// Level 50: the snowman lacks a head, a nose and a hat. The little snowball grows as it is rolled through
// the snow, and only once it is big enough does it stay on the body as the head; let go there too small,
// it rolls off with a wrong verdict. The rabbit keeps its carrot until it is given the lettuce. The
// scarecrow's hat can be borrowed. Nose and hat go on only once the head is on. With all three on, the
// snowman smiles, snow begins to fall, and a moment later the level is won.
#include <vector>

#include "engine/core/Engine.h"

class Snowman : public st::Component {
  public:
    // After the draggable answers, so the ball's roll is read where the finger put it this frame.
    static constexpr int kExecutionOrder = 150;
    static constexpr float kWinSeconds = 1.4f;  // from the smile to the right verdict
    static constexpr float kSnowSpeed = 0.9f;   // world units a second

    st::Ref<st::Object> _ball;
    float _snowLine = -0.9f;  // rolled below this, the ball gathers snow
    float _grow = 0.3f;       // scale gained for each world unit rolled
    float _headScale = 1.0f;  // the ball is a head from this scale on
    float _maxScale = 1.15f;
    st::Ref<st::Object> _neck;  // where the head sits; the face, nose and hat spots are its children
    float _reach = 0.7f;
    st::Ref<st::Object> _face;  // the glum face, shown with the head
    st::Ref<st::Object> _smile;
    st::Ref<st::Object> _lettuce;
    st::Ref<st::Object> _rabbit;      // the lettuce let go near it is taken
    st::Ref<st::Object> _carrotHeld;  // in the rabbit's paws until the swap
    st::Ref<st::Object> _carrot;      // dropped by the rabbit, to be carried
    st::Ref<st::Object> _noseSpot;
    st::Ref<st::Object> _hat;
    st::Ref<st::Object> _hatSpot;
    st::Ref<st::Object> _snow;  // the flakes, falling once the snowman smiles
    float _snowTop = 2.4f, _snowBottom = -3.8f;

    void Start() override;
    void Update() override;
    void Win();
    bool headOn() const { return headOn_; }
    bool noseOn() const { return noseOn_; }
    bool hatOn() const { return hatOn_; }
    bool swapped() const { return swapped_; }
    bool done() const { return done_; }
    float ballScale() const;
    static void Register();

  private:
    bool Near(const st::Object& a, const st::Ref<st::Object>& b) const;
    // Puts `part` on `spot` for good.
    static void Fix(st::Object& part, const st::Object& spot);
    void Roll();
    void Fall(float dt);

    bool headOn_ = false, noseOn_ = false, hatOn_ = false, swapped_ = false, done_ = false;
    bool rolling_ = false;  // it was being rolled last frame
    st::Vec2 ballLast_, ballStart_;
};
