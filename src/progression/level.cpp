// The level table, the level-up and the reward that follows the garden's new object.
#include "progression/level.h"

#include <algorithm>
#include <string>

#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "garden_ui/header_canvas.h"
#include "garden_ui/item_dialog.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "progression/garden_object_controller.h"
#include "progression/love_point.h"
#include "progression/puzzle_point.h"
#include "services/event_log.h"

namespace quill {
namespace {

// Keeps the player's level as an observable value, loaded from PlayerPrefs and saved when it
// changes. LevelUp spends love points and then sets levelNum; its subscribers store the level and
// start the level-up routine. That routine waits for the garden's show of the new object, then
// opens the item dialog, and closing the dialog pays one puzzle point. The needs are written as
// ranges, which the constructor expands into a map with one entry per level.
struct NeedRange {
    int first, last, points;
};
// Both ends of a range are inclusive: {21, 25, 200} gives levels 21 to 25 a need of 200. The
// ranges must cover 0 to LastTableLevel without a gap, because GetNeedLovePoint dereferences its
// lookup unchecked.
constexpr NeedRange NeedTable[] = {
    {0, 9, 50},        {10, 19, 100},        {20, 20, 150},     {21, 25, 200},     {26, 30, 250},
    {31, 39, 300},     {40, 43, 500},        {44, 49, 600},     {50, 69, 700},     {70, 77, 1000},
    {78, 79, 1500},    {80, 89, 2000},       {90, 95, 3000},    {96, 99, 4000},    {100, 103, 5000},
    {104, 105, 6000},  {106, 107, 7000},     {108, 108, 8000},  {109, 109, 9000},  {110, 119, 10000},
    {120, 123, 15000}, {124, 124, 20000},    {125, 125, 30000}, {126, 126, 40000}, {127, 127, 50000},
    {128, 128, 60000}, {129, 129, 20000000},
};

}  // namespace

Level::Level() {
    for (const NeedRange& r : NeedTable) {
        for (int level = r.first; level <= r.last; ++level) needLovePointDictionary[level] = r.points;
    }
}

void Level::OnSingletonCreate() {
    // Replaces the whole SubscribeValue, so the subscribers are added after it. A negative stored
    // level starts as 0.
    levelNum = SubscribeValue<int>(std::max(PlayerPrefs::GetInt(PlayerPrefsKeys::level, 0), 0));
    levelNum.AddUnownedSubscriber(&Level::SaveLevelNum);
    levelNum.AddSubscriber(*this, [this](int level) { NotifiedLevelUpEvent(level); });
}

int Level::GetNeedLovePoint(int level) const {
    // Level 200 reads the entry of 129, and level -3 the entry of 0, so the lookup finds an entry
    // for any int.
    auto it = needLovePointDictionary.find(std::clamp(level, 0, LastTableLevel));
    return it->second;
}

void Level::SaveLevelNum(int level) {
    PlayerPrefs::SetInt(PlayerPrefsKeys::level, level);
    PlayerPrefs::Save();
}

void Level::LevelUp() {
    const int level = GetCurrentLevel();
    // The need is that of the level being left: going from 9 to 10 costs 50, not 100. Spending
    // comes before the raise, so the level's subscribers already read the reduced balance.
    if (LovePoint* lovePoint = LovePoint::Inst()) lovePoint->DecreaseLovePointNum(GetNeedLovePoint(level));
    levelNum.SetValue(level + 1);
    EventLog::Analytics(platform::AnalyticsNames::EventLevelUp, platform::AnalyticsNames::ParameterLevel,
                        std::to_string(level + 1));
}

void Level::ResetLevelNum() {
    resetting_ = true;
    // Clears the flag on every way out of the scope; left set, it would mute the show of later
    // level-ups.
    platform::Defer done{[this] { resetting_ = false; }};
    levelNum.SetValue(0);
    if (GardenObjectController* garden = GardenObjectController::TryInst()) garden->ShowObjectsForLevel(0);
}

void Level::NotifiedLevelUpEvent(int level) {
    if (resetting_ || level <= 0) return;
    StartRoutine(PlayLevelUpEvent(level));
}

platform::Routine Level::PlayLevelUpEvent(int level) {
    if (GardenObjectController* garden = GardenObjectController::TryInst()) {
        // One show at a time: a level-up tapped during another's show waits for it, so each object gets its
        // whole camera shot and the rewards come in order.
        co_await platform::Wait::While(*garden, [garden] { return garden->IsShowing(); });
        // Awaited to its end, so the dialog does not cover the show. Without a garden controller
        // the dialog opens at once.
        co_await garden->ActivateGardenObject(level);
    }
    ShowItemDialog();
}

std::shared_ptr<platform::Sprite> Level::GetRewardItemSprite() const {
    return GetWorld().GetResources().LoadSprite(RewardItemSpritePath);
}

void Level::ShowItemDialog() {
    const platform::Template* tmpl =
        dialogTemplate ? dialogTemplate : GetWorld().GetResources().LoadTemplate(ItemDialog::ItemDialogName);
    PageCanvas* page = PageCanvas::Inst();
    if (!tmpl || !page) return;
    platform::Object* dialogObject = GetWorld().Scenes().Instantiate(*tmpl, &page->GetObject());
    itemDialog = dialogObject;
    auto* dialog = dialogObject->GetComponent<ItemDialog>();
    if (!dialog) {
        platform::log::Error("Level: the reward dialog template has no ItemDialog");
        return;
    }
    dialog->SetItemSprite(GetRewardItemSprite());
    dialog->CloseBtnCompleteHandler.Add(*this, [this](const std::string& r) { ReceiveItemDialogClose(r); });
    dialog->StartRoutine(dialog->DelayShowDialog(0.0f));
}

// The result is ignored: closing the dialog pays the reward whatever it says.
void Level::ReceiveItemDialogClose(const std::string&) {
    ProvideItemReward();
}

void Level::ProvideItemReward() {
    ProvidePuzzlePoint(1);
}

}  // namespace quill
