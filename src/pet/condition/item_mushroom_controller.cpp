// The field items' placing, regrowth over time away and picking.
#include "pet/condition/item_mushroom_controller.h"

#include <algorithm>
#include <string>
#include <utility>

#include <glm/vec3.hpp>

#include "audio/music_player.h"
#include "foundation/elapsed_time.h"
#include "foundation/math_utils.h"
#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "platform/device/platform.h"
#include "platform/physics/collider.h"
#include "platform/random/random.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/time/device_clock.h"
#include "platform/tween/transform_tweens.h"
#include "progression/love_point.h"

namespace quill {

using platform::Object;
using platform::Routine;
using platform::Wait;

// Keeps two stored counters, items picked and seconds away, which decide how many items the next
// fill places. SetItems adds the latest absence and starts PlaceItems, which spreads the items
// over shuffled spots across frames. A tap arrives in TouchedItem, which raises the picked count
// at once and leaves the points and the effect's removal to delayed routines. A full crop sets
// both counters back to 0.
int ItemMushroomController::numberOfObtainedItem() {
    return PlayerPrefs::GetInt(PlayerPrefsKeys::numberOfObtainedCarrot, 0);
}
void ItemMushroomController::SetNumberOfObtainedItem(int value) {
    PlayerPrefs::SetInt(PlayerPrefsKeys::numberOfObtainedCarrot, value);
    PlayerPrefs::Save();
}
int ItemMushroomController::elapsedSecondsOfPlacedItem() {
    return PlayerPrefs::GetInt(PlayerPrefsKeys::elapsedSecondsOfPlacedCarrotItem, 0);
}
void ItemMushroomController::SetElapsedSecondsOfPlacedItem(int value) {
    PlayerPrefs::SetInt(PlayerPrefsKeys::elapsedSecondsOfPlacedCarrotItem, value);
    PlayerPrefs::Save();
}

void ItemMushroomController::OnSingletonCreate() {
    // Comes before SetItems, since PlaceItems draws its spots from this list and places nothing
    // when it is empty.
    for (const auto& child : GetObject().Children()) itemPositionCandidates.emplace_back(child.get());
    // On Android the platform's start-up return to the foreground fills the field instead.
    const platform::PlatformKind kind = platform::Platform::Current();
    if (kind != platform::PlatformKind::Android && kind != platform::PlatformKind::Editor) SetItems();
}

void ItemMushroomController::OnForeground() {
    for (const auto& item : existsItems) {
        if (Object* o = item.Get()) platform::Destroy(o);
    }
    existsItems.clear();
    SetItems();
}

void ItemMushroomController::SetItems() {
    // The sum saturates instead of wrapping, so a huge absence still counts as a full crop and not
    // as a negative time.
    const int total =
        SaturateToInt(SaturatingAdd(elapsedSecondsOfPlacedItem(), ElapsedTime::GetElapsedTimeFromLastPlay()));
    SetElapsedSecondsOfPlacedItem(total);
    // With 12 as the maximum and 5 picked, 1000 s stored plus 800 s away makes 1800 and places 7
    // items; one second more makes 1801 and places all 12.
    if (total <= FullCropAwaySeconds) {
        StartRoutine(PlaceItems(maxNumberOfItem - numberOfObtainedItem()));
        return;
    }
    StartRoutine(PlaceItems(maxNumberOfItem));
    SetElapsedSecondsOfPlacedItem(0);
    SetNumberOfObtainedItem(0);
}

Routine ItemMushroomController::PlaceItems(int amount) {
    // A generator of its own, seeded from the clock, so a refill leaves the world's random draws (the
    // rabbit's and the camera's start places, the acts) as they were.
    platform::Random random(static_cast<uint64_t>(GetWorld().Clock().NowUnixNanos()));
    // Each candidate draws a key in [0, count); a stable sort keeps equal keys in child order.
    const int count = static_cast<int>(itemPositionCandidates.size());
    std::vector<std::pair<int, platform::Ref<Object>>> keyed;
    keyed.reserve(itemPositionCandidates.size());
    // For three spots, keys 2, 0, 2 give the order second, first, third.
    for (const auto& spot : itemPositionCandidates) keyed.emplace_back(random.Range(0, count), spot);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The scene provides at least maxNumberOfItem spots; a shorter list fills what it has.
    const int placed = std::min(amount, count);
    for (int i = 0; i < placed; ++i) {
        Object* spot = keyed[static_cast<size_t>(i)].second.Get();
        // A spot that has gone is skipped, not replaced by a later one, so the fill ends one item
        // short.
        if (!spot) continue;
        const glm::vec3 position = spot->GetTransform().Position();
        // Draws 0 and 1 out of 0 to 99 are golden, which makes 2 percent.
        const bool golden = random.Range(0, 100) < GoldenRate;
        const platform::Template* tmpl = &goldenMushroomTemplate;
        if (!golden) {
            if (itemTemplates.empty()) continue;
            tmpl =
                &itemTemplates[static_cast<size_t>(random.Range(0, static_cast<int>(itemTemplates.size())))];
        }
        Object* item = GetWorld().Scenes().Instantiate(*tmpl);
        // TouchedItem tells a golden item by this name alone, so renaming an instance changes what
        // it pays.
        item->SetName(golden ? GoldenInstanceName : "FieldItem_" + std::to_string(i + 1));
        item->GetTransform().SetPosition(position);
        existsItems.emplace_back(item);
        co_await Wait::Frame();
    }
}

void ItemMushroomController::TouchedItem(Object& item) {
    if (!item.CompareTag(ItemTag)) return;
    if (MusicPlayer* music = MusicPlayer::Inst()) music->PlaySE(MusicPlayer::SeType::GetItemCarrot);
    // Switched off before the punch starts, so the camera's ray cannot hit the item again and pay
    // twice while it is still animating.
    for (platform::Collider* collider : item.GetComponentsInChildren<platform::Collider>(true)) {
        collider->SetEnabled(false);
    }
    platform::Transform& t = item.GetTransform();
    Object* effect = GetWorld().Scenes().Instantiate(starEffectTemplate);
    effect->GetTransform().SetPosition(t.Position() + t.Up() * EffectRaise);
    const bool golden = item.Name() == GoldenInstanceName;
    // The routine runs on this controller, not on the item, which is destroyed when its
    // half-second punch completes.
    StartRoutine(AddPoint(golden ? GoldenPoint : NormalPoint));
    const glm::vec3 punch = golden ? glm::vec3(0.5f, 1.8f, 0.0f) : glm::vec3(0.8f, 1.1f, 0.0f);
    Object* picked = &item;
    platform::DoPunchScale(t, punch, 0.5f, 10, 1.0f).OnComplete([picked] { platform::Destroy(picked); });
    StartRoutine(RemoveEffect(effect));
    // Counted at the tap, not when the points arrive, so a refill short of a full crop already
    // leaves this item out.
    SetNumberOfObtainedItem(SaturateToInt(static_cast<int64_t>(numberOfObtainedItem()) + 1));
}

Routine ItemMushroomController::AddPoint(int amount) {
    co_await Wait::Seconds(PointDelaySeconds);
    if (LovePoint* love = LovePoint::TryInst()) love->IncreaseLovePointNum(amount);
}

Routine ItemMushroomController::RemoveEffect(Object* effect) {
    co_await Wait::Seconds(EffectSeconds);
    platform::Destroy(effect);
}

std::vector<Object*> ItemMushroomController::StandingItems() const {
    std::vector<Object*> out;
    for (const auto& item : existsItems) {
        // A picked item is still returned until its punch ends, because picking does not take it
        // out of existsItems.
        if (Object* o = item.Get()) out.push_back(o);
    }
    return out;
}

}  // namespace quill
