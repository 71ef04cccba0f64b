// StoreNoticeUI: tells the player that nothing is being saved when the settings store runs read-only.
#pragma once

#include "platform/scene/component.h"

namespace quill {

// A store that is busy or cannot be written keeps the rabbit that could be read but saves nothing; the
// player is told so for as long as the garden is open, instead of losing play silently.
class StoreNoticeUI : public platform::Component {
public:
    platform::Object* panel = nullptr;

protected:
    void OnFirstRun() override;
};

}  // namespace quill
