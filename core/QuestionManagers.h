#pragma once
// Sits on the question label: lets level code make the question text draggable or a tap answer.
#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"

class QuestionManagers : public st::Component {
public:
    bool _isRight = false;

    bool ReceivesPointerEvents() const override { return true; }
    void OnPointerDown(const st::PointerEventData&) override;
    void OnDrag(const st::PointerEventData&) override;
    static void Register();

private:
    st::Vec2 _offset;
};
