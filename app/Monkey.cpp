#include "app/Monkey.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <thread>

#include "core/GameControllers.h"
#include "core/KeySave.h"
#include "engine/ads/AdCard.h"
#include "engine/ads/LocalOrvane.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Sanitizers.h"
#include "engine/data/Content.h"
#include "engine/data/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Ui.h"
#include "shell/AdsManager.h"
#include "shell/MenuControl.h"
#include "shell/btLevel.h"

#ifdef SIDETHINK_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

using nlohmann::json;

namespace {

constexpr int kMaxFingers = static_cast<int>(ReplayRunner::kMaxFingers);

// The step in play, kept ready to print from a signal handler, a sanitizer's last words or the watcher of
// hangs (which reads it only once the main thread has stopped making frames).
char g_current[1536] = "";
std::atomic<long> g_progress{0};

// What a step does: its one key that is not a detail of it.
std::string Kind(const json& step) {
    for (auto& [key, value] : step.items())
        if (key != "seconds" && key != "to") return key;
    return "?";
}

}  // namespace

MonkeyPlayer::MonkeyPlayer(MonkeyOptions options)
    : options_(std::move(options)), rng_(options_.seed), log_(std::make_unique<st::LogCapture>()) {
    st::Random::Seed(options_.seed);
    std::error_code ec;
    const std::string& path = options_.engine.settingsPath;
    corruptBefore_ = !path.empty() && std::filesystem::exists(path + ".corrupt", ec);
    Launch();
    if (options_.reset) {
        engine_->settings().DeleteAll();
        engine_->settings().Save();
    }
    rules_.Start(engine_->settings().GetInt(KeySave::levelWin, 0));
    if (const auto* play = engine_->content().Scene("GamePlay"))
        for (st::Object* o : *play)
            if (auto* g = o->GetComponent<GameControllers>())
                levelCount_ = static_cast<int>(g->_ArrLevel.size());
}

MonkeyPlayer::~MonkeyPlayer() {
    runner_.reset();
    engine_.reset();
}

void MonkeyPlayer::Launch() {
    std::optional<std::map<std::string, int32_t, std::less<>>> before;
    if (engine_) {
        figures_.gameSeconds += engine_->time();
        before = engine_->settings().values();
    }
    runner_.reset();
    engine_.reset();  // the old run leaves first: its singletons count as absent, its settings are saved
    AdsManager::numLevelShow = 1;  // a new process counts the adverts afresh
    engine_ = std::make_unique<st::Engine>(options_.engine);
    if (before && *before != engine_->settings().values()) {
        std::string diff;
        for (auto& [key, value] : *before) {
            if (!engine_->settings().HasKey(key))
                diff += " " + key + " was " + std::to_string(value) + ", now missing;";
            else if (int now = engine_->settings().GetInt(key, 0); now != value)
                diff += " " + key + " was " + std::to_string(value) + ", reads " + std::to_string(now) + ";";
        }
        Fail("the settings did not come back whole when the game started again:" + diff);
    }
    engine_->onDraw = [this](st::Engine&) { AfterFrame(); };
    ++figures_.launches;
    pinned_ = false;
    runner_ = std::make_unique<ReplayRunner>(*engine_);
    runner_->AllowOffScreen(true);  // it touches a little past the edges, as a mouse leaving the window does
    if (!engine_->LoadSceneNow("Menu")) Fail("the menu did not load");
}

void MonkeyPlayer::AfterFrame() {
    ++figures_.frames;
    g_progress.fetch_add(1, std::memory_order_relaxed);
    // The first network's reward notice comes from a worker; waiting for it here lands it in the next
    // frame every time, so a seed plays the same game.
    if (AdsManager::Instance)
        if (auto* orvane = dynamic_cast<st::LocalOrvane*>(AdsManager::Instance->orvane()))
            orvane->JoinWorker();
    if (frameError_.empty()) frameError_ = rules_.Store(*engine_);
}

