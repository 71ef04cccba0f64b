// Command and CommandKey: a behaviour of the pet that another part of the game asks the Brain for.
#pragma once

#include <cstdint>
#include <string>

#include "platform/enum/enum_names.h"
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

inline constexpr auto CommandKeyNames =
    platform::MakeEnumNames<CommandKey>("Eat", "OpeningWait", "GiftEventWait", "GameOverWait",
                                        "GardenBuildWait", "ReviewRequestWait", "Touch", "DummyCommand");
constexpr const auto& NamesOf(CommandKey) {
    return CommandKeyNames;
}
static_assert(CommandKeyNames.Name(CommandKey::DummyCommand) == "DummyCommand");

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
