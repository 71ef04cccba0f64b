// The model viewer's stage, turntable, scene and caption.
#include "platform/app/model_view.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/clip_player.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/gltf_model.h"
#include "platform/render/renderers.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace quill::platform {
namespace {

// Sets up a lit stage with a model on a turntable, and places a camera so that the model fits the
// window. The stage builder measures the model's world-space bounds and derives the ground, camera
// distance and clip planes from them. The viewer scene loads the model, builds the stage, adds the
// turning component and starts a clip. CheckModelView can report a bad model or clip beforehand,
// and the caption reads the running player.
struct Bounds {
    // Starts inside out, so the first point sets both corners and an untouched box is recognised
    // as empty.
    glm::vec3 min{1e30f}, max{-1e30f};
    bool Empty() const { return min.x > max.x; }
};

Bounds RendererBounds(const Object& root) {
    Bounds b;
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(true)) {
        if (!r->mesh) continue;
        const glm::mat4 m = r->GetTransform().LocalToWorldMatrix();
        for (const glm::vec3& local : r->mesh->Outline().positions) {
            // Measured in world space, so the transforms of parents and of the mesh's own object
            // count.
            glm::vec3 p = glm::vec3(m * glm::vec4(local, 1.0f));
            b.min = glm::min(b.min, p);
            b.max = glm::max(b.max, p);
        }
    }
    return b;
}

}  // namespace

ModelStage BuildModelStage(SceneManager& scenes, const ModelAsset& asset, float aspect) {
    ModelStage stage;
    Object* light = scenes.CreateObject("Light");
    auto* lighting = light->AddComponent<SceneLighting>();
    lighting->fog = false;
    lighting->lightIntensity = 0.75f;
    lighting->ambientColor = Color::Hex(0x6d7784);
    lighting->lightDirection = {-0.35f, -1.0f, 0.45f};

    stage.turntable = scenes.CreateObject("Turntable");
    stage.model = InstantiateModel(scenes, asset, stage.turntable);
    stage.player = AddClipPlayer(*stage.model, asset);

    Bounds b = RendererBounds(*stage.turntable);
    // A model without any mesh points gets a unit cube, which keeps the sizes below finite.
    if (b.Empty()) b = {glm::vec3(-0.5f), glm::vec3(0.5f)};
    // Poses reach beyond the rest pose (an animal up on its hind legs is much taller): frame a sphere around
    // a box with that headroom.
    const glm::vec3 size = b.max - b.min;
    // A model of 1 x 1 x 2 gets height max(1.7, 2) = 2 and radius 0.5 * sqrt(1 + 4 + 4) = 1.5.
    const float height = std::max(size.y * 1.7f, std::max(size.x, size.z));
    const float radius = 0.5f * glm::length(glm::vec3(size.x, height, size.z));
    const glm::vec3 center(0.5f * (b.min.x + b.max.x), b.min.y + height * 0.4f, 0.5f * (b.min.z + b.max.z));

    Object* ground = scenes.CreateObject("Ground");
    // Slightly below the lowest point, so flat feet and the disc do not share a plane and flicker.
    ground->GetTransform().SetPosition({0.0f, b.min.y - 0.001f, 0.0f});
    ground->AddComponent<MeshRenderer>(shapes::Disc(radius * 2.5f, 48),
                                       Material::Colored(Color::Hex(0x8db36b)));

    stage.camera = scenes.CreateObject("Main Camera");
    stage.camera->SetTag("MainCamera");
    auto* camera = stage.camera->AddComponent<Camera>();
    camera->fieldOfView = 30.0f;
    camera->backgroundColor = Color::Hex(0xeef3f6);
    const float halfV = glm::radians(camera->fieldOfView) * 0.5f;
    // The field of view is vertical; the horizontal half angle follows from the aspect. At 540 x
    // 960, 15 degrees up and down leave about 8.6 to either side.
    const float halfH = std::atan(std::tan(halfV) * std::max(aspect, 0.1f));
    // The sphere just touches the view cone at radius / sin(half angle), and the narrower angle
    // decides. A radius of 1.5 at 8.6 degrees gives about 10.1.
    const float distance = radius / std::sin(std::min(halfV, halfH));
    // The near and far planes lie 3 radii before and 4 behind the centre, leaving room for the
    // ground disc, which is 2.5 radii wide from its middle. The near plane must stay above zero
    // for the projection.
    camera->nearClip = std::max(0.01f, distance - radius * 3.0f);
    camera->farClip = distance + radius * 4.0f;
    const glm::vec3 view = glm::normalize(glm::vec3(0.55f, 0.3f, 1.0f));  // front, the model's right, above
    stage.camera->GetTransform().SetPosition(center + view * distance);
    stage.camera->GetTransform().LookAt(center);
    return stage;
}

