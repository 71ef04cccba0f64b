// MessageDialog: a paged typewriter dialog; a tap completes the page being typed, the next tap turns it.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/singleton_component.h"

namespace quill::platform {
class Image;
class TextLabel;
}  // namespace quill::platform

namespace quill {

class MessageDialog : public platform::SingletonComponent<MessageDialog> {
public:
    platform::TextLabel* _messageText = nullptr;
    std::string _allMessage;
    std::string _splitString = "<>";
    std::vector<std::string> _splitMessage;
    int _messageNum = 0;
    float _textSpeed = 0.05f;
    float _elapsedTime = 0.0f;
    int _nowTextNum = 0;  // characters (code points) of the page shown so far
    platform::Image* _clickIcon = nullptr;
    float _clickFlashTime = 1.0f;
    bool _isOneMessage = false;
    bool _isEndMessage = false;

    // Opens the panel with `message` and ends when the reader has tapped past its last page.
    platform::Routine ConfigureMessageUI(std::string message);
    void SetMessage(const std::string& message);
    // `message` split at the separator with any white space around it.
    static std::vector<std::string> SplitPages(const std::string& message, const std::string& separator);
    bool IsOpen() const;

protected:
    void OnFirstRun() override;
    void OnFrame() override;

private:
    platform::Object* Panel() const;
    void ShowIcon(bool on);
    void CompletePage();
};

}  // namespace quill
