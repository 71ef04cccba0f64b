// Building the butterflies and birds: one object per flight item under the manager, each with its
// generated model and its way of flying, hidden until the manager's first run decides.
#include "collection/flight/flight_assembly.h"

#include <array>
#include <memory>
#include <string>

#include "assembly/garden_layout.h"
#include "assembly/scene_assembly.h"
#include "collection/flight/flight_flock.h"
#include "collection/flight/flight_object.h"
#include "collection/flight/flight_object_manager.h"
#include "platform/enum/enum_names.h"
#include "platform/log/log.h"
#include "platform/render/gltf_model.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene.h"

namespace quill {
namespace {

using K = Item::ItemKey;

struct Flyer {
    K key;
    const char* model;
    bool bird;
};
constexpr std::array<Flyer, 10> Flyers{{
    {K::ButterflyDarkBlue, "flight_butterfly_dark_blue", false},
    {K::ButterflyRed, "flight_butterfly_red", false},
    {K::ButterflyWhite, "flight_butterfly_white", false},
    {K::ButterflyBrown, "flight_butterfly_brown", false},
    {K::ButterflyBlack, "flight_butterfly_black", false},
    {K::ButterflyBlue, "flight_butterfly_blue", false},
    {K::BirdRed, "flight_bird_red", true},
    {K::BirdBlue, "flight_bird_blue", true},
    {K::BirdYellow, "flight_bird_yellow", true},
    {K::BirdBrown, "flight_bird_brown", true},
}};

// The inside of the hedge, less the hedge's own depth; the whole lawn when there is no hedge.
void SetBounds(FlightSpace& space, const GardenLayout& layout) {
    space.center = glm::vec3(0.0f);
    space.radius = layout.groundRadius * 0.45f;
    for (const GardenProp& p : layout.objects) {
        if (p.kind != "hedge") continue;
        space.center = glm::vec3(p.position.x, 0.0f, p.position.z);
        space.radius = p.size.x * 0.5f - p.size.z;
    }
}

}  // namespace

void AssembleFlightObjects(SceneAssembly& assembly) {
    platform::SceneManager& scenes = assembly.scenes;
    const GardenLayout& layout = assembly.Layout();
    platform::Object* root = scenes.CreateObject("FlightObjectManager");
    auto* flock = root->AddComponent<FlightFlock>();
    SetBounds(flock->space, layout);
    flock->scenery = assembly.Layer("Scenery");
    // Flat things (stones, clover) are flown over; the hedge is the bounds.
    for (const GardenProp& p : layout.objects) {
        if (p.kind != "hedge" && p.kind != "stones" && p.kind != "clover")
            flock->obstacleNames.push_back(p.name);
    }
    uint32_t seed = 1;
    for (const Flyer& f : Flyers) {
        platform::Object* o = scenes.CreateObject(std::string(platform::EnumName(f.key)), root);
        o->SetActive(false);
        o->AddComponent<FlightObject>()->itemKey = f.key;
        auto* motion = o->AddComponent<FlightMotion>();
        motion->style = f.bird ? FlightStyle::Bird() : FlightStyle::Butterfly();
        motion->seed = seed++;
        std::string error;
        std::shared_ptr<const platform::ModelAsset> asset =
            platform::LoadModel(platform::GeneratedModelPath(f.model), &error);
        if (!asset) {
            platform::log::Error("The {} model is missing ({}); it flies unseen", f.model, error);
            continue;
        }
        platform::Object* model = platform::InstantiateModel(scenes, *asset, o);
        motion->body = model;
        motion->wingLeft = model->FindChild("Wing_L");
        motion->wingRight = model->FindChild("Wing_R");
    }
    root->AddComponent<FlightObjectManager>();
}

}  // namespace quill
