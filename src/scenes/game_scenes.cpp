// The Garden, Puzzle and ThreeMatch scenes: which features each holds, in what order. Each feature is
// assembled by its own folder; adding one is one line here.
#include "scenes/game_scenes.h"

#include <span>
#include <string>
#include <vector>

#include "assembly/garden_layout.h"
#include "audio/audio_assembly.h"
#include "collection/collection_assembly.h"
#include "collection/flight/flight_assembly.h"
#include "debug/debug_assembly.h"
#include "events/entry_points/entry_points_assembly.h"
#include "events/gift/gift_assembly.h"
#include "foundation/foundation_assembly.h"
#include "foundation/scene_type.h"
#include "garden_ui/camera_assembly.h"
#include "garden_ui/dialogs_assembly.h"
#include "garden_ui/garden_ui_assembly.h"
#include "minigames/puzzle/puzzle_assembly.h"
#include "minigames/threematch/threematch_assembly.h"
#include "pet/condition/carrot_field_assembly.h"
#include "pet/condition/cleaning_assembly.h"
#include "pet/condition/game_over_assembly.h"
#include "pet/pet_assembly.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "progression/garden_building_assembly.h"
#include "progression/item_manager.h"
#include "progression/progression_assembly.h"
#include "scenes/garden_scenery.h"
#include "services/review/review_request_assembly.h"
#include "services/services_assembly.h"
#include "services/version_check_assembly.h"

namespace quill {
namespace {

using platform::Scene;
using platform::SceneManager;

void AssembleGardenScenery(SceneAssembly& assembly) {
    BuildGardenScenery(assembly.scenes, assembly.Layout());
}

// In build order: creation hooks run in this order, and later features attach to the layers of earlier ones
// (the camera before the pet, the header before its level read-out, "Condition" before the love points).
// clang-format off
constexpr Feature GardenFeatureList[] = {
    {"SceneSystems", AssembleSceneSystems},
    {"DebugMode", AssembleDebugMode},
    {"Scenery", AssembleGardenScenery},
    {"Camera", AssembleGardenCamera},
    {"Pet", AssemblePet},
    {"GardenScreen", AssembleGardenScreen},
    {"SharedDialogs", AssembleSharedDialogs},
    {"LevelUI", AssembleLevelUI},
    {"SurvivingObjects", AssembleSurvivingObjects},
    {"ItemManager", AssembleItemManager},
    {"ElapsedTime", AssembleElapsedTime},
    {"Condition", AssemblePetCondition},
    {"CarrotField", AssembleCarrotField},
    {"Cleaning", AssembleCleaning},
    {"LovePoint", AssembleLovePoint},
    {"Level", AssembleLevel},
    {"MiniGameEntryPoints", AssembleMiniGameEntryPoints},
    {"GardenBuilding", AssembleGardenBuilding},
    {"FlightObjects", AssembleFlightObjects},
    {"GameOver", AssembleGameOver},
    {"GiftEvent", AssembleGiftEvent},
    {"Music", AssembleGardenMusic},
    {"Collection", AssembleCollection},
    {"Services", AssembleServices},
    {"Adverts", AssembleAdverts},
    {"VersionCheck", AssembleVersionCheck},
    {"ReviewRequest", AssembleReviewRequest},
};

// A mini-game opened straight from the command line has no app-wide object yet: it is made as the garden
// makes it, so rewards parked in ItemManager wait for the garden all the same.
void AssembleSurvivingObjectsIfMissing(SceneAssembly& assembly) {
    if (ItemManager::TryInst()) return;
    AssembleSurvivingObjects(assembly);
    AssembleItemManager(assembly);
}

constexpr Feature PuzzleFeatures[] = {
    {"SceneSystems", AssembleSceneSystems},
    {"SharedDialogs", AssembleSharedDialogs},
    {"SurvivingObjects", AssembleSurvivingObjectsIfMissing},
    {"Puzzle", AssemblePuzzle},
    {"DialogCanvas", AssembleDialogCanvas},
    {"SceneChangeLoading", AssembleSceneChangeLoading},
};
constexpr Feature ThreeMatchFeatures[] = {
    {"SceneSystems", AssembleSceneSystems},
    {"SkyBack", AssembleSkyBack},
    {"SharedDialogs", AssembleSharedDialogs},
    {"SceneChangeLoading", AssembleSceneChangeLoading},
    {"SurvivingObjects", AssembleSurvivingObjectsIfMissing},
    {"Adverts", AssembleAdverts},
    {"Music", AssembleMusicPlayer},
    {"ThreeMatch", AssembleThreeMatch},
};
// clang-format on

void BuildGarden(SceneManager& scenes, const std::filesystem::path& layoutPath,
                 std::span<const Feature> features) {
    GardenLayoutResult loaded = LoadGardenLayout(layoutPath);
    if (loaded.error) platform::log::Error("Garden layout: {}; using the built-in layout", *loaded.error);
    SceneAssembly assembly(scenes, &loaded.layout);
    AssembleFeatures(assembly, features);
}

void BuildMiniGameShell(SceneManager& scenes, std::span<const Feature> features) {
    SceneAssembly assembly(scenes, nullptr);
    AssembleFeatures(assembly, features);
}

}  // namespace

std::span<const Feature> GardenFeatures() {
    return GardenFeatureList;
}

void RegisterGardenScene(SceneManager& scenes, std::string name, std::span<const Feature> features,
                         std::filesystem::path gardenLayout) {
    // A copy: the scene is built again at every later load, after the caller's list may have gone.
    scenes.RegisterScene(std::move(name),
                         [&scenes, list = std::vector<Feature>(features.begin(), features.end()),
                          gardenLayout](Scene&) { BuildGarden(scenes, gardenLayout, list); });
}

void RegisterGameScenes(SceneManager& scenes) {
    RegisterGameScenes(scenes, DefaultGardenLayoutPath());
}

void RegisterGameScenes(SceneManager& scenes, std::filesystem::path gardenLayout) {
    RegisterGardenScene(scenes, std::string(platform::EnumName(SceneType::Garden)), GardenFeatureList,
                        std::move(gardenLayout));
    scenes.RegisterScene(std::string(platform::EnumName(SceneType::Puzzle)),
                         [&scenes](Scene&) { BuildMiniGameShell(scenes, PuzzleFeatures); });
    scenes.RegisterScene(std::string(platform::EnumName(SceneType::ThreeMatch)),
                         [&scenes](Scene&) { BuildMiniGameShell(scenes, ThreeMatchFeatures); });
}

}  // namespace quill
