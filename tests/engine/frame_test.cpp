// The frame order, lifecycle, delayed calls, handles and instantiation guarantees of the engine.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

using namespace st;

namespace {

// Steps an Engine by hand, mostly in ticks of 1/60 s, and checks when callbacks, delayed calls,
// destruction and scene changes take effect. Probe components append one line per callback to this
// shared log, and the tests compare, count or pick out its lines. The fixture registers the three
// probe classes once for the suite in the global ClassRegistry, while each test gets a fresh
// Engine and an emptied log. Hooks set on a probe let a test act in the middle of a frame, where
// the timing rules matter; the results are read once Frame returns.
std::vector<std::string> g_events;

// Records its callbacks; optional hooks let a test act inside a given step.
class Probe : public Component {
public:
    std::string tag;
    int shared = 0;       // registered: copied by instantiation
    int privateState = 0;  // not registered: starts fresh in a copy
    // Registered as a field, so instantiation carries it over; the target is redirected when it
    // lies inside the copied tree.
    Ref<Object> other;
    std::function<void(Probe&)> onUpdate, onStart;
    // Logs the object's name, not the tag: on an active object this runs inside AddComponent,
    // before Make has had a chance to set the tag.
    void Awake() override { g_events.push_back("awake " + gameObject().name); }
    void Start() override {
        g_events.push_back("start " + tag);
        if (onStart) onStart(*this);
    }
    void Update() override {
        g_events.push_back("update " + tag);
        if (onUpdate) onUpdate(*this);
    }
    void OnDestroy() override { g_events.push_back("destroy " + tag); }
    void Ping() { g_events.push_back("ping " + tag); }
    void Pong(int n) { g_events.push_back("pong " + tag + ":" + std::to_string(n)); }
};
// Early and Late add no behaviour. They exist as separate types because the execution order is
// given per class at registration: -100 here, 0 for Probe and 100 for Late.
class Early : public Probe {};
class Late : public Probe {};

struct FrameTest : ::testing::Test {
    static void SetUpTestSuite() {
        ClassRegistry::Get()
            .Add<Probe>("Probe", 0)
            .Field("tag", &Probe::tag)
            .Field("shared", &Probe::shared)
            .Field("other", &Probe::other)
            .Method("Ping", &Probe::Ping)
            .Method("Pong", &Probe::Pong);
        // The inherited &Early::tag has type std::string Probe::*, so the field type is spelled
        // out. Pong is deliberately absent from both derived classes' lists:
        // DelayedCallByMemberGoesByItsRegisteredName needs a call to it on an Early to be refused.
        ClassRegistry::Get().Add<Early>("Early", -100).Field<std::string>("tag", &Early::tag).Method("Ping", &Early::Ping);
        ClassRegistry::Get().Add<Late>("Late", 100).Field<std::string>("tag", &Late::tag).Method("Ping", &Late::Ping);
    }
    void SetUp() override { g_events.clear(); }
    // Uses one string as both object name and tag, so the "awake" lines match the others. The tag
    // is set only after AddComponent returns.
    template <class T = Probe>
    T* Make(const std::string& tag, Transform* parent = nullptr) {
        Object* o = engine.CreateObject(tag, parent);
        T* p = o->AddComponent<T>();
        p->tag = tag;
        return p;
    }
    void Frame() { engine.Frame(1.f / 60.f); }
    // The menu plays its way out before a change; these tests are about the engine's own timing.
    void LoadMenuWithoutItsWayOut() {
        // A failed ASSERT leaves only this helper, not the test that called it. Destroy takes
        // effect at the end of a frame, hence the extra Frame, so that the transition object is
        // gone before the test proper starts.
        ASSERT_TRUE(engine.LoadSceneNow("Menu"));
        if (Object* t = engine.Find("Transition")) engine.Destroy(t);
        Frame();
    }
    Engine engine;
};

TEST_F(FrameTest, FrameTicksFollowExecutionOrderThenCreation) {
    Make<Late>("late");
    Make<Probe>("level1");
    Make<Early>("controller");
    Make<Probe>("level2");
    // The first frame also delivers the Start calls; clearing the log after it leaves nothing but
    // one round of updates to compare.
    Frame();
    g_events.clear();
    Frame();
    EXPECT_EQ(g_events, (std::vector<std::string>{"update controller", "update level1", "update level2", "update late"}));
}

TEST_F(FrameTest, FirstFramesOfObjectsMadeDuringAFrame) {
    Probe* a = Make("a");
    a->onStart = [&](Probe&) { Make("madeInStart"); };
    a->onUpdate = [&](Probe& self) {
        // The counter already reads 1 while the first Frame is running, so this object is made in
        // the same frame as madeInStart but in a later step.
        if (engine.frameCount() == 1) Make("madeInUpdate");
        self.onUpdate = nullptr;
    };
    Frame();
    // Made during the first-frame step: started in that same step. Made during a tick: next frame.
    EXPECT_EQ(g_events, (std::vector<std::string>{"awake a", "start a", "awake madeInStart", "start madeInStart",
                                                  "update a", "awake madeInUpdate", "update madeInStart"}));
    g_events.clear();
    Frame();
    // Start calls of a frame come ahead of its updates, so the late arrival's start is the very
    // first line even though the older probes tick too.
    EXPECT_EQ(g_events.front(), "start madeInUpdate");
}

TEST_F(FrameTest, DelayedCallsRunAfterTheFrameTicksInDueOrder) {
    Probe* a = Make("a");
    Make("b");
    a->onUpdate = [](Probe& self) {
        // Queued first but due later: the zero-delay call below overtakes it and runs at the end
        // of this same frame, after b's update.
        self.Invoke("Ping", 0.05f);
        EXPECT_TRUE(self.Invoke("Ping", 0));
        self.onUpdate = nullptr;
    };
    Frame();
    EXPECT_EQ(g_events.back(), "ping a");
    EXPECT_EQ(g_events[g_events.size() - 2], "update b");
    g_events.clear();
    Frame();
    Frame();
    EXPECT_TRUE(std::count(g_events.begin(), g_events.end(), "ping a") == 0);
    Frame();  // 0.05 s after: three frames of 1/60
    EXPECT_EQ(g_events.back(), "ping a");
}

TEST_F(FrameTest, UnknownDelayedCallIsAnError) {
    LogCapture log;
    Probe* a = Make("a");
    EXPECT_FALSE(a->Invoke("NoSuchMethod", 0.1f));
    EXPECT_TRUE(log.Contains("NoSuchMethod"));
    // A refused call must leave nothing pending.
    EXPECT_FALSE(a->IsInvoking("NoSuchMethod"));
}

// Its code schedules a method it forgets to register.
class Forgetful : public Component {
public:
    void Kept() {}
    void Forgotten() {}
    // Naming the method as a template argument is what lets registration report it: the test below
    // gets its error from Add and the chained calls, before Schedule has ever run.
    bool Schedule() { return Invoke<&Forgetful::Forgotten>(0); }
};

TEST_F(FrameTest, DelayedCallByMemberGoesByItsRegisteredName) {
    Probe* a = Make("a");
    Early* e = Make<Early>("e");
    EXPECT_TRUE(a->Invoke<&Probe::Ping>(0));
    // The argument 7 is stored with the call and handed over when it comes due, giving "pong a:7".
    EXPECT_TRUE(a->Invoke<&Probe::Pong>(0, 7));
    EXPECT_TRUE(a->IsInvoking("Ping"));
    EXPECT_TRUE(e->Invoke<&Probe::Ping>(0));  // inherited, registered on the derived class too
    {
        LogCapture log;
        // The lookup goes by the object's own class, not by the class in the member pointer. Pong
        // is registered on Probe, yet the call on an Early is refused and the error names Early.
        EXPECT_FALSE(e->Invoke<&Probe::Pong>(0, 1));  // not registered on Early
        EXPECT_TRUE(log.Contains("Early"));
    }
    Frame();
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "ping a"), 1);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "pong a:7"), 1);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "ping e"), 1);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "pong e:1"), 0);
}

