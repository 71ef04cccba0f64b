// The Brain's act loop, refills, shuffle and command pre-emption, with acts that record what they do.
#include <gtest/gtest.h>

#include <map>

#include "engine_fixture.h"
#include "pet/behaviour/brain.h"
#include "pet/behaviour/wait_commands.h"
#include "platform/scene/object.h"

namespace quill {
namespace {

using platform::Routine;
using platform::Wait;
using testing::Engine;

// The shared record of a test, in the order things happened. The engine pointer must be set before
// the first Add, which reads the frame number from it.
struct Log {
    std::vector<std::pair<int64_t, std::string>> events;  // frame, what
    Engine* engine = nullptr;
    void Add(const std::string& what) { events.emplace_back(engine->Frame(), what); }
    std::vector<std::string> What() const {
        std::vector<std::string> out;
        for (const auto& e : events) out.push_back(e.second);
        return out;
    }
    // Gives the frame of the first match only, so later repeats of the same text stay hidden. The
    // -1 for no match lets a test assert that something never happened.
    int64_t FrameOf(const std::string& what) const {
        for (const auto& e : events) {
            if (e.second == what) return e.first;
        }
        return -1;
    }
};

// Plays for a fixed number of frames; its Finish waits one frame.
class RecordingAct : public Act {
public:
    // The log is borrowed and must outlive the act's routines, which write to it whenever they
    // resume.
    RecordingAct(std::string name, int ratio, int frames, Log* log)
        : Act(ratio), name_(std::move(name)), frames_(frames), log_(log) {}
    // With frames = 3 and a start in frame 17, the end is logged in frame 20. An act that is
    // stopped midway never logs its end, which is how the tests recognise an interruption.
    Routine Play() override {
        log_->Add(name_ + " play");
        for (int i = 0; i < frames_; ++i) co_await Wait::Frame();
        log_->Add(name_ + " end");
    }
    // The one-frame wait between the two entries makes it visible whether the Brain waits for
    // Finish before it starts a command.
    Routine Finish() override {
        log_->Add(name_ + " finish");
        co_await Wait::Frame();
        log_->Add(name_ + " finished");
    }
    std::string Description() const override { return name_; }

private:
    std::string name_;
    int frames_;
    Log* log_;
};

class RecordingCommand : public Command {
public:
    RecordingCommand(CommandKey key, int frames, Log* log) : Command(key), frames_(frames), log_(log) {}
    // The entries carry the key's name, such as "Eat play", so the tests can look up a command
    // without holding a pointer to it.
    Routine Play() override {
        log_->Add(std::string(platform::EnumName(GetCommandKey())) + " play");
        for (int i = 0; i < frames_; ++i) co_await Wait::Frame();
        log_->Add(std::string(platform::EnumName(GetCommandKey())) + " end");
    }
    std::string Description() const override { return std::string(platform::EnumName(GetCommandKey())); }

private:
    int frames_;
    Log* log_;
};

// Starts notifications on behalf of another part of the game.
class Caller : public platform::Component {
public:
    // The routine belongs to this component, and its handle shows how long the notifying side is
    // kept waiting: until the command ends, or no time at all if the notification is dropped.
    platform::RoutineHandle Notify(CommandKey key) { return StartRoutine(Brain::Inst()->NotifyCommand(key)); }
};

// The log points at the engine and the acts point at the log, so a rig has to stay where it was
// built and must not be copied or moved.
struct BrainRig {
    Engine engine;
    Log log;
    Brain* brain = nullptr;
    Caller* caller = nullptr;

