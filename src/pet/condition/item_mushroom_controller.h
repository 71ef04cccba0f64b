// ItemMushroomController: the field items (carrots, radishes, mushrooms and the rare golden mushroom) that
// grow at fixed spots of the garden, come back while the player is away, and pay love points when picked.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/routine/routine.h"
#include "platform/scene/ref.h"
#include "platform/scene/singleton_component.h"
#include "platform/scene/template.h"

namespace quill {

class ItemMushroomController : public platform::SingletonComponent<ItemMushroomController> {
public:
    // What the camera's tap query and the golden check look for on an instance.
    static constexpr const char* ItemTag = "ItemMashroom";
    static constexpr const char* GoldenInstanceName = "GoldMash(Clone)";
    static constexpr int GoldenRate = 2;                  // percent of placed items
    static constexpr int64_t FullCropAwaySeconds = 1800;  // more than this away in total: a full crop
    static constexpr int NormalPoint = 1;
    static constexpr int GoldenPoint = 15;
    static constexpr float PointDelaySeconds = 0.5f;
    static constexpr float EffectSeconds = 1.0f;
    static constexpr float EffectRaise = 0.25f;  // metres along the item's up direction

    // Items placed since creation; entries are empty once their item is gone.
    std::vector<platform::Ref<platform::Object>> existsItems;
    // The spots items stand at: this object's direct children, in child order.
    std::vector<platform::Ref<platform::Object>> itemPositionCandidates;
    std::vector<platform::Template> itemTemplates;
    platform::Template goldenMushroomTemplate;
    platform::Template starEffectTemplate;
    int maxNumberOfItem = 12;

    // Items picked since the last full crop; read and flushed at every use.
    static int numberOfObtainedItem();
    static void SetNumberOfObtainedItem(int value);
    // Time away in seconds added up since the last full crop; read and flushed at every use.
    static int elapsedSecondsOfPlacedItem();
    static void SetElapsedSecondsOfPlacedItem(int value);

    // Adds the time away, then places what is not picked yet, or a full crop after more than
    // FullCropAwaySeconds away in total.
    void SetItems();
    // Places `amount` items at shuffled spots, one a frame; 0 or less places nothing.
    platform::Routine PlaceItems(int amount);
    // The player tapped `item` (the camera hands over what its ray hit).
    void TouchedItem(platform::Object& item);
    platform::Routine AddPoint(int amount);
    platform::Routine RemoveEffect(platform::Object* effect);

    // The items standing now, in placement order.
    std::vector<platform::Object*> StandingItems() const;

protected:
    void OnSingletonCreate() override;
    void OnForeground() override;
};

}  // namespace quill
