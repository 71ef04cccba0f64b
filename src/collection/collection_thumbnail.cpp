// CollectionThumbnail: showing an item owned or locked, and passing taps to its panel.
#include "collection/collection_thumbnail.h"

#include "collection/tab_panel.h"
#include "garden_ui/localized_text.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"
#include "platform/scene/resources.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "progression/item_manager.h"

namespace quill {

void CollectionThumbnail::Setup(bool hasTheItem, bool isSelected_) {
    platform::Object& object = GetObject();
    thumbnailBackgroundImage = object.GetComponent<platform::Image>();
    btn = object.GetComponent<platform::Button>();
    const auto& children = object.Children();
    collectionImage = children.empty() ? nullptr : children.front()->GetComponent<platform::Image>();
    platform::Button* button = btn.Get();
    platform::Image* background = thumbnailBackgroundImage.Get();
    platform::Image* picture = collectionImage.Get();
    if (!button || !background || !picture) {
        platform::log::Error(
            "CollectionThumbnail {}: needs an image and a button, and a picture on its first child",
            object.Name());
        return;
    }
    button->onClick.AddListener(*this, [this] { Tap(); });
    IsSelected(isSelected_);
    platform::TextLabel* title = songTitle.Get();

    if (hasTheItem) {
        if (isMusic) {
            picture->SetEnabled(false);
            if (title) {
                title->SetEnabled(true);
                // Written now, so the title is there in the frame the panel first shows.
                if (auto* text = title->GetObject().GetComponent<LocalizedText>()) text->Refresh();
            }
        } else {
            ItemManager* items = ItemManager::TryInst();
            picture->sprite = items ? items->GetItemSprite(itemKey) : nullptr;
            picture->SetEnabled(true);
        }
        background->SetEnabled(true);
        button->SetEnabled(true);
        button->interactable = true;
        return;
    }
    picture->sprite = GetWorld().GetResources().LoadSprite("Images/" + questionBalloonKey);
    picture->SetEnabled(true);
    background->SetEnabled(false);
    button->SetEnabled(false);
    button->interactable = false;
    if (isMusic) {
        background->SetEnabled(true);
        if (title) title->SetEnabled(false);
    }
}

void CollectionThumbnail::IsSelected(bool value) {
    isSelected = value;
    if (platform::Image* background = thumbnailBackgroundImage.Get())
        background->color = isSelected ? selectedColor : unselectedColor;
}

void CollectionThumbnail::Tap() {
    platform::Object* parent = GetObject().Parent();
    TabPanel* panel = parent ? parent->GetComponent<TabPanel>() : nullptr;
    if (!panel) {
        platform::log::Error("CollectionThumbnail {}: its parent has no TabPanel", GetObject().Name());
        return;
    }
    panel->TappedThumbnail(itemKey);
}

void CollectionThumbnail::OnDisable() {
    if (platform::Button* button = btn.Get()) button->onClick.RemoveAllListeners();
}

}  // namespace quill
