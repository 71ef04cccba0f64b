// Typing, paging and the blinking click icon.
#include "garden_ui/message_dialog.h"

#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/utf8.h"

namespace quill {

using platform::Routine;
using platform::Wait;

namespace {
// The white space of the pattern \s: space, tab, line feed, vertical tab, form feed, return.
bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
}  // namespace

std::vector<std::string> MessageDialog::SplitPages(const std::string& message, const std::string& separator) {
    // The separator's own spaces, if any, are not part of it. The split is the one of the pattern
    // "\s*<separator>\s*" (a page before a separator at the start is empty; nothing follows one at the
    // end), done by hand: a regular expression recurses once per character of a long run of white space.
    std::string sep;
    for (char c : separator) {
        if (!IsSpace(c)) sep += c;
    }
    if (sep.empty()) return {message};
    std::vector<std::string> pages;
    size_t pageStart = 0;
    for (size_t at = message.find(sep); at != std::string::npos; at = message.find(sep, pageStart)) {
        size_t pageEnd = at;
        while (pageEnd > pageStart && IsSpace(message[pageEnd - 1])) --pageEnd;
        pages.push_back(message.substr(pageStart, pageEnd - pageStart));
        pageStart = at + sep.size();
        while (pageStart < message.size() && IsSpace(message[pageStart])) ++pageStart;
    }
    if (pageStart < message.size()) pages.push_back(message.substr(pageStart));
    if (pages.empty()) pages.push_back("");
    return pages;
}

platform::Object* MessageDialog::Panel() const {
    const auto& children = GetObject().Children();
    return children.empty() ? nullptr : children.front().get();
}

bool MessageDialog::IsOpen() const {
    platform::Object* panel = Panel();
    return panel && panel->ActiveSelf();
}

void MessageDialog::ShowIcon(bool on) {
    if (_clickIcon) _clickIcon->GetObject().SetActive(on);
}

void MessageDialog::OnFirstRun() {
    if (_messageText) _messageText->SetText("");
    ShowIcon(false);
}

Routine MessageDialog::ConfigureMessageUI(std::string message) {
    if (platform::Object* panel = Panel()) panel->SetActive(true);
    SetMessage(message);
    co_await Wait::WhileLocal([this] { return IsOpen(); });
}

void MessageDialog::SetMessage(const std::string& message) {
    _allMessage = message;
    _splitMessage = SplitPages(message, _splitString);
    _nowTextNum = 0;
    _messageNum = 0;
    if (_messageText) _messageText->SetText("");
    _isOneMessage = false;
    _isEndMessage = false;
}

void MessageDialog::CompletePage() {
    if (_messageText) _messageText->SetText(_splitMessage[static_cast<size_t>(_messageNum)]);
    _nowTextNum =
        static_cast<int>(platform::utf8::CodePointCount(_splitMessage[static_cast<size_t>(_messageNum)]));
    _isOneMessage = true;
}

void MessageDialog::OnFrame() {
    if (_isEndMessage || _allMessage.empty() || _splitMessage.empty()) return;
    const float dt = static_cast<float>(GetWorld().Time().deltaTime);
    const bool pressed = GetWorld().GetInput().GetMouseButtonDown();
    const std::string& page = _splitMessage[static_cast<size_t>(_messageNum)];
    const int length = static_cast<int>(platform::utf8::CodePointCount(page));
    if (!_isOneMessage) {
        if (_elapsedTime >= _textSpeed) {
            ++_nowTextNum;
            if (_messageText)
                _messageText->SetText(
                    std::string(platform::utf8::Prefix(page, static_cast<size_t>(_nowTextNum))));
            _elapsedTime = 0.0f;
            if (_nowTextNum >= length) _isOneMessage = true;
        }
        // An empty page has nothing to type: it is complete at once.
        if (length == 0) _isOneMessage = true;
        _elapsedTime += dt;
        if (pressed) CompletePage();
        return;
    }
    _elapsedTime += dt;
    if (_elapsedTime >= _clickFlashTime) {
        ShowIcon(!(_clickIcon && _clickIcon->GetObject().ActiveSelf()));
        _elapsedTime = 0.0f;
    }
    if (!pressed) return;
    ++_messageNum;
    _nowTextNum = 0;
    _elapsedTime = 0.0f;
    if (_messageText) _messageText->SetText("");
    ShowIcon(false);
    _isOneMessage = false;
    if (_messageNum >= static_cast<int>(_splitMessage.size())) {
        _isEndMessage = true;
        if (platform::Object* panel = Panel()) panel->SetActive(false);
    }
}

}  // namespace quill
