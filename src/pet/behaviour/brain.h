// Brain: the pet's behaviour scheduler: plays drawn and shuffled acts one after another, and lets a notified
// command cut the running act short and play to its end.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "pet/behaviour/act.h"
#include "pet/behaviour/command.h"
#include "platform/random/random.h"
#include "platform/scene/ref.h"
#include "platform/scene/singleton_component.h"

namespace quill {

class Brain : public platform::SingletonComponent<Brain> {
public:
    // `addStandardParts` false leaves the act and command lists empty (tests fill them with
    // AddAct/AddCommand).
    explicit Brain(bool addStandardParts = true) : addStandardParts_(addStandardParts) {}

    // The one entry point for other parts: the caller starts it on its own component and may wait for it.
    // A notification while a command runs is dropped and the routine ends at once.
    platform::Routine NotifyCommand(CommandKey key);
    Command* GetCommand(CommandKey key) const;

    bool IsPlayingCommand() const { return isPlayingCommand; }
    void IsPlayingCommand(bool value) { isPlayingCommand = value; }
    bool IsPlayingAct() const { return isPlayingAct; }

    // Refill: the activated acts in list order, shuffled by random keys in [0, n) with a stable sort.
    void AssignExecutableActQueue();
    // The stable keyed shuffle on its own, for any generator.
    static std::vector<Act*> ShuffleByKeys(std::vector<Act*> acts, platform::Random& random);

    void AddAct(Act* act) { actList.emplace_back(act); }
    void AddCommand(Command* command) { commandList.emplace_back(command); }
    // The live acts in list order, and those of the queue in queue order.
    std::vector<Act*> Acts() const;
    std::vector<Act*> ExecutableActQueue() const;
    // The act whose Play() runs now, or nullptr.
    Act* RunningAct() const { return mainAct_.Get(); }
    Command* SelectedCommand() const { return selectedCommand.Get(); }

    // The debug read-out of this frame.
    std::string StatusText() const;

protected:
    void OnSingletonCreate() override;
    void OnFirstRun() override;
    void OnEnable() override;
    void OnFrame() override;

private:
    platform::Routine FirstRun();
    platform::Routine ActExeLoop();
    platform::Routine ExecuteCommand(CommandKey key);
    platform::Routine StopAct();
    void RestartActLoop();

    // Kept over waits and frames: an act or command removed from the rabbit drops out of them.
    std::vector<platform::Ref<Act>> actList;
    std::vector<platform::Ref<Command>> commandList;
    std::deque<platform::Ref<Act>> executableActQueue;
    platform::RoutineHandle actExeLoop;
    bool isPlayingAct = false;
    // The running act: its Play() runs nested inside the act loop, so stopping the loop stops it where it
    // stands.
    platform::Ref<Act> mainAct_;
    platform::Ref<Command> selectedCommand;
    bool isPlayingCommand = false;
    bool addStandardParts_;
    bool actLoopStarted_ = false;  // the first run's wait is over
    std::string lastStatus_;
};

}  // namespace quill
