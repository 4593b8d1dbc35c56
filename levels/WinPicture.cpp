#include "levels/WinPicture.h"

#include "core/Play.h"
#include "engine/core/RegisterClass.h"

void WinPicture::Update() {
    if (shown_ || !play::Won()) return;
    shown_ = true;
    if (_renderer && _sprite) _renderer->sprite = _sprite;
    for (auto& o : _hide) st::SetShown(o, false);
}

void WinPicture::Register() {
    ST_REGISTER(WinPicture, _renderer, _sprite, _hide);
}
