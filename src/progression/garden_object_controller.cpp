// Which garden stages are shown, and the reveal of a new one.
#include "progression/garden_object_controller.h"

#include "audio/music_player.h"
#include "garden_ui/garden_camera.h"
#include "garden_ui/player_camera.h"
#include "pet/behaviour/brain.h"
#include "pet/body/body.h"
#include "platform/nav/nav_surface.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "progression/build_navmesh.h"
#include "progression/level.h"

namespace quill {

platform::Transform& GardenObject::GetCenter() const {
    // A model object without a "center" child is framed, and gets its hearts, at its own origin.
    return center ? center->GetTransform() : GetTransform();
}

GardenObject* GardenObjectController::ObjectAt(int index) const {
    // Null stands for an index outside the list as well as for an empty ref, so callers need one
    // check. Level 0 arrives here as index -1.
    if (index < 0 || index >= static_cast<int>(gardenObjects.size())) return nullptr;
    return gardenObjects[static_cast<size_t>(index)].Get();
}

void GardenObjectController::OnFirstRun() {
    if (GardenCamera* camera = gardenCamera.Get()) camera->Inactivate();
    const Level* level = Level::Inst();
    const int current = level ? level->GetCurrentLevel() : 0;
    for (int i = 0; i < static_cast<int>(gardenObjects.size()); ++i) {
        // Index i belongs to level i + 1, so at level 3 the objects 0, 1 and 2 are on and the rest
        // are off.
        if (GardenObject* object = ObjectAt(i)) object->GetObject().SetActive(i < current);
    }
    // The surface's own first bake, a few frames in so the first frame shows at once, reads the objects as
    // they now stand; only a surface baked already needs it now.
    BuildNavmesh* navmesh = BuildNavmesh::TryInst();
    auto* surface = navmesh ? navmesh->GetObject().GetComponent<platform::NavSurface>() : nullptr;
    if (surface && surface->HasMesh()) navmesh->Bake();
}

void GardenObjectController::ShowObjectsForLevel(int level) {
    for (int i = 0; i < static_cast<int>(gardenObjects.size()); ++i) {
        if (GardenObject* object = ObjectAt(i)) object->GetObject().SetActive(i < level);
    }
    // Baked after the loop, since the surface is rebuilt from the scene as it stands at that
    // moment.
    if (BuildNavmesh* navmesh = BuildNavmesh::TryInst()) navmesh->Bake();
}

void GardenObjectController::ActivateGardenCamera(int objectId) {
    GardenObject* object = ObjectAt(objectId);
    GardenCamera* camera = gardenCamera.Get();
    if (!object || !camera) return;
    const glm::vec3 c = object->GetCenter().Position();
    // Equal offsets on x and y put the camera 45 degrees above the centre: a centre at (2, 0, 5)
    // gives (10, 8, 5). It is placed before Direct() gets its target and before it goes live.
    camera->GetTransform().SetPosition({c.x + CameraOffset, c.y + CameraOffset, c.z});
    camera->Direct(object->GetCenter());
    camera->Activate();
}

platform::Routine GardenObjectController::ActivateGardenObject(int level) {
    GardenObject* object = ObjectAt(level - 1);
    // Leaves before anything is changed, so there is nothing to restore. With 55 objects, level 56
    // asks for index 55 and ends here.
    if (!object) co_return;
    isShowing_ = true;
    // However the show ends (its 5.5 s, or stopped on the way), the normal camera comes back and the effect
    // goes.
    platform::Defer restore{[this] {
        isShowing_ = false;
        // If the show is stopped within the first 0.5 s there is no effect yet, the ref is empty
        // and only the flag and the cameras are put back.
        if (platform::Object* effect = heartEffect.Get()) platform::Destroy(effect);
        heartEffect.Reset();
        if (GardenCamera* camera = gardenCamera.Get()) camera->Inactivate();
        if (PlayerCamera* player = PlayerCamera::TryInst()) player->ActivateCamera();
    }};
    // Done ahead of the reveal, so that the rabbit is not standing where the new object and its
    // obstacle appear.
    if (Body* body = Body::TryInst(); body && safePosition)
        body->Teleport(safePosition->GetTransform().Position());
    ActivateGardenCamera(level - 1);
    // Started alongside and not awaited, so the rabbit's reaction cannot hold up the timing of the
    // show.
    if (Brain* brain = Brain::TryInst()) StartRoutine(brain->NotifyCommand(CommandKey::GardenBuildWait));
    if (PlayerCamera* player = PlayerCamera::TryInst()) {
        // The player camera goes home in 2 s while it is off, well before the restore step
        // switches it on again at 5.5 s.
        player->InactivateCamera();
        player->MoveToDefaultPosition(PlayerCameraReturnSeconds);
    }
    // The object may be destroyed during the wait, so from here on it is reached through this ref
    // and checked again, not through the raw pointer.
    platform::Ref<GardenObject> shown = object;
    co_await platform::Wait::Seconds(RevealDelay);
    if (MusicPlayer* music = MusicPlayer::Inst()) music->PlaySE(MusicPlayer::SeType::BuildGarden);
    if (GardenObject* revealed = shown.Get()) {
        // The effect hangs under the centre of the still hidden object, so SetActive below brings
        // both into view together.
        if (heartEffectTemplate.build)
            heartEffect =
                GetWorld().Scenes().Instantiate(heartEffectTemplate, &revealed->GetCenter().GetObject());
        revealed->GetObject().SetActive(true);
    }
    // Has to follow SetActive, or the new object's footprint would be left out of the walkable
    // area.
    if (BuildNavmesh* navmesh = BuildNavmesh::TryInst()) navmesh->Bake();
    // Keeps the routine, and with it the restore step, waiting until the show is over: 0.5 s + 5 s
    // = 5.5 s.
    co_await platform::Wait::Seconds(ShowSeconds);
}

}  // namespace quill
