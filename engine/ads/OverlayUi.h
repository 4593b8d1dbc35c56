#pragma once
// Small builders for UI made at run time (advert cards, the rating prompt): a canvas of its own above the
// scenes' canvases, panels, labels and buttons.
#include <functional>
#include <string>

#include "engine/ui/Ui.h"

namespace st::overlay {

// A root object with a canvas drawn above the scenes' own.
Object* MakeCanvas(Engine& engine, const std::string& name, int sortingOrder);
// A child element; `sprite` may be empty (a plain colour box).
Object* MakeElement(Engine& engine, Object& parent, const std::string& name, Anchor anchor, Vec2 pos,
                    Vec2 size);
UiImage* AddImage(Engine& engine, Object& o, const std::string& sprite, Color color, bool raycast);
UiText* AddText(Object& o, const std::string& text, float fontSize, Color color);
UiButton* AddButton(Engine& engine, Object& parent, const std::string& name, Anchor anchor, Vec2 pos,
                    Vec2 size, const std::string& sprite, const std::string& caption,
                    std::function<void()> onClick);

}  // namespace st::overlay
