// Building the butterflies and birds: one object per flight item under the manager, each hidden until the
// manager's first run decides.
#include "collection/flight/flight_assembly.h"

#include <array>
#include <string>

#include "assembly/scene_assembly.h"
#include "collection/flight/flight_object.h"
#include "collection/flight/flight_object_manager.h"
#include "platform/enum/enum_names.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"

namespace quill {
namespace {

using K = Item::ItemKey;
constexpr std::array<K, 10> FlightKeys{
    K::ButterflyDarkBlue, K::ButterflyRed, K::ButterflyWhite, K::ButterflyBrown, K::ButterflyBlack,
    K::ButterflyBlue,     K::BirdRed,      K::BirdBlue,       K::BirdYellow,     K::BirdBrown};

}  // namespace

void AssembleFlightObjects(SceneAssembly& assembly) {
    platform::SceneManager& scenes = assembly.scenes;
    platform::Object* root = scenes.CreateObject("FlightObjectManager");
    for (K key : FlightKeys) {
        platform::Object* o = scenes.CreateObject(std::string(platform::EnumName(key)), root);
        o->SetActive(false);
        o->AddComponent<FlightObject>()->itemKey = key;
    }
    root->AddComponent<FlightObjectManager>();
}

}  // namespace quill
