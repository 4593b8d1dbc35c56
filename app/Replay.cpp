/*
 * Turns JSON steps into input calls on the engine and runs frames after them, so that the game
 * meets a press, a drag or a wait as it would in play. RunFile reads a document and gives one of
 * its lists to Run, which takes the steps in order through Step; StepOnce chooses the action, and
 * Fingers plays the gesture of several moving fingers. The finger's place and whether it is down
 * outlast a step, so "drag" and "release" rely on an earlier "press". A failure leaves its text in
 * error_ and returns false up the chain, ending the list there.
 */
#include "app/Replay.h"

#include <cmath>
#include <vector>
#include <limits>

#include "app/ReplayTarget.h"
#include "core/GameControllers.h"
#include "core/UiControllers.h"
#include "engine/core/JsonNumber.h"
#include "engine/core/Random.h"
#include "engine/data/Resources.h"
#include "engine/platform/SensorKeys.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Ui.h"

using nlohmann::json;

namespace {
constexpr int kFinger = st::kMouseFinger;
using st::kPinnedFinger;  // like the desktop's right click: stays down across steps
// At 60 frames a second this is 36000 frames, which also bounds the wait for a level's payoff.
constexpr float kMaxStepSeconds = 600;  // no step of a replay waits or holds longer than this
// `seconds` lies within 0..kMaxStepSeconds wherever it comes from a replay, so the count fits.
int FramesFor(float seconds) { return std::max(1, static_cast<int>(std::lround(seconds / ReplayRunner::kFrame))); }

// An optional number of a step, `out` holding its default; false when it is there but is not a number
// within lo..hi.
template <class T>
bool StepNumber(const json& step, const char* key, T lo, T hi, T& out) {
    // A missing key is a success that keeps the caller's default. The test has to come first,
    // because operator[] on a const json must not be given a key that is absent.
    if (!step.contains(key)) return true;
    auto v = st::JsonNumber<T>(step[key]);
    // Written as a negation so that NaN is refused too: both comparisons are false for it.
    if (!v || !(*v >= lo && *v <= hi)) return false;
    out = *v;
    return true;
}

std::string NeedsSeconds(const char* key) {
    std::string why = "\"";
    why += key;
    why += "\" needs seconds from 0 to " + std::to_string(static_cast<int>(kMaxStepSeconds));
    return why;
}

// [x, y] or [x, y, z] of finite floats.
bool Numbers(const json& j, size_t n, float* out) {
    // The size must match exactly, so `out` needs room for n floats and no more. On false it may
    // be partly filled and must not be used.
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        auto v = st::JsonNumber<float>(j[i]);
        if (!v) return false;
        out[i] = *v;
    }
    return true;
}
}  // namespace

void ReplayRunner::Frames(int n) {
    // The budget is asked before each frame: with a budget of 100 the hundredth frame still runs
    // and the next does not. The call then just ends early; Run is what turns this into a failure.
    for (int i = 0; i < n && !OverBudget(); ++i) {
        engine_.Frame(kFrame);
        ++framesRun_;
    }
}

bool ReplayRunner::OverBudget() const { return frameBudget_ >= 0 && framesRun_ >= frameBudget_; }

bool ReplayRunner::LevelComplete() const {
    // Without a UI controller or its panel the level counts as not complete, so this may be asked
    // on any screen.
    auto* ui = UiControllers::Instance.get();
    return ui && ui->_panelCompleteLv && ui->_panelCompleteLv->activeInHierarchy();
}

int ReplayRunner::WrongVerdicts() const {
    // With no controller the count is 0, so expecting 0 wrong verdicts passes there too.
    return GameControllers::Instance ? GameControllers::Instance->wrongVerdicts : 0;
}

