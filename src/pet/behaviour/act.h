// Act: one autonomous behaviour of the pet, played by the Brain when drawn for a cycle.
#pragma once

#include <string>

#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace quill {

class MySimpleAnim;

class Act : public platform::Component {
public:
    explicit Act(int activationRatio) : ratio(activationRatio) {}

    // Takes part in the cycle being drawn: a uniform integer in [0, 100) below `ratio`.
    virtual bool isActivate();
    // The act itself; it ends when the routine ends.
    virtual platform::Routine Play() = 0;
    // Run only when a command cuts the act short, after Play() was stopped.
    virtual platform::Routine Finish() = 0;
    // For the debug read-out.
    virtual std::string Description() const = 0;

    const int ratio;
    platform::Ref<MySimpleAnim> simpleAnim;

protected:
    void OnFirstRun() override;
};

}  // namespace quill
