// CollectionThumbnail: one item of a collection panel: its picture (or a song's title) on a background
// painted by whether the item is selected, and the button that hands a tap to the panel.
#pragma once

#include <string>

#include "platform/render/color.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "progression/item.h"

namespace quill::platform {
class Button;
class Image;
class TextLabel;
}  // namespace quill::platform

namespace quill {

class CollectionThumbnail : public platform::Component {
public:
    Item::ItemKey itemKey = Item::ItemKey::BowTieRed;
    // Fetched by Setup: the image on the first child.
    platform::Ref<platform::Image> collectionImage;
    platform::Ref<platform::TextLabel> songTitle;
    bool isMusic = false;
    // Fetched by Setup: the image and the button on the thumbnail's own object.
    platform::Ref<platform::Image> thumbnailBackgroundImage;
    platform::Ref<platform::Button> btn;
    platform::Color selectedColor{1.0f, 0.8156863f, 0.3254902f, 0.78431374f};
    platform::Color unselectedColor{1.0f, 1.0f, 1.0f, 1.0f};
    // The picture of an item not owned yet: "Images/" followed by this.
    std::string questionBalloonKey = "QuestionBalloon";

    // Wires Tap to the button and shows the item as owned (its icon, or its title for music, selectable)
    // or as locked (the question balloon, the button off).
    void Setup(bool hasTheItem, bool isSelected);
    bool IsSelected() const { return isSelected; }
    // Stores the flag and paints the background.
    void IsSelected(bool value);
    // Hands the item to the panel this thumbnail sits in.
    void Tap();

protected:
    // Hidden with its panel: every listener of its button goes, so each showing wires one Tap.
    void OnDisable() override;

private:
    bool isSelected = false;
};

}  // namespace quill
