// The commands that hold the pet still while something else plays: the event waits and DummyCommand.
#pragma once

#include "pet/behaviour/command.h"

namespace quill {

class MySimpleAnim;

// Waits a fixed time. The event waits use it until the events they wait for exist; each then gets its own
// behaviour in place of the fixed wait.
class TimedWaitCommand : public Command {
public:
    TimedWaitCommand(CommandKey key, double seconds, const char* description)
        : Command(key), seconds_(seconds), description_(description) {}
    platform::Routine Play() override;
    std::string Description() const override { return description_; }
    double Seconds() const { return seconds_; }

private:
    double seconds_;
    const char* description_;
};

// No part notifies it; it waits 2 s.
class DummyCommand : public TimedWaitCommand {
public:
    DummyCommand() : TimedWaitCommand(CommandKey::DummyCommand, 2.0, "DummyCommand") {}
};

// The garden-building sequence has moved the pet aside first; the pet holds still for 4 s.
class GardenBuildWait : public TimedWaitCommand {
public:
    GardenBuildWait() : TimedWaitCommand(CommandKey::GardenBuildWait, 4.0, "GardenBuildWait") {}
};

// Holds the pet while the opening plays, with idle clips drawn one after another.
class OpeningWait : public Command {
public:
    OpeningWait() : Command(CommandKey::OpeningWait) {}
    platform::Ref<MySimpleAnim> simpleAnim;
    platform::RoutineHandle animRoutine;
    bool isPlayingAnim = false;

    platform::Routine Play() override;
    std::string Description() const override { return "OpeningWait"; }

private:
    platform::Routine IdleClip();
};

// The waits on an event's flag: each sets the pet up, then holds it while its event's flag is set (and ends
// at once when its event is not in the scene).
class FlagWaitCommand : public Command {
public:
    FlagWaitCommand(CommandKey key, const char* description) : Command(key), description_(description) {}
    platform::Ref<MySimpleAnim> simpleAnim;
    std::string Description() const override { return description_; }

private:
    const char* description_;
};

// Turns toward the gift and sits until the gift's dialog is closed.
class PresentEventWait : public FlagWaitCommand {
public:
    PresentEventWait() : FlagWaitCommand(CommandKey::GiftEventWait, "PresentEventWait") {}
    platform::Routine Play() override;
};

// Sits while the game over plays (GameOver::IsPlayingGameOver).
class GameOverWait : public FlagWaitCommand {
public:
    GameOverWait() : FlagWaitCommand(CommandKey::GameOverWait, "GameOverWait") {}
    platform::Routine Play() override;
};

// Sits and looks at the player while the review request plays (ReviewRequestEvent::IsPlayingEvent).
class ReviewRequestWait : public FlagWaitCommand {
public:
    ReviewRequestWait() : FlagWaitCommand(CommandKey::ReviewRequestWait, "ReviewRequestWait") {}
    platform::Routine Play() override;
};

}  // namespace quill
