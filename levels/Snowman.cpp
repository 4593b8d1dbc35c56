/*
 * Builds the snowman through flags that each turn true once and never go back. Update rolls the
 * ball every frame, then looks at the one object let go in that frame, so a release takes at most
 * one step forward. The nose and hat wait for headOn_, and the three together set done_. From then
 * on Update only moves the snow, until the delayed Win gives the verdict.
 */
#include "levels/Snowman.h"

#include <algorithm>

#include "core/Play.h"
#include "engine/core/RegisterClass.h"
#include "engine/physics/Collider2D.h"
#include "mechanics/AnswerManagers.h"
#include "mechanics/DropOnTarget.h"

void Snowman::Start() {
    for (auto* o : {&_face, &_smile, &_carrot, &_snow}) st::SetShown(*o, false);
    // ballLast_ is where the next bit of rolling is measured from, and ballStart_ is where a ball
    // too small goes back to.
    if (_ball) ballLast_ = ballStart_ = _ball->transform.position().xy();
}

float Snowman::ballScale() const {
    return _ball ? _ball->transform.localScale().x : 0;
}

bool Snowman::Near(const st::Object& a, const st::Ref<st::Object>& b) const {
    // An empty target is never near, so a part whose spot is not set cannot be placed.
    return b && drop::Distance(a, *b) <= _reach;
}

void Snowman::Fix(st::Object& part, const st::Object& spot) {
    st::Vec2 at = spot.transform.position().xy();
    part.transform.SetPosition({at.x, at.y, 0});
    // With dragging and the collider both off, the part can no longer be pulled from its spot.
    if (auto* a = part.GetComponent<AnswerManagers>()) a->_canDrag = false;
    if (auto* c = part.GetComponent<st::Collider2D>()) c->enabled = false;
}

void Snowman::Roll() {
    st::Object* ball = _ball.get();
    st::Vec2 at = ball->transform.position().xy();
    bool rolled = engine().input().pointerHeld() && play::Picked() == ball;
    // Only snow sticks: carried through the air it stays as it is. The way counts from the frame after
    // the press, so nothing but the finger's own movement does.
    if (rolled && rolling_ && at.y < _snowLine && !headOn_) {
        // Growth follows the way travelled, not the time: from scale 0.4, two units of rolling at
        // 0.3 each give 1.0. Past _maxScale more rolling adds nothing.
        float s = std::min(_maxScale, ballScale() + st::Vec2::Distance(at, ballLast_) * _grow);
        ball->transform.SetLocalScale({s, s, s});
    }
    // Kept up to date even when the ball is not rolling, so a way carried through the air is not
    // added once it is back in the snow.
    ballLast_ = at;
    rolling_ = rolled;
}

void Snowman::Fall(float dt) {
    st::Object* snow = _snow.get();
    if (!snow) return;
    st::Transform& t = snow->transform;
    for (int i = 0; i < t.childCount(); ++i) {
        st::Transform& flake = *t.GetChild(i);
        st::Vec3 p = flake.position();
        p.y -= kSnowSpeed * dt;
        // A flake past the bottom starts again at the top with the same x, so the same few
        // children make endless snow.
        if (p.y < _snowBottom) p.y = _snowTop;
        flake.SetPosition(p);
    }
}

void Snowman::Update() {
    if (!_ball || !_neck || !play::InPlay()) return;
    if (done_) {
        Fall(engine().deltaTime());
        return;
    }
    Roll();
    if (!play::Playing()) return;
    st::Object* let = play::Released();
    if (!let) return;
    if (let == _ball.get() && !headOn_ && Near(*let, _neck)) {
        // The ball keeps the size it has gained, so after a wrong try it can be rolled on from
        // there.
        if (ballScale() < _headScale) {
            // Too small for a head: it rolls off, back to where it lay.
            let->transform.SetPosition({ballStart_.x, ballStart_.y, 0});
            ballLast_ = ballStart_;
            play::Verdict(false, _neck->transform.position().xy());
            return;
        }
        headOn_ = true;
        Fix(*let, *_neck);
        // The ball may have grown as far as _maxScale, so it is set back to the one size a head
        // has.
        let->transform.SetLocalScale({_headScale, _headScale, _headScale});
        st::SetShown(_face, true);
    } else if (let == _lettuce.get() && !swapped_ && Near(*let, _rabbit)) {
        // The carrot in the paws and the loose one are two objects, and the swap hides one and
        // shows the other.
        swapped_ = true;
        st::SetShown(_lettuce, false);
        st::SetShown(_carrotHeld, false);
        st::SetShown(_carrot, true);
    } else if (let == _carrot.get() && headOn_ && !noseOn_ && Near(*let, _noseSpot)) {
        noseOn_ = true;
        Fix(*let, *_noseSpot);
    } else if (let == _hat.get() && headOn_ && !hatOn_ && Near(*let, _hatSpot)) {
        // Nose and hat can go on in either order, as each asks only for the head.
        hatOn_ = true;
        Fix(*let, *_hatSpot);
    }
    if (headOn_ && noseOn_ && hatOn_) {
        // Makes every later Update return early, so Win is scheduled just once.
        done_ = true;
        st::SetShown(_face, false);
        st::SetShown(_smile, true);
        st::SetShown(_snow, true);
        Invoke<&Snowman::Win>(kWinSeconds);
    }
}

void Snowman::Win() {
    play::Verdict(true, _neck ? _neck->transform.position().xy() : st::Vec2{});
}

void Snowman::Register() {
    ST_REGISTER(Snowman, _ball, _snowLine, _grow, _headScale, _maxScale, _neck, _reach, _face, _smile,
                _lettuce, _rabbit, _carrotHeld, _carrot, _noseSpot, _hat, _hatSpot, _snow, _snowTop,
                _snowBottom)
        .Order(kExecutionOrder)
        .Method("Win", &Snowman::Win);
}
