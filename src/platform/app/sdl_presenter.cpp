// SDL2 window, GL context, event mapping and presentation.
#include "platform/app/sdl_presenter.h"

#include <SDL.h>

#include <cstdio>

#include "platform/app/allocator_tuning.h"
#include "platform/app/app.h"
#include "platform/app/timings.h"
#include "platform/log/log.h"
#include "platform/render/font_atlas.h"
#include "platform/render/gl_renderer.h"
#include "platform/scene/world.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_event_system.h"

namespace quill::platform {

// Nothing of `world` or `app` is used here beyond storing the references. Until the presenter
// object exists, each failure has to undo by hand whatever was set up before it, newest first, and
// return nullptr; after that the destructor does the releasing.
std::unique_ptr<SdlPresenter> SdlPresenter::Open(World& world, App& app, const WindowOptions& options,
                                                 std::string* error) {
    const double openedAt = Timings::NowMilliseconds();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // With both hints off, SDL doesn't turn touches into mouse events or mouse events into
    // touches. Otherwise one press could reach the input twice, as a pointer and as a finger.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    auto askForGles = [] {
        // SDL keeps these attributes and applies them to the next context it creates, so the same
        // lambda serves the first choice and the fallback below.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    };
    bool gles = options.gles;
    if (gles) {
        askForGles();
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The scene is drawn into the renderer's own target, which has the depth buffer; the window needs none
    // (2 MB less at 540 x 960 on a software renderer).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    // With ALLOW_HIGHDPI the drawable can hold more pixels than the window has points, so sizes
    // are read with SDL_GL_GetDrawableSize and mouse positions are scaled in PumpEvents.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window) {
        // The message is copied before the cleanup, because later SDL calls may replace it.
        if (error) *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context && !gles) {
        // Phones and some drivers only offer GLES 3.0; the shaders are written for both.
        askForGles();
        context = SDL_GL_CreateContext(window);
        // From here on `gles` tells which kind of context was asked for last, and the renderer and
        // the log line below rely on it. If this attempt failed too, the next check returns before
        // either sees it.
        gles = true;
    }
    if (!context) {
        if (error) *error = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // The constructor is private, so std::make_unique can't reach it. Once the window and context
    // are stored below, the destructor releases them, also when loading the fonts or creating the
    // renderer throws.
    std::unique_ptr<SdlPresenter> p(new SdlPresenter(world, app));
    p->window_ = window;
    p->context_ = context;
    p->timings_ = options.timings;
    p->createdHidden_ = options.hidden;
    const double fontsAt = Timings::NowMilliseconds();
    p->font_ = std::make_shared<FontAtlas>(FontAtlas::DefaultRegularPath(), FontAtlas::DefaultBoldPath());
    const double rendererAt = Timings::NowMilliseconds();
    p->renderer_ =
        std::make_unique<GlRenderer>(gles, p->font_, RendererOptions{options.samples, ReleaseFreedMemory});
    int w = 0, h = 0;
    // This size is in pixels: a 540 x 960 window on a screen with a scale of 2 gives 1080 x 1920.
    SDL_GL_GetDrawableSize(window, &w, &h);
    p->renderer_->WarmUp(w, h);
    if (options.timings) {
        const double now = Timings::NowMilliseconds();
        // Font loading sits between the two stretches of GL work, so it is cut out and reported by
        // itself. With openedAt 0, fontsAt 80, rendererAt 110 and now 150, "window + GL" is 80 +
        // 40 = 120 ms and "fonts" 30 ms.
        options.timings->AddPhase("window + GL", (fontsAt - openedAt) + (now - rendererAt));
        options.timings->AddPhase("fonts", rendererAt - fontsAt);
    }
    log::Info("Window {}x{} ({})", w, h, gles ? "GLES 3.0" : "GL 3.3 core");
    return p;
}

// Both defaults are only stored here and run later from the frame steps, so constructing a
// presenter doesn't touch the world.
SdlPresenter::SdlPresenter(World& world, App& app) : world_(world), app_(app) {
    // The canvases draw themselves and a focused input field turns text input on, unless told otherwise.
    uiBuilder_ = BuildUiDrawList;
    textInputQuery_ = [this] { return UiEventSystem::Of(world_).FocusedInputField() != nullptr; };
}

// The order matters: the renderer goes while its GL context still exists, the context goes before
// the window it was made for, and the SDL subsystems go last.
SdlPresenter::~SdlPresenter() {
    if (textInputOn_) SDL_StopTextInput();
    renderer_.reset();
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// The display gets its size before the steps are hooked in, because PumpEvents and Render read it
// from there; later changes arrive as size events. The steps capture `this`, so the app must not
// run them after the presenter is destroyed.
void SdlPresenter::Attach() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    world_.Display().windowWidth = w;
    world_.Display().windowHeight = h;
    app_.SetInputStep([this] { PumpEvents(); });
    app_.SetRenderStep([this] { Render(); });
    app_.SetBackgroundStep([this] { WaitInBackground(); });
}

// Stands in for the normal frame steps while the app is in the background, so that waiting costs
// hardly any processor time.
void SdlPresenter::WaitInBackground() {
    // Sleep until the platform has something to say (a restore, a quit), a few times a second at most.
    SDL_WaitEventTimeout(nullptr, 250);
    PumpEvents();
}

// Turns window events into single lifecycle changes. Minimizing may send both MINIMIZED and
// HIDDEN: the first sets minimized_ and calls EnterBackground, the second finds the state
// unchanged and returns. For a window created hidden minimized_ stays false, so Render keeps
// drawing.
void SdlPresenter::SetHidden(bool hidden) {
    if (hidden == minimized_ || createdHidden_) return;
    minimized_ = hidden;
    if (hidden) {
        app_.EnterBackground();
    } else {
        app_.EnterForeground();
    }
}

// Empties SDL's queue into the world's input and the app's lifecycle calls, then brings SDL's text
// input in line with what the query wants.
void SdlPresenter::PumpEvents() {
    Input& input = world_.GetInput();
    auto* window = static_cast<SDL_Window*>(window_);
    int w = world_.Display().windowWidth, h = world_.Display().windowHeight;
    // Mouse coordinates are in window points; the drawable may be larger on high-DPI screens.
    int pw = 1, ph = 1;
    SDL_GetWindowSize(window, &pw, &ph);
    // Pixels per window point: a drawable 1080 wide in a window of 540 points gives sx = 2, so a
    // click at x = 100 is injected at 200. The std::max avoids a division by zero when the window
    // reports no size.
    float sx = static_cast<float>(w) / std::max(pw, 1), sy = static_cast<float>(h) / std::max(ph, 1);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // Closing the window or a quit signal: the app quits at the end of this frame, even in the
                // middle of a counted run, and flushes the store.
                quitRequested_ = true;
                world_.RequestQuit();
                break;
            // These lifecycle events come from mobile systems; a desktop window reports the same
            // changes through the window events below.
            case SDL_APP_WILLENTERBACKGROUND:
                app_.EnterBackground();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                app_.EnterForeground();
                break;
            case SDL_APP_LOWMEMORY:
                app_.LowMemory();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        SetHidden(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    // A minimized window can come back maximized, so this counts as shown too. If
                    // it was visible already, SetHidden does nothing.
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        SetHidden(false);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        app_.FocusChanged(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        app_.FocusChanged(false);
                        break;
                    // SDL sends SIZE_CHANGED for resizes by the user and by the program alike. The
                    // event carries window points, so the pixel size is queried again.
                    case SDL_WINDOWEVENT_SIZE_CHANGED: {
                        SDL_GL_GetDrawableSize(window, &w, &h);
                        world_.Display().windowWidth = w;
                        world_.Display().windowHeight = h;
                        break;
                    }
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Only the left button acts as the pointer. Mouse events that SDL made from a
                // touch are dropped, since the finger events below already report that touch.
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    input.InjectPointerDown({e.button.x * sx, e.button.y * sy});
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    input.InjectPointerUp({e.button.x * sx, e.button.y * sy});
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    input.InjectPointerMove({e.motion.x * sx, e.motion.y * sy});
                break;
            case SDL_MOUSEWHEEL:
                input.InjectWheel(static_cast<float>(e.wheel.y));
                break;
            case SDL_FINGERDOWN:
                // SDL gives finger positions as fractions of the window, so they are multiplied by
                // the pixel size rather than by sx and sy: x = 0.5 at a width of 1080 is pixel
                // 540.
                input.InjectFingerDown(static_cast<int>(e.tfinger.fingerId),
                                       {e.tfinger.x * w, e.tfinger.y * h});
                break;
            case SDL_FINGERMOTION:
                input.InjectFingerMove(static_cast<int>(e.tfinger.fingerId),
                                       {e.tfinger.x * w, e.tfinger.y * h});
                break;
            case SDL_FINGERUP:
                input.InjectFingerUp(static_cast<int>(e.tfinger.fingerId),
                                     {e.tfinger.x * w, e.tfinger.y * h});
                break;
            case SDL_TEXTINPUT:
                input.InjectText(e.text.text);
                break;
            case SDL_KEYDOWN:
                // Backspace and Enter produce no SDL_TEXTINPUT, so they are taken from the key
                // events. Repeats aren't filtered out, so holding Backspace keeps deleting.
                if (e.key.keysym.sym == SDLK_BACKSPACE) input.InjectBackspace();
                if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
                    input.InjectSubmit();
                break;
            default:
                break;
        }
    }
    bool wantText = textInputQuery_ && textInputQuery_();
    // SDL is called only when the answer changes, because starting text input can bring up an
    // on-screen keyboard. An empty query counts as no.
    if (wantText != textInputOn_) {
        if (wantText) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
        textInputOn_ = wantText;
    }
}

// Applies the vertical sync setting, rebuilds the UI draw list, renders the world with it and
// swaps. While minimized nothing is drawn or presented.
void SdlPresenter::Render() {
    if (minimized_) return;
    // Vertical sync as the game asks, from the first frame on and whenever it changes its mind (it turns it
    // off to pace itself). Xvfb refuses the call, which is harmless.
    const bool vSync = world_.Display().vSync;
    if (!appliedVSync_ || *appliedVSync_ != vSync) {
        if (SDL_GL_SetSwapInterval(vSync ? 1 : 0) != 0) log::Debug("Swap interval: {}", SDL_GetError());
        // Stored even when the driver refused, so a refused interval is tried again only when the
        // game changes the setting, not on every frame.
        appliedVSync_ = vSync;
    }
    // The list is rebuilt from scratch each time and kept afterwards, which is what LastUi
    // returns.
    ui_.Clear();
    if (uiBuilder_) uiBuilder_(world_, ui_, font_.get());
    const DisplaySettings& d = world_.Display();
    renderer_->RenderFrame(world_, ui_, d.windowWidth, d.windowHeight, d.resolutionScale);
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
    if (timings_ && !timings_->FirstFramePresented()) {
        // Waiting for the driver here makes "shown" mean shown; it happens once.
        renderer_->WaitForGpu();
        // This has to come before the print, because FirstFrameMilliseconds is -1 until the frame
        // is recorded. It also makes the enclosing check false from now on.
        timings_->FramePresented();
        std::fprintf(stderr, "timings: first frame shown %.1f ms %s\n", timings_->FirstFrameMilliseconds(),
                     Timings::AfterExecNote().c_str());
        std::fflush(stderr);
    }
}

// Does the drawing part of Render without the swap or the minimized check, so it also works while
// the window is minimized. It replaces the list that LastUi returns.
std::vector<uint8_t> SdlPresenter::CapturePixels() {
    const DisplaySettings& d = world_.Display();
    // Draw the current state again so the picture does not depend on the swap chain's contents.
    ui_.Clear();
    if (uiBuilder_) uiBuilder_(world_, ui_, font_.get());
    renderer_->RenderFrame(world_, ui_, d.windowWidth, d.windowHeight, d.resolutionScale);
    return renderer_->ReadPixels(d.windowWidth, d.windowHeight);
}

// The pixels and the PNG take their size from the same display settings, so they must not change
// in between. At 540 x 960 the buffer is 540 * 960 * 4 = 2073600 bytes. A failed write is returned
// as false without a log line here.
bool SdlPresenter::Screenshot(const std::string& path) {
    const DisplaySettings& d = world_.Display();
    auto pixels = CapturePixels();
    bool ok = GlRenderer::WritePng(path, pixels, d.windowWidth, d.windowHeight);
    if (ok) log::Info("Screenshot written to {}", path);
    return ok;
}

}  // namespace quill::platform
