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
    MySimpleAnim* simpleAnim = nullptr;
    platform::RoutineHandle animRoutine;
    bool isPlayingAnim = false;

    platform::Routine Play() override;
    std::string Description() const override { return "OpeningWait"; }

private:
    platform::Routine IdleClip();
};

// Placeholder: waits 3 s until the gift event exists to say when its dialog is closed.
class PresentEventWait : public TimedWaitCommand {
public:
    PresentEventWait() : TimedWaitCommand(CommandKey::GiftEventWait, 3.0, "PresentEventWait") {}
};

// Placeholder: waits 3 s until the game over exists to say when it stops playing.
class GameOverWait : public TimedWaitCommand {
public:
    GameOverWait() : TimedWaitCommand(CommandKey::GameOverWait, 3.0, "GameOverWait") {}
};

// Placeholder: waits 3 s until the review request event exists to say when it ends.
class ReviewRequestWait : public TimedWaitCommand {
public:
    ReviewRequestWait() : TimedWaitCommand(CommandKey::ReviewRequestWait, 3.0, "ReviewRequestWait") {}
};

}  // namespace quill
