// The application: the frame loop over a world, lifecycle notifications, start-up and quit.
#pragma once

#include <functional>
#include <string>

#include "platform/physics/collider_pointer_system.h"

namespace quill::platform {

class World;

// In a world that releases vertices without a renderer (WorldOptions): asks navigation to keep what its
// bakes read, then frees the CPU vertices of every mesh that would be drawn, as uploading them does. The
// frame's render step does it when no renderer is attached; a scene build may do it between its parts,
// before its creation hooks have run, so a large transient (a model's parse) does not stack on them.
void ReleaseVerticesWithoutRenderer(World& world);

// One frame, in order:
//   1. platform events and input (the backend's input step, then the UI event system, then pointer events
//      on colliders; start-up notifications)
//   2. first runs of components that became active
//   3. each-frame hooks
//   4. routines whose wait is over, in start order
//   5. tweens (World::Tweens())
//   6. end-of-frame destruction and scene loads; the store's timed flush
//   7. render
// While the app is in the background (a phone's app switcher, a minimized or hidden window) no game frame
// runs: Frame() only waits for the platform's events (the background step) until it is brought back, so
// time away is counted once, by the return-to-foreground notification. A quit signal (SIGTERM, SIGINT)
// quits at the end of the frame, as a player's quit does.
class App {
public:
    explicit App(World& world);

    World& GetWorld() { return world_; }

    // Loads the first scene. On Android the platform then sends a return-to-foreground notification,
    // delivered in step 1 of the first frame, as a phone does right after start-up.
    bool Start(const std::string& firstScene);

    void Frame(double unscaledDeltaSeconds);

    // Lifecycle notifications, delivered between frames. Going to the background flushes the store.
    void EnterBackground();
    void EnterForeground();
    void FocusChanged(bool gained);
    void LowMemory();
    // Runs the quit hooks, destroys every object (with destroy hooks), then flushes the store.
    void Quit();
    bool HasQuit() const { return quit_; }
    bool InBackground() const { return background_; }

    void SetInputStep(std::function<void()> step) { inputStep_ = std::move(step); }
    void SetRenderStep(std::function<void()> step) { renderStep_ = std::move(step); }
    // Called instead of a frame while in the background: the windowed backend sleeps on its events there.
    void SetBackgroundStep(std::function<void()> step) { backgroundStep_ = std::move(step); }

    // SIGTERM and SIGINT ask every app of the process to quit at the end of its next frame.
    static void InstallQuitSignalHandlers();
    static bool QuitSignalled();

    ColliderPointerSystem& ColliderPointers() { return colliderPointers_; }

private:
    World& world_;
    ColliderPointerSystem colliderPointers_;
    std::function<void()> inputStep_;
    std::function<void()> renderStep_;
    std::function<void()> backgroundStep_;
    bool startupForegroundPending_ = false;
    bool background_ = false;
    bool quit_ = false;
};

}  // namespace quill::platform
