#pragma once
// A typed word shown as solved: on every release, the picture of `_Question` turns into `_spriteDone` once
// the keypad's field holds an answer the keypad takes. The verdict stays the keypad's own.
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"

class BtnProcess_2;

class LevelScript_25 : public st::Component {
  public:
    const st::Sprite* _spriteDone = nullptr;
    st::Ref<st::Object> _Question;
    st::Ref<st::Object> GroupButton;

    void Start() override;
    void Update() override;
    static void Register();

  private:
    st::Ref<BtnProcess_2> btnProcess_2;
};
