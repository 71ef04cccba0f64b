// ItemDialog: the small reward dialog: a picture, an optional title and a close button.
#pragma once

#include <memory>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/multicast.h"

namespace quill::platform {
class Button;
class Image;
class Object;
class TextLabel;
struct Sprite;
}  // namespace quill::platform

namespace quill {

// Each caller instantiates the template (ItemDialogName) under its dialog layer, fills it, subscribes to the
// close event and starts the delayed show on the dialog itself.
class ItemDialog : public platform::Component {
public:
    static constexpr const char* ItemDialogName = "ItemDialog";

    platform::Button* closeBtn = nullptr;
    platform::Image* itemImage = nullptr;
    platform::TextLabel* itemTitle = nullptr;
    platform::Object* dialog = nullptr;
    // Raised with "Close" when the dialog is closed, before it is destroyed.
    platform::Multicast<const std::string&> CloseBtnCompleteHandler;

    void SetItemSprite(std::shared_ptr<platform::Sprite> sprite);
    void SetItemTitle(const std::string& text);
    // Hides the panel at once, shows it with the GetGift sound after `delayDuration` s of game time.
    platform::Routine DelayShowDialog(float delayDuration);
    void Tap();

protected:
    void OnFirstRun() override;
    void OnDestroy() override { CloseBtnCompleteHandler.RemoveAll(); }
};

}  // namespace quill
