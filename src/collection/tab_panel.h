// TabPanel and its five kinds: a collection tab's grid of thumbnails, what makes one selected and what a tap
// on one does (wear a bow tie or a ring, switch a butterfly or bird, choose the song or nature sound).
#pragma once

#include <optional>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "progression/item.h"

namespace quill {

class CollectionThumbnail;

class TabPanel : public platform::Component {
public:
    // The thumbnails on the panel's direct children, in child order; rebuilt each time the panel is shown.
    std::vector<platform::Ref<CollectionThumbnail>> collectionThumbnails;

    virtual void TappedThumbnail(Item::ItemKey selectedItemKey) = 0;
    // Every locked thumbnail shows the question balloon; the owned ones are selectable.
    virtual void SetupMyCollection(const std::vector<Item::ItemKey>& myItemKeys);
    void TapCloseBtn();

protected:
    // Each showing reads the owned keys afresh, so the panel follows whatever changed while it was hidden.
    void OnEnable() override;

    // Whether an owned thumbnail shows as selected, in the panel's own sense.
    virtual bool IsSelectedKey(Item::ItemKey key) const = 0;
};

// Bow ties, rings, songs and nature sounds: one choice at a time, emptied by tapping it again.
class SingleChoicePanel : public TabPanel {
public:
    void TappedThumbnail(Item::ItemKey selectedItemKey) override;

protected:
    bool IsSelectedKey(Item::ItemKey key) const override;
    virtual std::optional<Item::ItemKey> CurrentChoice() const = 0;
    virtual void Choose(Item::ItemKey key) = 0;
    virtual void Unchoose() = 0;
};

// The worn bow tie, through the body (which stores it).
class BowtiePanel : public SingleChoicePanel {
protected:
    std::optional<Item::ItemKey> CurrentChoice() const override;
    void Choose(Item::ItemKey key) override;
    void Unchoose() override;
};

class RingPanel : public SingleChoicePanel {
protected:
    std::optional<Item::ItemKey> CurrentChoice() const override;
    void Choose(Item::ItemKey key) override;
    void Unchoose() override;
};

// The garden's main track.
class SongPanel : public SingleChoicePanel {
protected:
    std::optional<Item::ItemKey> CurrentChoice() const override;
    void Choose(Item::ItemKey key) override;
    void Unchoose() override;
};

// The garden's ambient layer.
class NaturePanel : public SingleChoicePanel {
protected:
    std::optional<Item::ItemKey> CurrentChoice() const override;
    void Choose(Item::ItemKey key) override;
    void Unchoose() override;
};

// Butterflies and birds: every owned one not switched off is selected; a tap switches that one alone.
class FlightObjectPanel : public TabPanel {
public:
    void TappedThumbnail(Item::ItemKey selectedItemKey) override;
    void SetupMyCollection(const std::vector<Item::ItemKey>& myItemKeys) override;

protected:
    bool IsSelectedKey(Item::ItemKey key) const override;

private:
    std::vector<Item::ItemKey> inactiveKeys_;  // read once per showing
};

}  // namespace quill
