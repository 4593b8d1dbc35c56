#pragma once
// A single-line text field. A click focuses it; while focused, the text typed this frame goes in at the end,
// Backspace takes the last character away and Return ends the edit. A press anywhere else ends it too.
// It draws through its children: a label for the text and the caret, and a placeholder shown while the
// text is empty, over the field's own image.
#include <string>
#include <vector>

#include "engine/ui/Ui.h"

namespace st {

class UiInputField : public Component {
  public:
    static constexpr float kBlinkHalf = 0.5f;  // seconds the caret is shown, then hidden
    static constexpr const char* kCaret = "|";

    Ref<UiText> label;        // shows the text, and the caret while focused
    Ref<UiText> placeholder;  // optional
    int characterLimit = 0;   // in characters, not bytes; 0: no limit
    bool interactable = true;
    std::vector<ButtonBinding> onSubmit;  // run when Return ends an edit

    const std::string& text() const { return text_; }
    // Control characters are dropped and the text is cut at the limit.
    void SetText(const std::string& utf8);
    bool focused() const { return focused_; }
    bool caretShown() const;
    void Focus();
    void Blur();
    // A field has the keyboard: platforms then leave the keys that stand in for sensors to the text.
    static bool AnyFocused();

    void Start() override;
    void Update() override;
    bool ReceivesPointerEvents() const override { return true; }
    void OnPointerUp(const PointerEventData& e) override;
    static void Register();

    // Characters (code points) in a UTF-8 text.
    static int Length(const std::string& utf8);

  private:
    void Append(const std::string& utf8);
    void Refresh();

    std::string text_;
    std::string partial_;  // the start of a character whose other bytes come in a later frame
    bool focused_ = false;
    float blink_ = 0;
    static inline Ref<UiInputField> current_;
};

}  // namespace st