TEST_F(FrameTest, RegistrationReportsADelayedCallOfAMethodNotRegistered) {
    LogCapture log;
    ClassRegistry::Get().Add<Forgetful>("Forgetful").Method("Kept", &Forgetful::Kept);
    EXPECT_TRUE(log.Contains("class Forgetful: a delayed call names "));
    EXPECT_TRUE(log.Contains("Forgetful::Forgotten, which the class does not register"));
    EXPECT_FALSE(log.Contains("Kept"));
    // Registered properly, the same class is quiet; the call then goes through.
    LogCapture again;
    // The same name may be registered again. Staying quiet here shows that the check counts the
    // chained Method calls and does not judge at Add, when Forgotten is not yet listed.
    ClassRegistry::Get().Add<Forgetful>("Forgetful").Method("Forgotten", &Forgetful::Forgotten);
    EXPECT_FALSE(again.Contains("Forgetful"));
    EXPECT_TRUE(engine.CreateObject("f")->AddComponent<Forgetful>()->Schedule());
}

TEST_F(FrameTest, CancelledAndOrphanedCallsDoNotRun) {
    Probe* a = Make("a");
    Probe* b = Make("b");
    a->Invoke("Ping", 0.1f);
    b->Invoke("Ping", 0.1f);
    EXPECT_TRUE(a->IsInvoking("Ping"));
    a->CancelInvoke("Ping");
    engine.Destroy(&b->gameObject());
    // Twelve frames make 0.2 s, twice the delay, so either call would have shown up by now had it
    // stayed queued.
    for (int i = 0; i < 12; ++i) Frame();
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "ping a"), 0);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "ping b"), 0);
}

