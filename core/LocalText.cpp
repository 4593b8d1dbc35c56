/*
 * Keeps a label's caption in step with the saved language. The label is written only when Apply
 * runs, so a language change shows after the next call.
 */
#include "core/LocalText.h"

#include "core/KeySave.h"
#include "engine/core/RegisterClass.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Ui.h"

// On first being shown, so a panel opened this frame already reads right.
void LocalText::Awake() { Apply(); }

void LocalText::Apply() {
    auto* label = gameObject().GetComponent<st::UiText>();
    if (!label) return;
    label->text = engine().settings().GetInt(KeySave::Language, 1) == 1 ? en : tr;
}

void LocalText::Show(st::UiText& label, const std::string& en, const std::string& tr) {
    LocalText* local = label.gameObject().GetComponent<LocalText>();
    if (!local) local = label.gameObject().AddComponent<LocalText>();
    // Both texts go in before Apply, because a LocalText just added holds empty ones.
    local->en = en;
    local->tr = tr;
    local->Apply();
}

void LocalText::Register() {
    ST_REGISTER(LocalText, en, tr, same).Method("Apply", &LocalText::Apply);
}
