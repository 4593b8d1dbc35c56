/*
 * Adds the engine's built-in component classes to the class registry by calling the static
 * Register of each one, behind a flag that lets the list run once per process.
 */
#include "engine/runtime/EngineClasses.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Grid.h"
#include "engine/ui/ScrollView.h"
#include "engine/ads/RatingPrompt.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Ui.h"

namespace st {

void RegisterEngineClasses() {
    static bool done = false;
    if (done) return;
    // The flag belongs to the process, not to an Engine, so a second Engine built later finds it
    // set and adds no class twice.
    done = true;
    SceneLoader::Register();
    ShowHide::Register();
    SpriteRenderer::Register();
    LineRenderer::Register();
    Canvas::Register();
    UiRect::Register();
    UiImage::Register();
    UiText::Register();
    UiButton::Register();
    UiAnim::Register();
    UiInputField::Register();
    UiScrollbar::Register();
    UiScrollView::Register();
    UiGrid::Register();
    RatingPrompt::Register();
    Collider2D::Register();
    Rigidbody2D::Register();
}

}  // namespace st