// `seconds` for the right answer; once it is given, the card comes after the level's payoff has played,
// however long that is.
bool ReplayRunner::WaitForComplete(float seconds) {
    // Reads the controller afresh at each call, since the frames run in between may change or
    // remove it.
    auto won = [] { return GameControllers::Instance && GameControllers::Instance->_checkComplete; };
    // With the default of 1 second this gives the answer 60 frames. The second loop starts only if
    // the answer was given, and it stops as soon as the panel shows or the controller no longer
    // reports the win.
    for (int i = FramesFor(seconds); i > 0 && !LevelComplete() && !won(); --i) Frames(1);
    for (int i = FramesFor(kMaxStepSeconds); i > 0 && won() && !LevelComplete(); --i) Frames(1);
    return LevelComplete();
}

bool ReplayRunner::Fail(const std::string& why) {
    // Returning false lets a caller set the error and leave in one statement.
    error_ = why;
    return false;
}

bool ReplayRunner::Target(const json& what, st::Vec2& screen) {
    std::string why;
    std::optional<st::Vec2> at = FindReplayTarget(engine_, what, why, offScreen_);
    if (!at) return Fail(why);
    screen = *at;
    return true;
}

void ReplayRunner::Hold(st::Vec2 to, float seconds) {
    int n = FramesFor(seconds);
    // The start is copied because the loop overwrites finger_; stepping from the moving value
    // would bend the even pace.
    st::Vec2 from = finger_;
    for (int i = 1; i <= n; ++i) {
        // For 0.5 seconds n is 30: frame 15 lies halfway, and frame 30 has the factor 1 and lands
        // on the target.
        finger_ = from + (to - from) * (static_cast<float>(i) / static_cast<float>(n));
        if (down_) engine_.input().FingerMove(kFinger, finger_);
        Frames(1);
    }
}

// A step that asks for another screen ends once that screen is in: the old one plays its way out first.
bool ReplayRunner::Step(const json& s) {
    if (!StepOnce(s)) return false;
    if (!engine_.sceneAsked()) return true;
    // Waits at most 300 frames for the change, and the step succeeds even if the screen is still
    // on its way by then.
    for (int i = FramesFor(5); i > 0 && engine_.sceneAsked() && !OverBudget(); --i) Frames(1);
    Frames(1);  // the new screen's first frame
    return true;
}

