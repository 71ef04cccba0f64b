// StoreNoticeUI: tells the player that progress is not being saved, for as long as that is so.
#pragma once

#include "platform/scene/component.h"

namespace quill {

// A store that cannot be written (read-only from the start, or a save that failed: a lock, a full disk)
// keeps the rabbit in memory but not on disk; the player is told so instead of losing play silently, and
// the notice goes once a save succeeds again.
class StoreNoticeUI : public platform::Component {
public:
    platform::Object* panel = nullptr;

protected:
    void OnFirstRun() override { Refresh(); }
    void OnFrame() override { Refresh(); }

private:
    void Refresh();
};

}  // namespace quill
