/*
 * Remembers where both wire ends stand at the start, then on each frame turns the first two
 * touches into world points and reports the win when they cover both ends. If either end is
 * missing, the component logs it and switches itself off.
 */
#include "minigames/WireConnection.h"

#include "core/Play.h"
#include "engine/core/Log.h"
#include "engine/core/RegisterClass.h"

void WireConnection::Start() {
    if (!_firstWire || !_secondWire) {
        st::Log::Error("WireConnection on \"" + gameObject().name + "\" needs both _firstWire and _secondWire");
        enabled = false;
        return;
    }
    _posFirst = _firstWire->transform.position().xy();
    _posSecond = _secondWire->transform.position().xy();
}

void WireConnection::Update() {
    const st::Input& in = engine().input();
    if (!play::Playing() || !in.pointerHeld() || in.touchCount() < 2) return;
    auto world = [&](const st::Touch& t) {
        return engine().camera().ScreenToWorldPoint({t.position.x, t.position.y, 0}).xy();
    };
    st::Vec2 a = world(in.touches()[0]), b = world(in.touches()[1]);
    auto on = [](st::Vec2 p, st::Vec2 end) { return st::Vec2::Distance(p, end) < kReach; };
    // Either finger may take either end; a distance of exactly 0.5 does not count.
    if ((on(a, _posFirst) && on(b, _posSecond)) || (on(a, _posSecond) && on(b, _posFirst)))
        play::Verdict(true);
}

void WireConnection::Register() {
    ST_REGISTER(WireConnection, _firstWire, _secondWire);
}