    // acts: name, ratio, frames
    explicit BrainRig(const std::vector<std::tuple<std::string, int, int>>& acts, int commandFrames = 10) {
        log.engine = &engine;
        platform::Object* pet = engine.Create("Pet");
        // Without the standard commands, Eat and Touch can only be the recording ones added below.
        brain = pet->AddComponent<Brain>(false);
        for (const auto& [name, ratio, frames] : acts) {
            brain->AddAct(pet->AddComponent<RecordingAct>(name, ratio, frames, &log));
        }
        brain->AddCommand(pet->AddComponent<RecordingCommand>(CommandKey::Eat, commandFrames, &log));
        brain->AddCommand(pet->AddComponent<RecordingCommand>(CommandKey::Touch, commandFrames, &log));
        caller = engine.Create("Caller")->AddComponent<Caller>();
    }
    // Steps until `what` was logged (or the limit), returning false on the limit.
    bool StepUntil(const std::string& what, int limit = 2000) {
        // Looks before stepping, so an entry already in the log returns at once without a frame
        // passing. An older occurrence counts too.
        for (int i = 0; i < limit; ++i) {
            if (log.FrameOf(what) >= 0) return true;
            engine.Step();
        }
        // The loop ends on a step, so the result of that last step still has to be checked.
        return log.FrameOf(what) >= 0;
    }
};

TEST(Brain, TheFirstActStartsHalfASecondAfterTheFirstRunAndEachActPlaysOncePerCycle) {
    BrainRig rig({{"A", 100, 3}, {"B", 100, 3}, {"C", 100, 3}});
    // Frame 1 is the first run; the loop starts 0.5 s later (frame 16) with a refill, and the first act the
    // frame after.
    rig.engine.Step(16);
    EXPECT_TRUE(rig.log.events.empty());
    rig.engine.Step(1);
    EXPECT_EQ(rig.log.events.size(), 1u);
    // Two full cycles: every act plays exactly once in each.
    rig.engine.Step(60);
    std::map<std::string, int> plays;
    std::vector<std::string> order;
    for (const auto& what : rig.log.What()) {
        // The act names are single letters, so the first character identifies the act.
        if (what.ends_with(" play")) order.push_back(what.substr(0, 1));
    }
    ASSERT_GE(order.size(), 6u);
    for (size_t cycle = 0; cycle < 2; ++cycle) {
        // Takes plays 0 to 2 and then 3 to 5. Sorting removes the shuffled order, and a repeated
        // or missing act still shows as a difference.
        std::vector<std::string> one(order.begin() + static_cast<long>(cycle * 3),
                                     order.begin() + static_cast<long>(cycle * 3 + 3));
        std::sort(one.begin(), one.end());
        EXPECT_EQ(one, (std::vector<std::string>{"A", "B", "C"})) << "cycle " << cycle;
    }
}

TEST(Brain, AnActStartsTheFrameAfterThePreviousOneEnded) {
    BrainRig rig({{"A", 100, 5}, {"B", 100, 5}});
    ASSERT_TRUE(rig.StepUntil("A end"));
    ASSERT_TRUE(rig.StepUntil("B end"));
    const auto& e = rig.log.events;
    // Written as i + 1 < size because size - 1 would wrap round on an empty log. Both acts are
    // drawn in the first cycle, so the log holds the one change of act that is checked here.
    for (size_t i = 0; i + 1 < e.size(); ++i) {
        if (e[i].second.ends_with(" end") && e[i + 1].second.ends_with(" play")) {
            EXPECT_EQ(e[i + 1].first, e[i].first + 1);
        }
    }
}

TEST(Brain, EqualShuffleKeysKeepListOrderSoTheEarlierOfTwoComesFirstThreeTimesInFour) {
    Engine engine;
    platform::Object* o = engine.Create("Pet");
    Log log;
    log.engine = &engine;
    // The shuffle is called without a Brain instance, so the acts need only an object to live on.
    Act* first = o->AddComponent<RecordingAct>("first", 100, 1, &log);
    Act* second = o->AddComponent<RecordingAct>("second", 100, 1, &log);
    // A fixed seed makes the outcome the same on every run.
    platform::Random random(12345);
    int firstLeads = 0;
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) {
        auto shuffled = Brain::ShuffleByKeys({first, second}, random);
        firstLeads += shuffled.front() == first;
    }
    // Two equally likely keys tie half the time and favour the first act in a quarter of the
    // draws, which gives 0.75. The tolerance is about five standard deviations for 20000 draws.
    EXPECT_NEAR(static_cast<double>(firstLeads) / draws, 0.75, 0.015);
}

TEST(Brain, WithEveryDrawFailingTheQueueStaysEmptyAndNoActPlays) {
    BrainRig rig({{"A", 0, 3}, {"B", 0, 3}});
    // The loop starts at frame 16, so 120 frames leave more than three seconds in which a ratio of
    // 0 could wrongly draw an act.
    rig.engine.Step(120);
    EXPECT_TRUE(rig.log.events.empty());
    EXPECT_TRUE(rig.brain->ExecutableActQueue().empty());
    EXPECT_FALSE(rig.brain->IsPlayingAct());
}

TEST(Brain, ACommandPreemptsTheRunningActRunsItsFinishAndStartsOneFrameLater) {
    // An act of 100000 frames cannot end by itself within the test, so only the command can stop
    // it.
    BrainRig rig({{"A", 100, 100000}});
    ASSERT_TRUE(rig.StepUntil("A play"));
    rig.engine.Step(10);
    rig.caller->Notify(CommandKey::Eat);
    ASSERT_TRUE(rig.StepUntil("Eat play"));
    // StepUntil returns in the very frame that logged the command's play, so the Finish belongs to
    // the frame before, the one in which the notification was sent.
    EXPECT_EQ(rig.log.FrameOf("A finish"), rig.engine.Frame() - 1);
    EXPECT_EQ(rig.log.FrameOf("Eat play"), rig.log.FrameOf("A finish") + 1);
    EXPECT_EQ(rig.log.FrameOf("A end"), -1) << "the act stopped where it stood";
    EXPECT_TRUE(rig.brain->IsPlayingCommand());
    EXPECT_FALSE(rig.brain->IsPlayingAct());
}

TEST(Brain, ACommandBetweenActsRunsNoFinish) {
    BrainRig rig({{"A", 0, 3}});
    rig.engine.Step(30);  // the loop runs, nothing is drawn
    rig.caller->Notify(CommandKey::Eat);
    // No frame is stepped after Notify, so the entry must have been written during the call
    // itself.
    EXPECT_EQ(rig.log.FrameOf("Eat play"), rig.engine.Frame())
        << "no act to finish: the command starts at once";
    ASSERT_TRUE(rig.StepUntil("Eat end"));
    for (const auto& what : rig.log.What()) EXPECT_FALSE(what.ends_with("finish")) << what;
}

TEST(Brain, ASecondNotificationDuringACommandIsDroppedAndItsRoutineEndsAtOnce) {
    BrainRig rig({{"A", 0, 3}}, 30);
    // Frame 20 is past the start of the loop at frame 16, and a ratio of 0 keeps acts out of the
    // way.
    rig.engine.Step(20);
    platform::RoutineHandle eat = rig.caller->Notify(CommandKey::Eat);
    rig.engine.Step(2);
    platform::RoutineHandle touch = rig.caller->Notify(CommandKey::Touch);
    // Checked before any step: the dropped notification has to end within its own call.
    EXPECT_FALSE(touch.IsRunning());
    EXPECT_TRUE(eat.IsRunning());
    // Eat has 28 of its 30 frames left, so 60 more would also reveal a Touch that had been queued
    // instead of dropped.
    rig.engine.Step(60);
    EXPECT_EQ(rig.log.FrameOf("Touch play"), -1);
    EXPECT_FALSE(eat.IsRunning()) << "the notifying routine ends with the command";
    EXPECT_FALSE(rig.brain->IsPlayingCommand());
}

TEST(Brain, TheInterruptedActDoesNotResumeAndTheRestOfTheQueuePlaysAfterTheCommand) {
    BrainRig rig({{"A", 100, 200}, {"B", 100, 200}, {"C", 100, 200}});
    // The limit of 100 frames is below an act's 200, so the act found here is the first of the
    // cycle, with the other two still queued.
    for (int i = 0; i < 100 && !rig.brain->RunningAct(); ++i) rig.engine.Step();
    ASSERT_NE(rig.brain->RunningAct(), nullptr);
    const std::string interrupted = rig.brain->RunningAct()->Description();
    const size_t queuedBefore = rig.brain->ExecutableActQueue().size();
    ASSERT_EQ(queuedBefore, 2u);
    // Read before the notification, since the queue moves on once the command is over.
    const std::string next = rig.brain->ExecutableActQueue().front()->Description();
    rig.caller->Notify(CommandKey::Eat);
    ASSERT_TRUE(rig.StepUntil("Eat end"));
    rig.engine.Step(1);
    ASSERT_NE(rig.brain->RunningAct(), nullptr);
    EXPECT_EQ(rig.brain->RunningAct()->Description(), next);
    int plays = 0;
    // The first start is the only one allowed. A second would mean that the interrupted act had
    // been resumed or put back in the queue.
    for (const auto& what : rig.log.What()) plays += what == interrupted + " play";
    EXPECT_EQ(plays, 1);
}

TEST(Brain, TheStatusTextNamesTheFlagsTheActAndTheCommand) {
    BrainRig rig({{"A", 100, 100000}});
    // Read before the first frame, so both flags are down and both names are null.
    EXPECT_EQ(rig.brain->StatusText(), "isPlayingAction: False\nnull\n\nisPlayingEvent: False\nnull");
    ASSERT_TRUE(rig.StepUntil("A play"));
    EXPECT_EQ(rig.brain->StatusText(), "isPlayingAction: True\nA\n\nisPlayingEvent: False\nnull");
    rig.caller->Notify(CommandKey::Touch);
    // One frame goes to the act's Finish, and Touch lasts 10 frames, so it is still playing after
    // the second.
    rig.engine.Step(2);
    EXPECT_EQ(rig.brain->StatusText(), "isPlayingAction: False\nnull\n\nisPlayingEvent: True\nTouch");
}

TEST(Brain, TheStandardCommandsAreFoundByKeyAndTheFixedWaitsLastTheirTime) {
    Engine engine;
    platform::Object* pet = engine.Create("Pet");
    // The default argument makes the Brain bring its own commands, which the loop below looks up
    // by key.
    Brain* brain = pet->AddComponent<Brain>();
    for (CommandKey key : {CommandKey::Eat, CommandKey::OpeningWait, CommandKey::GiftEventWait,
                           CommandKey::GameOverWait, CommandKey::Touch, CommandKey::DummyCommand,
                           CommandKey::GardenBuildWait, CommandKey::ReviewRequestWait}) {
        // An ASSERT, because the next line dereferences the command.
        ASSERT_NE(brain->GetCommand(key), nullptr) << platform::EnumName(key);
        EXPECT_EQ(brain->GetCommand(key)->GetCommandKey(), key);
    }
    auto* caller = engine.Create("Caller")->AddComponent<Caller>();
    engine.Step(1);
    platform::RoutineHandle h = caller->Notify(CommandKey::DummyCommand);
    // Two seconds are 60 frames: the routine must still run after 59 and be over after 61, which
    // leaves one frame of slack on either side.
    engine.Step(59);
    EXPECT_TRUE(h.IsRunning());
    engine.Step(2);
    EXPECT_FALSE(h.IsRunning());
}

}  // namespace
}  // namespace quill
