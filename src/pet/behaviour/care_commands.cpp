// Feeding and stroking.
#include "pet/behaviour/care_commands.h"

#include "audio/music_player.h"
#include "debug/debug_flags.h"
#include "garden_ui/btn_canvas.h"
#include "garden_ui/command_canvas.h"
#include "garden_ui/header_canvas.h"
#include "garden_ui/player_camera.h"
#include "pet/behaviour/care_events.h"
#include "pet/behaviour/clip_steps.h"
#include "pet/behaviour/turn_toward.h"
#include "pet/body/body.h"
#include "pet/body/effect_holder.h"
#include "pet/body/my_simple_anim.h"
#include "pet/body/player_vibration.h"
#include "pet/condition/feeling.h"
#include "pet/condition/food.h"
#include "pet/condition/size.h"
#include "pet/condition/stomach.h"
#include "platform/device/platform.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/nav_mesh.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "progression/build_navmesh.h"
#include "progression/love_point.h"
#include "services/event_log.h"

namespace quill {

using platform::Routine;
using platform::Wait;

namespace {

void HeaderShown(bool shown) {
    if (HeaderCanvas* h = HeaderCanvas::TryInst()) shown ? h->Show() : h->Hide();
}
void SelectEffect(BtnCanvas::ButtonType type) {
    if (BtnCanvas* b = BtnCanvas::TryInst()) b->ExecuteSelectBtnEffect(type);
}
void CancelSelectEffect() {
    if (BtnCanvas* b = BtnCanvas::TryInst()) b->CancelSelectBtnEffect();
}
void Looking(bool on) {
    if (Body* body = Body::TryInst()) body->SwitchLooking(on);
}
PlayerCamera* Camera() {
    return PlayerCamera::TryInst();
}
void PlayEffect(MusicPlayer::SeType type) {
    if (MusicPlayer* player = MusicPlayer::Inst()) player->PlaySE(type);
}
float ScaleNum() {
    Size* size = Size::TryInst();
    return size ? size->GetScaleNum() : 0.549f;
}
// Turns the pet to face the player: the horizontal angle to the camera's ground position, 0.01 s a degree.
Routine TurnToPlayer(platform::Transform* pet, MySimpleAnim* anim) {
    const glm::vec3 camera = CameraGroundPosition();
    co_await TurnToward(pet, anim, camera, HorizontalAngleTo(*pet, camera), AnimKey::Sitting_00_Loop);
}
int StomachNum() {
    return Stomach::Inst() ? Stomach::Inst()->GetStomachNum() : 0;
}

// What a care command has changed on screen and not yet put back. Each step of the command clears what it
// restores itself; whatever is still set when the routine ends (it was stopped at a wait) is put back here.
struct CareRestore {
    // A flag is set next to the change it stands for, with no co_await between them, and cleared
    // the same way once the change is undone. A flag forgotten at the start leaves the change on
    // screen after a stop; one left set after the undoing makes the destructor do it again.
    bool headerHidden = false;
    bool selectEffect = false;
    bool cameraClose = false;   // moved to the close position
    bool cameraLocked = false;  // controls off and the collider off
    bool looking = false;
    bool feedEffect = false;
    bool touchEffect = false;
    bool vibrating = false;
    bool sittingClip = false;  // an eating or lying clip plays instead of the resting one
    // These can be gone before the routine ends, so the destructor goes through Get() and skips
    // whatever comes back null.
    platform::Ref<platform::Object> food;
    platform::Ref<platform::Object> crumbs;
    platform::Ref<CommandCanvas> touchGuide;
    platform::Ref<MySimpleAnim> anim;

