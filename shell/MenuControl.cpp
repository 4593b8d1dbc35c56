/*
 * Runs the main menu: fills the level grid, wires the buttons, and sets the markers, captions and
 * key count from what is stored. Start builds the grid from the saved win count, adds the
 * listeners, then restores the language and the sound markers. Choices go straight to the settings
 * store or through SoundManager, so leaving the menu needs no save of its own. Watching a video is
 * handed to AdsManager, which calls back GetKeyHelp through Instance once the keys are paid.
 * Escape quits the game.
 */
#include "shell/MenuControl.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "core/KeySave.h"
#include "engine/core/Log.h"
#include "engine/core/RegisterClass.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Grid.h"
#include "shell/AdsManager.h"
#include "shell/SoundManager.h"
#include "shell/btLevel.h"

namespace {

// Buttons are optional: an unset one is skipped, so a scene may leave some out.
void Listen(const st::Ref<st::UiButton>& b, std::function<void()> fn) {
    if (b) b->AddListener(std::move(fn));
}

// The shortest text that reads back as the same float ("1", "0.5", "-0.1").
std::string FloatText(float v) {
    char buf[32];
#ifdef __EMSCRIPTEN__
    // The web's libc++ has no floating-point to_chars: the fewest digits that read back the same.
    for (int digits = 1; digits <= 9; ++digits) {
        // Nine significant digits bring any finite float back exactly, so the loop ends with a
        // usable text: 0.5 stops at one digit, 0.14 at two.
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    return buf;
#else
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
#endif
}
}  // namespace

void MenuControl::Awake() {
    // Taken over without a check for an older menu, so callers reach the one made last.
    Instance = this;
}

void MenuControl::Start() {
    AutoAddbtLevel();
    GetKeyHelp();
    st::SetShown(panelVideos, false);
    Listen(btShowPanelADS, [this] { ShowPanelADS(); });
    Listen(btWatchVideos, [this] { ShowADS(); });
    Listen(btWatchVideos, [this] { ClosePanelADS(); });
    Listen(btClosePanelADS, [this] { ClosePanelADS(); });
    Listen(btShowSetting, [this] { ShowSetting(); });
    Listen(btCloseSetting, [this] { CloseSetting(); });
    Listen(btOnMusic, [this] { OnMusic(); });
    Listen(btOffMusic, [this] { OffMusic(); });
    Listen(btOnSound, [this] { OnSound(); });
    Listen(btOffSound, [this] { OffSound(); });
    Listen(btLanguage1, [this] { ChoiceLanguage1(); });
    Listen(btLanguage2, [this] { ChoiceLanguage2(); });
    // Must come before GetLanguage: the second language overwrites this text, and the first could
    // not bring it back.
    if (txtADS) authoredTxtADS_ = txtADS->text;
    GetLanguage();
    // The switches are remembered across starts, so the markers show where they stand.
    if (SoundManager* s = SoundManager::Instance.get()) {
        MoveMarker(imChoiceMusic, s->isMusicOn() ? btOnMusic : btOffMusic);
        MoveMarker(imChoiceSound, s->isSoundOn() ? btOnSound : btOffSound);
    }
}

void MenuControl::Update() {
    if (engine().input().KeyPressed(st::Key::Escape)) engine().Quit();
}

// ---- the grid ----

void MenuControl::AutoAddbtLevel() {
    MaxLevelWin = engine().settings().GetInt(KeySave::levelWin, 0);
    if (MaxLevel <= 0) return;
    // AddLevel removes nothing, so calling this method a second time would append another MaxLevel
    // cells.
    for (int lv = 0; lv < MaxLevel; ++lv) AddLevel(lv);
    // In floating point: a stored count may be anything.
    float x = (static_cast<float>(MaxLevelWin) - 6) / static_cast<float>(MaxLevel);
    // With 20 wins of 100 levels x is 0.14 and the bar is set to 0.86. Three wins give -0.03,
    // which is out of range, so x becomes 1 and the bar is set to 0. ShowProgress then corrects
    // the position where it can.
    if (x > 1 || x < 0) x = 1;
    if (scrollVertical) scrollVertical->SetValue(1 - x);
    ShowProgress();
    st::Log::Info("LevelWin:" + std::to_string(MaxLevelWin) + "maxlevel:" + std::to_string(MaxLevel) +
                  "temp:" + FloatText(x) + " VL :" + FloatText(1 - x));
}

// The value above lags behind at either end of a long grid: the first level not won (the last level when
// all are) is then scrolled into view, the least it takes.
void MenuControl::ShowProgress() {
    if (!parentLevel || parentLevel->transform.childCount() == 0) return;
    st::UiScrollView* view = nullptr;
    // Climbs to the nearest scroll view above the grid, however many objects lie between; without
    // one the bar value set earlier stands.
    for (st::Transform* t = parentLevel->transform.parent(); t && !view; t = t->parent())
        view = t->gameObject().GetComponent<st::UiScrollView>();
    auto* content = parentLevel->GetComponent<st::UiRect>();
    if (!view || !content) return;
    // The cells may have only just been added, so they are laid out before any rectangle is read.
    if (auto* grid = parentLevel->GetComponent<st::UiGrid>()) grid->Arrange();
    // A grid that fits its view has nothing to scroll: no bar then.
    if (auto* viewRect = view->gameObject().GetComponent<st::UiRect>(); viewRect && scrollVertical) {
        st::Vec2 clo, chi, vlo, vhi;
        content->ScreenRect(clo, chi);
        viewRect->ScreenRect(vlo, vhi);
        // The half unit of slack keeps a rounding difference from showing a bar: content 0.4
        // taller than the view still counts as fitting.
        scrollVertical->gameObject().SetActive(chi.y - clo.y > vhi.y - vlo.y + 0.5f);
    }
    // Levels count from 0, so the win count is also the index of the first level not won: 37 wins
    // pick Level37, and 100 wins of 100 are clamped to Level99. This relies on the grid's children
    // being the level cells in order.
    int index = std::clamp(MaxLevelWin, 0, parentLevel->transform.childCount() - 1);
    auto* cell = parentLevel->transform.GetChild(index)->gameObject().GetComponent<st::UiRect>();
    if (!cell) return;
    st::Vec2 clo, chi, lo, hi;
    content->ScreenRect(clo, chi);
    cell->ScreenRect(lo, hi);
    float scale = engine().ui().scaleFactor();
    // Distances down from the content's top, with screen sizes divided by the interface scale. For
    // a content top at 1000, a cell from 700 to 800 and a scale of 2, the span is 100 to 150.
    view->ShowSpan((chi.y - hi.y) / scale, (chi.y - lo.y) / scale);
}

void MenuControl::AddLevel(int _lv) {
    if (!prefabLevel) return;
    st::Object* o = engine().Instantiate(*prefabLevel, {0, 0, 0}, {0, 0, 0});
    if (parentLevel) o->transform.SetParent(&parentLevel->transform, true);
    // Set after parenting, so each cell ends at a local scale of 1 whatever the change of parent
    // did to it.
    o->transform.SetLocalScale({1, 1, 1});
    o->name = "Level" + std::to_string(_lv);
    if (auto* b = o->GetComponent<btLevel>()) b->SetInforbtLevel(_lv, MaxLevelWin);
}

// ---- settings, language, keys ----

void MenuControl::PlayClick() {
    if (SoundManager* s = SoundManager::Instance.get()) s->PlayAud(s->audClick);
}

// Copies the button's position once; if either is unset the marker stays where it was.
void MenuControl::MoveMarker(const st::Ref<st::Object>& marker, const st::Ref<st::UiButton>& onto) {
    if (marker && onto) marker->transform.SetPosition(onto->transform().position());
}

void MenuControl::ShowSetting() {
    st::SetShown(panelSettings, true);
    PlayClick();
}

void MenuControl::CloseSetting() {
    st::SetShown(panelSettings, false);
    PlayClick();
}

void MenuControl::OnMusic() {
    if (SoundManager::Instance) SoundManager::Instance->ChangeIsMusic(true);
    MoveMarker(imChoiceMusic, btOnMusic);
    PlayClick();
}

void MenuControl::OffMusic() {
    if (SoundManager::Instance) SoundManager::Instance->ChangeIsMusic(false);
    MoveMarker(imChoiceMusic, btOffMusic);
    PlayClick();
}

// The switch is changed before the click is played, so turning sound on is heard at once, while in
// OffSound the same order makes the click silent.
void MenuControl::OnSound() {
    if (SoundManager::Instance) SoundManager::Instance->ChangeIsSound(true);
    MoveMarker(imChoiceSound, btOnSound);
    PlayClick();
}

void MenuControl::OffSound() {
    if (SoundManager::Instance) SoundManager::Instance->ChangeIsSound(false);
    MoveMarker(imChoiceSound, btOffSound);
    PlayClick();
}

// A missing value reads as the first language, and any number other than 1 selects the second. The
// choice methods also save and play the click, even when Start is the caller.
void MenuControl::GetLanguage() {
    if (engine().settings().GetInt(KeySave::Language, 1) == 1)
        ChoiceLanguage1();
    else
        ChoiceLanguage2();
}

void MenuControl::ChoiceLanguage1() {
    st::SettingsStore& store = engine().settings();
    store.SetInt(KeySave::Language, 1);
    MoveMarker(imChoiceLanguage, btLanguage1);
    store.Save();
    PlayClick();
    if (txtSound) txtSound->text = "Sound";
    if (txtMusic) txtMusic->text = "Music";
    if (txtLanguage) txtLanguage->text = "Language";
    // Back to the authored offer text, which the second language replaced.
    if (txtADS) txtADS->text = authoredTxtADS_;
}

void MenuControl::ChoiceLanguage2() {
    st::SettingsStore& store = engine().settings();
    store.SetInt(KeySave::Language, 2);
    MoveMarker(imChoiceLanguage, btLanguage2);
    store.Save();
    PlayClick();
    // Cased as the first language's captions are.
    if (txtSound) txtSound->text = "Ses";
    if (txtMusic) txtMusic->text = "M\u00fczik";
    if (txtLanguage) txtLanguage->text = "Dil";
    if (txtADS) txtADS->text = "1 anahtar almak i\u00e7in videolar\u0131 izleyin";
}

// Reads the store afresh, so it must be called after a new count is set.
void MenuControl::GetKeyHelp() {
    if (txtKey) txtKey->text = std::to_string(engine().settings().GetInt(KeySave::KeyHelp, KeySave::defaultKeys));
}

void MenuControl::ShowPanelADS() {
    st::SetShown(panelVideos, true);
    PlayClick();
}

void MenuControl::ClosePanelADS() {
    st::SetShown(panelVideos, false);
    PlayClick();
}

// Leaves the key label alone: the reward arrives later, if at all, and refreshes it then.
void MenuControl::ShowADS() {
    if (AdsManager::Instance) AdsManager::Instance->ShowRewardVideo();
    PlayClick();
}

void MenuControl::Register() {
    ST_REGISTER(MenuControl, MaxLevel, prefabLevel, parentLevel, scrollVertical, txtKey, panelVideos,
                btShowPanelADS, btWatchVideos, btClosePanelADS, btShowSetting, panelSettings, btOnMusic,
                btOffMusic, imChoiceMusic, btOnSound, btOffSound, imChoiceSound, btLanguage1, btLanguage2,
                imChoiceLanguage, btCloseSetting, txtSound, txtMusic, txtLanguage, txtADS)
        .Method("AutoAddbtLevel", &MenuControl::AutoAddbtLevel)
        .Method("AddLevel", &MenuControl::AddLevel)
        .Method("ShowPanelADS", &MenuControl::ShowPanelADS)
        .Method("ClosePanelADS", &MenuControl::ClosePanelADS)
        .Method("ShowADS", &MenuControl::ShowADS)
        .Method("ShowSetting", &MenuControl::ShowSetting)
        .Method("CloseSetting", &MenuControl::CloseSetting)
        .Method("OnMusic", &MenuControl::OnMusic)
        .Method("OffMusic", &MenuControl::OffMusic)
        .Method("OnSound", &MenuControl::OnSound)
        .Method("OffSound", &MenuControl::OffSound)
        .Method("GetLanguage", &MenuControl::GetLanguage)
        .Method("ChoiceLanguage1", &MenuControl::ChoiceLanguage1)
        .Method("ChoiceLanguage2", &MenuControl::ChoiceLanguage2)
        .Method("GetKeyHelp", &MenuControl::GetKeyHelp);
}
