// Command and CommandKey: a behaviour of the pet that another part of the game asks the Brain for.
#pragma once

#include <cstdint>
#include <string>

#include "platform/routine/routine.h"
#include "platform/scene/component.h"

namespace quill {

enum class CommandKey : int32_t {
    Eat = 0,
    OpeningWait = 1,
    GiftEventWait = 2,
    GameOverWait = 3,
    GardenBuildWait = 4,
    ReviewRequestWait = 5,
    Touch = 6,
    DummyCommand = 7,
};

std::string_view CommandKeyName(CommandKey key);

class Command : public platform::Component {
public:
    explicit Command(CommandKey key) : commandKey_(key) {}
    CommandKey GetCommandKey() const { return commandKey_; }
    // The command; it ends when the routine ends. Called by the Brain only.
    virtual platform::Routine Play() = 0;
    virtual std::string Description() const = 0;

private:
    CommandKey commandKey_;
};

}  // namespace quill
