// Input field editing, focus and display.
#include "platform/ui/input_field.h"

#include <cmath>

#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/utf8.h"

namespace quill::platform {

namespace {

// Valid UTF-8 without control characters: what a field may hold, whatever the platform delivered.
std::string Cleaned(const std::string& text) {
    const std::string valid = utf8::Repaired(text);
    std::string out;
    out.reserve(valid.size());
    for (char c : valid) {
        auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b != 0x7F) out.push_back(c);
    }
    return out;
}

}  // namespace

void InputField::SetText(const std::string& text) {
    std::string before = text_;
    SetTextWithoutNotify(text);
    if (text_ != before) onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    std::string clean = Cleaned(text);
    text_ = characterLimit > 0 ? std::string(utf8::GraphemePrefix(clean, static_cast<size_t>(characterLimit)))
                               : clean;
    Show();
}

bool InputField::IsFocused() const {
    return UiEventSystem::Of(GetWorld()).FocusedInputField() == this;
}

void InputField::ActivateInputField() {
    if (IsActiveAndEnabled() && IsInteractable()) UiEventSystem::Of(GetWorld()).SetFocusedInputField(this);
}

void InputField::DeactivateInputField() {
    // Not IsFocused(): this also runs from OnDisable, when the field no longer counts as active.
    UiEventSystem& events = UiEventSystem::Of(GetWorld());
    if (events.HoldsFocus(*this)) events.SetFocusedInputField(nullptr);
}

bool InputField::CaretVisible() const {
    return IsFocused() && std::fmod(caretTime_, 2.0 * CaretBlinkSeconds) < CaretBlinkSeconds;
}

void InputField::OnUiPointerDown(const UiPointerEvent&) {
    ActivateInputField();
}

void InputField::OnFocusChanged(bool focused) {
    caretTime_ = 0.0;
    if (!focused) onEndEdit.Invoke(text_);
}

void InputField::ApplyTyping(const std::string& typed, int backspaces, bool submit) {
    std::string edited = text_;
    for (int i = 0; i < backspaces; ++i) utf8::PopBackGrapheme(edited);
    std::string clean = Cleaned(typed);
    if (characterLimit > 0) {
        // Typed code points may join the last character (a joiner, a skin tone), so the limit is applied
        // to the whole text; what was there stays, since joining never adds characters.
        const std::string joined = edited + clean;
        edited = std::string(utf8::GraphemePrefix(joined, static_cast<size_t>(characterLimit)));
    } else {
        edited += clean;
    }
    if (edited != text_) {
        caretTime_ = 0.0;
        SetText(edited);
    }
    if (submit && IsFocused()) {
        onSubmit.Invoke(text_);
        DeactivateInputField();
    }
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Show();
}

void InputField::OnFrame() {
    Selectable::OnFrame();
    if (IsFocused() && !IsInteractable()) DeactivateInputField();
    caretTime_ += GetWorld().Time().unscaledDeltaTime;
    Show();
}

void InputField::OnDisable() {
    DeactivateInputField();
}

void InputField::Show() {
    if (textComponent) textComponent->text = text_;
    if (placeholder && placeholder->ActiveSelf() != text_.empty()) placeholder->SetActive(text_.empty());
}

}  // namespace quill::platform