TEST_F(FrameTest, DestructionWaitsForTheEndOfTheFrame) {
    Probe* parent = Make("parent");
    Probe* child = Make("child", &parent->transform());
    Ref<Object> childRef = &child->gameObject();
    // A Late ticks after the parent's Probe, so this watcher looks at the tree in the same frame,
    // just after Destroy was called.
    Probe* watcher = Make<Late>("watcher");
    // Starts at -1 so that a watcher that never ran cannot be mistaken for one that counted no
    // children.
    int countSeen = -1;
    bool foundSeen = false;
    parent->onUpdate = [&](Probe& self) {
        engine.Destroy(&child->gameObject());
        self.onUpdate = nullptr;
    };
    watcher->onUpdate = [&](Probe&) {
        countSeen = parent->transform().childCount();
        foundSeen = engine.Find("child") != nullptr;
        watcher->onUpdate = nullptr;
    };
    Frame();
    EXPECT_EQ(countSeen, 1);
    EXPECT_TRUE(foundSeen);
    EXPECT_FALSE(childRef);  // gone after the frame; the handle reads as absent
    EXPECT_EQ(parent->transform().childCount(), 0);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "destroy child"), 1);
}

TEST_F(FrameTest, DestroyingAParentTakesItsChildrenAndTheirCalls) {
    Probe* parent = Make("parent");
    Probe* child = Make("child", &parent->transform());
    // Due in the second frame: one frame reaches only 0.0167 s, two reach 0.0333 s. The second
    // Frame below is therefore the one that would run the call if it outlived its component.
    child->Invoke("Ping", 0.02f);
    Ref<Probe> childRef = child;
    engine.Destroy(&parent->gameObject());
    Frame();
    EXPECT_FALSE(childRef);
    Frame();
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "ping child"), 0);
}

TEST_F(FrameTest, DelayedDestroyLeavesAfterItsTime) {
    Probe* a = Make("a");
    Ref<Object> ref = &a->gameObject();
    engine.Destroy(&a->gameObject(), 0.5f);
    // 0.5 s is 30 frames. After 29 of them (0.483 s) the object must still be there, and the next
    // one takes it away.
    for (int i = 0; i < 29; ++i) Frame();
    EXPECT_TRUE(ref);
    Frame();
    EXPECT_FALSE(ref);
}

TEST_F(FrameTest, HiddenObjectsGetNoCallsAndSequencesDie) {
    Probe* a = Make("a");
    a->gameObject().SetActive(false);
    Frame();
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "start a"), 0);
    a->gameObject().SetActive(true);
    Frame();
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "start a"), 1);

    int ran = 0;
    // Each delay counts from the step before, so the steps fall at 0.1 s and 0.2 s. Seven frames
    // (0.117 s) run the first only; with delays counted from the start, both would have run.
    a->StartSequence({{0.1f, [&] { ++ran; }}, {0.1f, [&] { ++ran; }}});
    for (int i = 0; i < 7; ++i) Frame();
    EXPECT_EQ(ran, 1);
    a->gameObject().SetActive(false);
    Frame();
    a->gameObject().SetActive(true);
    // Long enough for the second step to come due. Hiding the object ended the sequence for good,
    // and showing it again does not resume it.
    for (int i = 0; i < 12; ++i) Frame();
    EXPECT_EQ(ran, 1);
}

TEST_F(FrameTest, CreatedHiddenGetsItsCreationCallWhenFirstShown) {
    Object* o = engine.CreateObject("hidden");
    // Hidden before the component is added, which is what holds Awake back.
    o->SetActive(false);
    auto* p = o->AddComponent<Probe>();
    p->tag = "h";
    EXPECT_TRUE(g_events.empty());
    // Awake runs inside this call; no frame is needed.
    o->SetActive(true);
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0], "awake hidden");
}

