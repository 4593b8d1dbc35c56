#include "engine/ui/InputField.h"

#include <cmath>

namespace st {

namespace {
// Bytes of the UTF-8 sequence a lead byte starts; 0 for a byte that cannot start one.
int SequenceLength(unsigned char c) {
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return 2;
    if (c >= 0xE0 && c <= 0xEF) return 3;
    if (c >= 0xF0 && c <= 0xF4) return 4;
    return 0;
}
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}
}  // namespace

int UiInputField::Length(const std::string& utf8) {
    int n = 0;
    for (unsigned char c : utf8) n += !IsContinuation(c);
    return n;
}

void UiInputField::SetText(const std::string& utf8) {
    std::string next = utf8;  // it may be the text itself
    text_.clear();
    partial_.clear();
    Append(next);
    partial_.clear();  // a cut-off character at the end is dropped
    Refresh();
}

void UiInputField::Append(const std::string& utf8) {
    std::string in = partial_ + utf8;
    partial_.clear();
    int length = Length(text_);
    size_t i = 0;
    while (i < in.size()) {
        auto c = static_cast<unsigned char>(in[i]);
        int n = SequenceLength(c);
        if (n == 0) {  // a stray byte
            ++i;
            continue;
        }
        if (i + n > in.size()) {
            partial_ = in.substr(i);  // the rest of this character comes later
            break;
        }
        bool whole = true;
        for (int k = 1; k < n; ++k) whole = whole && IsContinuation(static_cast<unsigned char>(in[i + k]));
        if (!whole) {
            ++i;
            continue;
        }
        // One line of printable text: newlines, tabs and other control characters stay out.
        bool control = n == 1 && (c < 0x20 || c == 0x7F);
        if (!control && (characterLimit <= 0 || length < characterLimit)) {
            text_.append(in, i, n);
            ++length;
        }
        i += n;
    }
}

bool UiInputField::caretShown() const {
    return focused_ && std::fmod(blink_, 2 * kBlinkHalf) < kBlinkHalf;
}

void UiInputField::Focus() {
    if (!interactable) return;
    focused_ = true;
    current_ = this;
    blink_ = 0;
    engine().ui().SetSelected(&gameObject());
    Refresh();
}

void UiInputField::Blur() {
    focused_ = false;
    if (current_.get() == this) current_ = nullptr;
    partial_.clear();
    Refresh();
}

bool UiInputField::AnyFocused() {
    UiInputField* f = current_.get();
    return f && f->focused_ && f->isActiveAndEnabled();
}

void UiInputField::Start() {
    if (label) label->wrap = false;
    SetText(text_);
}

void UiInputField::OnPointerUp(const PointerEventData& e) {
    // A click: released on the field without a drag.
    auto* rect = gameObject().GetComponent<UiRect>();
    if (!e.dragging && (!rect || rect->Contains(e.position))) Focus();
}

void UiInputField::Update() {
    if (!focused_) return;
    const Input& in = engine().input();
    auto* rect = gameObject().GetComponent<UiRect>();
    bool pressedElsewhere = in.pointerPressed() && (!rect || !rect->Contains(in.pointerPosition()));
    if (!interactable || pressedElsewhere) {
        Blur();
        return;
    }
    bool edited = false;
    if (!in.text().empty()) {
        Append(in.text());
        edited = true;
    }
    if (in.KeyPressed(Key::Backspace) && !text_.empty()) {
        size_t end = text_.size() - 1;
        while (end > 0 && IsContinuation(static_cast<unsigned char>(text_[end]))) --end;
        text_.erase(end);
        edited = true;
    }
    // The caret stays shown while typing, and blinks when the typing stops.
    blink_ = edited ? 0 : blink_ + engine().deltaTime();
    if (in.KeyPressed(Key::Return)) {
        Blur();
        auto bindings = onSubmit;  // a handler may change them or load a scene
        for (auto& b : bindings)
            if (Component* c = b.target.get())
                if (auto* m = c->classInfo().FindMethod(b.method)) m->call(*c, b.arg);
        return;
    }
    Refresh();
}

void UiInputField::Refresh() {
    if (label) label->text = caretShown() ? text_ + kCaret : text_;
    if (placeholder) placeholder->enabled = text_.empty();
}

void UiInputField::Register() {
    ClassRegistry::Get()
        .Add<UiInputField>("UiInputField")
        .Field("text", &UiInputField::text_)
        .Field("label", &UiInputField::label)
        .Field("placeholder", &UiInputField::placeholder)
        .Field("characterLimit", &UiInputField::characterLimit)
        .Field("interactable", &UiInputField::interactable)
        .Field("onSubmit", &UiInputField::onSubmit)
        .Method("Focus", &UiInputField::Focus)
        .Method("Blur", &UiInputField::Blur);
}

}  // namespace st
