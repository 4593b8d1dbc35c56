#include "shell/btLevel.h"

#include "core/KeySave.h"
#include "engine/core/Registry.h"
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
    st::ClassRegistry::Get()
        .Add<btLevel>("btLevel")
        .Field("btChoiceLevel", &btLevel::btChoiceLevel)
        .Field("txtnumLevel", &btLevel::txtnumLevel)
        .Field("Status", &btLevel::Status)
        .Field("imLock", &btLevel::imLock)
        .Field("imUnlock", &btLevel::imUnlock)
        .Method("ClickLevel", &btLevel::ClickLevel);
}