bool ReplayRunner::StepOnce(const json& s) {
    if (!s.is_object() || s.empty()) return Fail("a step is an object such as {\"tap\": \"Name\"}");
    st::Input& in = engine_.input();
    st::Vec2 at;
    // A new touch waits, as a player does, until the screen coming in lets fingers through.
    if (s.contains("press") || s.contains("tap") || s.contains("click") || s.contains("touches") || s.contains("pin"))
        for (int i = FramesFor(5); i > 0 && in.held(); --i) Frames(1);
    // The first key that matches in this chain decides, whatever the order in the JSON: a step
    // holding both "press" and "drag" only presses.
    if (s.contains("press")) {
        if (!Target(s["press"], at)) return false;
        // Kept as the point where a following "drag" starts.
        finger_ = at;
        down_ = true;
        in.FingerDown(kFinger, at);
        Frames(1);
    } else if (s.contains("drag")) {
        if (!down_) return Fail("\"drag\" needs a \"press\" first");
        if (!Target(s["drag"], at)) return false;
        float seconds = 0.5f;
        if (!StepNumber(s, "seconds", 0.f, kMaxStepSeconds, seconds))
            return Fail(NeedsSeconds("seconds"));
        Hold(at, seconds);
    } else if (s.contains("release")) {
        if (!down_) return Fail("\"release\" needs a \"press\" first");
        in.FingerUp(kFinger);
        down_ = false;
        Frames(1);
    } else if (s.contains("tap") || s.contains("click")) {
        if (!Target(s.contains("tap") ? s["tap"] : s["click"], at)) return false;
        finger_ = at;
        // Down and up each get a frame of their own, so the game sees the finger held before it
        // sees it lifted. The touch ends within the step, so down_ is not set.
        in.FingerDown(kFinger, at);
        Frames(1);
        in.FingerUp(kFinger);
        Frames(1);
    } else if (s.contains("type")) {
        if (!s["type"].is_string()) return Fail("\"type\" needs a text");
        // Each char gets its own frame: "abc" takes three, an empty text none.
        for (char c : s["type"].get<std::string>()) {
            in.AddText(std::string(1, c));
            Frames(1);
        }
    } else if (s.contains("touches")) {
        auto& list = s["touches"];
        if (!list.is_array() || list.empty()) return Fail("\"touches\" needs a list of targets");
        // Without "seconds" the touches are held for a single frame.
        float seconds = kFrame;
        if (!StepNumber(s, "seconds", 0.f, kMaxStepSeconds, seconds))
            return Fail(NeedsSeconds("seconds"));
        // Every target first: a step that fails puts no finger down.
        std::vector<st::Vec2> points(list.size());
        for (size_t i = 0; i < list.size(); ++i)
            if (!Target(list[i], points[i])) return false;
        // Ids follow the list from 1, and the lifting loop below must use the same ones or fingers
        // would stay down.
        for (size_t i = 0; i < list.size(); ++i) in.FingerDown(static_cast<int>(i) + 1, points[i]);
        Frames(FramesFor(seconds));
        for (size_t i = 0; i < list.size(); ++i) in.FingerUp(static_cast<int>(i) + 1);
        Frames(1);
    } else if (s.contains("pin")) {
        if (!Target(s["pin"], at)) return false;
        in.FingerDown(kPinnedFinger, at);
        Frames(1);
    } else if (s.contains("unpin")) {
        in.FingerUp(kPinnedFinger);
        Frames(1);
    } else if (s.contains("orientation")) {
        st::DeviceOrientation o;
        if (!s["orientation"].is_string() || !st::ParseOrientation(s["orientation"].get<std::string>(), o))
            return Fail("unknown orientation " + s["orientation"].dump());
        in.SetOrientation(o);
        // Gravity is turned along with the orientation, so that the two sensors agree in the frame
        // that follows.
        in.SetAcceleration(st::GravityFor(o));
        Frames(1);
    } else if (s.contains("accel")) {
        float a[3];
        if (!Numbers(s["accel"], 3, a)) return Fail("\"accel\" needs [x, y, z]");
        in.SetAcceleration({a[0], a[1], a[2]});
        Frames(1);
    } else if (s.contains("shake")) {
        // The same jolt as the S key of the desktop and the web.
        st::SensorKeys shake;
        shake.Shake(in);
        while (shake.shaking()) {
            shake.Step(in);
            Frames(1);
        }
    } else if (s.contains("seed")) {
        // The random layouts from here on, as with --seed: a replay that restarts its level then meets
        // the same shuffle every time.
        uint64_t seed = 0;
        if (!StepNumber(s, "seed", uint64_t{0}, UINT64_MAX, seed)) return Fail("\"seed\" needs a whole number 0 or above");
        // No frame runs here; the seed is in place before the next step begins.
        st::Random::Seed(seed);
    } else if (s.contains("wait")) {
        float seconds = 0;
        if (!StepNumber(s, "wait", 0.f, kMaxStepSeconds, seconds))
            return Fail(NeedsSeconds("wait"));
        // A wait of 0 still runs one frame, the least that FramesFor gives.
        Frames(FramesFor(seconds));
    } else if (s.contains("expect")) {
        // A value that is not a string becomes an empty text and ends in the unknown expectation
        // below, whose message shows the value itself.
        std::string what = s["expect"].is_string() ? s["expect"].get<std::string>() : "";
        if (what == "complete") {
            float within = 1;
            if (!StepNumber(s, "within", 0.f, kMaxStepSeconds, within))
                return Fail(NeedsSeconds("within"));
            if (!WaitForComplete(within)) return Fail("the level-complete panel did not show");
        } else if (what == "wrong") {
            int want = 1;
            if (!StepNumber(s, "count", 0, std::numeric_limits<int>::max(), want))
                return Fail("\"count\" needs a whole number from 0 to " + std::to_string(std::numeric_limits<int>::max()));
            // Compared at once, without waiting, and exactly: two wrong verdicts fail a step that
            // wants one.
            if (WrongVerdicts() != want)
                return Fail("expected " + std::to_string(want) + " wrong verdicts, saw " + std::to_string(WrongVerdicts()));
        } else {
            return Fail("unknown expectation " + s["expect"].dump());
        }
    } else if (s.contains("fingers")) {
        return Fingers(s);
    } else if (s.contains("wheel")) {
        auto wheel = st::JsonNumber<float>(s["wheel"]);
        if (!wheel) return Fail("\"wheel\" needs an amount");
        in.AddScroll(*wheel);
        Frames(1);
    } else if (s.contains("key")) {
        if (s["key"] != "back") return Fail("unknown key " + s["key"].dump() + " (there is \"back\")");
        in.KeyDown(st::Key::Escape);
        Frames(1);
    } else if (s.contains("frame")) {
        // One frame that really took this long; the engine caps what it passes on.
        float seconds = 0;
        if (!StepNumber(s, "frame", 0.f, kMaxStepSeconds, seconds)) return Fail(NeedsSeconds("frame"));
        engine_.Frame(seconds);
    } else {
        return Fail("unknown step " + s.dump());
    }
    return true;
}

