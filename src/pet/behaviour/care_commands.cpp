// Feeding and stroking.
#include "pet/behaviour/care_commands.h"

#include "debug/debug_flags.h"
#include "garden_ui/btn_canvas.h"
#include "garden_ui/command_canvas.h"
#include "garden_ui/header_canvas.h"
#include "garden_ui/player_camera.h"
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

}  // namespace

Routine Eat::Play() {
    if (!simpleAnim) simpleAnim = MySimpleAnim::Inst();
    if (!agent) agent = Body::TryInst() ? Body::Inst()->agent : nullptr;
    platform::Transform& pet = GetTransform();

    HeaderShown(false);
    SelectEffect(BtnCanvas::ButtonType::Feed);
    path = platform::NavPath{};
    if (BuildNavmesh* nav = BuildNavmesh::TryInst()) nav->Bake();
    co_await TurnToPlayer(&pet, simpleAnim);

    const glm::vec3 foodPosition = pet.Position() + pet.Forward() * (ScaleNum() * 0.25f);
    if (agent) agent->SetDestination(foodPosition);
    co_await Wait::Seconds(0.5);

    const bool found = platform::NavMesh::CalculatePath(pet.Position(), foodPosition, path);
    if (!found || !agent || agent->pathStatus() != platform::NavPathStatus::PathComplete) {
        if (agent) agent->ResetPath();
        CancelSelectEffect();
        HeaderShown(true);
        co_return;
    }
    agent->ResetPath();
    Looking(true);
    if (PlayerCamera* cam = Camera()) cam->MoveToClosePosition(1.5f);
    co_await Wait::Seconds(2.0);

    platform::Object* food = GetObject().Manager().Instantiate(foodTemplate);
    if (food) {
        food->GetTransform().SetPosition(foodPosition);
        food->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
    }
    auto removeFood = [&food] {
        if (food) platform::Destroy(food);
        food = nullptr;
    };

    if (StomachNum() == 100 && !DebugFlags::RabbitEatsWhenFull()) {
        co_await Wait::Seconds(3.0);
        CancelSelectEffect();
        removeFood();
        Looking(false);
        HeaderShown(true);
        if (PlayerCamera* cam = Camera()) cam->MoveToDefaultPosition(2.0f);
        agent->ResetPath();
        co_return;
    }

    if (PlayerCamera* cam = Camera()) {
        cam->cameraMode = CameraMode::disableControll;
        cam->InactivateCollider();
    }
    const int before = StomachNum();
    co_await Wait::Seconds(1.0);

    Looking(false);
    if (simpleAnim) simpleAnim->CrossFade(AnimKey::Sitting_Eating_01);
    if (FeedBtn* btn = FeedBtn::TryInst()) btn->ActivateEffect();
    co_await Wait::Seconds(1.5);

    Food* carrot = food ? food->GetComponent<Food>() : nullptr;
    Stomach::Inst()->IncreaseStomachNum(10);
    if (carrot) carrot->SelectCarrotVolume(Food::Volume::middle);
    if (StomachNum() != 100) {
        co_await Wait::Seconds(1.5);
        Stomach::Inst()->IncreaseStomachNum(20);
        if (carrot) carrot->SelectCarrotVolume(Food::Volume::small);
        co_await Wait::Seconds(1.5);
        if (StomachNum() != 100) {
            removeFood();
            carrot = nullptr;
            co_await Wait::Seconds(1.0);
            Stomach::Inst()->IncreaseStomachNum(20);
        }
    }
    if (simpleAnim) {
        MySimpleAnim* anim = simpleAnim;
        co_await Wait::Until([anim] { return anim->IsFinished(); });
    }

    if (FeedBtn* btn = FeedBtn::TryInst()) btn->InactivateEffect();
    HeaderShown(true);
    Looking(true);
    if (simpleAnim) simpleAnim->CrossFade(AnimKey::Sitting_00_Loop);
    if (LovePoint* lp = LovePoint::TryInst()) lp->IncreaseLovePointNum(StomachNum() - before);
    co_await Wait::Seconds(3.0);

    if (PlayerCamera* cam = Camera()) cam->MoveToDefaultPosition(2.0f);
    CancelSelectEffect();
    if (PlayerCamera* cam = Camera()) cam->cameraMode = CameraMode::normal;
    removeFood();
    Looking(false);
    EventLog::Analytics("feeding");
    if (PlayerCamera* cam = Camera()) cam->ActivateCollider();
}

