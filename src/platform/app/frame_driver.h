// FrameDriver: runs the game frame by frame at a fixed 1/30 s step (headless, windowed and in tests), with a
// device clock that moves with the frames (fake clock) or the system clock and real-time pacing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/app/app.h"
#include "platform/device/platform.h"

namespace quill::platform {

class DeviceClock;
class FakeClock;
class SceneManager;
class Timings;
class World;

struct DriverOptions {
    // Empty: an in-memory store. Otherwise <dataDir>/settings.db.
    std::filesystem::path dataDir;
    // Set: a fake clock that starts there and moves only with frames and Background(). Unset: the
    // system clock, and frames are paced in real time.
    std::optional<int64_t> clockStart;
    int64_t utcOffsetSeconds = 0;
    std::optional<PlatformKind> platform;
    std::string locale = "en";
    // Empty: no string tables.
    std::filesystem::path stringsDir;
    uint64_t randomSeed = 1;
    // With a fake clock: still pace frames in real time (scripts that real input has to keep up with).
    bool realtime = false;
    // See WorldOptions.
    bool releaseVerticesWithoutRenderer = false;
};

class FrameDriver {
public:
    static constexpr double FrameSeconds = 1.0 / 30.0;

    FrameDriver(DriverOptions options, const std::function<void(SceneManager&)>& registerScenes);
    ~FrameDriver();

    bool Start(const std::string& firstScene);
    void Step(int frames = 1);
    // As many frames as fill `seconds` (rounded to whole frames).
    void StepSeconds(double seconds);
    // To the background, `seconds` pass on the device clock, back to the foreground.
    void Background(double seconds);
    void Quit();
    bool HasQuit() const { return app_->HasQuit(); }

    // Called before each frame with the game seconds of the frames run so far; it may block (a recording
    // holds the frames to the audio it has heard).
    void SetFrameGate(std::function<void(double seconds)> gate) { frameGate_ = std::move(gate); }
    // Called once, after the first frame.
    void SetAfterFirstFrame(std::function<void()> hook) { afterFirstFrame_ = std::move(hook); }

    World& GetWorld() { return *world_; }
    App& GetApp() { return *app_; }
    // The fake clock, or nullptr when the system clock is used.
    FakeClock* Clock() { return fakeClock_; }
    int64_t FramesRun() const { return framesRun_; }
    // Set: each frame's wall time (without the pacing sleep) is recorded there.
    void SetTimings(Timings* timings) { timings_ = timings; }

private:
    void Pace();

    FakeClock* fakeClock_ = nullptr;
    std::unique_ptr<World> world_;
    std::unique_ptr<App> app_;
    int64_t framesRun_ = 0;
    bool realtime_ = false;
    double nextFrameAt_ = 0.0;
    Timings* timings_ = nullptr;
    std::function<void(double)> frameGate_;
    std::function<void()> afterFirstFrame_;
};

}  // namespace quill::platform
