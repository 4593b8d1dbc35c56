#include "shell/btLevel.h"

#include "core/KeySave.h"
#include "engine/core/RegisterClass.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Ui.h"
#include "shell/SoundManager.h"

void btLevel::Start() {
    if (btChoiceLevel) btChoiceLevel->AddListener([this] { ClickLevel(); });
}

void btLevel::SetInforbtLevel(int _numberLevel, int _maxLevelWin) {
    numberLevel = _numberLevel;
    if (txtnumLevel) txtnumLevel->text = std::to_string(_numberLevel + 1);
    // Every won level and the first unwon one are open; the first level always is.
    bool locked = _numberLevel >= 1 && _numberLevel > _maxLevelWin;
    if (imLock) imLock->SetActive(locked);
    if (imUnlock) imUnlock->SetActive(!locked);
    isUnlock = !locked;
    // Won, open and locked read apart at a glance; the first unwon level breathes to say "play me".
    isSolved = !locked && _numberLevel < _maxLevelWin;
    if (imSolved) imSolved->SetActive(isSolved);
    auto* tile = gameObject().GetComponent<st::UiImage>();
    if (tile && isSolved && spriteSolved) tile->sprite = spriteSolved;
    if (tile && locked && spriteLocked) tile->sprite = spriteLocked;
    if (txtnumLevel && locked) txtnumLevel->color = st::Color{0.176f, 0.165f, 0.29f, 0.45f};
    if (!locked && !isSolved)
        if (auto* anim = gameObject().GetComponent<st::UiAnim>()) anim->Play("Breathe");
}

void btLevel::ClickLevel() {
    if (isUnlock) {
        st::SettingsStore& store = engine().settings();
        store.SetInt(KeySave::levelPlay, numberLevel);
        store.Save();
        engine().LoadScene("GamePlay");
    } else {
        // A locked level says so: it shakes and rattles instead of opening.
        if (auto* anim = gameObject().GetComponent<st::UiAnim>()) anim->Play("Shake");
        if (SoundManager* s = SoundManager::Instance.get()) s->PlayAud(s->audLock);
    }
    if (SoundManager* s = SoundManager::Instance.get()) s->PlayAud(s->audClick);
}

void btLevel::Register() {
    ST_REGISTER(btLevel, btChoiceLevel, txtnumLevel, Status, imLock, imUnlock, spriteSolved, spriteLocked,
                imSolved)
        .Method("ClickLevel", &btLevel::ClickLevel);
}
