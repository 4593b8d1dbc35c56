/*
 * Compares the keypad's text with its answer on each pointer release and swaps the question's
 * picture on a match. It only reads the keypad, which Start looks up once on GroupButton.
 */
#include "levels/LevelScript_25.h"

#include "engine/core/Registry.h"
#include "engine/render/SpriteRenderer.h"
#include "mechanics/BtnProcess_2.h"

void LevelScript_25::Start() {
    btnProcess_2 = GroupButton ? GroupButton->GetComponent<BtnProcess_2>() : nullptr;
}

void LevelScript_25::Update() {
    BtnProcess_2* keypad = btnProcess_2.get();
    if (!engine().input().pointerReleased() || !keypad || !keypad->_editText || !_Question || !_spriteDone) return;
    // Exact: the keypad also takes the answer in lower case, the picture does not.
    if (keypad->_editText->text() != keypad->_strAnswer) return;
    // Nothing here puts the old picture back, so it stays solved even if the text is changed
    // later.
    if (auto* r = _Question->GetComponent<st::SpriteRenderer>()) r->sprite = _spriteDone;
}

void LevelScript_25::Register() {
    st::ClassRegistry::Get()
        .Add<LevelScript_25>("LevelScript_25")
        .Field("_spriteDone", &LevelScript_25::_spriteDone)
        .Field("_Question", &LevelScript_25::_Question)
        .Field("GroupButton", &LevelScript_25::GroupButton);
}
