// Level: the stored, observable level, the love points each level needs, and the level-up sequence with its
// reward dialog.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "foundation/subscribe_value.h"
#include "platform/scene/ref.h"
#include "platform/scene/singleton_component.h"

namespace quill::platform {
struct Sprite;
struct Template;
}  // namespace quill::platform

namespace quill {

class Level : public platform::SingletonComponent<Level> {
public:
    // The highest level with an entry; its need works as the cap.
    static constexpr int LastTableLevel = 129;
    static constexpr const char* RewardItemSpritePath = "Images/PieceGift";

    Level();

    SubscribeValue<int> levelNum;
    // Love points needed to leave level n, for n = 0 .. 129.
    std::map<int, int> needLovePointDictionary;
    // The reward dialog's template; the shared "ItemDialog" when not set.
    const platform::Template* dialogTemplate = nullptr;
    platform::Ref<platform::Object> itemDialog;

    int GetCurrentLevel() const { return levelNum.Value(); }
    // The table's entry; a level past the table needs what its last level needs.
    int GetNeedLovePoint(int level) const;
    // Spends the current level's need and raises the level by one.
    void LevelUp();
    void SubscribeAction(const platform::Component& owner, std::function<void(int)> callback) {
        levelNum.AddSubscriber(owner, std::move(callback));
    }
    static void SaveLevelNum(int level);
    void NotifiedLevelUpEvent(int level);
    std::shared_ptr<platform::Sprite> GetRewardItemSprite() const;
    void ShowItemDialog();
    void ReceiveItemDialogClose(const std::string& result);
    void ProvideItemReward();
    // A new game: level 0, saved like any write (no show plays for it).
    void ResetLevelNum();

protected:
    void OnSingletonCreate() override;

private:
    platform::Routine PlayLevelUpEvent(int level);
    bool resetting_ = false;
};

}  // namespace quill