bool ReplayRunner::Fingers(const json& s) {
    const json& from = s["fingers"];
    // Without "to" the fingers stay where they went down, which makes the step a hold.
    const json& to = s.contains("to") ? s["to"] : from;
    if (!from.is_array() || from.empty() || from.size() > kMaxFingers || !to.is_array() ||
        to.size() != from.size())
        return Fail("\"fingers\" needs 1 to 5 targets, and \"to\" as many");
    float seconds = 0.3f;
    if (!StepNumber(s, "seconds", 0.f, kMaxStepSeconds, seconds)) return Fail(NeedsSeconds("seconds"));
    size_t n = from.size();
    std::vector<st::Vec2> a(n), b(n);
    // Both ends are found before a finger goes down: a bad target leaves no touch behind, and
    // objects that move during the gesture do not bend its path.
    for (size_t i = 0; i < n; ++i)
        if (!Target(from[i], a[i]) || !Target(to[i], b[i])) return false;
    st::Input& in = engine_.input();
    for (size_t i = 0; i < n; ++i) in.FingerDown(static_cast<int>(i) + 1, a[i]);
    // The fingers rest one frame at their start before moving. With the default 0.3 seconds the
    // gesture takes 1 + 18 + 1 = 20 frames.
    Frames(1);
    int frames = FramesFor(seconds);
    for (int f = 1; f <= frames; ++f) {
        float t = static_cast<float>(f) / static_cast<float>(frames);
        for (size_t i = 0; i < n; ++i) in.FingerMove(static_cast<int>(i) + 1, a[i] + (b[i] - a[i]) * t);
        Frames(1);
    }
    for (size_t i = 0; i < n; ++i) in.FingerUp(static_cast<int>(i) + 1);
    Frames(1);
    return true;
}

bool ReplayRunner::Run(const json& steps) {
    if (!steps.is_array()) return Fail("a replay list is an array of steps");
    for (size_t i = 0; i < steps.size(); ++i) {
        bool ok = Step(steps[i]);
        // Asked only after a step that succeeded, so a step's own error is not replaced by this
        // one.
        if (ok && OverBudget()) ok = Fail("the replay runs past its " + std::to_string(frameBudget_) + " frames");
        if (!ok) {
            // Counted from 1, so a failure in the first entry reads "step 1: ...".
            error_ = "step " + std::to_string(i + 1) + ": " + error_;
            return false;
        }
    }
    return true;
}

bool ReplayRunner::RunFile(const std::string& path, const std::string& list) {
    auto text = st::Resources::ReadFile(path);
    if (!text) return Fail("no replay " + path);
    // With exceptions turned off, broken JSON gives a discarded value, which the next line tests.
    json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return Fail(path + " is not valid JSON");
    if (!doc.contains(list)) return Fail(path + " has no \"" + list + "\" list");
    return Run(doc[list]);
}
