// MemoryObserver: on the platform's low-memory warning, unloads every asset nothing references.
#pragma once

#include "platform/scene/component.h"

namespace quill {

class MemoryObserver : public platform::Component {
protected:
    void OnFirstRun() override { registered_ = true; }
    void OnLowMemory() override;

private:
    bool registered_ = false;
};

}  // namespace quill
