/*
 * Runs the world one frame at a time: it creates, copies and frees objects, sends their components
 * the lifecycle calls, and works through delayed calls, sequences and scene changes. Frame fixes
 * the order: services step first, then first-frame calls, pointers, updates, posted work, delayed
 * work, destruction, the scene change and drawing. Destroy only marks and queues, and
 * RunDestruction later drops the bookkeeping and frees the memory, so pointers held during a step
 * outlast a Destroy made in it. Numbers drawn from nextSeq_ give objects, components and scheduled
 * work one common creation order, which settles ties in sorting and in due times.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace st {

namespace {
Engine* g_current = nullptr;
// Time is a sum of frame steps and can land a hair short of a due time. With this margin a call
// due at 1.0 still runs when time_ is 0.9999995, instead of one frame late.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// Needs a living engine, because it dereferences the pointer. Current() returns null when there is
// none, so use that one where an engine may be absent.
Engine& Engine::Get() { return *g_current; }
Engine* Engine::Current() { return g_current; }

// The mutex guards `waiting`, which other threads append to. `running` is walked without the lock,
// so only the main thread may touch it outside the swap in RunPosted.
struct Engine::PostQueue {
    std::mutex mutex;
    std::vector<std::function<void()>> waiting, running;
};

// The deleter is defined here because the header only declares PostQueue, and delete needs the
// complete type.
void Engine::PostQueueDelete::operator()(PostQueue* q) const { delete q; }

void Engine::AttachCore() {
    posted_.reset(new PostQueue);
    // The destructor puts this pointer back, so nested engines must be destroyed newest first, or
    // g_current would end up naming the wrong one.
    previous_ = g_current;
    g_current = this;
}

void Engine::Shutdown() {
    if (shutDown_) return;
    // Set before the loop, so a second call, from the destructor or from a service that is
    // shutting down, returns at once.
    shutDown_ = true;
    for (auto& s : subsystems_) s->Shutdown();
}

Engine::~Engine() {
    Shutdown();
    // These are raw pointers into objects owned by objects_, so they are dropped before their
    // targets are freed.
    components_.clear();
    calls_.clear();
    sequences_.clear();
    // Children before parents is not needed: handles make every cross-reference safe to drop.
    objects_.clear();
    // Last wired, first gone: a service may rely on the ones wired before it.
    while (!subsystems_.empty()) subsystems_.pop_back();
    // Restored last: destructors of objects and services that run above still reach this engine
    // through Get().
    g_current = previous_;
}

void Engine::SetScreenSize(Vec2 size) {
    // The camera comes first because screenSize() reads from it, so services that ask in
    // OnScreenSize get the new size.
    camera_.SetScreenSize(size.x, size.y);
    for (auto& s : subsystems_) s->OnScreenSize();
}

// ---- objects ----

Object* Engine::CreateObject(std::string name, Transform* parent) {
    auto o = std::make_unique<Object>(std::move(name));
    Object* raw = o.get();
    raw->engine_ = this;
    raw->seq_ = nextSeq_++;
    objects_.push_back(std::move(o));
    if (parent) raw->transform.SetParent(parent, false);
    return raw;
}

Object* Engine::CreatePrototype(std::string name, Transform* parent) {
    auto o = std::make_unique<Object>(std::move(name));
    Object* raw = o.get();
    raw->engine_ = this;
    // The flag keeps a template out of Find, ForEachObject, objectCount, Destroy and the clearing
    // of a scene. Its components get no creation call and do not enter components_.
    raw->prototype_ = true;
    raw->seq_ = nextSeq_++;
    objects_.push_back(std::move(o));
    if (parent) raw->transform.SetParent(parent, false);
    return raw;
}

// A template's component stops after getting its number. On a hidden object Awake is left to
// AwakeTree, which runs once the object is shown.
void Engine::OnComponentAdded(Component& c) {
    c.seq_ = nextSeq_++;
    Object& o = c.gameObject();
    if (o.prototype_) return;
    o.NoteChanged();
    components_.push_back(&c);
    componentsDirty_ = true;
    if (o.activeInHierarchy() && !c.awoken_) {
        // Set before the call, so an Awake that leads back here or into AwakeTree cannot run a
        // second time.
        c.awoken_ = true;
        c.Awake();
    }
}

void Engine::OnActivated(Object& o) { AwakeTree(o); }

void Engine::TakeChanged(std::vector<Ref<Object>>& out) {
    out.clear();
    // The swap hands the caller the list and leaves changed_ empty. Clearing the flags below lets
    // the same objects be noted again from now on.
    out.swap(changed_);
    for (auto& r : out)
        if (Object* o = r.get()) o->changeNoted_ = false;
}

// An object's own components wake before its children. A hidden child stops the walk for its whole
// branch, which stays unawoken until OnActivated.
void Engine::AwakeTree(Object& root) {
    if (!root.activeInHierarchy() || root.destroyRequested_) return;
    // Index loops: a creation call may add components or children.
    for (size_t i = 0; i < root.components_.size(); ++i) {
        Component* c = root.components_[i].get();
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
    }
    for (int i = 0; i < root.transform.childCount(); ++i)
        if (Transform* t = root.transform.GetChild(i)) AwakeTree(t->gameObject());
}

// Works in two passes: first it builds the objects and components and records original to copy in
// `map`, then it copies fields. A field may point at something later in the tree or under another
// root, so the map must be complete before any field is copied. Creation calls are left to the
// callers.
std::vector<Object*> Engine::CopyTrees(const std::vector<const Object*>& roots, bool cloneSuffix, Transform* parent) {
    CopyMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::function<Object*(const Object&, Transform*)> copy = [&](const Object& src, Transform* under) {
        Object* o = CreateObject(src.name, nullptr);
        o->layer = src.layer;
        o->active_ = src.active_;
        o->transform.localPosition_ = src.transform.localPosition_;
        o->transform.SetEuler(src.transform.localEuler_);
        o->transform.localScale_ = src.transform.localScale_;
        if (under) {
            o->transform.parent_ = &under->gameObject();
            under->children_.push_back(o);
        }
        map[&src] = o;
        for (auto& c : src.components_) {
            // Without a create function the component is logged and left out, and the rest of the
            // object is still copied. It gets no map entry either.
            if (!c->info_->create) {
                Log::Error("cannot copy component " + c->info_->name + " of \"" + src.name + "\": not registered");
                continue;
            }
            std::unique_ptr<Component> fresh = c->info_->create();
            Component* raw = fresh.get();
            // Set up by hand instead of through OnComponentAdded, which would call Awake on a
            // shown object before its fields are copied.
            raw->object_ = o;
            raw->info_ = c->info_;
            raw->enabled = c->enabled;
            raw->seq_ = nextSeq_++;
            o->components_.push_back(std::move(fresh));
            components_.push_back(raw);
            map[c.get()] = raw;
            pairs.emplace_back(c.get(), raw);
        }
        for (int i = 0; i < src.transform.childCount(); ++i)
            if (Transform* child = src.transform.GetChild(i)) copy(child->gameObject(), &o->transform);
        return o;
    };
    std::vector<Object*> out;
    for (const Object* r : roots) {
        Object* o = copy(*r, parent);
        if (cloneSuffix) o->name += "(Clone)";
        out.push_back(o);
    }
    componentsDirty_ = true;
    for (auto& [from, to] : pairs)
        for (auto& f : from->info_->fields) f.copy(*from, *to, map);
    return out;
}

Object* Engine::Instantiate(const Object& original, Vec3 position, Vec3 euler, Transform* parent) {
    Object* o = CopyTrees({&original}, true, parent)[0];
    // Placed before OnTreeCreated and AwakeTree, so services and creation calls already see the
    // final position and rotation.
    o->transform.SetPosition(position);
    o->transform.SetEulerAngles(euler);
    for (auto& s : subsystems_) s->OnTreeCreated(*o);
    AwakeTree(*o);
    return o;
}

Object* Engine::Instantiate(const Object& original, Transform* parent) {
    Object* o = CopyTrees({&original}, true, parent)[0];
    for (auto& s : subsystems_) s->OnTreeCreated(*o);
    AwakeTree(*o);
    return o;
}

void Engine::Destroy(Object* object, float delay) {
    if (!object || object->destroyRequested_ || object->prototype_) return;
    if (delay > 0) {
        // A delayed Destroy shares the list of delayed calls, with no target and the object in the
        // last field. RunDelayed later calls Destroy again without a delay, which does nothing if
        // the object has gone by then.
        calls_.push_back({nullptr, {}, std::nullopt, time_ + delay, nextSeq_++, true, object});
        return;
    }
    // The whole subtree is marked, but only its top is queued, since RunDestruction walks down
    // from there.
    std::function<void(Object&)> mark = [&](Object& o) {
        o.destroyRequested_ = true;
        for (int i = 0; i < o.transform.childCount(); ++i)
            if (Transform* t = o.transform.GetChild(i)) mark(t->gameObject());
    };
    mark(*object);
    destroyQueue_.push_back(object);
}

void Engine::DontDestroyOnLoad(Object* object) {
    if (object) object->root()->persistent_ = true;
}

Object* Engine::Find(std::string_view name) const {
    for (auto& o : objects_)
        if (!o->prototype_ && o->name == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

void Engine::ForEachObject(const std::function<void(Object&)>& fn) const {
    // Walks by index because `fn` may create objects and so make the vector grow. Objects added
    // during the walk are visited too.
    for (size_t i = 0; i < objects_.size(); ++i)
        if (!objects_[i]->prototype_) fn(*objects_[i]);
}

int Engine::objectCount() const {
    int n = 0;
    for (auto& o : objects_) n += !o->prototype_;
    return n;
}

// ---- scenes ----

void Engine::LoadScene(std::string name) {
    // Asked before the next line moves the name away. Without a sceneReady hook a scene counts as
    // ready, and a later request replaces one still pending.
    pendingReady_ = !sceneReady || sceneReady(name);
    pendingScene_ = std::move(name);
    pendingFrame_ = frameCount_;
}

// An unknown scene returns false and leaves the current one untouched. Otherwise the old objects
// are freed before this returns, so it must not be called from their own callbacks; LoadScene is
// the way from there.
bool Engine::LoadSceneNow(const std::string& name) {
    const std::vector<Object*>* roots = sceneSource_ ? sceneSource_(name) : nullptr;
    if (!roots) return false;
    // Everything that is not persistent leaves with the old scene.
    for (auto& o : objects_)
        if (!o->prototype_ && !o->root()->persistent_ && !o->destroyRequested_ && !o->parentObject()) Destroy(o.get());
    RunDestruction();
    sceneName_ = name;
    std::vector<const Object*> protos(roots->begin(), roots->end());
    // The roots are copied in one call so that references from one root to another land on the
    // copies.
    std::vector<Object*> made = CopyTrees(protos, false, nullptr);
    for (Object* o : made)
        for (auto& s : subsystems_) s->OnTreeCreated(*o);
    // Wakes only after the services have seen every root, so a creation call can already find
    // objects of the other roots.
    for (Object* o : made) AwakeTree(*o);
    return true;
}

void Engine::ChangeScene() {
    if (!pendingScene_) return;
    if (!pendingReady_) {
        if (sceneReady && !sceneReady(*pendingScene_)) return;
        // Asked for now, as far as a watcher knows: it gets its frame to see the change coming.
        pendingReady_ = true;
        pendingFrame_ = frameCount_;
    }
    // With a watcher, a scene asked for in frame 10 is held back at the end of frame 10 and loads
    // at the end of frame 11, unless a hold is on. Without one it loads in frame 10.
    if (sceneWatchers_ > 0 && pendingFrame_ == frameCount_) return;
    if (sceneHolds_ > 0) return;
    // The request is cleared before loading, so a LoadScene made by an Awake of the new scene
    // stays pending for the next frame instead of being wiped.
    std::string name = std::move(*pendingScene_);
    pendingScene_.reset();
    LoadSceneNow(name);
}

// ---- frame ----

void Engine::Frame(float realDeltaTime) {
    input_.BeginFrame();
    // Caps the step at a third of a second: after a stall of 2 seconds game time moves on by about
    // 0.33. A negative step counts as 0, so time does not run backwards.
    deltaTime_ = std::clamp(realDeltaTime, 0.f, 1.f / 3.f);
    time_ += deltaTime_;
    ++frameCount_;
    for (auto& s : subsystems_) s->Step(deltaTime_);
    RunStarts();
    for (auto& s : subsystems_) s->Pointers();
    RunUpdates();
    RunPosted();
    RunDelayed();
    RunDestruction();
    ChangeScene();
    if (onDraw) onDraw(*this);
}

void Engine::PostToMainThread(std::function<void()> fn) {
    std::lock_guard lock(posted_->mutex);
    posted_->waiting.push_back(std::move(fn));
}

void Engine::RunPosted() {
    {
        // The lock covers only the swap. Posted work runs after it is released, so it may post
        // again without deadlocking, and other threads are not held up meanwhile.
        std::lock_guard lock(posted_->mutex);
        posted_->running.swap(posted_->waiting);
    }
    // Work posted while these run waits for the next frame.
    for (auto& fn : posted_->running)
        if (fn) fn();
    posted_->running.clear();
}

void Engine::OpenUrl(const std::string& url) {
    if (openUrl)
        openUrl(url);
    else
        Log::Info("open url " + url);
}

void Engine::Quit() {
    quitRequested_ = true;
    if (onQuit) onQuit();
}

void Engine::SortComponents() {
    if (!componentsDirty_) return;
    // Lower execution order first, then the older component: order 5 number 1, order 0 number 2
    // and order 0 number 3 run as 2, 3, 1. Removing entries keeps the order, so only additions set
    // the dirty flag.
    std::stable_sort(components_.begin(), components_.end(), [](const Component* a, const Component* b) {
        if (a->info_->executionOrder != b->info_->executionOrder)
            return a->info_->executionOrder < b->info_->executionOrder;
        return a->seq_ < b->seq_;
    });
    componentsDirty_ = false;
}

void Engine::RunStarts() {
    // Components created by a first-frame call get theirs in the same step.
    for (bool again = true; again;) {
        again = false;
        SortComponents();
        // Walks a copy, because a Start may add components and reallocate components_. RunUpdates
        // uses the same scratch_, so the two must not nest.
        scratch_.assign(components_.begin(), components_.end());
        for (Component* c : scratch_) {
            // A disabled or hidden component is passed over without being marked, so its Start
            // comes in a later frame once it is enabled and shown.
            if (c->started_ || !c->enabled || c->object_->destroyRequested_ || !c->object_->activeInHierarchy()) continue;
            c->started_ = true;
            c->Start();
        }
        // Another pass is made only if components were added. One that is merely enabled after its
        // turn waits for the next frame.
        if (componentsDirty_) {
            for (Component* c : components_)
                if (!c->started_ && c->enabled && !c->object_->destroyRequested_ && c->object_->activeInHierarchy())
                    again = true;
        }
    }
}

void Engine::RunUpdates() {
    SortComponents();
    scratch_.assign(components_.begin(), components_.end());
    // A component added by an Update is not in the copy and has not started, so its first Update
    // comes next frame at the earliest.
    for (Component* c : scratch_)
        if (c->started_ && c->enabled && c->object_->activeInHierarchy()) c->Update();
}

bool Engine::ScheduleCall(Component& c, std::string_view method, float delay, std::optional<int> arg) {
    // The name is checked now, so a wrong one is reported where the call is made, and looked up
    // again when the call runs.
    if (!c.info_->FindMethod(method)) {
        Log::Error("delayed call of unknown method \"" + std::string(method) + "\" on " + c.info_->name + " of \"" +
                   c.gameObject().name + "\"");
        return false;
    }
    calls_.push_back({&c, std::string(method), arg, time_ + std::max(0.f, delay), nextSeq_++, false, nullptr});
    return true;
}

void Engine::CancelCalls(const Component* c, std::optional<std::string_view> method) {
    std::erase_if(calls_, [&](const DelayedCall& d) {
        // Delayed Destroys are skipped, so cancelling a component's calls does not save an object
        // from its scheduled end.
        return !d.destroyObject && d.target.get() == c && (!method || d.method == *method);
    });
}

bool Engine::HasCall(const Component* c, std::string_view method) const {
    for (auto& d : calls_)
        if (!d.destroyObject && d.target.get() == c && d.method == method) return true;
    return false;
}

void Engine::StartSequence(Component& c, std::vector<SequenceStep> steps) {
    // RunDelayed reads steps[next] without a check, so an empty sequence must not enter the list.
    if (steps.empty()) return;
    double due = time_ + steps[0].wait;
    sequences_.push_back({&c, std::move(steps), 0, due, nextSeq_++});
}

void Engine::StopSequences(const Component* c) {
    std::erase_if(sequences_, [&](const Sequence& s) { return s.owner.get() == c; });
}

void Engine::RunDelayed() {
    // Only what was scheduled before this step runs now; the rest waits for the next frame.
    uint64_t bound = nextSeq_;
    // Picks and runs one item per turn, then scans again, because the work just run may have added
    // or cancelled other items.
    for (;;) {
        // Earliest due item among calls and sequences.
        int bestCall = -1, bestSeq = -1;
        double bestDue = 0;
        uint64_t bestOrder = 0;
        for (size_t i = 0; i < calls_.size(); ++i) {
            auto& d = calls_[i];
            if (d.seq >= bound || d.due > time_ + kTimeEpsilon) continue;
            // The first candidate wins outright; after that the earlier due time wins, then the
            // lower number.
            if (bestCall < 0 && bestSeq < 0 ? true : (d.due < bestDue || (d.due == bestDue && d.seq < bestOrder))) {
                bestCall = static_cast<int>(i), bestSeq = -1, bestDue = d.due, bestOrder = d.seq;
            }
        }
        for (size_t i = 0; i < sequences_.size(); ++i) {
            auto& s = sequences_[i];
            if (s.seq >= bound || s.due > time_ + kTimeEpsilon) continue;
            // Compares against the best call as well, so both lists run as one order: a sequence
            // numbered 5 goes before a call numbered 7 when both are due at 2.0.
            if (bestCall < 0 && bestSeq < 0 ? true : (s.due < bestDue || (s.due == bestDue && s.seq < bestOrder))) {
                bestSeq = static_cast<int>(i), bestCall = -1, bestDue = s.due, bestOrder = s.seq;
            }
        }
        if (bestCall >= 0) {
            // Taken out of the list before it runs, since the method may schedule or cancel calls
            // and move the entries.
            DelayedCall d = std::move(calls_[static_cast<size_t>(bestCall)]);
            calls_.erase(calls_.begin() + bestCall);
            if (d.destroyObject) {
                Destroy(d.object.get());
            } else if (Component* c = d.target.get(); c && !c->object_->destroyRequested_) {
                // Only destruction stops a delayed method. On a hidden object or a disabled
                // component it still runs, unlike a sequence step.
                if (auto* m = c->info_->FindMethod(d.method)) m->call(*c, d.arg);
            }
        } else if (bestSeq >= 0) {
            Sequence& s = sequences_[static_cast<size_t>(bestSeq)];
            Component* c = s.owner.get();
            if (!c || !c->isActiveAndEnabled() || c->object_->destroyRequested_) {
                sequences_.erase(sequences_.begin() + bestSeq);
                continue;
            }
            // Copied, because the erase below, or a sequence started by the action, can invalidate
            // `s`.
            auto action = s.steps[s.next].action;
            ++s.next;
            bool done = s.next >= s.steps.size();
            // The next wait counts from the current time, not from the missed due time. Waits of
            // 0.5, 0 and 1 started at 2.0 and reached at 2.52 run two steps in that frame, as the
            // sequence keeps its number, and the third is due at 3.52.
            if (done)
                sequences_.erase(sequences_.begin() + bestSeq);
            else
                s.due = time_ + s.steps[s.next].wait;
            if (action) action();
        } else {
            break;
        }
    }
    // Sequences of hidden objects die, as the object's own loops would stop.
    std::erase_if(sequences_, [](const Sequence& s) {
        Component* c = s.owner.get();
        return !c || !c->isActiveAndEnabled();
    });
}

void Engine::RunDestruction() {
    while (!destroyQueue_.empty()) {
        std::vector<Ref<Object>> batch;
        // Emptied first, so a Destroy made in OnDestroy goes into a fresh queue and not into the
        // vector being walked.
        batch.swap(destroyQueue_);
        std::function<void(Object&)> notify = [&](Object& o) {
            for (size_t i = 0; i < o.components_.size(); ++i) o.components_[i]->OnDestroy();
            for (int i = 0; i < o.transform.childCount(); ++i)
                if (Transform* t = o.transform.GetChild(i)) notify(t->gameObject());
        };
        for (auto& r : batch)
            if (Object* o = r.get()) notify(*o);
        for (auto& r : batch)
            if (Object* o = r.get(); o && o->parentObject() && !o->parentObject()->destroyRequested_) {
                // Only a parent that stays needs its list of children cleaned; one that is marked
                // leaves as well.
                auto& kids = o->parentObject()->transform.children_;
                std::erase_if(kids, [o](const Ref<Object>& k) { return k.get() == o; });
            }
        // The filters from here on read destroyRequested_ through the objects, so they must run
        // before objects_ lets go of them.
        std::erase_if(components_, [](Component* c) { return c->object_->destroyRequested_; });
        std::erase_if(calls_, [](const DelayedCall& d) {
            if (d.destroyObject) return !d.object || d.object->destroyRequested_;
            Component* c = d.target.get();
            return !c || c->object_->destroyRequested_;
        });
        std::erase_if(sequences_, [](const Sequence& s) {
            Component* c = s.owner.get();
            return !c || c->object_->destroyRequested_;
        });
        // Told while the objects still exist, so a service can still resolve its handles to them
        // and see which are marked.
        for (auto& s : subsystems_) s->OnObjectsDestroyed();
        // Frees the memory; from here on handles to these objects and their components read as
        // absent.
        std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return o->destroyRequested_; });
    }
}

}  // namespace st