TEST_F(FrameTest, InstantiationCopiesRegisteredFieldsAndRedirectsInnerReferences) {
    Probe* root = Make("root");
    Probe* child = Make("child", &root->transform());
    Probe* outside = Make("outside");
    root->shared = 7;
    root->privateState = 9;
    // One reference points inside the tree to be copied and the next one outside it, to cover both
    // rules.
    root->other = &child->gameObject();
    child->other = &outside->gameObject();
    // Differs from the position passed to Instantiate, so the check on the copy shows that the
    // argument wins over the original's place.
    root->transform().SetLocalPosition({1, 2, 0});

    Object* copy = engine.Instantiate(root->gameObject(), {5, 6, 0}, {0, 0, 0});
    EXPECT_EQ(copy->name, "root(Clone)");
    EXPECT_EQ(copy->transform.GetChild(0)->gameObject().name, "child");
    auto* rc = copy->GetComponent<Probe>();
    auto* cc = copy->transform.GetChild(0)->gameObject().GetComponent<Probe>();
    EXPECT_NE(rc, root);
    EXPECT_EQ(rc->shared, 7);
    EXPECT_EQ(rc->privateState, 0);
    EXPECT_EQ(rc->other.get(), &cc->gameObject());         // inside the copy: redirected
    EXPECT_EQ(cc->other.get(), &outside->gameObject());     // outside: kept
    EXPECT_EQ(copy->transform.position(), (Vec3{5, 6, 0}));
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "awake root(Clone)"), 1);  // creation calls ran
    // Once for the original child and once for its copy.
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "awake child"), 2);
}

TEST_F(FrameTest, SceneChangeHappensAtTheEndOfTheFrameAndKeepsPersistentObjects) {
    LoadMenuWithoutItsWayOut();
    Probe* keeper = Make("keeper");
    engine.DontDestroyOnLoad(&keeper->gameObject());
    Probe* local = Make("local");
    Ref<Object> localRef = &local->gameObject();
    std::string sceneDuringFrame;
    local->onUpdate = [&](Probe&) {
        engine.LoadScene("GamePlay");
        // Read straight after the request, to show that LoadScene only records it and the running
        // frame still belongs to the old scene.
        sceneDuringFrame = engine.sceneName();
    };
    Frame();
    EXPECT_EQ(sceneDuringFrame, "Menu");
    EXPECT_EQ(engine.sceneName(), "GamePlay");
    EXPECT_FALSE(localRef);
    EXPECT_NE(engine.Find("keeper"), nullptr);
    EXPECT_NE(engine.Find("Controller"), nullptr);
}

TEST_F(FrameTest, AWaitingSceneStaysAskedForUntilItIsReady) {
    LoadMenuWithoutItsWayOut();
    bool ready = false;
    std::vector<std::string> asked;
    // Returning false keeps the request waiting; the engine then asks again by itself, without
    // another LoadScene.
    engine.sceneReady = [&](const std::string& name) {
        asked.push_back(name);
        return ready;
    };
    engine.LoadScene("GamePlay");
    Frame();
    Frame();
    EXPECT_EQ(engine.sceneName(), "Menu");  // the old scene plays on meanwhile
    EXPECT_EQ(engine.Find("Controller"), nullptr);
    ready = true;
    Frame();
    EXPECT_EQ(engine.sceneName(), "GamePlay");
    // Asked at once, then after each frame until ready.
    EXPECT_EQ(asked, (std::vector<std::string>{"GamePlay", "GamePlay", "GamePlay", "GamePlay"}));
    Frame();
    EXPECT_EQ(asked.size(), 4u);  // nothing asked for, nothing asked
}