// ---- random numbers ----

int MonkeyPlayer::Int(int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng_);
}
float MonkeyPlayer::Real(float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng_);
}

// Gesture times: mostly a player's, now and then a flick or a long hold.
float MonkeyPlayer::Seconds() {
    int k = Int(1, 10);
    if (k <= 2) return Real(0.01f, 0.1f);
    if (k <= 8) return Real(0.1f, 1.2f);
    return Real(1.2f, 4.f);
}

// One frame's real time from 0 to 30 s: nothing, a sliver, a usual frame, a stall, a long pause.
float MonkeyPlayer::FrameTime() {
    int k = Int(1, 10);
    if (k == 1) return 0;
    if (k <= 3) return std::pow(10.f, Real(-6.f, -3.f));
    if (k <= 6) return Real(1.f / 240, 1.f / 20);
    if (k <= 8) return Real(0.05f, 1.f);
    return Real(1.f, 30.f);
}

// ---- what is on the screen ----

MonkeyPlayer::Scene MonkeyPlayer::Look() const {
    Scene s;
    st::Engine& e = *engine_;
    e.ForEachObject([&](st::Object& o) {
        if (o.isDestroyed() || !o.activeInHierarchy()) return;
        if (auto* r = o.GetComponent<st::UiRect>()) {
            Spot spot;
            r->ScreenRect(spot.lo, spot.hi);
            if (o.GetComponent<st::UiButton>() || o.GetComponent<st::UiInputField>())
                s.buttons.push_back(spot);
            else if (auto* t = o.GetComponent<st::UiText>(); t && t->raycastTarget)
                s.labels.push_back(spot);
            return;
        }
        if (auto* sr = o.GetComponent<st::SpriteRenderer>(); sr && sr->enabled && sr->sprite) {
            st::Bounds b = sr->bounds();
            st::Vec3 lo = e.camera().WorldToScreenPoint({b.min.x, b.min.y, 0});
            st::Vec3 hi = e.camera().WorldToScreenPoint({b.max.x, b.max.y, 0});
            s.sprites.push_back(
                {{std::min(lo.x, hi.x), std::min(lo.y, hi.y)}, {std::max(lo.x, hi.x), std::max(lo.y, hi.y)}});
        }
    });
    return s;
}

st::Vec2 MonkeyPlayer::Around(st::Vec2 c, float radius) {
    return {c.x + Real(-radius, radius), c.y + Real(-radius, radius)};
}

// A point to touch: often a real button, else a picture of the level, a label or anywhere (a little past
// the screen's edges too, as a mouse dragged out of the window is).
st::Vec2 MonkeyPlayer::Pick(const Scene& scene, int buttonsWeight) {
    int k = Int(1, 100);
    // Anywhere inside the spot, its edges included.
    auto from = [&](const std::vector<Spot>& spots) {
        const Spot& p = spots[static_cast<size_t>(Int(0, static_cast<int>(spots.size()) - 1))];
        return st::Vec2{Real(0, 1) * (p.hi.x - p.lo.x) + p.lo.x, Real(0, 1) * (p.hi.y - p.lo.y) + p.lo.y};
    };
    if (k <= buttonsWeight && !scene.buttons.empty()) return from(scene.buttons);
    if (k <= buttonsWeight + 30 && !scene.sprites.empty()) return from(scene.sprites);
    if (k <= buttonsWeight + 38 && !scene.labels.empty()) return from(scene.labels);
    st::Vec2 size = engine_->screenSize();
    return {Real(-0.03f * size.x, 1.03f * size.x), Real(-0.03f * size.y, 1.03f * size.y)};
}

json MonkeyPlayer::At(st::Vec2 p) const {
    return json{{"screen", {p.x, p.y}}};
}

// ---- the steps ----

