#include "core/Backing.h"

#include "engine/core/RegisterClass.h"
#include "engine/ui/Ui.h"

void Backing::Start() {
    Follow();
}

void Backing::Update() {
    Follow();
}

void Backing::Follow() {
    auto* image = gameObject().GetComponent<st::UiImage>();
    if (!image) return;
    st::UiText* label = _label.get();
    // The image is switched rather than the object hidden: a hidden object gets no frame tick, and this one
    // has to see the label come back.
    bool show = label && label->gameObject().activeInHierarchy() && label->enabled && !label->text.empty();
    image->enabled = show;
    if (!show) return;
    const st::Transform& from = label->transform();
    st::Transform& to = transform();
    to.SetPosition(from.position());
    to.SetLocalEulerAngles(from.localEulerAngles());
    to.SetLocalScale(from.localScale());
}

void Backing::Register() {
    ST_REGISTER(Backing, _label).Order(kExecutionOrder);
}
