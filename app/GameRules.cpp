/*
 * Checks a running game for broken rules and describes the first one each check finds. The rules
 * cover the live settings, their saved text and the buttons that lead on from the current screen.
 * State is kept between calls: the highest levelWin seen so far, and when the current controller
 * was first seen with a right answer. Start must therefore set the marks before the first check,
 * and the same object must follow the whole run.
 */
#include "app/GameRules.h"

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/GameControllers.h"
#include "core/KeySave.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Ui.h"
#include "shell/MenuControl.h"
#include "shell/btLevel.h"

namespace {

// Counts a button only if it can be pressed; a missing or destroyed object gives false.
bool ShownButton(st::Engine& e, const char* name) {
    st::Object* o = e.Find(name);
    if (!o || o->isDestroyed()) return false;
    auto* b = o->GetComponent<st::UiButton>();
    return b && b->enabled && b->interactable;
}

// The panels on the screen, for a report.
std::string ShownPanels(st::Engine& e) {
    std::string names;
    e.ForEachObject([&](st::Object& o) {
        // rfind from position 0 is a prefix test: "PanelWin" matches, "WinPanel" does not.
        if (o.name.rfind("Panel", 0) == 0 && o.activeInHierarchy() && !o.isDestroyed()) names += " " + o.name;
    });
    return names;
}

}  // namespace

std::string GameRules::Store(st::Engine& e) {
    st::SettingsStore& store = e.settings();
    // A missing levelWin reads as 0, so losing the key after a win is reported as going down.
    int keys = store.GetInt(KeySave::KeyHelp, 3);
    int win = store.GetInt(KeySave::levelWin, 0);
    std::string frame = " in frame " + std::to_string(e.frameCount());
    if (keys < 0) return "the key count is " + std::to_string(keys) + frame;
    if (win < maxWin_)
        return "levelWin went down from " + std::to_string(maxWin_) + " to " + std::to_string(win) + frame;
    // Reached only when win is no lower, so the mark never falls: after 4 then 5, a 3 is reported
    // against 5.
    maxWin_ = win;
    return {};
}

std::string GameRules::Saved(const std::optional<std::string>& text, const std::string& kind,
                             const std::string& name) {
    using nlohmann::json;
    if (!text) return {};
    // With exceptions off, malformed text gives a discarded value instead of throwing.
    json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return "the " + kind + " " + name + " is not a JSON object";
    for (auto& [key, value] : doc.items()) {
        // The type test comes first because get would throw on a string. The unsigned test catches
        // huge values: 18446744073709551615 turns into -1 as int64_t and would pass the range.
        bool fits = value.is_number_integer() &&
                    value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                    value.get<int64_t>() <= std::numeric_limits<int32_t>::max() &&
                    !(value.is_number_unsigned() && value.get<uint64_t>() > INT32_MAX);
        if (!fits) return "the " + kind + " " + name + " holds " + key + ": " + value.dump();
    }
    // Every value is known to be an integer by now. The saved text has its own mark because it may
    // lag behind the live store.
    int win = doc.value(KeySave::levelWin, 0);
    if (win < maxSavedWin_)
        return "the " + kind + "'s levelWin went down from " + std::to_string(maxSavedWin_) + " to " +
               std::to_string(win);
    maxSavedWin_ = win;
    return {};
}

std::string GameRules::WayOn(st::Engine& e) {
    if (e.sceneName() == "GamePlay" && GameControllers::Instance) {
        GameControllers* gc = GameControllers::Instance.get();
        // A new controller means a new play of a level, so the earlier right answer no longer
        // counts.
        if (controller_.get() != gc) {
            controller_ = gc;
            rightAt_.reset();
        }
        // The flag is counted once per controller, timed from the first check that sees it.
        if (gc->_checkComplete && !rightAt_) {
            rightAt_ = e.time();
            ++rightAnswers_;
        }
        if (!gc->started()) return {};  // its screen is set up on its first frame
        int level = gc->_level;
        if (level >= 0) levels_.insert(level);
        std::string where = "level " + std::to_string(level + 1);
        bool next = ShownButton(e, "Btn_Next");
        // Next is due once the delay has passed, with a millisecond for rounding: seen at 10 s
        // with a delay of 1.5, it must be there from 11.501 s.
        if (rightAt_ && e.time() >= *rightAt_ + gc->completeDelay() + 1e-3 && !next)
            return "no active Btn_Next " + std::to_string(e.time() - *rightAt_) +
                   " s after the right answer on " + where + " (shown:" + ShownPanels(e) + ")";
        if (!next && !ShownButton(e, "BtnHome")) return "neither BtnHome nor Btn_Next is active on " + where;
    } else if (e.sceneName() == "Menu" && MenuControl::Instance) {
        menu_ = true;
        if (!MenuControl::Instance->started()) return {};  // it makes the level buttons on its first frame
        bool open = false;
        e.ForEachObject([&](st::Object& o) {
            if (auto* b = o.GetComponent<btLevel>();
                b && b->isUnlock && o.activeInHierarchy() && !o.isDestroyed())
                open = true;
        });
        // One unlocked, active level button is enough, and a menu with no levels passes.
        if (!open && MenuControl::Instance->MaxLevel > 0) return "the menu has no unlocked level to start";
    }
    return {};
}