json MonkeyPlayer::PointerStep(const Scene& scene) {
    bool down = runner_->fingerDown();
    // While the first finger is down the others do the touching; it cannot go down a second time.
    int k = down ? Int(71, 100) : Int(1, 100);
    int free = kMaxFingers - (down ? 1 : 0) - (pinned_ ? 1 : 0);
    if (k <= 45) return {{"tap", At(Pick(scene))}};
    if (k <= 70) {
        finger_ = Pick(scene, 20);
        return {{"press", At(finger_)}};
    }
    if (k <= 80 && free >= 2) {
        // Two fingers closing or opening around a point, turning a little.
        st::Vec2 c = Pick(scene, 10);
        float a = Real(0, 6.2832f), turn = Real(-0.6f, 0.6f), r0 = Real(8, 300), r1 = Real(8, 300);
        auto at = [&](float angle, float r, float side) {
            return At({c.x + side * r * std::cos(angle), c.y + side * r * std::sin(angle)});
        };
        return {{"fingers", {at(a, r0, 1), at(a, r0, -1)}},
                {"to", {at(a + turn, r1, 1), at(a + turn, r1, -1)}},
                {"seconds", Seconds()}};
    }
    if (k <= 88 && free >= 1) {
        // Several fingers at once, each going its own way or all the same way.
        int n = Int(1, free);
        st::Vec2 shift = Around({0, 0}, 400);
        bool together = Chance(50);
        json from = json::array(), to = json::array();
        for (int i = 0; i < n; ++i) {
            st::Vec2 p = Pick(scene, 25);
            from.push_back(At(p));
            to.push_back(At(together ? p + shift : Pick(scene, 25)));
        }
        return {{"fingers", from}, {"to", to}, {"seconds", Seconds()}};
    }
    if (k <= 93 && free >= 1) {
        json list = json::array();
        for (int i = Int(1, free); i > 0; --i) list.push_back(At(Pick(scene, 25)));
        return {{"touches", list}, {"seconds", Seconds()}};
    }
    if (pinned_) {
        pinned_ = false;
        return {{"unpin", true}};
    }
    if (free >= 1) {
        pinned_ = true;
        return {{"pin", At(Pick(scene, 20))}};
    }
    if (down) return {{"release", true}};
    return {{"tap", At(Pick(scene))}};
}

json MonkeyPlayer::RandomStep() {
    Scene scene = Look();
    if (runner_->fingerDown()) {
        // While the finger is down: move it (rub, flick, hold still), let go, or something else meanwhile.
        int k = Int(1, 100);
        if (k <= 50) {
            st::Vec2 to = Chance(20) ? finger_ : (Chance(50) ? Around(finger_, 150) : Pick(scene, 25));
            finger_ = to;
            return {{"drag", At(to)}, {"seconds", Seconds()}};
        }
        if (k <= 80) return {{"release", true}};
    }
    int k = Int(1, 100);
    if (k <= 55) return PointerStep(scene);
    if (k <= 60) {
        static const char* const kBits[] = {"1", "7", "0", "42", "a",  "Z", "piano",
                                            "ı", "ş", "º", " ",  "\t", "é"};
        std::string text;
        for (int i = Int(1, 4); i > 0; --i) text += kBits[Int(0, static_cast<int>(std::size(kBits)) - 1)];
        return {{"type", text}};
    }
    if (k <= 65) return {{"wheel", Chance(20) ? Real(-0.2f, 0.2f) : static_cast<float>(Int(-10, 10))}};
    if (k <= 70) return {{"orientation", st::OrientationName(static_cast<st::DeviceOrientation>(Int(0, 6)))}};
    if (k <= 74) {
        float r = Chance(20) ? 40.f : 2.5f;
        return {{"accel", {Real(-r, r), Real(-r, r), Real(-r, r)}}};
    }
    if (k <= 78) return {{"shake", true}};
    if (k <= 80) return {{"key", "back"}};
    if (k <= 86) return {{"frame", FrameTime()}};
    if (k <= 92) {
        // Waits long enough for adverts to run out now and then.
        float w = Chance(75) ? Real(0.02f, 1.5f) : Real(1.5f, 12.f);
        return {{"wait", w}};
    }
    // A quick repeat of what was just done (a double tap, a burst on the same button).
    static const char* const kRepeatable[] = {"tap", "fingers", "touches", "wheel",
                                              "key", "shake",   "frame",   "type"};
    bool repeatable = false;
    for (const char* r : kRepeatable) repeatable = repeatable || last_.contains(r);
    if (repeatable) {
        for (int i = Int(1, 4); i > 0; --i) pending_.push_back(last_);
        return last_;
    }
    return PointerStep(scene);
}

