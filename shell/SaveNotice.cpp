/*
 * Watches the settings store for an unkept save and shows the toast for a set time.
 */
#include "shell/SaveNotice.h"

#include "engine/core/RegisterClass.h"
#include "engine/store/SettingsStore.h"

void SaveNotice::Start() {
    st::SetShown(toast, false);
}

// Every frame: a save may fail at any time.
void SaveNotice::Update() {
    // The toast is tested first, so without one the notice is not taken.
    if (!toast || !engine().settings().TakeUnkeptNotice()) return;
    toast->SetActive(true);
    Invoke<&SaveNotice::Hide>(seconds);
}

void SaveNotice::Hide() {
    st::SetShown(toast, false);
}

void SaveNotice::Register() {
    ST_REGISTER(SaveNotice, toast, seconds).Method("Hide", &SaveNotice::Hide);
}
