// The frame loop and lifecycle notifications.
#include "platform/app/app.h"

#include <csignal>

#include "platform/audio/audio_mixer.h"
#include "platform/device/platform.h"
#include "platform/log/log.h"
#include "platform/nav/nav_surface.h"
#include "platform/render/renderers.h"
#include "platform/routine/routine_scheduler.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/sdk/advertising.h"
#include "platform/sdk/local_notifications.h"
#include "platform/sdk/remote_settings.h"
#include "platform/store/settings_store.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/ui_event_system.h"

namespace quill::platform {

namespace {
// Runs a world one frame at a time and turns the platform's lifecycle events into scene
// broadcasts. Three flags steer it: background_ swaps the game frame for the background step,
// quit_ turns Frame and the lifecycle calls into no-ops once set, and the process-wide signal flag
// here is polled at the end of Frame, where it leads to Quit. Start loads the first scene and so
// belongs before the first Frame.
volatile std::sig_atomic_t quitSignalled = 0;
// Sets a flag and nothing more, because a signal can arrive in the middle of any code, where
// allocating, locking or logging could deadlock.
extern "C" void OnQuitSignal(int) {
    quitSignalled = 1;
}
}  // namespace

void App::InstallQuitSignalHandlers() {
    // Zeroed, so sa_flags lacks SA_RESTART: a blocking system call that the signal interrupts may
    // return with EINTR instead of resuming.
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool App::QuitSignalled() {
    return quitSignalled != 0;
}

void ReleaseVerticesWithoutRenderer(World& world) {
    if (!world.ReleasesVerticesWithoutRenderer()) return;
    KeepNavigationOutlines(world.Scenes());
    ReleaseDrawableMeshVertices(world.Scenes());
}

App::App(World& world) : world_(world) {}

bool App::Start(const std::string& firstScene) {
    if (!world_.Scenes().LoadSceneNow(firstScene)) return false;
    startupForegroundPending_ = Platform::IsAndroid();
    return true;
}

void App::Frame(double unscaledDeltaSeconds) {
    if (quit_) return;
    if (background_) {
        if (backgroundStep_) backgroundStep_();
        // The return below skips the check at the end of a normal frame, so a quit has to be
        // noticed here too.
        if (world_.QuitRequested() || QuitSignalled()) Quit();
        return;
    }
    world_.Time().BeginFrame(unscaledDeltaSeconds);
    world_.Scenes().SetFrameRunning(true);
    // Input comes before the hooks, so they react to it in the same frame.
    if (inputStep_) inputStep_();
    UiEventSystem::Of(world_).Update();
    colliderPointers_.Update(world_);
    // The advertising SDK raises its answers here, on the main thread, like the platform's other events.
    if (auto* adverts = world_.TryGet<AdvertisingSdk>()) adverts->Poll(world_.Time().unscaledTime);
    // So do the remote settings: their worker's answer is handed over here.
    if (auto* remote = world_.TryGet<RemoteSettings>()) remote->Poll();
    if (startupForegroundPending_) {
        startupForegroundPending_ = false;
        world_.Scenes().Broadcast(SceneManager::Notification::Foreground);
    }
    world_.Scenes().RunFirstRuns();
    world_.Scenes().RunFrameHooks();
    world_.Routines().ResumeReady();
    world_.Tweens().Update(world_.Time().deltaTime, world_.Time().unscaledDeltaTime);
    // The notification service shows what fell due (on a phone the device does this by itself).
    if (auto* notifications = world_.TryGet<LocalNotifications>())
        notifications->Poll(world_.Clock().NowUnixSeconds());
    AudioMixer::Get().ReleaseFinishedStreams();
    world_.Scenes().EndOfFrame();
    // Cleared only after EndOfFrame, so its destruction and scene loads still count as part of the
    // running frame, while the store flush and the render do not.
    world_.Scenes().SetFrameRunning(false);
    world_.Store().FlushIfDue(world_.Time().unscaledTime);
    if (renderStep_) {
        renderStep_();
    } else {
        ReleaseVerticesWithoutRenderer(world_);
    }
    world_.GetInput().BeginFrame();
    if (world_.QuitRequested() || QuitSignalled()) Quit();
}

void App::EnterBackground() {
    if (quit_ || background_) return;
    background_ = true;
    world_.Scenes().Broadcast(SceneManager::Notification::Background);
    // Saved after the broadcast, so values that background hooks put in the store are included.
    world_.Store().Save();
}

void App::EnterForeground() {
    if (quit_ || !background_) return;
    background_ = false;
    world_.Scenes().Broadcast(SceneManager::Notification::Foreground);
}

void App::FocusChanged(bool gained) {
    if (quit_) return;
    world_.Scenes().Broadcast(gained ? SceneManager::Notification::FocusGained
                                     : SceneManager::Notification::FocusLost);
}

void App::LowMemory() {
    if (quit_) return;
    world_.Scenes().Broadcast(SceneManager::Notification::LowMemory);
}

void App::Quit() {
    if (quit_) return;
    // Set before the hooks run: one that calls Quit again, or a lifecycle event raised meanwhile,
    // returns at once.
    quit_ = true;
    world_.Scenes().Broadcast(SceneManager::Notification::Quit);
    // Quit hooks ran while the objects still existed; destroy hooks run here, before the store is
    // saved, so what either writes is kept.
    world_.Scenes().DestroyEverything();
    if (!world_.Store().SaveAtQuit()) log::Error("The settings could not be saved at quit");
}

}  // namespace quill::platform