const json* MonkeyPlayer::Solve(int level) {
    auto it = solves_.find(level);
    if (it == solves_.end()) {
        std::optional<json> list;
        char name[64];
        std::snprintf(name, sizeof name, "replays/Level_%03d", level + 1);
        if (const st::Resources::Entry* e = engine_->resources().Find(name))
            if (auto text = st::Resources::ReadFile(e->path)) {
                json doc = json::parse(*text, nullptr, false);
                if (doc.is_object() && doc.contains("solve") && doc["solve"].is_array()) list = doc["solve"];
            }
        it = solves_.emplace(level, std::move(list)).first;
    }
    return it->second ? &*it->second : nullptr;
}

// The next round: the menu, then each level of the list in turn, each played for a while. A level round
// often starts with its replay, whole or in part, so the monkey also sees right answers and what follows.
void MonkeyPlayer::NextRound() {
    if (runner_->fingerDown()) Play({{"release", true}}, false);
    if (pinned_) Play({{"unpin", true}}, false);
    pinned_ = false;
    scripted_.clear();
    pending_.clear();
    int target = static_cast<int>(round_++ % (levelCount_ + 1)) - 1;
    roundSteps_ = Int(20, kMaxRoundSteps);
    if (target < 0) {
        engine_->LoadScene("Menu");
    } else {
        engine_->settings().SetInt(KeySave::levelPlay, target);
        engine_->LoadScene("GamePlay");
        if (const json* solve = Solve(target); solve && !solve->empty() && Chance(45)) {
            size_t n =
                Chance(60) ? solve->size() : static_cast<size_t>(Int(1, static_cast<int>(solve->size())));
            scripted_.assign(solve->begin(), solve->begin() + static_cast<long>(n));
        }
    }
    // The old screen plays its way out, the scene changes, and its level starts in the frame after.
    for (int i = 0; i < 300 && engine_->sceneAsked(); ++i) runner_->Frames(1);
    runner_->Frames(1);
}

bool MonkeyPlayer::Play(const json& step, bool scripted) {
    if (!runner_->Run(json::array({step}))) {
        if (scripted) return true;  // the level moved on under earlier random steps: fine
        return Fail("the replay runner refused the step: " + runner_->error());
    }
    return true;
}

