// The model viewer: a stage (camera, light, ground) framing one model, turning it slowly with a clip playing.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/scene/component.h"
#include "platform/ui/ui_draw_list.h"

namespace quill::platform {

class ClipPlayer;
class Object;
class SceneManager;
class World;
struct ModelAsset;

struct ModelStage {
    Object* camera = nullptr;
    Object* turntable = nullptr;  // the model's parent, turned about +Y
    Object* model = nullptr;
    ClipPlayer* player = nullptr;  // every clip of the model as a state
};

// Camera, light, a ground disc and the model in the active scene. The camera frames the model's rest pose
// (with room for poses that reach further) from the front, a little to the model's right and above, for a
// view of `aspect` (width / height).
ModelStage BuildModelStage(SceneManager& scenes, const ModelAsset& asset, float aspect);

// Turns its object about +Y and replays a clip that does not loop once it has held its end for a moment.
class ModelTurntable : public Component {
public:
    float degreesPerSecond = 20.0f;
    float holdSeconds = 0.75f;
    ClipPlayer* player = nullptr;

protected:
    void OnFrame() override;
};

struct ModelViewOptions {
    std::filesystem::path modelFile;
    std::string clip;  // empty: the model's first clip
};

inline constexpr const char* ModelViewSceneName = "ModelView";

// Why the view cannot be shown (the model does not load, or has no such clip), or nothing.
std::optional<std::string> CheckModelView(const ModelViewOptions& options);
// A scene named ModelViewSceneName showing the model on a turntable with the clip playing.
void RegisterModelViewScene(SceneManager& scenes, ModelViewOptions options);
// The window's caption: the clip playing and its normalized time.
void DrawModelViewCaption(World& world, UiDrawList& ui, const TextMeasurer* measurer);

}  // namespace quill::platform
