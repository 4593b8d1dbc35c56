/*
 * Writes the label once at Start; without a label or an advert controller the authored text stays.
 */
#include "shell/KeyBonusLabel.h"

#include "engine/core/RegisterClass.h"
#include "engine/ui/Ui.h"
#include "shell/AdsManager.h"

void KeyBonusLabel::Start() {
    auto* label = gameObject().GetComponent<st::UiText>();
    if (label && AdsManager::Instance) label->text = "+" + std::to_string(AdsManager::Instance->keyBonues);
}

void KeyBonusLabel::Register() {
    ST_REGISTER(KeyBonusLabel);
}
