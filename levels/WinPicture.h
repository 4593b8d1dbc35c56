#pragma once
// Once the level is won, an object shows its winning picture and the things that told of its trouble go:
// the clean dog looks up happy and its flies leave.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

class WinPicture : public st::Component {
  public:
    st::Ref<st::SpriteRenderer> _renderer;
    const st::Sprite* _sprite = nullptr;
    std::vector<st::Ref<st::Object>> _hide;

    void Update() override;
    bool shown() const { return shown_; }
    static void Register();

  private:
    bool shown_ = false;
};
