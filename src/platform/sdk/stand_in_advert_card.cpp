// The stand-in advert card: a house advert, its count-down and its close button.
#include "platform/sdk/stand_in_advert_card.h"

#include <cmath>
#include <utility>

#include "platform/render/color.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

namespace quill::platform {
namespace {

// Builds a full-screen card from one catalogue entry and runs it until the player closes it. Open
// creates the objects, stores the callback and delay on the card, and wires the button to Close.
// OnFrame then counts `remainingSeconds` down and swaps the count-down label for the button when
// it runs out. Close hands control back through the stored callback, which doubles as the flag
// that the card is still open.
struct HouseAdvert {
    const char* title;
    const char* line;
    uint32_t background;
};

constexpr HouseAdvert Catalogue[StandInAdvertCard::CatalogueSize] = {
    {"Sample advert", "A stand-in: no advert network on this platform", 0x3E6FA8},
    {"Sample advert", "Your advert could be here", 0x4F8A5B},
    {"Sample advert", "Test adverts only", 0x8A4F7A},
};

Object* Node(SceneManager& scenes, const char* name, Object* parent, glm::vec2 anchor, glm::vec2 position,
             glm::vec2 size) {
    Object* o = scenes.CreateObject(name, parent);
    auto* rect = o->AddComponent<RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return o;
}

TextLabel* Label(Object* o, const std::string& text, float size) {
    auto* label = o->AddComponent<TextLabel>();
    label->text = text;
    label->fontSize = size;
    label->color = Color::White();
    return label;
}

}  // namespace

StandInAdvertCard* StandInAdvertCard::Open(SceneManager& scenes, int serial, double closeDelaySeconds,
                                           std::function<void()> closed) {
    // Serials walk the catalogue in turn: 0, 1, 2, then 3 gives entry 0 again. The cast to
    // unsigned keeps the index in range even for a negative serial, whose signed remainder could
    // be negative.
    const HouseAdvert& advert = Catalogue[static_cast<size_t>(serial) % CatalogueSize];
    Object* root = scenes.CreateObject("StandInAdvertCard");
    // A scene change under the advert (a phone would have paused the game) must not cut its close off.
    scenes.MarkSurviving(*root);
    // Above every canvas of the game, as a phone's advert covers the app.
    root->AddComponent<Canvas>()->sortingOrder = 30000;
    root->AddComponent<RectTransform>()->Stretch();
    auto* card = root->AddComponent<StandInAdvertCard>();
    card->closed_ = std::move(closed);
    card->remainingSeconds = closeDelaySeconds;

    Object* back = scenes.CreateObject("Background", root);
    back->AddComponent<RectTransform>()->Stretch();
    back->AddComponent<Image>()->color = Color::Hex(advert.background);  // takes every tap under the card
    Label(Node(scenes, "Title", root, {0.5f, 0.5f}, {0, 160}, {960, 160}), advert.title, 96);
    Label(Node(scenes, "Line", root, {0.5f, 0.5f}, {0, -20}, {960, 200}), advert.line, 48);
    // Starts empty and gets its first number from OnFrame. It shares the close button's corner, as
    // only one of the two is meant to show at a time.
    card->countDownText =
        Label(Node(scenes, "CountDown", root, {1.0f, 1.0f}, {-120, -120}, {160, 120}), "", 56);

    Object* close = Node(scenes, CloseButtonName, root, {1.0f, 1.0f}, {-120, -120}, {150, 150});
    close->AddComponent<Image>()->color = Color::Hex(0x222222, 0.8f);
    card->closeBtn = close->AddComponent<Button>();
    Label(Node(scenes, "X", close, {0.5f, 0.5f}, {0, 0}, {150, 150}), "X", 72);
    card->closeBtn->onClick.AddListener(*card, [card] { card->Close(); });
    // With no delay the button is there from the start, because OnFrame returns early and would
    // never switch it on.
    close->SetActive(closeDelaySeconds <= 0.0);
    return card;
}

void StandInAdvertCard::OnFrame() {
    if (remainingSeconds <= 0.0) return;
    // Real time: an advert's count-down ignores the game's time scale.
    remainingSeconds -= GetWorld().Time().unscaledDeltaTime;
    // Reached in the one frame that crosses zero; later frames stop at the check above, so the
    // swap happens once.
    if (remainingSeconds <= 0.0) {
        if (TextLabel* text = countDownText.Get()) text->GetObject().SetActive(false);
        if (Button* button = closeBtn.Get()) button->GetObject().SetActive(true);
        return;
    }
    // Rounding up keeps the label from showing 0 while time is left: 2.3 seconds reads 3 and 0.2
    // reads 1.
    if (TextLabel* text = countDownText.Get())
        text->text = std::to_string(static_cast<int>(std::ceil(remainingSeconds)));
}

void StandInAdvertCard::Close() {
    // A second tap finds the callback already taken and does nothing, so `closed` cannot run
    // twice.
    if (!closed_) return;
    auto closed = std::move(closed_);
    // A moved-from std::function is not guaranteed to be empty, so it is cleared by hand for the
    // check above.
    closed_ = nullptr;
    Destroy(&GetObject());
    closed();
}

}  // namespace quill::platform