    // Not copyable, because a copy would run the same restoring a second time.
    CareRestore() = default;
    CareRestore(const CareRestore&) = delete;
    CareRestore& operator=(const CareRestore&) = delete;
    ~CareRestore() {
        if (platform::Object* f = food.Get()) platform::Destroy(f);
        if (platform::Object* c = crumbs.Get()) platform::Destroy(c);
        if (feedEffect) {
            if (FeedBtn* btn = FeedBtn::TryInst()) btn->InactivateEffect();
        }
        if (touchEffect) {
            if (TouchBtn* btn = TouchBtn::TryInst()) btn->InactivateEffect();
        }
        if (vibrating) {
            if (PlayerVibration* v = PlayerVibration::TryInst()) v->StopVibeLoop();
        }
        if (CommandCanvas* command = touchGuide.Get()) command->HideTouchGuide();
        if (PlayerCamera* cam = Camera(); cam && cameraLocked) {
            cam->cameraMode = CameraMode::normal;
            cam->ActivateCollider();
        }
        if (PlayerCamera* cam = Camera(); cam && cameraClose) cam->MoveToDefaultPosition(2.0f);
        if (selectEffect) CancelSelectEffect();
        if (headerHidden) HeaderShown(true);
        if (looking) Looking(false);
        if (MySimpleAnim* a = anim.Get(); a && sittingClip) a->CrossFade(AnimKey::Sitting_00_Loop);
    }
};

// Looked up when the command ends rather than held: the guard may run as the world is torn down.
void ReportEnd(platform::Multicast<const CareResult&> CareEvents::*ended, const CareResult& result) {
    platform::World* world = platform::World::Current();
    if (CareEvents* events = world ? world->TryGet<CareEvents>() : nullptr) (events->*ended).Invoke(result);
}

// The food spot is reachable when a complete path ends on the spot itself: Detour also calls a path
// complete when it ends on the mesh point nearest to a spot just off the mesh (inside a rock, say).
bool ReachesSpot(const platform::NavPath& path, const glm::vec3& spot) {
    // An empty path has no last corner to measure from, so it is refused before back() is called.
    // Height is left out of the gap: an end that is off by 0.03 in x and 0.03 in z is about 0.042
    // away and passes, while 0.04 and 0.04 make about 0.057 and fail.
    if (path.status != platform::NavPathStatus::PathComplete || path.corners.empty()) return false;
    glm::vec3 gap = path.corners.back() - spot;
    gap.y = 0.0f;
    return glm::length(gap) <= Eat::FoodSpotTolerance;
}

}  // namespace

Routine Eat::Play() {
    if (!simpleAnim) simpleAnim = MySimpleAnim::Inst();
    if (!agent) agent = Body::TryInst() ? Body::Inst()->agent : nullptr;
    platform::Transform& pet = GetTransform();
    CareResult result;
    // Declared before the restore guard, so it reports after everything was put back.
    platform::Defer reportEnd{[&result] { ReportEnd(&CareEvents::FeedingEnded, result); }};
    CareRestore restore;
    restore.anim = simpleAnim;
    GetWorld().Get<CareEvents>().FeedingBegun.Invoke();

    HeaderShown(false);
    restore.headerHidden = true;
    SelectEffect(BtnCanvas::ButtonType::Feed);
    restore.selectEffect = true;
    path = platform::NavPath{};
    if (BuildNavmesh* nav = BuildNavmesh::TryInst()) nav->Bake();
    co_await TurnToPlayer(&pet, simpleAnim.Get());

    const glm::vec3 foodPosition = pet.Position() + pet.Forward() * (ScaleNum() * 0.25f);
    // The path is asked of the mesh, not given to the agent: the pet does not walk to its food.
    if (agent) agent->ResetPath();
    co_await Wait::Seconds(0.5);

    const bool found = platform::NavMesh::CalculatePath(pet.Position(), foodPosition, path);
    if (!found || !ReachesSpot(path, foodPosition)) {
        if (agent) agent->ResetPath();
        co_return;
    }
    if (agent) agent->ResetPath();
    Looking(true);
    restore.looking = true;
    if (PlayerCamera* cam = Camera()) cam->MoveToMealPosition(1.5f, foodPosition);
    restore.cameraClose = true;
    co_await Wait::Seconds(2.0);

    platform::Object* placed = GetObject().Manager().Instantiate(foodTemplate);
    if (placed) {
        placed->GetTransform().SetPosition(foodPosition);
        placed->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
        // The rabbit eats with its mouth on its own centre line: the tip points back along it.
        if (Food* carrot = placed->GetComponent<Food>()) carrot->PointTipAt(pet.Position());
    }
    restore.food = placed;
    auto carrot = [&restore]() -> Food* {
        platform::Object* f = restore.food.Get();
        return f ? f->GetComponent<Food>() : nullptr;
    };
    auto crumble = [&restore, &carrot] {
        if (Food* food = carrot()) restore.crumbs = food->SpillCrumbs(restore.crumbs.Get());
    };
    auto removeFood = [&restore] {
        if (platform::Object* f = restore.food.Get()) platform::Destroy(f);
        restore.food.Reset();
    };

    if (StomachNum() == 100 && !DebugFlags::RabbitEatsWhenFull()) {
        co_await Wait::Seconds(3.0);
        // The guard puts everything back in the order the full rabbit's meal ends.
        if (agent) agent->ResetPath();
        co_return;
    }

    if (PlayerCamera* cam = Camera()) {
        cam->cameraMode = CameraMode::disableControll;
        cam->InactivateCollider();
    }
    restore.cameraLocked = true;
    const int before = StomachNum();
    co_await Wait::Seconds(1.0);

    Looking(false);
    restore.looking = false;
    if (simpleAnim) simpleAnim->CrossFade(AnimKey::Sitting_Eating_01);
    restore.sittingClip = true;
    if (FeedBtn* btn = FeedBtn::TryInst()) btn->ActivateEffect();
    restore.feedEffect = true;
    co_await Wait::Seconds(1.5);

    // Each bite takes a piece off the tip and scatters crumbs; the last one takes what is left.
    Stomach::Inst()->IncreaseStomachNum(10);
    PlayEffect(MusicPlayer::SeType::Munch);
    auto bite = [&carrot, &crumble](Food::Volume volume) {
        if (Food* food = carrot()) food->SelectCarrotVolume(volume);
        crumble();
    };
    bite(Food::Volume::middle);
    if (StomachNum() != 100) {
        co_await Wait::Seconds(1.5);
        Stomach::Inst()->IncreaseStomachNum(20);
        PlayEffect(MusicPlayer::SeType::Munch);
        bite(Food::Volume::small);
        co_await Wait::Seconds(1.5);
        if (StomachNum() != 100) {
            crumble();
            removeFood();
            co_await Wait::Seconds(1.0);
            Stomach::Inst()->IncreaseStomachNum(20);
            PlayEffect(MusicPlayer::SeType::Munch);
        }
    }
    if (simpleAnim) {
        MySimpleAnim* anim = simpleAnim.Get();
        co_await Wait::Until(*anim, [anim] { return anim->IsFinished(); });
    }

    if (FeedBtn* btn = FeedBtn::TryInst()) btn->InactivateEffect();
    restore.feedEffect = false;
    HeaderShown(true);
    restore.headerHidden = false;
    Looking(true);
    restore.looking = true;
    if (simpleAnim) simpleAnim->CrossFade(AnimKey::Sitting_00_Loop);
    restore.sittingClip = false;
    result.gained = StomachNum() - before;
    if (LovePoint* lp = LovePoint::TryInst()) {
        lp->IncreaseLovePointNum(result.gained);
        result.lovePoints = result.gained;
    }
    // Content a moment after the last bite, not on top of its munch.
    co_await Wait::Seconds(1.0);
    PlayEffect(MusicPlayer::SeType::Happy);
    co_await Wait::Seconds(2.0);

    if (PlayerCamera* cam = Camera()) cam->MoveToDefaultPosition(2.0f);
    restore.cameraClose = false;
    CancelSelectEffect();
    restore.selectEffect = false;
    if (PlayerCamera* cam = Camera()) cam->cameraMode = CameraMode::normal;
    removeFood();
    if (platform::Object* c = restore.crumbs.Get()) platform::Destroy(c);
    restore.crumbs.Reset();
    Looking(false);
    restore.looking = false;
    EventLog::Analytics("feeding");
    if (PlayerCamera* cam = Camera()) cam->ActivateCollider();
    restore.cameraLocked = false;
    result.completed = true;
}

// Only clears the flag. Play() notices at its next loop check, after the frame wait, and does the
// closing steps itself, so nothing is restored here.
void Touch::StopTouchMode(const std::string&) {
    isPlayingTouchMode = false;
}

Routine Touch::Play() {
    if (!simpleAnim) simpleAnim = MySimpleAnim::Inst();
    if (!agent) agent = Body::TryInst() ? Body::Inst()->agent : nullptr;
    platform::Transform& pet = GetTransform();
    CareResult result;
    platform::Defer reportEnd{[&result] { ReportEnd(&CareEvents::StrokingEnded, result); }};
    CareRestore restore;
    restore.anim = simpleAnim;
    GetWorld().Get<CareEvents>().StrokingBegun.Invoke();
    // Stopped in stroke mode, the next stroke starts from the beginning.
    platform::Defer leaveTouchMode{[this] { isPlayingTouchMode = false; }};

    HeaderShown(false);
    restore.headerHidden = true;
    if (PlayerCamera* cam = Camera()) cam->cameraMode = CameraMode::disableControll;
    SelectEffect(BtnCanvas::ButtonType::Touch);
    restore.selectEffect = true;
    if (PlayerCamera* cam = Camera()) cam->InactivateCollider();
    restore.cameraLocked = true;
    Looking(true);
    restore.looking = true;
    co_await TurnToPlayer(&pet, simpleAnim.Get());

    if (PlayerCamera* cam = Camera()) cam->MoveToClosePosition(1.5f);
    restore.cameraClose = true;
    co_await Wait::Seconds(0.5);

    if (GetWorld().Rng().Range(0, 100) < 30) {
        Looking(false);
        restore.looking = false;
        restore.sittingClip = true;
        co_await PlayToEnd(simpleAnim.Get(), AnimKey::Trans_Sitting_to_Lying);
        if (simpleAnim) simpleAnim->CrossFade(AnimKey::Lying_00_Loop);
    }

    if (PlayerCamera* cam = Camera()) cam->cameraMode = CameraMode::touch;
    // Held from the start of stroke mode to its end, and gone with the canvas if that goes first.
    platform::Ref<CommandCanvas> command = CommandCanvas::TryInst();
    if (CommandCanvas* canvas = command.Get()) {
        canvas->ShowBackBtn();
        // Subscribed each time stroke mode starts, as the back button expects; stopping twice does nothing
        // more.
        canvas->BackBtnCompleteHandler.Add(*this, [this](const std::string& text) { StopTouchMode(text); });
        canvas->ShowTouchGuide(3.0f);
        restore.touchGuide = canvas;
    }
    double strokeTime = 0.0;
    isPlayingTouchMode = true;
    const int before = Feeling::Inst() ? Feeling::Inst()->GetFeelingNum() : 0;
    int hearts = 0;

    while (isPlayingTouchMode) {
        PlayerCamera* cam = Camera();
        if (cam && cam->IsTouching) {
            if (PlayerVibration* v = PlayerVibration::TryInst()) v->StartVibeLoop();
            restore.vibrating = true;
            if (TouchBtn* btn = TouchBtn::TryInst()) btn->ActivateEffect();
            restore.touchEffect = true;
            strokeTime += GetWorld().Time().deltaTime;
            if (strokeTime > 2.0) {
                // Love with the first heart; a content sound with every third after it, not each one.
                if (hearts++ % 3 == 0)
                    PlayEffect(hearts == 1 ? MusicPlayer::SeType::Love : MusicPlayer::SeType::Happy);
                if (EffectHolder* effects = EffectHolder::TryInst()) effects->ShowHeart();
                if (Feeling* feeling = Feeling::Inst()) feeling->IncreaseFeelingNum(30);
                strokeTime = 0.0;
            }
        } else {
            if (TouchBtn* btn = TouchBtn::TryInst()) btn->InactivateEffect();
            restore.touchEffect = false;
            if (PlayerVibration* v = PlayerVibration::TryInst()) v->StopVibeLoop();
            restore.vibrating = false;
        }
        co_await Wait::Frame();
    }

    if (!platform::Platform::IsAndroid()) {
        if (PlayerVibration* v = PlayerVibration::TryInst()) v->StopVibeLoop();
    }
    restore.vibrating = false;
    if (TouchBtn* btn = TouchBtn::TryInst()) btn->InactivateEffect();
    restore.touchEffect = false;
    if (CommandCanvas* canvas = command.Get()) canvas->HideTouchGuide();
    restore.touchGuide.Reset();
    if (PlayerCamera* cam = Camera()) cam->cameraMode = CameraMode::normal;
    HeaderShown(true);
    restore.headerHidden = false;
    Looking(true);
    if (simpleAnim) simpleAnim->CrossFade(AnimKey::Sitting_00_Loop);
    restore.sittingClip = false;
    const int gained = (Feeling::Inst() ? Feeling::Inst()->GetFeelingNum() : 0) - before;
    result.gained = gained;
    if (gained > 0) {
        if (LovePoint* lp = LovePoint::TryInst()) {
            lp->IncreaseLovePointNum(gained);
            result.lovePoints = gained;
        }
        co_await Wait::Seconds(2.0);
    } else {
        co_await Wait::Seconds(0.5);
    }
    if (PlayerCamera* cam = Camera()) cam->MoveToDefaultPosition(2.0f);
    restore.cameraClose = false;
    CancelSelectEffect();
    restore.selectEffect = false;
    EventLog::Analytics("touching");
    if (PlayerCamera* cam = Camera()) cam->ActivateCollider();
    restore.cameraLocked = false;
    result.completed = true;
}

}  // namespace quill