void Touch::StopTouchMode(const std::string&) {
    isPlayingTouchMode = false;
}

Routine Touch::Play() {
    if (!simpleAnim) simpleAnim = MySimpleAnim::Inst();
    if (!agent) agent = Body::TryInst() ? Body::Inst()->agent : nullptr;
    platform::Transform& pet = GetTransform();

    HeaderShown(false);
    if (PlayerCamera* cam = Camera()) cam->cameraMode = CameraMode::disableControll;
    SelectEffect(BtnCanvas::ButtonType::Touch);
    if (PlayerCamera* cam = Camera()) cam->InactivateCollider();
    Looking(true);
    co_await TurnToPlayer(&pet, simpleAnim);

    if (PlayerCamera* cam = Camera()) cam->MoveToClosePosition(1.5f);
    co_await Wait::Seconds(0.5);

    if (GetWorld().Rng().Range(0, 100) < 30) {
        Looking(false);
        co_await PlayToEnd(simpleAnim, AnimKey::Trans_Sitting_to_Lying);
        if (simpleAnim) simpleAnim->CrossFade(AnimKey::Lying_00_Loop);
    }

    if (PlayerCamera* cam = Camera()) cam->cameraMode = CameraMode::touch;
    CommandCanvas* command = CommandCanvas::TryInst();
    if (command) {
        command->ShowBackBtn();
        // Subscribed each time stroke mode starts, as the back button expects; stopping twice does nothing
        // more.
        command->BackBtnCompleteHandler.Add([this](const std::string& text) { StopTouchMode(text); });
        command->ShowTouchGuide(3.0f);
    }
    double strokeTime = 0.0;
    isPlayingTouchMode = true;
    const int before = Feeling::Inst() ? Feeling::Inst()->GetFeelingNum() : 0;
    bool lovePlayed = false;

    while (isPlayingTouchMode) {
        PlayerCamera* cam = Camera();
        if (cam && cam->IsTouching) {
            if (PlayerVibration* v = PlayerVibration::TryInst()) v->StartVibeLoop();
            if (TouchBtn* btn = TouchBtn::TryInst()) btn->ActivateEffect();
            strokeTime += GetWorld().Time().deltaTime;
            if (strokeTime > 2.0) {
                if (!lovePlayed) {
                    EventLog::SoundEffect("Love");
                    lovePlayed = true;
                }
                if (EffectHolder* effects = EffectHolder::TryInst()) effects->ShowHeart();
                if (Feeling* feeling = Feeling::Inst()) feeling->IncreaseFeelingNum(30);
                strokeTime = 0.0;
            }
        } else {
            if (TouchBtn* btn = TouchBtn::TryInst()) btn->InactivateEffect();
            if (PlayerVibration* v = PlayerVibration::TryInst()) v->StopVibeLoop();
        }
        co_await Wait::Frame();
    }

    if (!platform::Platform::IsAndroid()) {
        if (PlayerVibration* v = PlayerVibration::TryInst()) v->StopVibeLoop();
    }
    if (TouchBtn* btn = TouchBtn::TryInst()) btn->InactivateEffect();
    if (command) command->HideTouchGuide();
    if (PlayerCamera* cam = Camera()) cam->cameraMode = CameraMode::normal;
    HeaderShown(true);
    Looking(true);
    if (simpleAnim) simpleAnim->CrossFade(AnimKey::Sitting_00_Loop);
    const int gained = (Feeling::Inst() ? Feeling::Inst()->GetFeelingNum() : 0) - before;
    if (gained > 0) {
        if (LovePoint* lp = LovePoint::TryInst()) lp->IncreaseLovePointNum(gained);
        co_await Wait::Seconds(2.0);
    } else {
        co_await Wait::Seconds(0.5);
    }
    if (PlayerCamera* cam = Camera()) cam->MoveToDefaultPosition(2.0f);
    CancelSelectEffect();
    EventLog::Analytics("touching");
    if (PlayerCamera* cam = Camera()) cam->ActivateCollider();
}

}  // namespace quill
