// The header panel and the page layer that full-screen dialogs are placed under.
#pragma once

#include "platform/scene/singleton_component.h"

namespace quill::platform {
class PanelGroup;
}  // namespace quill::platform

namespace quill {

class HeaderCanvas : public platform::SingletonComponent<HeaderCanvas> {
public:
    platform::PanelGroup* canvasGroup = nullptr;
    void Hide();
    void Show();

protected:
    void OnSingletonCreate() override;
};

// Its object is the parent of dialogs opened over the garden.
class PageCanvas : public platform::SingletonComponent<PageCanvas> {};

}  // namespace quill
