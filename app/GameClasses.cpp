#include "app/GameClasses.h"

#include "engine/runtime/EngineClasses.h"

// One per game folder, made at build time from the folder's headers (tools/classes/class_list.cmake).
void RegisterCoreClasses();
void RegisterShellClasses();
void RegisterMechanicsClasses();
void RegisterLevelsClasses();
void RegisterMinigamesClasses();

void RegisterGameClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    // Bottom-up, as the folders are layered.
    st::RegisterEngineClasses();
    RegisterCoreClasses();
    RegisterShellClasses();
    RegisterMechanicsClasses();
    RegisterLevelsClasses();
    RegisterMinigamesClasses();
}
