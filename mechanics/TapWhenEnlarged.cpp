/*
 * Sets the collider's enabled flag from the watched object's x scale each frame, so shrinking it
 * again turns the collider off.
 */
#include "mechanics/TapWhenEnlarged.h"

#include "engine/core/RegisterClass.h"
#include "engine/physics/Collider2D.h"

void TapWhenEnlarged::Update() {
    if (auto* collider = gameObject().GetComponent<st::Collider2D>())
        collider->enabled = _watch && _watch->transform.localScale().x >= _minScale;
}

void TapWhenEnlarged::Register() {
    ST_REGISTER(TapWhenEnlarged, _watch, _minScale);
}
