/*
 * Builds UI objects in code. MakeCanvas gives the root, MakeElement hangs positioned children
 * below it, and the Add helpers attach pictures, texts and click handlers. AddButton is put
 * together from the other helpers. The engine owns the objects, so a caller takes down a whole
 * overlay by destroying its canvas root.
 */
#include "engine/ads/OverlayUi.h"

#include "engine/render/Sprite.h"

namespace st::overlay {

Object* MakeCanvas(Engine& engine, const std::string& name, int sortingOrder) {
    Object* root = engine.CreateObject(name);
    root->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return root;
}

Object* MakeElement(Engine& engine, Object& parent, const std::string& name, Anchor anchor, Vec2 pos,
                    Vec2 size) {
    Object* o = engine.CreateObject(name, &parent.transform);
    auto* r = o->AddComponent<UiRect>();
    r->anchor = anchor;
    r->pos = pos;
    r->size = size;
    return o;
}

UiImage* AddImage(Engine& engine, Object& o, const std::string& sprite, Color color, bool raycast) {
    auto* img = o.AddComponent<UiImage>();
    if (!sprite.empty()) img->sprite = engine.sprites().Find(sprite);
    img->color = color;
    img->raycastTarget = raycast;
    return img;
}

UiText* AddText(Object& o, const std::string& text, float fontSize, Color color) {
    auto* t = o.AddComponent<UiText>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    // A caption lies on top of its button, so text takes no pointer hits and the press reaches the
    // button's image.
    t->raycastTarget = false;
    return t;
}

UiButton* AddButton(Engine& engine, Object& parent, const std::string& name, Anchor anchor, Vec2 pos,
                    Vec2 size, const std::string& sprite, const std::string& caption,
                    std::function<void()> onClick) {
    Object* o = MakeElement(engine, parent, name, anchor, pos, size);
    AddImage(engine, *o, sprite, {1, 1, 1, 1}, true);
    auto* b = o->AddComponent<UiButton>();
    b->AddListener(std::move(onClick));
    if (!caption.empty()) {
        // The caption is a child of the button, so it is moved, hidden and destroyed along with
        // it.
        Object* label = MakeElement(engine, *o, name + "Caption", Anchor::Stretch, {0, 0}, {0, 0});
        AddText(*label, caption, 40, {0.17f, 0.18f, 0.26f, 1});
    }
    return b;
}

}  // namespace st::overlay
