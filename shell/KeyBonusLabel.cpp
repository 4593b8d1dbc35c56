/*
 * Start copies the amount once into the text; without a label or an advert controller the authored
 * text stays.
 */
#include "shell/KeyBonusLabel.h"

#include "engine/core/Registry.h"
#include "engine/ui/Ui.h"
#include "shell/AdsManager.h"

void KeyBonusLabel::Start() {
    auto* label = gameObject().GetComponent<st::UiText>();
    if (label && AdsManager::Instance) label->text = "+" + std::to_string(AdsManager::Instance->keyBonues);
}

void KeyBonusLabel::Register() {
    st::ClassRegistry::Get().Add<KeyBonusLabel>("KeyBonusLabel");
}
