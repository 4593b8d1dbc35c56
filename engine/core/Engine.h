#pragma once
// The engine's world: objects, scenes, the frame loop, time and delayed calls, and the services the game
// reaches through it (input, camera, settings, resources, content, UI, physics).
//
// The core knows the services only by name: the constructor, which creates and wires them, lives in
// engine/runtime; the frame runs them through the Subsystem interface.
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Subsystem.h"

namespace st {

// Idle motion (a sway, a breath) is slow: shown in steps of a fifteenth of a second it looks the same,
// and the frames between its steps are unchanged, so nothing of it is drawn again.
constexpr float kIdleStep = 1.f / 15;

class Content;
class Resources;
class SettingsStore;
class UiSystem;
class PhysicsWorld;
class SpriteCatalog;
class Audio;

struct EngineOptions {
    std::string dataDir;        // empty: the data folder of the source tree
    std::string settingsPath;   // empty: settings kept in memory only
    Vec2 screenSize{720, 1280};
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();  // shuts down first, unless Shutdown did
    // What quitting must do before the memory goes: each service's shutdown (changed settings saved), once.
    // A program that ends without destroying the engine calls it last.
    void Shutdown();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that is running; components reach their services through it.
    static Engine& Get();
    static Engine* Current();

    // ---- objects ----
    Object* CreateObject(std::string name, Transform* parent = nullptr);
    // Copies a template or a live object: fresh components, registered fields copied, references inside
    // the copied tree pointed at the copies; the root is named "<name>(Clone)". Creation calls run here.
    Object* Instantiate(const Object& original, Vec3 position, Vec3 euler, Transform* parent = nullptr);
    Object* Instantiate(const Object& original, Transform* parent = nullptr);
    // Marks the object (and its children) to leave at the end of this frame, or after `delay` seconds.
    void Destroy(Object* object, float delay = 0);
    // The object's root survives scene changes.
    void DontDestroyOnLoad(Object* object);
    // First shown object with that name, in the scene or the persistent set.
    Object* Find(std::string_view name) const;
    template <class T>
    T* FindObjectOfType() const {
        for (auto& o : objects_)
            if (!o->prototype_ && o->activeInHierarchy())
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // Live, non-template objects in creation order.
    void ForEachObject(const std::function<void(Object&)>& fn) const;
    int objectCount() const;

    // ---- scenes ----
    // Takes effect at the end of the current frame.
    void LoadScene(std::string name);
    // Loads at once (start-up, tests). Returns false and logs when the scene cannot be loaded.
    bool LoadSceneNow(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    // The scene asked for, ready to load and not loaded yet, or nullptr.
    const std::string* sceneAsked() const {
        return pendingScene_ && pendingReady_ ? &*pendingScene_ : nullptr;
    }
    // The scene asked for that `sceneReady` still keeps waiting, or nullptr. The old scene plays on
    // untouched meanwhile: a screen's way out starts only once the next one can come.
    const std::string* sceneWaiting() const {
        return pendingScene_ && !pendingReady_ ? &*pendingScene_ : nullptr;
    }
    // Forgets the scene asked for (a player who stops waiting for it).
    void CancelScene() { pendingScene_.reset(); }
    // A screen that plays its way out before the next one loads. While any watcher lives, a scene asked
    // for waits one frame, so a watcher sees it even when it was asked late in a frame; while any hold
    // is on, it waits on and the old scene keeps playing.
    void WatchSceneChanges(bool on) { sceneWatchers_ += on ? 1 : (sceneWatchers_ > 0 ? -1 : 0); }
    void HoldSceneChange() { ++sceneHolds_; }
    void ReleaseSceneChange() { sceneHolds_ = sceneHolds_ > 0 ? sceneHolds_ - 1 : 0; }

    // ---- frame ----
    // One whole frame; the platform has reported this frame's input events before.
    void Frame(float realDeltaTime);
    float deltaTime() const { return deltaTime_; }
    double time() const { return time_; }
    // An idle motion's own time held back to the clock's latest idle step, so that every idle motion of
    // the screen moves on the same frames. A little below its start at first.
    float IdleTime(float elapsed) const {
        return elapsed - static_cast<float>(std::fmod(time_, static_cast<double>(kIdleStep)));
    }
    long frameCount() const { return frameCount_; }
    int targetFrameRate = -1;
    std::function<void(Engine&)> onDraw;  // the platform's drawing of a finished frame

    // ---- services ----
    Input& input() { return input_; }
    Camera& camera() { return camera_; }
    Content& content() { return *content_; }
    Resources& resources() { return *resources_; }
    SettingsStore& settings() { return *settings_; }
    UiSystem& ui() { return *ui_; }
    PhysicsWorld& physics() { return *physics_; }
    SpriteCatalog& sprites() { return *sprites_; }
    Audio& audio() { return *audio_; }
    void SetScreenSize(Vec2 size);
    Vec2 screenSize() const { return {camera_.screenWidth(), camera_.screenHeight()}; }

    // ---- platform hooks ----
    // Any thread may post; the work runs on the main thread in the next frame, before the delayed calls.
    void PostToMainThread(std::function<void()> fn);
    // Opens an address outside the game; without the platform's hook (headless, tests) it is only logged.
    std::function<void(const std::string&)> openUrl;
    void OpenUrl(const std::string& url);
    // The game asks to end (the back key); the platform's hook ends the loop, the flag stays for others.
    std::function<void()> onQuit;
    // Whether a scene asked for may load now (a browser may still be fetching what it shows). A scene
    // kept waiting stays asked for and is tried again after the next frame.
    std::function<bool(const std::string&)> sceneReady;
    void Quit();
    bool quitRequested() const { return quitRequested_; }

    // ---- used by components and the loader ----
    bool ScheduleCall(Component& c, std::string_view method, float delay, std::optional<int> arg);
    void CancelCalls(const Component* c, std::optional<std::string_view> method);
    bool HasCall(const Component* c, std::string_view method) const;
    void StartSequence(Component& c, std::vector<SequenceStep> steps);
    void StopSequences(const Component* c);
    Object* CreatePrototype(std::string name, Transform* parent);
    void OnComponentAdded(Component& c);
    void OnActivated(Object& o);
    // The objects noted by Object::NoteChanged since the last call (gone ones included as empty handles),
    // each once; their notes are cleared. `out` is replaced.
    void TakeChanged(std::vector<Ref<Object>>& out);

private:
    struct DelayedCall {
        Ref<Component> target;
        std::string method;
        std::optional<int> arg;
        double due;
        uint64_t seq;
        bool destroyObject;  // a delayed Destroy rather than a method
        Ref<Object> object;
    };
    struct Sequence {
        Ref<Component> owner;
        std::vector<SequenceStep> steps;
        size_t next = 0;
        double due;
        uint64_t seq;
    };

    std::vector<Object*> CopyTrees(const std::vector<const Object*>& roots, bool cloneSuffix, Transform* parent);
    void AwakeTree(Object& root);
    void RunStarts();
    void RunUpdates();
    void RunPosted();
    void RunDelayed();
    void RunDestruction();
    void ChangeScene();
    void SortComponents();
    void DestroyNow(Object& o);

    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Component*> components_;  // live, non-template; sorted by execution order then creation
    bool componentsDirty_ = false;
    std::vector<Component*> scratch_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<Ref<Object>> changed_;
    std::vector<DelayedCall> calls_;
    std::vector<Sequence> sequences_;
    std::optional<std::string> pendingScene_;
    bool pendingReady_ = false;
    long pendingFrame_ = 0;  // the frame the scene was asked for in
    int sceneWatchers_ = 0, sceneHolds_ = 0;
    std::string sceneName_;
    uint64_t nextSeq_ = 1;
    float deltaTime_ = 0;
    double time_ = 0;
    long frameCount_ = 0;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    // Work posted from other threads (kept out of this header so components do not parse <mutex>).
    struct PostQueue;
    struct PostQueueDelete {
        void operator()(PostQueue* q) const;
    };
    std::unique_ptr<PostQueue, PostQueueDelete> posted_;
    Input input_;
    Camera camera_;
    // Set by the wiring; owned by the subsystems, which run in the order they were added.
    Resources* resources_ = nullptr;
    SettingsStore* settings_ = nullptr;
    SpriteCatalog* sprites_ = nullptr;
    Audio* audio_ = nullptr;
    Content* content_ = nullptr;
    UiSystem* ui_ = nullptr;
    PhysicsWorld* physics_ = nullptr;
    std::function<const std::vector<Object*>*(const std::string&)> sceneSource_;  // a scene's prototypes
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    Engine* previous_ = nullptr;  // engines nest (tests); the newest is current
    // The core half of construction: the post queue, and this engine made current.
    void AttachCore();
    friend class Object;
};

}  // namespace st
