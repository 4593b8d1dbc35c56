#pragma once
// Piggy bank: whatever is dropped on the slot on its back goes into it and is gone. After three the piggy
// bank itself can be picked, and a release on it shows it broken; its own draggable answer gives the verdict.
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"

namespace st {
class SpriteRenderer;
}

class LevelScript_23 : public st::Component {
  public:
    static constexpr int kCoinsToBreak = 3;

    st::Ref<st::Object> _piggy;
    const st::Sprite* _piggyBroken = nullptr;

    void Start() override;
    void Update() override;
    int countCoin() const { return _countCoin; }
    // The top middle of the piggy bank's picture, where a drop goes in.
    st::Vec2 slotPoint() const;
    static void Register();

  private:
    st::Ref<st::SpriteRenderer> _spriteRenderer;
    float _sizeY = 0;
    st::Ref<st::Object> _objectSelected;
    int _countCoin = 0;
};
