/*
 * Enters both components in the registration table with their fields and methods, so that data can
 * create them and bindings can call them by name.
 */
#include "engine/core/SceneLoader.h"

#include "engine/core/Registry.h"

namespace st {

void SceneLoader::Register() {
    ClassRegistry::Get().Add<SceneLoader>("SceneLoader").Field("scene", &SceneLoader::scene).Method("Load", &SceneLoader::Load);
}

void ShowHide::Register() {
    ClassRegistry::Get()
        .Add<ShowHide>("ShowHide")
        .Field("target", &ShowHide::target)
        .Method("Show", &ShowHide::Show)
        .Method("Hide", &ShowHide::Hide);
}

}  // namespace st