bool MonkeyPlayer::Step() {
    if (!error_.empty()) return false;
    ++figures_.steps;
    json step;
    bool scripted = false;
    if (roundSteps_ <= 0) {
        step = {{"round", round_ % (levelCount_ + 1) == 0 ? json("Menu") : json(round_ % (levelCount_ + 1))}};
    } else if (!pending_.empty()) {
        step = pending_.front();
        pending_.pop_front();
    } else if (!scripted_.empty()) {
        step = scripted_.front();
        scripted_.pop_front();
        scripted = true;
    } else {
        step = RandomStep();
    }
    std::string text = step.dump();
    ++figures_.kinds[scripted ? "replay" : Kind(step)];
    for (unsigned char c : text) digest_ = (digest_ ^ c) * 1099511628211ull;
    std::snprintf(g_current, sizeof g_current, "monkey: seed %llu, step %ld: %s\n",
                  static_cast<unsigned long long>(options_.seed), figures_.steps, text.c_str());
    recent_.push_back(text);
    if (recent_.size() > 8) recent_.pop_front();
    try {
        if (step.contains("round")) {
            NextRound();
        } else {
            --roundSteps_;
            if (!scripted && !step.contains("wait") && !step.contains("frame")) last_ = step;
            if (!Play(step, scripted)) return false;
        }
        if (engine_->quitRequested()) {
            // The back key in the menu ends the game: start it again, as a player would.
            Launch();
            if (!error_.empty()) return false;
            if (std::error_code ec;
                !corruptBefore_ && std::filesystem::exists(options_.engine.settingsPath + ".corrupt", ec))
                return Fail("the settings file was found damaged when the game started again");
        }
    } catch (const std::exception& e) {
        return Fail(std::string("an exception escaped: ") + e.what());
    }
    for (const st::LogLine& line : log_->lines())
        if (line.level == st::LogLevel::Error) {
            ++figures_.logErrors;
            if (logErrors_.size() < 5) logErrors_.insert(line.text);
        }
    log_->Clear();
    return Check();
}

bool MonkeyPlayer::Run(long steps, double wallSeconds) {
    auto start = std::chrono::steady_clock::now();
    std::atomic<bool> done{false};
    std::thread watchdog;
    if (options_.hangSeconds > 0) {
        // A step that never ends leaves nothing to check after it: a watcher reports it instead.
        watchdog = std::thread([&done, limit = options_.hangSeconds] {
            long seen = g_progress.load();
            auto since = std::chrono::steady_clock::now();
            while (!done.load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                long now = g_progress.load();
                if (now != seen) {
                    seen = now;
                    since = std::chrono::steady_clock::now();
                } else if (std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count() >
                           limit) {
                    std::fprintf(stderr, "monkey: no frame finished for %.0f s (a hang) in\n%s", limit,
                                 g_current);
                    std::fflush(stderr);
                    std::_Exit(3);
                }
            }
        });
    }
    bool ok = true;
    for (long i = 0; ok && (wallSeconds > 0 || i < steps); ++i) {
        if (wallSeconds > 0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= wallSeconds)
            break;
        ok = Step();
    }
    done = true;
    if (watchdog.joinable()) watchdog.join();
    return ok;
}

// ---- the rules ----

bool MonkeyPlayer::Fail(const std::string& why) {
    if (!error_.empty()) return false;
    std::ostringstream s;
    s << "seed " << options_.seed << ", step " << figures_.steps << ": " << why << "\n";
    s << "  the steps up to it:\n";
    for (auto& r : recent_) s << "    " << r << "\n";
    if (log_)
        for (const st::LogLine& line : log_->lines())
            if (line.level == st::LogLevel::Error) s << "  the game's error line: " << line.text << "\n";
    s << "  again: sidethink --headless --monkey " << figures_.steps << " --seed " << options_.seed;
    error_ = s.str();
    return false;
}

bool MonkeyPlayer::CheckSettingsFile() {
    const std::string& path = engine_->settings().path();
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) return true;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string rule = rules_.Saved(text.str(), "settings file", path);
    return rule.empty() || Fail(rule);
}

bool MonkeyPlayer::CheckWayOn() {
    std::string rule = rules_.WayOn(*engine_);
    figures_.rightAnswers = rules_.rightAnswers();
    figures_.menu = rules_.menu();
    for (int level : rules_.levels())
        if (level < levelCount_) figures_.levels.insert(level);
    return rule.empty() || Fail(rule);
}

bool MonkeyPlayer::Check() {
    if (!error_.empty()) return false;
    if (frameError_.empty()) frameError_ = rules_.Store(*engine_);
    if (!frameError_.empty()) return Fail(frameError_);
    if (st::AdCard* card = st::AdCard::Current(); card && card_.get() != card) {
        card_ = card;
        ++figures_.adverts;
    }
    figures_.maxObjects = std::max(figures_.maxObjects, engine_->objectCount());
    return CheckSettingsFile() && CheckWayOn();
}

