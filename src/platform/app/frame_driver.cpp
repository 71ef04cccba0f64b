// Headless frames at a fixed step, with the device clock moved alongside.
#include "platform/app/frame_driver.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/app/timings.h"
#include "platform/device/device_services.h"
#include "platform/l10n/string_tables.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/store/settings_store.h"
#include "platform/time/device_clock.h"

namespace quill::platform {
namespace {
// Builds a world with its clock, store and services, then runs the app on it in fixed steps of
// 1/30 s. Each step passes the frame gate, waits for its place in real time, moves the fake clock
// if there is one and then runs the app's frame. Start comes before the first step because it sets
// the time the pacing counts from. Pacing reads this steady clock, so a change of the system time
// cannot stall or rush the frames.
double MonotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

FrameDriver::FrameDriver(DriverOptions options, const std::function<void(SceneManager&)>& registerScenes) {
    WorldOptions worldOptions;
    std::unique_ptr<DeviceClock> clock;
    if (options.clockStart) {
        auto fake = std::make_unique<FakeClock>(*options.clockStart, options.utcOffsetSeconds);
        // Kept as a plain pointer because the world takes ownership of the clock; it is valid as
        // long as the world lives.
        fakeClock_ = fake.get();
        clock = std::move(fake);
    } else {
        clock = std::make_unique<SystemClock>();
    }
    // Read before the clock is moved away, as the store needs the time too.
    int64_t now = clock->NowUnixSeconds();
    worldOptions.clock = std::move(clock);
    worldOptions.store = options.dataDir.empty() ? std::make_unique<SettingsStore>()
                                                 : std::make_unique<SettingsStore>(options.dataDir, now);
    if (!options.stringsDir.empty()) {
        worldOptions.strings = std::make_unique<StringTables>(options.stringsDir, options.locale);
    }
    worldOptions.randomSeed = options.randomSeed;
    worldOptions.releaseVerticesWithoutRenderer = options.releaseVerticesWithoutRenderer;
    realtime_ = options.realtime;
    world_ = std::make_unique<World>(std::move(worldOptions));
    if (options.platform) Platform::Override(*world_, options.platform);
    if (!options.dataDir.empty()) InstallDataDirServices(*world_, options.dataDir);
    app_ = std::make_unique<App>(*world_);
    if (registerScenes) registerScenes(world_->Scenes());
}

FrameDriver::~FrameDriver() {
    // The app was built on a reference to the world, so it goes first.
    app_.reset();
    world_.reset();
}

bool FrameDriver::Start(const std::string& firstScene) {
    nextFrameAt_ = MonotonicSeconds();
    return app_->Start(firstScene);
}

void FrameDriver::Pace() {
    // A fake clock without `realtime` runs as fast as it can.
    if (fakeClock_ && !realtime_) return;
    // Adding to the last due time, not to the present, keeps small oversleeps from piling up.
    nextFrameAt_ += FrameSeconds;
    double wait = nextFrameAt_ - MonotonicSeconds();
    if (wait > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    } else if (wait < -1.0) {
        nextFrameAt_ = MonotonicSeconds();  // fell far behind: do not try to catch up
    }
}

void FrameDriver::Step(int frames) {
    for (int i = 0; i < frames && !app_->HasQuit(); ++i) {
        // The gate gets the time before this frame: 0 for the first, 1.0 after 30 frames.
        if (frameGate_) frameGate_(static_cast<double>(framesRun_) * FrameSeconds);
        Pace();
        if (fakeClock_) fakeClock_->Advance(FrameSeconds);
        // Taken after the pacing, so the sleep is not counted.
        const double startedAt = timings_ ? Timings::NowMilliseconds() : 0.0;
        app_->Frame(FrameSeconds);
        if (timings_) timings_->AddFrame(Timings::NowMilliseconds() - startedAt);
        if (++framesRun_ == 1 && afterFirstFrame_) afterFirstFrame_();
    }
}

void FrameDriver::StepSeconds(double seconds) {
    Step(static_cast<int>(std::llround(seconds / FrameSeconds)));
}

void FrameDriver::Background(double seconds) {
    if (app_->HasQuit()) return;
    app_->EnterBackground();
    if (fakeClock_) {
        fakeClock_->Advance(seconds);
    } else if (seconds > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
    app_->EnterForeground();
    // Time spent in the background is not lag to catch up on.
    nextFrameAt_ = MonotonicSeconds();
}

void FrameDriver::Quit() {
    app_->Quit();
}

}  // namespace quill::platform
