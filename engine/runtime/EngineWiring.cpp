// The engine's constructor: the one place that knows every service, creates them and wires them into the
// core's frame in order.
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/data/Content.h"
#include "engine/data/Resources.h"
#include "engine/physics/Physics.h"
#include "engine/pointer/PointerPick.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/EngineClasses.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Ui.h"

namespace st {

namespace {

// A service with no part in the frame, only owned.
template <class T>
struct Owned : Subsystem {
    explicit Owned(std::unique_ptr<T> s) : service(std::move(s)) {}
    std::unique_ptr<T> service;
};

struct SettingsService : Owned<SettingsStore> {
    using Owned::Owned;
    // Quitting saves what was changed since the last save.
    void Shutdown() override {
        // An unchanged store is not written, so a run that touched no setting leaves the file as
        // it was.
        if (service->dirty()) service->Save();
    }
};

struct UiService : Owned<UiSystem> {
    using Owned::Owned;
    void Pointers() override { service->ProcessPointers(); }
    void OnTreeCreated(Object& root) override { service->LayoutTree(root); }
    void OnObjectsDestroyed() override { service->OnObjectsDestroyed(); }
    void OnScreenSize() override { service->Layout(); }
};

struct PhysicsService : Owned<PhysicsWorld> {
    using Owned::Owned;
    void Step(float deltaTime) override { service->Simulate(deltaTime); }
    void OnObjectsDestroyed() override { service->OnObjectsDestroyed(); }
};

// Wraps the service in S, puts the wrapper at the end of the list and returns a plain pointer for
// the Engine's member. The list owns the service from then on, so the pointer is good only while
// the wrapper stays there.
template <class S, class T>
T* Add(std::vector<std::unique_ptr<Subsystem>>& to, std::unique_ptr<T> service) {
    // Read before the move, which empties the parameter. The service itself stays where it is on
    // the heap, so the address holds even when the vector grows.
    T* raw = service.get();
    to.push_back(std::make_unique<S>(std::move(service)));
    return raw;
}

}  // namespace

Engine::Engine(EngineOptions options) {
    RegisterEngineClasses();
    AttachCore();
    std::string dataDir = options.dataDir.empty() ? std::string(SIDETHINK_DATA_DIR) : options.dataDir;
    // Made ahead of the sprite catalog and the audio, which both take a reference to it.
    resources_ = Add<Owned<Resources>>(subsystems_, std::make_unique<Resources>(dataDir));
    settings_ = Add<SettingsService>(subsystems_, std::make_unique<SettingsStore>(options.settingsPath));
    sprites_ = Add<Owned<SpriteCatalog>>(subsystems_, std::make_unique<SpriteCatalog>(*resources_));
#ifdef SIDETHINK_ASSET_DIR
    std::string soundDir = std::string(SIDETHINK_ASSET_DIR) + "/sounds";
#else
    std::string soundDir;
#endif
    audio_ = Add<Owned<Audio>>(subsystems_, std::make_unique<Audio>(*resources_, soundDir));
    content_ = Add<Owned<Content>>(subsystems_, std::make_unique<Content>(*this));
    // Holds the plain Content pointer and looks the scene up at each call, so it must not be
    // called once the list has let go of Content.
    sceneSource_ = [content = content_](const std::string& name) { return content->Scene(name); };
    // Pointer events: the UI's first, then the press notices to colliders.
    ui_ = Add<UiService>(subsystems_, std::make_unique<UiSystem>(*this));
    physics_ = Add<PhysicsService>(subsystems_, std::make_unique<PhysicsWorld>(*this));
    // Already a Subsystem, so it goes in without a wrapper.
    subsystems_.push_back(std::make_unique<PointerNotices>(*this));
    // Asked at call time, so the answer follows the focus as it moves between fields.
    input_.typingQuery = [] { return UiInputField::AnyFocused(); };
    // Left until the services are in the list, so that a size notice sent from here can reach
    // UiService::OnScreenSize.
    SetScreenSize(options.screenSize);
}

}  // namespace st