std::string MonkeyPlayer::Summary() const {
    std::ostringstream s;
    double game = figures_.gameSeconds + (engine_ ? engine_->time() : 0);
    s << figures_.steps << " steps, " << figures_.frames << " frames, " << static_cast<long>(game)
      << " s of game time, " << figures_.launches << " launches, " << figures_.rightAnswers
      << " right answers, " << figures_.adverts << " adverts, levelWin " << rules_.maxWin() << "; visited "
      << (figures_.menu ? "the menu and " : "") << figures_.levels.size() << " of " << levelCount_
      << " levels; " << figures_.logErrors << " error lines in the log";
    return s.str();
}

std::string MonkeyPlayer::Details() const {
    std::ostringstream s;
    s << "  at most " << figures_.maxObjects << " objects at once; steps:";
    for (auto& [kind, n] : figures_.kinds) s << " " << kind << " " << n;
    for (auto& line : logErrors_) s << "\n  error line: " << line;
    return s.str();
}

// ---- the command ----

namespace {

void WriteCurrentStep() {
    ssize_t r = write(STDERR_FILENO, g_current, std::strlen(g_current));
    (void)r;
}

extern "C" void OnFatalSignal(int sig) {
    static const char kHead[] = "monkey: the game crashed in\n";
    ssize_t r = write(STDERR_FILENO, kHead, sizeof kHead - 1);
    (void)r;
    WriteCurrentStep();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void ReportCrashes() {
#ifdef SIDETHINK_SANITIZED
    // The sanitizer prints its own report, then this.
    __sanitizer_set_death_callback(+[] { WriteCurrentStep(); });
    std::signal(SIGABRT, OnFatalSignal);
#else
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(sig, OnFatalSignal);
#endif
}

}  // namespace

int RunMonkey(const MonkeyOptions& options, long steps, double wallSeconds) {
    MonkeyOptions o = options;
    std::string temp;
    if (o.engine.settingsPath.empty()) {
        // Its own settings file, so the player's progress stays as it is.
        temp = (std::filesystem::temp_directory_path() /
                ("sidethink-monkey-" + std::to_string(getpid()) + ".json"))
                   .string();
        o.engine.settingsPath = temp;
    }
    if (o.hangSeconds <= 0) o.hangSeconds = 60;
    if (wallSeconds > 0)
        std::printf("monkey: seed %llu, for %.0f s\n", static_cast<unsigned long long>(o.seed), wallSeconds);
    else
        std::printf("monkey: seed %llu, %ld steps\n", static_cast<unsigned long long>(o.seed), steps);
    std::fflush(stdout);
    ReportCrashes();
    auto start = std::chrono::steady_clock::now();
    bool ok;
    std::string summary, details, error;
    {
        MonkeyPlayer monkey(o);
        ok = monkey.Run(steps, wallSeconds);
        summary = monkey.Summary();
        details = monkey.Details();
        error = monkey.error();
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!temp.empty()) {
        // The file and whatever the store kept beside it (a copy put aside, an unfinished save).
        std::error_code ec;
        std::filesystem::path file(temp);
        std::string stem = file.filename().string();
        for (auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec))
            if (entry.path().filename().string().rfind(stem, 0) == 0)
                std::filesystem::remove(entry.path(), ec);
    }
    if (!ok) {
        std::printf("monkey: found a fault at %s%s\n", error.c_str(),
                    temp.empty() ? " --settings <the file as it was before>" : "");
        std::printf("monkey: %s in %.1f s\n%s\n", summary.c_str(), wall, details.c_str());
        return 1;
    }
    std::printf("monkey: nothing found in %s in %.1f s\n%s\n", summary.c_str(), wall, details.c_str());
    return 0;
}
