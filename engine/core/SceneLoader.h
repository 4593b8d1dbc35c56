#pragma once
// Loads a scene by name when its Load method is called (a button binding, a delayed call).
#include "engine/core/Engine.h"

namespace st {

class SceneLoader : public Component {
public:
    std::string scene;
    void Load() { engine().LoadScene(scene); }
    static void Register();
};

}  // namespace st

namespace st {

// Shows or hides another object from a button binding (close controls of panels).
class ShowHide : public Component {
public:
    Ref<Object> target;
    void Show() {
        if (target) target->SetActive(true);
    }
    void Hide() {
        if (target) target->SetActive(false);
    }
    static void Register();
};

}  // namespace st
