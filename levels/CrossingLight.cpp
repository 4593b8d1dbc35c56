/*
 * Runs the crossing on three flags: a press sets pressed_ and schedules GoGreen, GoGreen sets
 * green_ and schedules GoRed, and a tap on the boy during green sets walking_. Update moves the
 * cars first, then either steps the walk or reads taps. DriveCars reads green_, so the lamps and
 * the cars change together.
 */
#include "levels/CrossingLight.h"

#include <cmath>

#include "core/Play.h"
#include "engine/core/RegisterClass.h"

void CrossingLight::Start() {
    ShowWalker();
    st::SetShown(_waitLamp, false);
}

void CrossingLight::ShowWalker() {
    st::SetShown(_walkRed, !green_);
    st::SetShown(_walkGreen, green_);
}

void CrossingLight::Update() {
    float dt = engine().deltaTime();
    // Comes before the early returns, so traffic keeps moving when play is not under way.
    DriveCars(dt);
    if (!play::InPlay()) return;
    if (walking_) {
        st::Object* boy = _boy.get();
        if (!boy || !_farSide) return;
        st::Vec2 at = boy->transform.position().xy();
        st::Vec2 to = _farSide->transform.position().xy();
        st::Vec2 gap = to - at;
        float step = _walkSpeed * dt;
        // The last step lands exactly on the target, and a zero gap ends here too, before the
        // division below.
        if (gap.Length() <= step) {
            boy->transform.SetPosition({to.x, to.y, 0});
            walking_ = false;
            play::Verdict(true, to);
        } else {
            at = at + gap * (step / gap.Length());
            boy->transform.SetPosition({at.x, at.y, 0});
        }
        return;
    }
    if (!play::Playing()) return;
    if (play::TappedOn(_button.get())) {
        // A second press while it waits changes nothing, as on a real crossing.
        if (pressed_ || green_) return;
        pressed_ = true;
        st::SetShown(_waitLamp, true);
        Invoke<&CrossingLight::GoGreen>(_greenAfter);
    } else if (play::TappedOn(_boy.get())) {
        if (green_) {
            walking_ = true;
            return;
        }
        play::Verdict(false, _boy->transform.position().xy());
        // Drops the GoGreen still pending from an earlier press, which would otherwise turn the
        // light green without a new one.
        CancelInvoke();
        pressed_ = false;
        st::SetShown(_waitLamp, false);
    }
}

void CrossingLight::GoGreen() {
    green_ = true;
    pressed_ = false;
    st::SetShown(_waitLamp, false);
    ShowWalker();
    Invoke<&CrossingLight::GoRed>(_greenFor);
}

void CrossingLight::GoRed() {
    // A boy halfway over keeps his green until he is across.
    if (walking_) {
        // Asks again every half second until the walk has ended.
        Invoke<&CrossingLight::GoRed>(0.5f);
        return;
    }
    green_ = false;
    ShowWalker();
}

void CrossingLight::DriveCars(float dt) {
    for (size_t i = 0; i < _cars.size(); ++i) {
        st::Object* car = _cars[i].get();
        if (!car) continue;
        float v = i < _carSpeeds.size() ? _carSpeeds[i] : 0;
        st::Vec3 p = car->transform.position();
        float x = p.x + v * dt;
        // On green a car still before its line waits there; one already past it drives on.
        float line = v > 0 ? -_stopLine : _stopLine;
        bool before = v > 0 ? p.x <= line : p.x >= line;
        bool reaches = v > 0 ? x >= line : x <= line;
        // With _stopLine 1.65 and v = 2, the line is at -1.65: a step from -1.7 to -1.5 is cut to
        // -1.65. Both tests include equality, so the car is held there on later frames.
        if (green_ && before && reaches) x = line;
        if (x > _roadEnd) x = -_roadEnd;
        if (x < -_roadEnd) x = _roadEnd;
        car->transform.SetPosition({x, p.y, 0});
    }
}

void CrossingLight::Register() {
    ST_REGISTER(CrossingLight, _button, _boy, _walkRed, _walkGreen, _waitLamp, _farSide, _cars, _carSpeeds,
                _greenAfter, _greenFor, _walkSpeed, _stopLine, _roadEnd)
        .Method("GoGreen", &CrossingLight::GoGreen)
        .Method("GoRed", &CrossingLight::GoRed);
}
