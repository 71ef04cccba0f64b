// InputField: a single line of UTF-8 text typed into while it has the focus.
#pragma once

#include <string>

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"
#include "platform/ui/ui_pointer_handler.h"

namespace quill::platform {

class Object;
class TextLabel;

// A press on the field focuses it; a press anywhere else, submit (Enter) or DeactivateInputField() ends
// the edit. Only one field in the world has the focus (UiEventSystem::FocusedInputField()); the windowed
// backend turns text input (and the IME) on while one does. Typed text comes from Input::TypedText():
// ill-formed UTF-8 is replaced by U+FFFD, control characters are dropped, characterLimit counts
// user-perceived characters (grapheme clusters: a family emoji or a flag is one), and text past the limit is
// refused. Within one frame backspaces apply before the typed text; each removes one such character.
class InputField : public Selectable, public UiPointerHandler {
public:
    TextLabel* textComponent = nullptr;  // shows the text; a child, usually
    Object* placeholder = nullptr;       // active while the text is empty
    int characterLimit = 0;              // 0: no limit
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
    UiEvent<const std::string&> onSubmit;

    const std::string& Text() const { return text_; }
    // Cut to the limit; notifies on a change.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);

    bool IsFocused() const;
    void ActivateInputField();
    void DeactivateInputField();
    // The blinking caret's phase, for drawing.
    bool CaretVisible() const;

    void OnUiPointerDown(const UiPointerEvent& e) override;

    // Called by the event system.
    void OnFocusChanged(bool focused);
    void ApplyTyping(const std::string& typed, int backspaces, bool submit);

    static constexpr double CaretBlinkSeconds = 0.53;

protected:
    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    void Show();
    std::string text_;
    double caretTime_ = 0.0;
};

}  // namespace quill::platform