void ModelTurntable::OnFrame() {
    const float dt = static_cast<float>(GetWorld().Time().deltaTime);
    Transform& t = GetTransform();
    // The new turn is multiplied on the left, so it goes around the parent's vertical axis
    // whatever the current rotation. Scaling by the frame time keeps the speed independent of the
    // frame rate.
    t.SetLocalRotation(glm::angleAxis(glm::radians(degreesPerSecond * dt), glm::vec3(0, 1, 0)) *
                       t.LocalRotation());
    if (!player) return;
    const AnimationClip* clip = player->CurrentClip();
    // A clip that does not loop rests on its end for holdSeconds and then starts over. This relies
    // on the state time running on past the clip's length.
    if (clip && !clip->loop && player->StateTime() >= clip->length + holdSeconds) player->SetStateTime(0.0);
}

// An empty result means the model can be shown; otherwise the text is the reason.
std::optional<std::string> CheckModelView(const ModelViewOptions& options) {
    std::string error;
    auto asset = LoadModel(options.modelFile, &error);
    if (!asset) return fmt::format("the model {} cannot be loaded: {}", options.modelFile.string(), error);
    if (asset->clips.empty()) return std::nullopt;  // still worth a look, standing still
    if (!options.clip.empty() && !asset->FindClip(options.clip)) {
        std::string names;
        // Lists the clips the model does have, joined as in "idle, walk".
        for (const auto& c : asset->clips) names += (names.empty() ? "" : ", ") + c->name;
        return fmt::format("the model has no clip '{}' (it has {})", options.clip, names);
    }
    return std::nullopt;
}

void RegisterModelViewScene(SceneManager& scenes, ModelViewOptions options) {
    // The options are copied because the scene is built later, when the caller's may be gone.
    scenes.RegisterScene(ModelViewSceneName, [options, &scenes](Scene&) {
        auto asset = LoadModel(options.modelFile);
        // Leaves the scene empty without a message; CheckModelView is the place that reports the
        // reason.
        if (!asset) return;
        const DisplaySettings& d = scenes.GetWorld().Display();
        // The height is kept at 1 or more to avoid dividing by zero. The camera distance is fixed
        // from this aspect when the scene loads.
        ModelStage stage =
            BuildModelStage(scenes, *asset, static_cast<float>(d.windowWidth) / std::max(d.windowHeight, 1));
        auto* turntable = stage.turntable->AddComponent<ModelTurntable>();
        turntable->player = stage.player;
        // The requested clip wins, then the model's first; a model without clips and no request
        // leaves this empty, and nothing is played.
        const std::string clip =
            options.clip.empty() && !asset->clips.empty() ? asset->clips.front()->name : options.clip;
        if (!clip.empty()) stage.player->Play(clip);
        log::Info("Showing {} playing {}", options.modelFile.string(), clip.empty() ? "nothing" : clip);
    });
}

void DrawModelViewCaption(World& world, UiDrawList& ui, const TextMeasurer*) {
    // Looked up on each call, so the caption is simply left out while no scene with a player is
    // loaded.
    const ClipPlayer* player = world.Scenes().FindComponent<ClipPlayer>();
    if (!player) return;
    const float w = static_cast<float>(world.Display().windowWidth);
    UiTextItem text;
    text.min = {12.0f, 8.0f};
    text.max = {w - 12.0f, 48.0f};
    text.fontSize = 22.0f;
    text.align = TextAlign::UpperLeft;
    text.color = Color::Hex(0x33404a);
    text.text = fmt::format("{}  {:.2f}", player->CurrentState(), player->NormalizedTime());
    ui.Add(text);
}

}  // namespace quill::platform
