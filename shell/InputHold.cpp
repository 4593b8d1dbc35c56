#include "shell/InputHold.h"

#include "engine/core/Registry.h"
#include "engine/core/Input.h"

void InputHold::Awake() {
    if (onSceneChangeOnly && engine().frameCount() == 0) {
        gameObject().SetActive(false);
        return;
    }
    engine().input().Hold();
    holding_ = true;
    Invoke("Let", seconds);
}

void InputHold::OnDestroy() {
    if (holding_) engine().input().Release();
    holding_ = false;
}

void InputHold::Let() {
    if (holding_) engine().input().Release();
    holding_ = false;
    if (hideAfter) gameObject().SetActive(false);
}

void InputHold::Register() {
    st::ClassRegistry::Get()
        .Add<InputHold>("InputHold")
        .Field("seconds", &InputHold::seconds)
        .Field("onSceneChangeOnly", &InputHold::onSceneChangeOnly)
        .Field("hideAfter", &InputHold::hideAfter)
        .Method("Let", &InputHold::Let);
}
