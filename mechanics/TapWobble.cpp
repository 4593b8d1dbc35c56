#include "mechanics/TapWobble.h"

#include <algorithm>
#include <cmath>

#include "core/KeySave.h"
#include "core/Play.h"
#include "core/UiControllers.h"
#include "engine/core/RegisterClass.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Ui.h"
#include "shell/SoundManager.h"

namespace {
// Above the object's picture, in screen pixels, so the finger that tapped does not hide the line.
constexpr float kLineAbove = 90;
constexpr float kLinePop = 1.08f;  // TapLine's pop-in grows the line this much at its largest
}  // namespace

void TapWobble::Rock() {
    // A tap during a wobble starts it again from where the picture rests.
    if (t_ < 0) baseZ_ = transform().localEulerAngles().z;
    t_ = 0;
    written_ = baseZ_;
    if (SoundManager* sound = SoundManager::Instance.get()) {
        if (clip)
            sound->PlayAud(clip);
        else
            sound->PlayClick();
    }
    Say();
}

void TapWobble::Say() {
    UiControllers* ui = UiControllers::Instance.get();
    if (!_line || !ui || !ui->_panelGamePlay) return;
    const std::string& line = engine().settings().GetInt(KeySave::Language, 1) == 1 ? _strLine1 : _strLine2;
    if (line.empty()) return;
    st::Object* made = engine().Instantiate(*_line, &ui->_panelGamePlay->transform);
    st::Vec3 at = engine().camera().WorldToScreenPoint(transform().position());
    if (auto* sr = gameObject().GetComponent<st::SpriteRenderer>(); sr && sr->sprite) {
        st::Vec2 top{sr->bounds().center().x, sr->bounds().max.y};
        at = engine().camera().WorldToScreenPoint({top.x, top.y, 0});
    }
    at.y += kLineAbove * engine().ui().scaleFactor();
    // Kept on the screen, also at the top of its pop-in: a line of an object at the edge would be cut.
    if (auto* rect = made->GetComponent<st::UiRect>()) {
        float half = rect->rectSize().x * 0.5f * kLinePop;
        st::Vec2 screen = engine().screenSize();
        at.x = std::clamp(at.x, half, std::max(half, screen.x - half));
        at.y = std::min(at.y, screen.y - rect->rectSize().y);
    }
    made->transform.SetPosition({at.x, at.y, 0});
    if (auto* text = made->GetComponentInChildren<st::UiText>()) text->text = line;
}

void TapWobble::Update() {
    if (byTap && play::TappedOn(&gameObject())) Rock();
    if (t_ < 0) return;
    st::Vec3 e = transform().localEulerAngles();
    // Something else turned the object meanwhile (a finger, the level): its turn wins, the wobble stops.
    if (std::abs(std::remainder(e.z - written_, 360.f)) > 0.01f) {
        t_ = -1;
        return;
    }
    t_ += engine().deltaTime();
    if (t_ >= seconds) {
        t_ = -1;
        transform().SetLocalEulerAngles({e.x, e.y, baseZ_});
        return;
    }
    float swing = degrees * (1 - t_ / seconds) * std::sin(2 * 3.14159265f * hz * t_);
    written_ = baseZ_ + swing;
    transform().SetLocalEulerAngles({e.x, e.y, written_});
}

void TapWobble::Register() {
    ST_REGISTER(TapWobble, degrees, seconds, hz, clip, _strLine1, _strLine2, _line, byTap)
        .Method("Rock", &TapWobble::Rock);
}
