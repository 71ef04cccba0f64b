// UpdateAlertUI: the alert that a newer version is out, with the button to the game's store page.
#pragma once

#include <string>

#include "platform/scene/ref.h"
#include "platform/scene/singleton_component.h"

namespace quill::platform {
class Button;
}  // namespace quill::platform

namespace quill {

// Its first child is the alert panel, hidden until Display(). There is no close button: the game stays
// behind the start-up cover.
class UpdateAlertUI : public platform::SingletonComponent<UpdateAlertUI> {
public:
    platform::Ref<platform::Button> linkBtn;
    // The store page; the build's setting unless a test gives another.
    std::string storePageUrl;

    UpdateAlertUI();

    void Display();
    bool IsDisplayed() const;
    // Opens the store page with the device's URL opener: only an https address; an empty or refused one is
    // logged and nothing opens.
    void LinkToStore();

protected:
    void OnSingletonCreate() override;
    void OnFirstRun() override;
};

}  // namespace quill
