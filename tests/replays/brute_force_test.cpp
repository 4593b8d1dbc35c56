// A level is won by its trick: tapping every object and button in turn, in several orders, or counting up on
// a keypad, must not win it. Only the levels whose answer is a choice among a few shown answers fall to that.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "TestSupport.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Ui.h"
#include "mechanics/BtnProcess_1.h"
#include "mechanics/BtnProcess_2.h"
#include "mechanics/BtnProcess_3.h"

using namespace st;
using testing_support::PlayScene;

namespace {

// Level numbers whose roster entry is a choice between answers, so a tap on each answer in turn finds it.
const std::map<int, const char*> kChoiceLevels = {
    {1, "one of five pictures is the answer"},
    {6, "one of four option buttons is the answer"},
    {10, "one of four shuffled cards is the answer; a miss reshuffles them"},
};

constexpr int kSettle = 14;  // frames after each tap: keypads judge 0.1 to 0.2 s later

int LevelCount() {
    PlayScene play;
    play.Load();
    return static_cast<int>(play.controller->_ArrLevel.size());
}

// Something a finger can tap in the level as it starts: an object with a collider on the screen, or a button.
struct Target {
    Ref<Object> object;
    bool button = false;
};

struct Brute {
    PlayScene play;
    int index;

    explicit Brute(int i) : index(i) { Restart(); }
    void Restart() {
        play.Reset();
        play.Load({}, index);
        play.Frames(2);
    }
    // Still the level it started with: a tap on a play-screen button could have left it.
    bool Here() const { return GameControllers::Instance.get() == play.controller; }
    bool Won() const { return Here() && play.controller->_checkComplete; }
    Object* Level() const { return Here() ? play.controller->_objectLevel.get() : nullptr; }

