#include "core/LocalText.h"

#include "core/KeySave.h"
#include "engine/core/Registry.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Ui.h"

// On first being shown, so a panel opened this frame already reads right.
void LocalText::Awake() { Apply(); }

void LocalText::Apply() {
    auto* label = gameObject().GetComponent<st::UiText>();
    if (!label) return;
    label->text = engine().settings().GetInt(KeySave::Language, 1) == 1 ? en : tr;
}

void LocalText::Register() {
    st::ClassRegistry::Get()
        .Add<LocalText>("LocalText")
        .Field("en", &LocalText::en)
        .Field("tr", &LocalText::tr)
        .Method("Apply", &LocalText::Apply);
}
