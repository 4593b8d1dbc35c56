/*
 * Swaps the sum after a wrong answer. Update takes the wrong mark and schedules NewSum, which
 * builds both texts and the keypad's number from the same three values, so they agree.
 */
#include "levels/LevelScript_9.h"

#include <string>

#include "core/Play.h"
#include "engine/core/Random.h"
#include "engine/core/RegisterClass.h"

void LevelScript_9::Update() {
    if (!play::Playing() || !play::TakeWrong()) return;
    // After the keypad has cleared its display.
    Invoke<&LevelScript_9::NewSum>(0.5f);
}

void LevelScript_9::NewSum() {
    int a = st::Random::Range(15, 20) * 10, b = st::Random::Range(2, 10), c = st::Random::Range(2, 10);
    // With 150, 3 and 4 this reads 150 + 3 × 4, answer 162.
    std::string sum = std::to_string(a) + " + " + std::to_string(b) + " \u00D7 " + std::to_string(c);
    if (_sum) _sum->text = sum + " = ?";
    if (_solved) _solved->text = sum + " = " + std::to_string(a + b * c);
    if (_keypad) _keypad->_numAnswer = a + b * c;
}

void LevelScript_9::Register() {
    ST_REGISTER(LevelScript_9, _keypad, _sum, _solved).Method("NewSum", &LevelScript_9::NewSum);
}
