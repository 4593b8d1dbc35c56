#pragma once
// The play scene's controller: starts the level the settings hold, owns the level flags, gives the verdict,
// and carries the play screen's buttons, the pointer pick and the hint and key operations.
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Ui.h"

class VerdictMark;

class GameControllers : public st::Component {
public:
    static constexpr int kExecutionOrder = -100;  // its pick runs before the level's components
    static inline st::Ref<GameControllers> Instance;
    // A verdict's mark goes on the touched object this long after the release at most, and not on a
    // picture of more than this many square world units (a third of the play area: the level itself).
    static constexpr double kMarkSeconds = 1.5;
    static constexpr float kMarkLargestArea = 20;

    // Editor fields.
    st::Ref<st::UiText> txtKey;
    st::Ref<st::Object> _effectTouch;
    st::Ref<st::Object> _effectRight;
    st::Ref<st::Object> _effectWrong;
    st::Ref<st::Object> _markRight;  // on the object a right verdict was about
    st::Ref<st::Object> _markWrong;
    st::Ref<st::Object> panelVideos;
    st::Ref<st::Object> panelskip;
    st::Ref<st::UiButton> btShowPanelADS;
    st::Ref<st::UiButton> btClosePanelADS;
    st::Ref<st::UiButton> btShowPanelskip;
    st::Ref<st::UiButton> btClosePanelskip;
    st::Ref<st::Object> panelsaltarsin;
    st::Ref<st::UiButton> btClosesaltarsin;
    st::Ref<st::Object> tipCost;  // the hint button's price, hidden once this level's tip is bought
    std::vector<st::Ref<st::Object>> _ArrLevel;
    // From a right answer to the complete card when the level has no payoff of its own.
    float _payoffSeconds = 0.5f;

    // Level state.
    bool _checkComplete = false;
    st::Vec2 _tempPosMouse;
    bool _stopDrag = false;
    bool _checkDone = false;
    int _level = 0;
    st::Ref<st::Object> _objectLevel;
    st::Ref<st::Object> _curentObject;
    bool _checkFalse = false;
    st::Vec3 delta;
    int wrongVerdicts = 0;  // wrong verdicts since the level started; replays and tests read it

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void InitLevel(int Lv);
    // `Lv` is the index of a level of the list; past the last one the game is complete.
    bool LevelExists(int Lv) const { return Lv >= 0 && Lv < static_cast<int>(_ArrLevel.size()); }
    // This level's tip has been paid for: showing it again is free, also in a later run.
    bool TipBought() const;
    void EffectCheck(bool check, st::Vec2 Pos, bool toWorld);
    void ProcessCompleteLv();
    // The level's own wait before the complete card, for its consequence to play out (negative: the default).
    void SetPayoffSeconds(float seconds) { levelPayoff_ = seconds; }
    // From a right answer to the complete card on this level.
    float completeDelay() const { return levelPayoff_ >= 0 ? levelPayoff_ : _payoffSeconds; }
    void Btn_OnPlay();
    void Btn_Reload();
    void Btn_BackHome();
    void ButtonAnim();

    // Hints and keys.
    void GetKey();
    void Btn_Tips();
    void Btn_Tips1();
    void ShowPanelskip();
    void ClosePanelskip();
    void Closepanelsaltarsin();
    void ShowPanelADS();
    void ClosePanelADS();
    void WatchVideosADS();

    // Pointer picking, dragging and scaling.
    void EffectTouch();
    void TouchDown();
    st::Object* ChooseObject();
    static st::RaycastHit2D Raycast2DWithOrder(st::Vec2 origin, st::Vec2 direction, float distance, int layerMask);
    void DragObject(st::Object* _object);
    void TouchUp(bool check, st::Vec2 pos);
    // The pointer is at most 10 pixels from where it went down: a tap, not a drag.
    bool ReleaseIsTap() const;
    void ScaleControl(st::Object* _object, float minSize, float maxSize);
    bool IsMouseOverUi();
    float GetSpeedMouseDrag();

    static void Register();

private:
    void Btn_OnPlay_Process();
    void Btn_Tips_Process();
    void Btn_Tips_Process1();
    void KeepWin();
    void LetPayoffGo();
    bool ShopClosed() const;
    void CloseOffers();
    void ShowTipPrice();
    void SpawnEffect(const st::Ref<st::Object>& effect, st::Vec2 pos);
    std::optional<st::Vec2> DecidingTouch() const;
    st::Vec2 InsideScreen(st::Object& effect, st::Vec2 at) const;
    void PlayClick();
    void Scale(st::Object* _object, float size, float minSize, float maxSize);
    st::Vec2 PointerWorld(st::Vec2 screen) const;
    void MarkTouched(const st::Ref<st::Object>& mark);

    st::Vec2 _mOffset;
    bool _checkCanDrag = false;
    bool winKept_ = false;
    bool skipPaid_ = false;  // the skip is bought; it leaves in a moment
    bool leaving_ = false;   // the next level is asked for  // this level's win is already counted in "levelWin"
    st::Vec3 lastPos;
    // The object the last press picked, kept after the release empties the pick, for the verdict's mark.
    st::Ref<st::Object> touched_;
    st::Ref<VerdictMark> mark_;  // the latest; a new verdict's mark replaces it, so two never shake one object
    double releasedAt_ = -1;
    float levelPayoff_ = -1;
    bool payoffHeld_ = false;  // fingers are held while the payoff plays
    st::Vec2 lastTouch_;  // where the primary pointer was last down, in screen pixels
};
