// Eat and Touch: feeding and stroking, where the player's care turns into stomach, feeling and love points.
#pragma once

#include <string>

#include "pet/behaviour/command.h"
#include "platform/nav/nav_path.h"
#include "platform/scene/ref.h"
#include "platform/scene/template.h"

namespace quill::platform {
class NavAgent;
}  // namespace quill::platform

namespace quill {

class MySimpleAnim;

class Eat : public Command {
public:
    // How far from the food spot a path may end and still reach it (about one navigation cell).
    static constexpr float FoodSpotTolerance = 0.05f;

    Eat() : Command(CommandKey::Eat) {}
    platform::Ref<MySimpleAnim> simpleAnim;
    platform::Ref<platform::NavAgent> agent;
    platform::Template foodTemplate;  // set by the feed button just before it notifies
    platform::NavPath path;

    platform::Routine Play() override;
    std::string Description() const override { return "Eat"; }
};

class Touch : public Command {
public:
    Touch() : Command(CommandKey::Touch) {}
    platform::Ref<MySimpleAnim> simpleAnim;
    platform::Ref<platform::NavAgent> agent;
    bool isPlayingTouchMode = false;

    // The back button's completion: leaves stroke mode (the text is not used).
    void StopTouchMode(const std::string& text);
    platform::Routine Play() override;
    std::string Description() const override { return "Touch"; }

private:
    bool subscribed_ = false;
};

}  // namespace quill
