// The replay format: a replay file's "solve" and "wrong" lists played on a level, each step done or
// failed with a reason. The level is the one that has the first object the replay names, so a mutated
// replay of a level keeps playing that level.
#include <map>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "app/GameClasses.h"
#include "app/Replay.h"
#include "core/GameControllers.h"
#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"

namespace {

std::map<std::string, int> levelOf;  // object name -> the first level that shows it
int levelCount = 0;

std::unique_ptr<st::Engine> OpenLevel(int level) {
    auto engine = std::make_unique<st::Engine>();
    engine->settings().SetInt("levelPlay", level);
    if (!engine->LoadSceneNow("GamePlay")) fuzz::Violated("the play scene does not load");
    return engine;
}

int PickLevel(const nlohmann::json& j) {
    if (j.is_string()) {
        auto it = levelOf.find(j.get<std::string>());
        return it == levelOf.end() ? -1 : it->second;
    }
    if (j.is_structured())
        for (auto& e : j) {
            int level = PickLevel(e);
            if (level >= 0) return level;
        }
    return -1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    RegisterGameClasses();
    fuzz::QuietLog quiet;
    levelCount = static_cast<int>(OpenLevel(0)->FindObjectOfType<GameControllers>()->_ArrLevel.size());
    for (int level = levelCount - 1; level >= 0; --level) {
        auto engine = OpenLevel(level);
        engine->Frame(ReplayRunner::kFrame);
        engine->ForEachObject([&](st::Object& o) { levelOf[o.name] = level; });
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto doc = nlohmann::json::parse(fuzz::Text(data, size), nullptr, false);
    if (!doc.is_object()) return 0;
    fuzz::QuietLog quiet;
    int level = std::max(0, PickLevel(doc));
    for (const char* list : {"solve", "wrong"}) {
        if (!doc.contains(list)) continue;
        auto engine = OpenLevel(level);
        ReplayRunner run(*engine);
        run.SetFrameBudget(600);  // ten seconds of play: enough for any level's replay
        run.Frames(2);
        if (!run.Run(doc[list])) FUZZ_CHECK(!run.error().empty(), "a step failed without a reason");
    }
    return 0;
}
