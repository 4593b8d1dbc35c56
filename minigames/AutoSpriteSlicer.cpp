#include "minigames/AutoSpriteSlicer.h"

#include <algorithm>
#include <string>

#include "core/Play.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RegisterClass.h"
#include "engine/render/SpriteRenderer.h"

namespace {
constexpr float kGap = 0.01f;      // a thin line between pieces
constexpr float kHomeReach = 0.5f;  // a piece this close to its cell counts as home
}  // namespace

bool AutoSpriteSlicer::CheckData() const {
    auto fail = [&](const std::string& why) {
        st::Log::Error("AutoSpriteSlicer on \"" + gameObject().name + "\": " + why);
        return false;
    };
    const int n = _maxValue;
    if (n < 1) return fail("_maxValue must be 1 or more, not " + std::to_string(n));
    if (static_cast<int>(_arrSprite.size()) < n * n)
        return fail("needs " + std::to_string(n * n) + " slices in _arrSprite, has " + std::to_string(_arrSprite.size()));
    if (std::any_of(_arrSprite.begin(), _arrSprite.begin() + n * n, [](const st::Sprite* s) { return !s; }))
        return fail("a slice of _arrSprite is empty");
    if (!_Sprite) return fail("_Sprite (the piece template) is not set");
    if (!_Sprite->GetComponent<st::SpriteRenderer>()) return fail("the piece template has no sprite");
    return true;
}

void AutoSpriteSlicer::Start() {
    _ready = CheckData();
    if (!_ready) return;
    const int n = _maxValue;
    _arrPicture.assign(n, std::vector<st::Ref<st::Object>>(n));
    _arrPosBase.assign(n, std::vector<st::Vec2>(n));
    _valueX = _arrSprite[0]->size.x + kGap;
    _valueY = _arrSprite[0]->size.y + kGap;
    CreateMap();
    InIt();
}

void AutoSpriteSlicer::CreateMap() {
    const int n = _maxValue;
    _shuffled.clear();
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            st::Vec2 home{-_valueX + j * _valueX, _valueY - i * _valueY};
            _arrPosBase[i][j] = home;
            st::Object* piece = engine().Instantiate(*_Sprite, {home.x, home.y, 0}, {0, 0, 0});
            _arrPicture[i][j] = piece;
            piece->name = std::to_string(i) + std::to_string(j);
            piece->transform.SetParent(&transform(), true);
            piece->GetComponent<st::SpriteRenderer>()->sprite = _arrSprite[static_cast<size_t>(i * n + j)];
            if (i == n - 1 && j == n - 1) {
                piece->SetActive(false);
                piece->transform.SetParent(nullptr, true);
                _PosObjectNull = home;
            } else {
                _shuffled.push_back(piece);
            }
        }
}

void AutoSpriteSlicer::InIt() {
    // Only the pieces are dealt, so other children of the root stay where the template put them.
    const size_t m = _shuffled.size();
    _arrPos.resize(m);
    for (size_t k = 0; k < m; ++k) _arrPos[k] = _shuffled[k]->transform.position().xy();
    _tempRd.assign(m, 0);
    RandomPos();
}

void AutoSpriteSlicer::RandomPos() {
    const int m = static_cast<int>(_shuffled.size());
    d = 0;
    while (d < m - 1) RandomNum();
    MakeSolvable();
    for (int k = 0; k < m; ++k) {
        st::Vec2 p = _arrPos[static_cast<size_t>(k)];
        _shuffled[static_cast<size_t>(_tempRd[static_cast<size_t>(k)])]->transform.SetPosition({p.x, p.y, 0});
    }
}

void AutoSpriteSlicer::RandomNum() {
    const int m = static_cast<int>(_shuffled.size());
    if (d >= m - 1) return;
    int b = st::Random::Range(0, m);
    // Entries not drawn yet hold 0, so a drawn 0 is always thrown away: piece 00 ends in the last slot.
    if (std::find(_tempRd.begin(), _tempRd.end(), b) != _tempRd.end()) return;
    _tempRd[static_cast<size_t>(d)] = b;
    ++d;
}

// With the empty cell in its home corner only an even arrangement can be slid home. Swapping the first two
// dealt pieces turns an odd deal into an even one; piece 00 stays in the last slot, so the start is never solved.
void AutoSpriteSlicer::MakeSolvable() {
    const size_t m = _tempRd.size();
    if (m < 3) return;
    bool odd = false;
    for (size_t a = 0; a < m; ++a)
        for (size_t b = a + 1; b < m; ++b) odd ^= _tempRd[a] > _tempRd[b];
    if (odd) std::swap(_tempRd[0], _tempRd[1]);
}

st::Object* AutoSpriteSlicer::ChooseObject() const {
    return play::UnderPointer();
}

st::Vec2 AutoSpriteSlicer::RestingPosition(const st::Object& o) const {
    for (auto& s : _slides)
        if (s.object == &o) return s.to;
    return o.transform.position().xy();
}

void AutoSpriteSlicer::SlideTo(st::Object& o, st::Vec2 goal) {
    st::Vec2 from = o.transform.position().xy();
    std::erase_if(_slides, [&](const Slide& s) { return s.object == &o; });
    _slides.push_back({&o, from, goal, 0});
}

void AutoSpriteSlicer::StepSlides() {
    float dt = engine().deltaTime();
    std::erase_if(_slides, [&](Slide& s) {
        st::Object* o = s.object.get();
        if (!o) return true;
        s.elapsed += dt;
        float t = std::min(1.f, s.elapsed / kSlideTime);
        float ease = 1 - (1 - t) * (1 - t);  // quick start, soft stop
        st::Vec2 p = s.from + (s.to - s.from) * ease;
        o->transform.SetPosition({p.x, p.y, 0});
        return t >= 1;
    });
}

bool AutoSpriteSlicer::CheckDone() const {
    const int n = _maxValue;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const st::Object* piece = _arrPicture[i][j].get();
            if (!piece || st::Vec2::Distance(RestingPosition(*piece), _arrPosBase[i][j]) > kHomeReach) return false;
        }
    return true;
}

bool AutoSpriteSlicer::pictureWhole() const {
    if (!_checkDone || sliding()) return false;
    const st::Object* corner = _arrPicture.back().back().get();
    return corner && corner->activeSelf();
}

void AutoSpriteSlicer::Update() {
    StepSlides();
    if (!_ready) return;
    if (_checkDone) {
        // The missing piece comes back once the last piece has come to rest.
        if (!sliding()) st::SetShown(_arrPicture.back().back(), true);
        return;
    }
    const st::Input& in = engine().input();
    if (in.pointerPressed()) _curentObject = ChooseObject();
    if (!in.pointerReleased()) return;
    if (st::Object* o = _curentObject.get()) {
        st::Vec2 at = RestingPosition(*o);
        if (st::Vec2::Distance(at, _PosObjectNull) <= _valueY) {
            _tempPos = _PosObjectNull;
            _PosObjectNull = at;
            SlideTo(*o, _tempPos);
        }
    }
    if (CheckDone()) {
        _checkDone = true;
        if (!sliding()) st::SetShown(_arrPicture.back().back(), true);
    }
}

// The missing piece left the root, so it would outlive a level that is taken down in the same scene.
void AutoSpriteSlicer::OnDestroy() {
    if (!_arrPicture.empty() && !_arrPicture.back().empty()) engine().Destroy(_arrPicture.back().back().get());
}

void AutoSpriteSlicer::Register() {
    ST_REGISTER(AutoSpriteSlicer, _arrSprite, _maxValue, _Sprite);
}
