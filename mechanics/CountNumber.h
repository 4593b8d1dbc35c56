#pragma once
// Tap puzzles over the shuffled answers of RandomAnswers: either tap them in a set order, or tap each
// target a number of times and then the OK object. In order each counted tap shows the next count label
// over what was tapped and a tap out of order is judged wrong at once; counting, each object shows its own
// count. A wrong attempt reshuffles and starts over half a second later.
#include <string>
#include <vector>

#include "mechanics/RandomAnswers.h"

class CountNumber : public RandomAnswers {
  public:
    bool _isClickInTheOrder = false;
    std::vector<st::Ref<st::Object>> _arrObjectDone;  // in order: the sequence; count mode: the targets
    int _maxCount = 6;                                 // taps counted in one attempt
    std::vector<int> _arrValueObjectDone;              // count mode: taps still needed per target
    st::Ref<st::Object> Btn_Ok;

    void Start() override;
    void Update() override;
    void ClickOk();
    int count() const { return _count; }
    static void Register();

  private:
    void Process_ClickIntheOder();
    void Process_ClickTovalue();
    void RestartLevel();
    void CountTap(st::Object& picked);
    void ShowCount(st::Object& picked);
    bool ReleasedOnPick() const;

    int _count = 0;
    bool _checkDone = true;
    std::vector<int> _arrTemp;
    bool _tempTaken = false;  // the authored counts have been copied on the first frame
    bool _restarting = false;  // in order: judged wrong, the reshuffle is on its way
    struct Tapped {
        std::string name;
        int taps;
    };
    std::vector<Tapped> _tapped;  // count mode: the objects tapped this attempt, each with its own label
};
