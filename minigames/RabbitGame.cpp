#include "minigames/RabbitGame.h"

#include <cmath>

#include "core/Play.h"
#include "core/UiControllers.h"
#include "engine/core/Log.h"
#include "engine/core/RegisterClass.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Ui.h"

namespace {
// A step of the body larger than this is a jump in place (a reset), not motion to smooth.
constexpr float kMaxSmoothing = 0.5f;
}  // namespace

void RabbitGame::Start() {
    _State = Rabbit_State::Idle;
    _canJump = true;
    if (!_rabbit) {
        st::Log::Error("RabbitGame on \"" + gameObject().name + "\": _rabbit is not set");
        return;
    }
    if (!_carrot) st::Log::Error("RabbitGame on \"" + gameObject().name + "\": _carrot is not set, so it cannot be won");
    _ready = true;
    _tempPosRabbit = _rabbit->transform.position().xy();
    _rbRabbit = _rabbit->GetComponent<st::Rigidbody2D>();
    if (!_rbRabbit) st::Log::Error("RabbitGame on \"" + gameObject().name + "\": the rabbit has no rigid body, so it cannot jump");
    if (_rabbit.get() != &gameObject())
        st::Log::Error("RabbitGame on \"" + gameObject().name + "\": not on the rabbit, so its landings never re-arm the jump");
    if (_pictureRabbit) {
        if (_pictureRabbit->transform.parent() != &_rabbit->transform) {
            st::Log::Error("RabbitGame on \"" + gameObject().name + "\": _pictureRabbit must be a child of the rabbit");
            _pictureRabbit = nullptr;
        } else {
            _pictureRest = _pictureRabbit->transform.localPosition();
        }
    }
    if (_isCanDragQuestion && UiControllers::Instance) UiControllers::Instance->CanDrag_TxtQuestion(true);
}

void RabbitGame::Update() {
    if (!_ready || !_rabbit) return;
    SmoothPicture();
    if (!play::Playing()) return;
    FollowQuestion();
    RabbitControl();
    const st::Input& in = engine().input();
    if (in.pointerHeld()) {
        // A second finger may press another control while the first one holds its own.
        if (in.touchCount() >= 2) play::PickAgain();
        ButtonDown();
    }
    if (in.pointerReleased()) _State = Rabbit_State::Idle;
    CheckDone();
}

void RabbitGame::FollowQuestion() {
    if (!_isCanDragQuestion || !_ObjectColider || !UiControllers::Instance) return;
    st::UiText* text = UiControllers::Instance->txt_Question.get();
    if (!text) return;
    _ObjectColider->transform.SetPosition(engine().camera().ScreenToWorldPoint(text->transform().position()));
}

void RabbitGame::RabbitControl() {
    switch (_State) {
        case Rabbit_State::ToRight: ToRight(); break;
        case Rabbit_State::ToLeft: ToLeft(); break;
        case Rabbit_State::Jump:
            if (_canJump) ToJump();
            break;
        case Rabbit_State::Idle: break;
    }
}

void RabbitGame::ButtonDown() {
    st::Object* picked = play::Picked();
    if (!picked) return;
    if (picked->name == "Btn_Next")
        _State = Rabbit_State::ToRight;
    else if (picked->name == "Btn_Prev")
        _State = Rabbit_State::ToLeft;
    else if (picked->name == "Btn_Jump")
        _State = Rabbit_State::Jump;
}

void RabbitGame::ToRight() {
    _rabbit->transform.SetLocalEulerAngles({0, 0, 0});
    _rabbit->transform.Translate({engine().deltaTime() * kWalkSpeed, 0, 0});
}

void RabbitGame::ToLeft() {
    // Turned about y the picture faces left, and its own x axis points left.
    _rabbit->transform.SetLocalEulerAngles({0, -180, 0});
    _rabbit->transform.Translate({engine().deltaTime() * kWalkSpeed, 0, 0});
}

void RabbitGame::ToJump() {
    if (st::Rigidbody2D* rb = _rbRabbit.get()) rb->AddForce({0, kJumpForce});
    _canJump = false;
}

void RabbitGame::OnCollisionEnter2D(const st::Collision2D&) {
    if (!_canJump) _canJump = true;
}

void RabbitGame::CheckDone() {
    if (_checkDone) return;
    st::Vec2 p = _rabbit->transform.position().xy();
    if (p.y <= kFallY) {
        play::Verdict(false);
        _checkDone = true;
        Invoke<&RabbitGame::InitLevel>(kResetDelay);
    }
    if (_carrot && st::Vec2::Distance(p, _carrot->transform.position().xy()) <= kCarrotReach) {
        _checkDone = true;
        play::Verdict(true);
    }
}

void RabbitGame::InitLevel() {
    if (!_rabbit) return;
    _rabbit->transform.SetPosition({_tempPosRabbit.x, _tempPosRabbit.y, 0});
    _rabbit->transform.SetLocalEulerAngles({0, 0, 0});
    _checkDone = false;
    _lastStep = -1;  // a jump in place: nothing to smooth
    SmoothPicture();
}

// The body moves on the physics steps (50 a second), the screen shows 60 frames a second: the picture is
// drawn where the body was the fraction of a step ago that the frame lies past the last step.
void RabbitGame::SmoothPicture() {
    st::Object* picture = _pictureRabbit.get();
    if (!picture) return;
    st::PhysicsWorld& physics = engine().physics();
    long step = physics.steps();
    float y = _rabbit->transform.position().y;
    if (_lastStep < 0 || std::fabs(y - _stepY) > kMaxSmoothing || (step == _lastStep && y != _stepY)) {
        _prevStepY = _stepY = y;  // moved by the game, not by a step
    } else if (step != _lastStep) {
        // With more than one step since the last frame, the one before the last is estimated from the velocity.
        float vy = _rbRabbit ? _rbRabbit->velocity().y : 0;
        _prevStepY = step - _lastStep == 1 ? _stepY : y - vy * st::PhysicsWorld::kFixedStep;
        _stepY = y;
    }
    _lastStep = step;
    float t = std::min(1.f, physics.pendingTime() / st::PhysicsWorld::kFixedStep);
    float shown = _prevStepY + (_stepY - _prevStepY) * t;
    float scale = _rabbit->transform.lossyScale().y;
    float offset = scale != 0 ? (shown - y) / scale : 0;
    picture->transform.SetLocalPosition({_pictureRest.x, _pictureRest.y + offset, _pictureRest.z});
}

void RabbitGame::Register() {
    ST_REGISTER(RabbitGame, _rabbit, _carrot, _isCanDragQuestion, _ObjectColider, _pictureRabbit)
        .Method("ButtonDown", &RabbitGame::ButtonDown)
        .Method("InitLevel", &RabbitGame::InitLevel);
}
