/*
 * Keeps its own opacity value, lowers it at each press, copies it to the renderer if there is one,
 * and tests it at the release.
 */
#include "mechanics/Cigarette.h"

#include "core/Play.h"
#include "engine/core/RegisterClass.h"

namespace {
constexpr float kStep = 0.2f;
}

void Cigarette::Start() {
    _spriteRenderer = gameObject().GetComponent<st::SpriteRenderer>();
    if (_spriteRenderer) _valueA = _spriteRenderer->color.a;
    _startA = _valueA;
}

void Cigarette::Restore() {
    _valueA = _startA;
    if (st::SpriteRenderer* r = _spriteRenderer.get()) r->color.a = _valueA;
}

void Cigarette::OnMouseDown() {
    _valueA = _valueA - kStep;
    if (st::SpriteRenderer* r = _spriteRenderer.get()) r->color.a = _valueA;
}

void Cigarette::OnMouseUp() {
    // From opacity 1 the fifth press leaves about 0, so its release wins.
    if (_valueA < kStep) play::Verdict(true);
}

void Cigarette::Register() {
    ST_REGISTER(Cigarette).Method("Restore", &Cigarette::Restore);
}
