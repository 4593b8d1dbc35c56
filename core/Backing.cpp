#include "core/Backing.h"

#include <cmath>

#include "engine/core/RegisterClass.h"
#include "engine/ui/Ui.h"

void Backing::Start() {
    Follow();
}

void Backing::Update() {
    Follow();
}

bool Backing::shown() const {
    auto* image = gameObject().GetComponent<st::UiImage>();
    return image && image->enabled;
}

void Backing::Follow() {
    auto* image = gameObject().GetComponent<st::UiImage>();
    if (!image) return;
    st::UiText* label = _label.get();
    // The image is switched rather than the object hidden: a hidden object gets no frame tick, and this one
    // has to see the label come back.
    bool show = label && label->gameObject().activeInHierarchy() && label->enabled && !label->text.empty();
    if (show) {
        const st::Transform& t = label->transform();
        float near = kHome * engine().ui().scaleFactor();
        st::Vec3 off = t.position() - transform().position(), scale = t.localScale();
        float turn = std::remainder(t.localEulerAngles().z, 360.f);
        show = std::abs(off.x) <= near && std::abs(off.y) <= near && std::abs(turn) < 1 &&
               std::abs(scale.x - 1) < 0.01f && std::abs(scale.y - 1) < 0.01f;
    }
    image->enabled = show;
}

void Backing::Register() {
    ST_REGISTER(Backing, _label).Order(kExecutionOrder);
}
