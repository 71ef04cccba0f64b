// NameInput: the dialog that asks for the rabbit's name (up to 10 characters, any script).
#pragma once

#include "platform/scene/singleton_component.h"

namespace quill::platform {
class Button;
class InputField;
}  // namespace quill::platform

namespace quill {

class NameInput : public platform::SingletonComponent<NameInput> {
public:
    static constexpr int MaxNameLength = 10;

    platform::Button* registerBtn = nullptr;
    platform::InputField* inputField = nullptr;
    bool nameIsRegistered = false;

    // Ends when a name is registered, destroying the dialog.
    platform::Routine ShowNameInput();
    // An empty text is refused; anything else (spaces too) is stored exactly as typed and saved at once.
    void RegisterName();
};

}  // namespace quill
