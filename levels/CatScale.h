#pragma once
// The cat will not be weighed: put on the scale it leaps off before the reading settles. The man steps on
// the scale when tapped, and off again; tapped while he stands there, the cat is picked up in his arms.
// The reading shows what stands on the scale. The answer keypad takes the cat's weight only once the man
// has been weighed both alone and holding it; a wrong answer puts everyone back to start.
#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"

class BtnProcess_3;

class CatScale : public st::Component {
  public:
    static constexpr float kHopSeconds = 0.5f;  // the cat on the scale before it leaps back
    static constexpr int kNoAnswer = -1;        // no typed number matches it

    st::Ref<st::Object> _man;
    st::Ref<st::Object> _cat;
    st::Ref<st::Object> _deck;  // where whoever is weighed stands
    st::Ref<st::Object> _arms;  // a child of the man: where the cat sits when held
    st::Ref<st::UiText> _reading;
    st::Ref<BtnProcess_3> _keypad;
    int _manKg = 78;
    int _catKg = 5;

    void Start() override;
    void Update() override;
    void HopBack();
    bool manOn() const { return manOn_; }
    bool holding() const { return holding_; }
    bool hopping() const { return hopping_; }
    bool weighedBoth() const { return sawAlone_ && sawHolding_; }
    static void Register();

  private:
    void ManOff();
    void Show(const char* text);
    void ShowKg(int kg);
    void Arm();

    st::Vec3 manHome_, catHome_;
    bool manOn_ = false, holding_ = false, hopping_ = false;
    bool sawAlone_ = false, sawHolding_ = false;
};
