#pragma once
// A scroll bar (value 0..1) and a scroll view that moves its content by drags and the wheel. Value 0
// shows the start of the content (its top for a vertical view, its left for a horizontal one).
#include "engine/ui/Ui.h"

namespace st {

class UiScrollbar : public Component {
  public:
    float value = 0;
    Ref<UiRect> handle;  // moved along the bar to show the value; optional
    bool vertical = true;
    void SetValue(float v) { value = Clamp01(v); }
    bool ReceivesPointerEvents() const override { return true; }
    void OnDrag(const PointerEventData& e) override;
    void Update() override;
    static void Register();

  private:
    float Travel() const;  // pixels the handle can move
};

class UiScrollView : public Component {
  public:
    static constexpr int kExecutionOrder = 60;  // after the grid has placed the content

    Ref<UiRect> content;  // anchored at the view's top (or left); moved to scroll
    Ref<UiScrollbar> scrollbar;
    bool vertical = true;
    float wheelSpeed = 60;  // reference pixels per wheel step

    // 0..1; kept in the scroll bar when there is one.
    float normalizedPosition() const { return scrollbar ? scrollbar->value : value_; }
    void SetNormalizedPosition(float v);
    // How far the content reaches past the view, in reference pixels (0 when it fits).
    float ScrollRange() const;
    void Apply();

    bool ReceivesPointerEvents() const override { return true; }
    void OnDrag(const PointerEventData& e) override;
    void Update() override;
    static void Register();

  private:
    float value_ = 0;
    float applied_ = -1;
};

}  // namespace st
