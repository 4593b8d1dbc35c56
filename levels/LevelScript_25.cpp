#include "levels/LevelScript_25.h"

#include "engine/core/RegisterClass.h"
#include "engine/render/SpriteRenderer.h"
#include "mechanics/BtnProcess_2.h"

void LevelScript_25::Start() {
    btnProcess_2 = GroupButton ? GroupButton->GetComponent<BtnProcess_2>() : nullptr;
}

void LevelScript_25::Update() {
    BtnProcess_2* keypad = btnProcess_2.get();
    if (!engine().input().pointerReleased() || !keypad || !keypad->_editText || !_Question || !_spriteDone)
        return;
    // Shown solved by the same rule the keypad judges by, so the picture never disagrees with the verdict.
    if (!BtnProcess_2::Accepts(keypad->_strAnswer, keypad->_editText->text())) return;
    if (auto* r = _Question->GetComponent<st::SpriteRenderer>()) r->sprite = _spriteDone;
}

void LevelScript_25::Register() {
    ST_REGISTER(LevelScript_25, _spriteDone, _Question, GroupButton);
}
