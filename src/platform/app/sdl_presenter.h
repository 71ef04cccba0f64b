// SdlPresenter: the windowed backend: an SDL2 window with an OpenGL context, SDL events turned into
// the engine's input and lifecycle notifications, and each frame rendered and shown.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ui_draw_list.h"

namespace quill::platform {

class App;
class FontAtlas;
class GlRenderer;
class Timings;
class World;

struct WindowOptions {
    int width = 540;
    int height = 960;
    std::string title = "Quillmere";
    bool hidden = false;         // offscreen tests
    std::optional<int> samples;  // multisampling; unset: the renderer picks
    bool gles = false;           // ask for OpenGL ES 3.0 only (desktop GL 3.3 first otherwise)
    Timings* timings = nullptr;  // set: start-up phases and the first shown frame are recorded there
};

class SdlPresenter {
public:
    using UiBuilder = std::function<void(World&, UiDrawList&, const TextMeasurer*)>;
    using TextInputQuery = std::function<bool()>;

    // Opens the window; nullptr (and `error`) when SDL video or GL is not available. Reads and writes
    // nothing of `world` or `app`, so the first scene may be built on another thread meanwhile.
    static std::unique_ptr<SdlPresenter> Open(World& world, App& app, const WindowOptions& options,
                                              std::string* error);
    ~SdlPresenter();

    // Hooks the presenter into the app (events in step 1, render in step 7; the first frame applies the
    // display's vertical sync) and gives the world's display the window's size in pixels.
    void Attach();
    // Default: BuildUiDrawList.
    void SetUiBuilder(UiBuilder builder) { uiBuilder_ = std::move(builder); }
    // Asked each frame: should SDL's text input (IME) be on? Default: an input field has the focus.
    void SetTextInputQuery(TextInputQuery query) { textInputQuery_ = std::move(query); }

    bool QuitRequested() const { return quitRequested_; }
    // Saves what the last frame showed.
    bool Screenshot(const std::string& path);
    // Draws the current state and returns its RGBA rows, top to bottom.
    std::vector<uint8_t> CapturePixels();
    GlRenderer& Renderer() { return *renderer_; }
    const std::shared_ptr<FontAtlas>& Font() const { return font_; }
    const UiDrawList& LastUi() const { return ui_; }

private:
    SdlPresenter(World& world, App& app);
    void PumpEvents();
    void WaitInBackground();
    void SetHidden(bool hidden);
    void Render();

    World& world_;
    App& app_;
    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    std::shared_ptr<FontAtlas> font_;
    std::unique_ptr<GlRenderer> renderer_;
    UiBuilder uiBuilder_;
    TextInputQuery textInputQuery_;
    UiDrawList ui_;
    bool textInputOn_ = false;
    bool quitRequested_ = false;
    bool minimized_ = false;      // minimized or hidden: the app is in the background
    bool createdHidden_ = false;  // a window never shown (benchmarks) does not count as hidden
    Timings* timings_ = nullptr;
    std::optional<bool> appliedVSync_;
};

}  // namespace quill::platform
