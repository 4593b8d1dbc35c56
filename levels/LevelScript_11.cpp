#include "levels/LevelScript_11.h"

#include "core/Play.h"
#include "engine/core/Random.h"
#include "engine/core/RegisterClass.h"

void LevelScript_11::Start() {
    _idRight = st::Random::Range(0, static_cast<int>(_chickens.size()));
    st::SetShown(_chick, false);
    st::Object* peek = _peek.get();
    st::Object* hen = _idRight < static_cast<int>(_chickens.size())
                          ? _chickens[static_cast<size_t>(_idRight)].get()
                          : nullptr;
    if (peek && hen) {
        // A child of the hen, so it goes where she goes and faces her way.
        peek->transform.SetParent(&hen->transform, false);
        peek->transform.SetLocalPosition({_peekAt.x, _peekAt.y, 0});
        peek->SetActive(true);
    } else if (peek) {
        peek->SetActive(false);
    }
}

void LevelScript_11::Update() {
    if (!play::Playing() || !_chick) return;
    if (engine().input().pointerHeld() && _idRight >= 0 && _idRight < static_cast<int>(_chickens.size())) {
        st::Object* hen = _chickens[static_cast<size_t>(_idRight)].get();
        // The speed is measured only while the right hen is held, so nothing else disturbs its last point.
        if (hen && play::Picked() == hen && !_chick->activeSelf() && play::DragSpeed() > kRubSpeed) {
            _chick->SetActive(true);
            st::SetShown(_peek, false);
            st::Vec3 p = hen->transform.position();
            _chick->transform.SetPosition(p);
            _tempPos = {-p.x, -1};
        }
    }
    if (_chick->activeSelf()) {
        st::Vec2 p = _chick->transform.position().xy();
        st::Vec2 n = p + (_tempPos - p) * 0.1f;
        _chick->transform.SetPosition({n.x, n.y, 0});
    }
}

void LevelScript_11::Register() {
    ST_REGISTER(LevelScript_11, _chickens, _chick, _peek, _peekAt);
}
