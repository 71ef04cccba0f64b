// The act loop, refills and command pre-emption.
#include "pet/behaviour/brain.h"

#include <algorithm>
#include <numeric>

#include "debug/debug_mode.h"
#include "pet/behaviour/standard_parts.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace quill {

using platform::Routine;
using platform::Wait;

void Brain::OnSingletonCreate() {
    if (addStandardParts_) AddStandardParts(*this);
}

void Brain::OnFirstRun() {
    StartRoutine(FirstRun());
}

void Brain::OnEnable() {
    // Disabling stopped every routine of the Brain (their guards put the acts and commands back); the act
    // loop starts again where a stop cut it off.
    if (actLoopStarted_ && !actExeLoop.IsRunning())
        actExeLoop = StartRoutine(ActExeLoop(), platform::StopRequests::EndAtNextWait);
}

Routine Brain::FirstRun() {
    co_await Wait::Seconds(0.5);
    actLoopStarted_ = true;
    // A command that came first has already started the loop through StopAct: there is only ever one.
    if (!actExeLoop.IsRunning())
        actExeLoop = StartRoutine(ActExeLoop(), platform::StopRequests::EndAtNextWait);
}

void Brain::OnFrame() {
    std::string status = StatusText();
    if (status != lastStatus_) {
        platform::log::Debug("Brain: {}", status);
        if (DebugMode* debug = DebugMode::TryInst()) debug->UpdateBrainDebugText(status);
        lastStatus_ = std::move(status);
    }
}

std::string Brain::StatusText() const {
    auto flag = [](bool b) { return b ? "True" : "False"; };
    std::string text = std::string("isPlayingAction: ") + flag(isPlayingAct) + "\n";
    const Act* act = mainAct_.Get();
    text += (act ? act->Description() : "null") + "\n\n";
    text += std::string("isPlayingEvent: ") + flag(isPlayingCommand) + "\n";
    const Command* command = selectedCommand.Get();
    text += command ? command->Description() : "null";
    return text;
}

namespace {
template <typename Container>
std::vector<Act*> LiveActs(const Container& refs) {
    std::vector<Act*> live;
    live.reserve(refs.size());
    for (const auto& ref : refs) {
        if (Act* act = ref.Get()) live.push_back(act);
    }
    return live;
}
}  // namespace

std::vector<Act*> Brain::Acts() const {
    return LiveActs(actList);
}

std::vector<Act*> Brain::ExecutableActQueue() const {
    return LiveActs(executableActQueue);
}

Command* Brain::GetCommand(CommandKey key) const {
    for (const auto& ref : commandList) {
        if (Command* c = ref.Get(); c && c->GetCommandKey() == key) return c;
    }
    return nullptr;
}

std::vector<Act*> Brain::ShuffleByKeys(std::vector<Act*> acts, platform::Random& random) {
    const int n = static_cast<int>(acts.size());
    std::vector<std::pair<int, Act*>> keyed;
    keyed.reserve(acts.size());
    for (Act* act : acts) keyed.emplace_back(random.Range(0, n), act);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) acts[i] = keyed[i].second;
    return acts;
}

void Brain::AssignExecutableActQueue() {
    std::vector<Act*> kept;
    for (Act* act : Acts()) {
        if (act->isActivate()) kept.push_back(act);
    }
    // A fresh generator for each refill, seeded from the world's so seeded runs repeat.
    platform::Random fresh(GetWorld().Rng().Engine()());
    std::vector<Act*> shuffled = ShuffleByKeys(std::move(kept), fresh);
    executableActQueue.assign(shuffled.begin(), shuffled.end());
}

Routine Brain::ActExeLoop() {
    for (;;) {
        if (!executableActQueue.empty() && !isPlayingAct && !isPlayingCommand) {
            Act* act = executableActQueue.front().Get();
            executableActQueue.pop_front();
            if (act) {
                isPlayingAct = true;
                mainAct_ = act;
                platform::Defer actDone{[this] {
                    mainAct_.Reset();
                    isPlayingAct = false;
                }};
                co_await act->Play();
            }
        }
        if (executableActQueue.empty()) AssignExecutableActQueue();
        co_await Wait::Frame();
    }
}

void Brain::RestartActLoop() {
    actExeLoop.Stop();
    actExeLoop = StartRoutine(ActExeLoop(), platform::StopRequests::EndAtNextWait);
}

Routine Brain::StopAct() {
    if (Act* act = mainAct_.Get()) {
        // Stopping the loop stops the act's Play() where it stands; its guard clears the running act.
        actExeLoop.Stop();
        co_await act->Finish();
    }
    isPlayingAct = false;
    RestartActLoop();
}

Routine Brain::ExecuteCommand(CommandKey key) {
    if (isPlayingCommand) co_return;
    isPlayingCommand = true;
    // Runs at the command's end and when it is stopped (the Brain disabled or destroyed, the command gone).
    platform::Defer commandDone{[this] {
        isPlayingCommand = false;
        if (IsActiveAndEnabled()) RestartActLoop();
    }};
    co_await StopAct();
    selectedCommand = GetCommand(key);
    if (Command* command = selectedCommand.Get()) {
        co_await command->Play();
    } else {
        platform::log::Error("Brain: no command for {}", platform::EnumName(key));
    }
}

Routine Brain::NotifyCommand(CommandKey key) {
    Brain* brain = Brain::Inst();
    if (!brain) co_return;
    // Ends at its next wait when a stop is requested of the caller (a scene change, a disabled part).
    platform::RoutineHandle running =
        brain->StartRoutine(brain->ExecuteCommand(key), platform::StopRequests::EndAtNextWait);
    co_await running;
}

}  // namespace quill
