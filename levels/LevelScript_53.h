#pragma once
// Tap the yellow image exactly _numOne times, then the blue one _numTwo times. A counter beside each shows
// its taps. A tap too many on the yellow one is wrong, and so is a tap on the blue one while the yellow
// still owes taps or during the second in which the blue one turns yellow, two taps before the end. A
// wrong tap empties both counters and the count starts again.
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Ui.h"

class LevelScript_53 : public st::Component {
  public:
    static constexpr st::Color kYellow{1, 235.f / 255, 4.f / 255, 1};
    static constexpr st::Color kBlue{0, 0, 1, 1};

    bool _checkDone = false;
    st::Ref<st::Object> _image_One;
    st::Ref<st::Object> _image_Two;
    int _numOne = 0;
    int _numTwo = 0;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void ResetLv();
    void SetColorImage();
    int count1() const { return _count_1; }
    int count2() const { return _count_2; }
    st::UiText* txt2() const { return _txt_2.get(); }
    static st::UiText* FirstLabel();
    static void Register();

  private:
    void TapOne();
    void TapTwo();
    st::Vec3 LabelPoint(const st::Object& image) const;

    int _count_1 = 0;
    int _count_2 = 0;
    st::Ref<st::UiText> _txt_2;
    int tempNumOne = 0;
    int tempNumTwo = 0;
    st::Ref<st::SpriteRenderer> spriteRenderer_One;
    st::Ref<st::SpriteRenderer> spriteRenderer_Two;
};