// A scene that cannot come yet leaves the old one whole: its way out (cover, held fingers) starts only
// once the next scene is ready, and a player who stops waiting gets nothing of it.
TEST_F(FrameTest, AWaitingSceneLeavesTheOldScreenPlayableUntilItIsReadyOrForgotten) {
    ASSERT_TRUE(engine.LoadSceneNow("Menu"));
    Object* cover = nullptr;  // hidden, so Find does not see it
    engine.ForEachObject([&](Object& o) {
        if (o.name == "Cover") cover = &o;
    });
    ASSERT_NE(cover, nullptr);
    for (int i = 0; i < 60; ++i) Frame();  // the way in is over
    ASSERT_FALSE(engine.input().held());
    bool ready = false;
    int asked = 0;
    engine.sceneReady = [&](const std::string&) {
        ++asked;
        return ready;
    };
    auto waitsWithTheMenuLive = [&] {
        for (int i = 0; i < 30; ++i) Frame();
        EXPECT_EQ(engine.sceneName(), "Menu");
        // A request sits in sceneWaiting until sceneReady agrees and only then counts as asked.
        // The way out reacts to the asked state, so it must stay null here.
        EXPECT_EQ(engine.sceneAsked(), nullptr);
        ASSERT_NE(engine.sceneWaiting(), nullptr);
        EXPECT_EQ(*engine.sceneWaiting(), "GamePlay");
        EXPECT_FALSE(cover->activeInHierarchy()) << "the cover came up over a screen that stays";
        EXPECT_FALSE(engine.input().held()) << "fingers held off a screen that stays";
    };
    engine.LoadScene("GamePlay");
    waitsWithTheMenuLive();
    engine.CancelScene();
    int before = asked;
    Frame();
    // Cancelling drops the request itself, so sceneReady is no longer consulted, and a later
    // LoadScene starts afresh.
    EXPECT_EQ(asked, before) << "a forgotten scene is asked about again";
    EXPECT_EQ(engine.sceneWaiting(), nullptr);

    engine.LoadScene("GamePlay");
    waitsWithTheMenuLive();
    ready = true;
    Frame();
    EXPECT_EQ(engine.sceneWaiting(), nullptr);
    int frames = 0;
    for (; frames < 60 && engine.sceneName() == "Menu"; ++frames) {
        Frame();
        // Frame may just have replaced the scene, and the cover pointer taken from the menu may
        // then no longer be valid, so the name is checked again before using it.
        if (engine.sceneName() == "Menu") {
            EXPECT_TRUE(cover->activeInHierarchy());
            EXPECT_TRUE(engine.input().held());
        }
    }
    EXPECT_EQ(engine.sceneName(), "GamePlay");
    EXPECT_GT(frames, 3) << "the way out was skipped";
}

// A screen on its way out: a watcher gets one frame to see a scene asked for after its frame tick, and
// a hold keeps the old scene playing until it is let go.
TEST_F(FrameTest, AHeldSceneChangeWaitsForTheOldSceneToLetGo) {
    // With a hold of 3, the watcher first sees the request one frame after the asking one and
    // takes the hold (held becomes 0). The next three frames count 1, 2, 3, and the release at 3
    // lets the change happen at the end of that frame: 4 frames of the old scene.
    struct Case {
        bool watch;
        int holdFrames;   // frames the watcher holds the change once it sees it
        int framesOfOld;  // frames after the asking one that still show the old scene
    } cases[] = {{false, 0, 0}, {true, 0, 1}, {true, 3, 4}};
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.watch << " " << c.holdFrames);
        Engine e;
        ASSERT_TRUE(e.LoadSceneNow("Menu"));
        if (Object* t = e.Find("Transition")) e.Destroy(t);
        e.Frame(1.f / 60.f);
        if (c.watch) e.WatchSceneChanges(true);
        // Early ticks before Late, so the watcher has already run when the asker asks and can see
        // the request only in the next frame.
        auto* watcher = e.CreateObject("watcher", nullptr)->AddComponent<Early>();
        auto* asker = e.CreateObject("asker", nullptr)->AddComponent<Late>();
        int held = -1;  // frames held so far; -1 before the watcher saw the change
        watcher->onUpdate = [&](Probe&) {
            if (!c.watch || !e.sceneAsked()) return;
            if (held < 0 && c.holdFrames > 0) e.HoldSceneChange();
            if (++held == c.holdFrames && c.holdFrames > 0) e.ReleaseSceneChange();
        };
        bool asked = false;
        asker->onUpdate = [&](Probe&) {  // after the watcher's tick
            if (!asked) e.LoadScene("GamePlay");
            asked = true;
        };
        // Starts at -1 so that the asking frame itself brings it to 0 and only later frames count.
        int old = -1;
        for (int i = 0; i < 8 && e.sceneName() == "Menu"; ++i, ++old) e.Frame(1.f / 60.f);
        EXPECT_EQ(e.sceneName(), "GamePlay");
        EXPECT_EQ(old, c.framesOfOld);
        EXPECT_EQ(e.sceneAsked(), nullptr);
    }
}

TEST_F(FrameTest, DeltaTimeIsCapped) {
    // A stall of 5 s is passed on as a third of a second.
    engine.Frame(5.f);
    EXPECT_FLOAT_EQ(engine.deltaTime(), 1.f / 3.f);
}

}  // namespace
