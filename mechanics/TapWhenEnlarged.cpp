/*
 * Switches its object's collider on or off each frame by the x scale of a watched object.
 */
#include "mechanics/TapWhenEnlarged.h"

#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"

void TapWhenEnlarged::Update() {
    // Stays off while _watch is unset, and goes off again when the watched object shrinks below
    // _minScale.
    if (auto* collider = gameObject().GetComponent<st::Collider2D>())
        collider->enabled = _watch && _watch->transform.localScale().x >= _minScale;
}

void TapWhenEnlarged::Register() {
    st::ClassRegistry::Get()
        .Add<TapWhenEnlarged>("TapWhenEnlarged")
        .Field("_watch", &TapWhenEnlarged::_watch)
        .Field("_minScale", &TapWhenEnlarged::_minScale);
}
