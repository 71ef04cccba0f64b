// GiftEvent and GiftBox: the gift event in the garden, where the rabbit stands before three boxes, the player
// taps one, and its gift is handed out once the dialog that shows it is closed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/enum/enum_names.h"
#include "platform/routine/routine.h"
#include "platform/scene/ref.h"
#include "platform/scene/singleton_component.h"
#include "platform/scene/template.h"

namespace quill::platform {
class Object;
struct Sprite;
}  // namespace quill::platform

namespace quill {

class GiftEventCamera;
class ItemDialog;
class PlayerCamera;
enum class CameraMode : int32_t;

enum class GiftKey : int32_t { left = 0, center = 1, right = 2 };
inline constexpr auto GiftKeyNames = platform::MakeEnumNames<GiftKey>("left", "center", "right");
constexpr const auto& NamesOf(GiftKey) {
    return GiftKeyNames;
}

enum class GiftResultKey : int32_t { Great = 0, Good = 1, Normal = 2 };
inline constexpr auto GiftResultKeyNames = platform::MakeEnumNames<GiftResultKey>("Great", "Good", "Normal");
constexpr const auto& NamesOf(GiftResultKey) {
    return GiftResultKeyNames;
}

// On each box; the box's object is tagged "Gift" and lies on the gift layer.
class GiftBox : public platform::Component {
public:
    GiftKey giftKey = GiftKey::left;
    // The box's look, built under it the first time it is shown: a garden that opens no gift loads none.
    platform::Template modelTemplate;

    GiftKey GetGiftKey() const { return giftKey; }
    void EnsureModel();

private:
    bool modelBuilt_ = false;
};

class GiftEvent : public platform::SingletonComponent<GiftEvent> {
public:
    static constexpr const char* GiftTag = "Gift";
    static constexpr float ItemDialogDelay = 1.5f;
    static constexpr float EffectLifetime = 1.0f;
    // The burst starts this far (metres) along the box's up direction from its base: above the lid, so it
    // opens in front of the rabbit.
    static constexpr float EffectLift = 0.25f;
    // The first events ever (the count includes the one being played) always give the best gift.
    static constexpr int GuaranteedGreatEvents = 2;
    static constexpr int NormalRate = 33;
    static constexpr int GoodRate = 50;
    static constexpr int GreatPiecePoints = 3;
    static constexpr int GoodPiecePoints = 1;
    static constexpr int NormalLovePoints = 10;

    std::vector<platform::Ref<GiftBox>> giftBoxes;
    platform::Ref<GiftEventCamera> giftEventCamera;
    platform::Ref<platform::Object> petPosition;
    platform::Ref<platform::Object> centerGiftPosition;
    GiftKey selectedGiftKey = GiftKey::left;
    platform::Template effectTemplate;
    // Empty: the shared "ItemDialog" template.
    platform::Template itemDialogTemplate;
    platform::Ref<ItemDialog> itemDialog;
    bool IsSelectedGiftKey = false;
    bool ItemDialogIsClosed = false;
    bool IsPlayingEvent = false;
    const std::vector<GiftResultKey> allGiftResults{GiftResultKey::Great, GiftResultKey::Good,
                                                    GiftResultKey::Normal};

    // Starts the event on this component; ignored while one plays.
    void Play(bool byAds);
    void UpdateGiftBtnStatus();
    void HideGiftBoxes();
    static int GetCountOfPlayGiftEvent();
    static void AddCountOfPlayGiftEvent();
    GiftResultKey JudgeGiftResult() const;
    std::shared_ptr<platform::Sprite> GetGiftSprite(GiftResultKey result) const;
    static void ProvideGiftReward(GiftResultKey result);
    void PlaySelectEffect();
    void RemoveEffect(platform::Object* effect, float delay);
    void ShowItemDialog(std::shared_ptr<platform::Sprite> sprite, float delayDuration);
    void ReceiveItemDialogClose(const std::string& result);
    void SetSelectedGiftKey(GiftKey key);
    glm::vec3 GetCenterGiftPosition() const;

protected:
    void OnFirstRun() override;
    void OnForeground() override;

private:
    platform::Routine PlayEvent(bool byAds);
    platform::Routine RemoveEffectLater(platform::Ref<platform::Object> effect, float delay);
    void ShowGiftBoxes(bool shown);
    // The gift camera off, the garden's on again with its control mode as before the event.
    void RestoreCameras(const platform::Ref<PlayerCamera>& playerCamera, CameraMode mode);
};

}  // namespace quill
