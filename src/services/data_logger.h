// DataLogger: gets the analytics SDK ready when the game starts and logs the app-open event once a day.
#pragma once

#include <atomic>
#include <memory>

#include "platform/routine/routine.h"
#include "platform/scene/singleton_component.h"

namespace quill {

class DataLogger : public platform::SingletonComponent<DataLogger> {
public:
    // False until the SDK reports that what it needs is available; then true for good.
    bool IsReady() const { return ready_->load(); }

protected:
    void OnSingletonCreate() override;
    void OnFirstRun() override;

private:
    platform::Routine LogAppOpenWhenReady();

    // Shared with the SDK's answer, which may come on another thread and after this component is gone.
    std::shared_ptr<std::atomic<bool>> ready_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace quill