    bool OnScreen(Vec2 s) const {
        Vec2 size = play.engine->screenSize();
        return s.x >= 0 && s.y >= 0 && s.x <= size.x && s.y <= size.y;
    }
    // The middle of an object's collider, or of a button's rectangle, in screen pixels.
    bool Where(const Target& t, Vec2& screen) const {
        Object* o = t.object.get();
        if (!o || !o->activeInHierarchy()) return false;
        if (t.button) {
            auto* rect = o->GetComponent<UiRect>();
            if (!rect) return false;
            Vec2 lo, hi;
            rect->ScreenRect(lo, hi);
            screen = (lo + hi) * 0.5f;
        } else {
            auto* c = o->GetComponent<Collider2D>();
            if (!c || !c->enabled) return false;
            Vec3 w = o->transform.TransformPoint({c->offset.x, c->offset.y, 0});
            Vec3 s = play.engine->camera().WorldToScreenPoint({w.x, w.y, 0});
            screen = {s.x, s.y};
        }
        return OnScreen(screen);
    }
    std::vector<Target> Targets() const {
        std::vector<Target> out;
        if (!Level()) return out;
        std::vector<Collider2D*> colliders;
        Level()->GetComponentsInChildren(colliders);
        for (auto* c : colliders) out.push_back({&c->gameObject(), false});
        std::vector<UiButton*> buttons;
        Level()->GetComponentsInChildren(buttons);
        for (auto* b : buttons)
            if (b->interactable) out.push_back({&b->gameObject(), true});
        Vec2 ignored;
        std::erase_if(out, [&](const Target& t) { return !Where(t, ignored); });
        return out;
    }
    void Tap(const Target& t) {
        Vec2 at;
        // Once won the complete panel covers the level, and its next button would start another.
        if (!Here() || Won() || !Where(t, at)) return;
        Input& in = play.engine->input();
        in.FingerDown(0, at);
        play.Frames(1);
        in.FingerUp(0);
        play.Frames(kSettle);
    }
    void Click(const std::string& name) {
        for (auto& t : Targets())
            if (t.button && t.object->name == name) return Tap(t);
    }
};

// Orders to tap n things in: as listed, backwards, every rotation, and each one twice running (for levels
// that count taps per object).
std::vector<std::vector<int>> Orders(int n) {
    std::vector<std::vector<int>> out;
    std::vector<int> forward(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) forward[static_cast<size_t>(i)] = i;
    out.push_back(forward);
    out.emplace_back(forward.rbegin(), forward.rend());
    for (int r = 1; r < n; ++r) {
        std::vector<int> o;
        for (int i = 0; i < n; ++i) o.push_back((i + r) % n);
        out.push_back(o);
    }
    std::vector<int> twice;
    for (int i : forward) twice.insert(twice.end(), {i, i});
    out.push_back(twice);
    return out;
}

// Orders a player's eye takes over the screen: left to right, right to left, and along y both ways. A level
// whose answer is its pictures' reading order falls to these, whatever order its template lists them in.
std::vector<std::vector<int>> ScreenOrders(const Brute& brute, const std::vector<Target>& targets) {
    // Where each stands: a picture's own point (a row of candles on a shelf is one row, whatever their
    // heights), a button's middle.
    std::vector<Vec2> at(targets.size());
    for (size_t i = 0; i < targets.size(); ++i) {
        brute.Where(targets[i], at[i]);
        if (Object* o = targets[i].object.get(); o && !targets[i].button) {
            Vec3 s = brute.play.engine->camera().WorldToScreenPoint(o->transform.position());
            at[i] = {s.x, s.y};
        }
    }
    auto sorted = [&](auto before) {
        std::vector<int> o(targets.size());
        for (size_t i = 0; i < o.size(); ++i) o[i] = static_cast<int>(i);
        std::stable_sort(o.begin(), o.end(), [&](int a, int b) {
            return before(at[static_cast<size_t>(a)], at[static_cast<size_t>(b)]);
        });
        return o;
    };
    return {
        sorted([](Vec2 a, Vec2 b) { return a.x < b.x; }), sorted([](Vec2 a, Vec2 b) { return a.x > b.x; }),
        sorted([](Vec2 a, Vec2 b) { return a.y < b.y; }), sorted([](Vec2 a, Vec2 b) { return a.y > b.y; })};
}

class BruteForceTest : public ::testing::TestWithParam<int> {};

TEST_P(BruteForceTest, TappingEverythingInTurnOrCountingUpDoesNotWin) {
    int number = GetParam() + 1;
    bool choice = kChoiceLevels.count(number) > 0;
    Brute brute(GetParam());
    std::string wonBy;

    // Every object and button, in each order, twice through, from a fresh start each time.
    size_t n = brute.Targets().size();
    std::vector<std::vector<int>> orders = Orders(static_cast<int>(n));
    for (auto& o : ScreenOrders(brute, brute.Targets())) orders.push_back(o);
    for (auto& order : orders) {
        if (!wonBy.empty()) break;
        brute.Restart();
        std::vector<Target> targets = brute.Targets();
        for (int pass = 0; pass < 2; ++pass)
            for (int i : order)
                if (static_cast<size_t>(i) < targets.size()) brute.Tap(targets[static_cast<size_t>(i)]);
        brute.play.Frames(60);
        if (brute.Won()) wonBy = "tapping in turn";
        ASSERT_TRUE(brute.Here()) << "a tap left the level";
    }

    // Keypads: enter 0, 1, 2, ... and confirm each.
    brute.Restart();
    Object* level = brute.Level();
    if (auto* step = level ? level->GetComponentInChildren<BtnProcess_1>() : nullptr) {
        for (int k = 0; k <= 40 && !brute.Won(); ++k) {
            if (k > 0) step->Btn_NextAndPrev(1);
            brute.play.Frames(kSettle);
            step->Btn_Ok();
            brute.play.Frames(kSettle);
        }
        if (brute.Won() && wonBy.empty()) wonBy = "counting up on the step keypad";
    }
    brute.Restart();
    level = brute.Level();
    if (level && level->GetComponentInChildren<BtnProcess_3>()) {
        for (int k = 0; k <= 150 && !brute.Won(); ++k) {
            for (char d : std::to_string(k)) brute.Click(std::string(1, d));
            brute.Click("Btn_Ok");
            brute.play.Frames(kSettle);
        }
        if (brute.Won() && wonBy.empty()) wonBy = "counting up on the digit keypad";
    }
    brute.Restart();
    level = brute.Level();
    if (auto* word = level ? level->GetComponentInChildren<BtnProcess_2>() : nullptr) {
        // Every digit string up to three long.
        for (int len = 1; len <= 3 && !brute.Won(); ++len)
            for (int k = 0, end = len == 1 ? 10 : len == 2 ? 100 : 1000; k < end && !brute.Won(); ++k) {
                std::string s = std::to_string(k);
                s.insert(0, static_cast<size_t>(len) - s.size(), '0');
                word->_editText->SetText(s);
                word->Btn_Ok();
                brute.play.Frames(kSettle);
            }
        if (brute.Won() && wonBy.empty()) wonBy = "typing digits";
    }

    if (choice) {
        // The brute way reaches every answer of a choice: this shows the taps above do reach the level.
        EXPECT_FALSE(wonBy.empty()) << "level " << number << " (" << kChoiceLevels.at(number) << ")";
    } else {
        EXPECT_TRUE(wonBy.empty()) << "level " << number << " is won by " << wonBy << " (" << n
                                   << " targets)";
    }
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(BruteForceTest);
INSTANTIATE_TEST_SUITE_P(Levels, BruteForceTest, ::testing::Range(0, LevelCount()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param + 1);
                         });

}  // namespace
