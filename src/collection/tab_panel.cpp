// TabPanel and the five panels: what is selected, and what a tap chooses.
#include "collection/tab_panel.h"

#include <algorithm>

#include "audio/garden_bgm_manager.h"
#include "collection/collection_thumbnail.h"
#include "collection/flight/flight_object_manager.h"
#include "pet/body/body.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"
#include "progression/item_manager.h"

namespace quill {

// Shows which items of a collection tab are owned and selected, and turns taps into changes in the
// garden. Enabling gathers the thumbnails from the direct children first, since the setup that
// follows and later taps both walk that list. Setup marks each thumbnail by asking IsSelectedKey.
// The single-choice panels answer that from CurrentChoice and act through Choose and Unchoose,
// while the flight panel lets many be on at once and works from the list of switched-off keys.
void TabPanel::OnEnable() {
    collectionThumbnails.clear();
    for (const auto& child : GetObject().Children()) {
        auto* thumbnail = child->GetComponent<CollectionThumbnail>();
        if (!thumbnail) {
            platform::log::Error("TabPanel {}: child {} has no CollectionThumbnail", GetObject().Name(),
                                 child->Name());
            continue;
        }
        collectionThumbnails.push_back(thumbnail);
    }
    SetupMyCollection(ItemManager::GetMyItemKeys());
}

void TabPanel::SetupMyCollection(const std::vector<Item::ItemKey>& myItemKeys) {
    for (const auto& ref : collectionThumbnails) {
        CollectionThumbnail* thumbnail = ref.Get();
        if (!thumbnail) continue;
        // The owned test also guards the selected mark: the flight panel counts any key missing
        // from its switched-off list as selected, which would otherwise include items the player
        // lacks.
        const bool owned = std::ranges::find(myItemKeys, thumbnail->itemKey) != myItemKeys.end();
        thumbnail->Setup(owned, owned && IsSelectedKey(thumbnail->itemKey));
    }
}

void TabPanel::TapCloseBtn() {
    platform::Destroy(&GetObject());
}

// One pass clears every other mark and toggles the tapped one. With A selected, tapping B unmarks
// A, marks B and calls Choose(B); Unchoose is not called for A, so Choose has to replace the
// earlier choice itself. Tapping B again leaves nothing chosen.
void SingleChoicePanel::TappedThumbnail(Item::ItemKey selectedItemKey) {
    for (const auto& ref : collectionThumbnails) {
        CollectionThumbnail* thumbnail = ref.Get();
        if (!thumbnail) continue;
        if (thumbnail->itemKey != selectedItemKey) {
            thumbnail->IsSelected(false);
        } else if (thumbnail->IsSelected()) {
            thumbnail->IsSelected(false);
            Unchoose();
        } else {
            thumbnail->IsSelected(true);
            Choose(selectedItemKey);
        }
    }
}

bool SingleChoicePanel::IsSelectedKey(Item::ItemKey key) const {
    // An empty optional equals no key, so with no current choice no thumbnail is marked.
    return CurrentChoice() == key;
}

namespace {

// Logs and returns null when there is no Body, so callers test the result before use.
Body* TheBody() {
    Body* body = Body::TryInst();
    if (!body) platform::log::Error("The collection has no rabbit to dress");
    return body;
}

FlightObjectManager* TheFlightObjects() {
    FlightObjectManager* flight = FlightObjectManager::TryInst();
    if (!flight) platform::log::Error("The collection has no butterflies or birds to switch");
    return flight;
}

GardenBGMManager* TheGardenMusic() {
    GardenBGMManager* music = GardenBGMManager::TryInst();
    if (!music) platform::log::Error("The music dialog has no garden music to change");
    return music;
}

}  // namespace

std::optional<Item::ItemKey> BowtiePanel::CurrentChoice() const {
    return ItemManager::GetWearingBowTieKey();
}
void BowtiePanel::Choose(Item::ItemKey key) {
    if (Body* body = TheBody()) body->WearBowTie(key);
}
void BowtiePanel::Unchoose() {
    if (Body* body = TheBody()) body->HideBowTie();
}

std::optional<Item::ItemKey> RingPanel::CurrentChoice() const {
    return ItemManager::GetWearingRingKey();
}
void RingPanel::Choose(Item::ItemKey key) {
    if (Body* body = TheBody()) body->WearRing(key);
}
void RingPanel::Unchoose() {
    if (Body* body = TheBody()) body->HideRing();
}

std::optional<Item::ItemKey> SongPanel::CurrentChoice() const {
    return GardenBGMManager::GetPlayingMainBGMItemKey();
}
void SongPanel::Choose(Item::ItemKey key) {
    if (GardenBGMManager* music = TheGardenMusic()) music->PlayMainBGM(key);
    // Saved even when no music manager is present, so the choice is still there for CurrentChoice
    // to read.
    GardenBGMManager::SavePlayingMainBGMItemKey(key);
}
void SongPanel::Unchoose() {
    if (GardenBGMManager* music = TheGardenMusic()) music->StopMainBGM();
    GardenBGMManager::DeletePlayingMainBGMItemKey();
}

std::optional<Item::ItemKey> NaturePanel::CurrentChoice() const {
    return GardenBGMManager::GetPlayingSubBGMItemKey();
}
void NaturePanel::Choose(Item::ItemKey key) {
    if (GardenBGMManager* music = TheGardenMusic()) music->PlaySubBGM(key);
    // Kept under calls separate from the song's, so choosing a nature sound leaves the chosen song
    // alone.
    GardenBGMManager::SavePlayingSubBGMItemKey(key);
}
void NaturePanel::Unchoose() {
    if (GardenBGMManager* music = TheGardenMusic()) music->StopSubBGM();
    GardenBGMManager::DeletePlayingSubBGMItemKey();
}

void FlightObjectPanel::SetupMyCollection(const std::vector<Item::ItemKey>& myItemKeys) {
    // Must come before the base setup, which calls IsSelectedKey and so reads this list.
    inactiveKeys_ = FlightObjectManager::GetInactiveFlightObjectKeys();
    TabPanel::SetupMyCollection(myItemKeys);
}

bool FlightObjectPanel::IsSelectedKey(Item::ItemKey key) const {
    // The list holds the exceptions: when it is empty, each owned flight object shows as on.
    return std::ranges::find(inactiveKeys_, key) == inactiveKeys_.end();
}

// Toggles the tapped key alone and leaves the other marks as they are. The thumbnail's own mark
// decides the direction, because inactiveKeys_ is not updated here and keeps what the last setup
// read.
void FlightObjectPanel::TappedThumbnail(Item::ItemKey selectedItemKey) {
    for (const auto& ref : collectionThumbnails) {
        CollectionThumbnail* thumbnail = ref.Get();
        if (!thumbnail || thumbnail->itemKey != selectedItemKey) continue;
        FlightObjectManager* flight = TheFlightObjects();
        if (thumbnail->IsSelected()) {
            thumbnail->IsSelected(false);
            if (flight) flight->InactivateFlightObject(selectedItemKey);
        } else {
            thumbnail->IsSelected(true);
            if (flight) flight->ActivateFlightObject(selectedItemKey);
        }
    }
}

}  // namespace quill
