// The content loader (scenes, templates, levels): any text loads or is refused with a ContentError, and
// what loads can be copied into the scene.
#include "FuzzSupport.h"
#include "app/GameClasses.h"
#include "engine/core/Engine.h"
#include "engine/data/Content.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterGameClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog quiet;
    st::Engine engine;
    std::vector<st::Object*> roots;
    try {
        roots = engine.content().LoadText(fuzz::Text(data, size), "data/levels/Fuzz.json");
    } catch (const st::ContentError& e) {
        FUZZ_CHECK(std::string(e.what()).find("data/levels/Fuzz.json") != std::string::npos ||
                       std::string(e.what()).find("template") != std::string::npos,
                   std::string("an error that names no file: ") + e.what());
        return 0;
    }
    for (st::Object* root : roots) engine.Instantiate(*root);
    return 0;
}
