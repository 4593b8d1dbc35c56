#pragma once
// The rabbit mini-game: three arrow objects walk the rabbit left and right and make it jump; a fall below
// the play area is a miss and puts it back, the carrot wins. The level may also let the player drag the
// question text, with a collider following it, as a platform for the rabbit.
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody2D.h"

class RabbitGame : public st::Component {
  public:
    enum class Rabbit_State { Idle = 0, ToLeft = 1, ToRight = 2, Jump = 3 };

    static constexpr float kWalkSpeed = 1;      // world units per second
    static constexpr float kJumpForce = 250;    // one fixed step's push: the body's mass decides the height
    static constexpr float kFallY = -2.5f;      // at or below this the rabbit has fallen
    static constexpr float kCarrotReach = 0.5f;
    static constexpr float kResetDelay = 0.5f;  // seconds from a fall to the rabbit's return

    // Editor fields.
    st::Ref<st::Object> _rabbit;
    st::Ref<st::Object> _carrot;
    bool _isCanDragQuestion = false;
    st::Ref<st::Object> _ObjectColider;
    // Optional: a child of the rabbit that carries its picture. It is drawn between physics steps, so the
    // jump looks smooth at any frame rate while the body itself moves only on the steps.
    st::Ref<st::Object> _pictureRabbit;

    Rabbit_State _State = Rabbit_State::Idle;

    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const st::Collision2D& collision) override;
    // Maps the picked control to a command.
    void ButtonDown();
    // Puts the rabbit back after a fall (the delayed call "InitLevel").
    void InitLevel();

    bool canJump() const { return _canJump; }
    bool checkDone() const { return _checkDone; }
    st::Vec2 startPosition() const { return _tempPosRabbit; }
    static void Register();

  private:
    void RabbitControl();
    void ToLeft();
    void ToRight();
    void ToJump();
    void CheckDone();
    void FollowQuestion();
    void SmoothPicture();

    st::Vec2 _tempPosRabbit;
    st::Ref<st::Rigidbody2D> _rbRabbit;
    bool _checkDone = false;
    bool _canJump = false;
    bool _ready = false;

    // The body's height after the last two physics steps, to draw the picture between them.
    long _lastStep = -1;
    float _stepY = 0, _prevStepY = 0;
    st::Vec3 _pictureRest;
};
