// Laying out the game-over panel.
#include "pet/condition/game_over_assembly.h"

#include "assembly/scene_assembly.h"
#include "garden_ui/localized_text.h"
#include "garden_ui/ui_builder.h"
#include "garden_ui/ui_style.h"
#include "pet/condition/game_over.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace quill {

using platform::Color;
using platform::Object;
using platform::TextAlign;

// Builds the game-over canvas from the outside in: a dimmed panel, a card on it, then the title,
// message and restart button on the card. GameOver goes on the canvas root and receives the
// button, while GameOverChecker gets an object of its own and finds GameOver through its
// singleton.
void AssembleGameOver(SceneAssembly& assembly) {
    platform::SceneManager& scenes = assembly.scenes;
    UiBuilder ui{scenes};
    // Over the header and the buttons, so nothing but the revival can be tapped.
    Object* root = ui.CanvasRoot("GameOver", 45);
    // Has to stay the root's first child: GameOver shows and hides Child(0), whatever that is.
    Object* panel = scenes.CreateObject("Panel", root);
    BuildDimmer(ui, *panel);
    Object* card = ui.Node("Card", panel, {0.5f, 0.5f}, {0, 60}, {900, 760});
    ui.Sliced(card, "Panel", glm::vec4(UiStyle::PanelSlice), UiStyle::Cream, 56);
    Object* title = ui.Node("Title", card, {0.5f, 1.0f}, {0, -125}, {800, 130});
    ui.Label(title, UiStyle::TextHeader, UiStyle::Cocoa, TextAlign::MiddleCenter, true);
    title->AddComponent<LocalizedText>()->key = "GameOverTitle";
    Object* message = ui.Node("Message", card, {0.5f, 1.0f}, {0, -330}, {780, 300});
    ui.Label(message, UiStyle::TextBody, UiStyle::Cocoa, TextAlign::MiddleCenter);
    message->AddComponent<LocalizedText>()->key = "GameOverMessage";
    auto* restart = BuildPillButton(ui, "restartBtn", card,
                                    {.position = {0, 140},
                                     .size = {520, 130},
                                     .label = ButtonLabel::Key("GameOverRestart"),
                                     .green = true});
    auto* gameOver = root->AddComponent<GameOver>();
    // Needed before GameOver's OnFirstRun, which attaches BringBack only to a button that is
    // already set; without it the panel could not be left by a tap.
    gameOver->restartBtn = restart;
    scenes.CreateObject("GameOverChecker")->AddComponent<GameOverChecker>();
}

}  // namespace quill
