// Laying out the review request's questions low on the screen, under the posing rabbit.
#include "services/review/review_request_assembly.h"

#include "assembly/scene_assembly.h"
#include "garden_ui/localized_text.h"
#include "garden_ui/ui_builder.h"
#include "garden_ui/ui_style.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "services/review/in_app_review_flow.h"
#include "services/review/review_request_dialogs.h"
#include "services/review/review_request_event.h"

namespace quill {
namespace {

using platform::Color;
using platform::Object;
using platform::TextAlign;

// The two answers sit side by side at the card's foot: the yes on the right, in green.
constexpr float AnswerOffsetX = 222.0f;
constexpr float AnswerY = 130.0f;

// The yes flag only picks the colour here. Which answer a tap gives depends on the dialog field
// the returned button is stored in, because WireAnswers binds the fields and not the colours.
platform::Button* AnswerButton(UiBuilder& ui, const char* name, Object* card, float x, bool yes,
                               const char* key) {
    PillButtonSpec spec;
    spec.position = {x, AnswerY};
    spec.label = ButtonLabel::Key(key);
    spec.green = yes;
    return BuildPillButton(ui, name, card, spec);
}

// A screen that takes every tap but lets the rabbit be seen, and a card low on it with the question.
Object* QuestionCard(UiBuilder& ui, Object& root, const char* messageKey) {
    root.AddComponent<platform::RectTransform>()->Stretch();
    ui.Picture(&root, nullptr, Color::Hex(0x5A3A2E, 0.12f), 0);
    // Anchored to the bottom centre of the root, so the card keeps its height above the lower edge
    // on screens of different heights.
    Object* card = ui.Node("Panel", &root, {0.5f, 0.0f}, {0, 420}, {960, 560});
    ui.Sliced(card, "Panel", glm::vec4(UiStyle::PanelSlice), UiStyle::Cream, 56);
    // Anchored to the card's top edge, hence the negative offset. At 840 wide in a card of 960 the
    // text keeps 60 free on either side.
    Object* message = ui.Node("Message", card, {0.5f, 1.0f}, {0, -175}, {840, 240});
    ui.Label(message, UiStyle::TextBody, UiStyle::Cocoa, TextAlign::MiddleCenter);
    message->AddComponent<LocalizedText>()->key = messageKey;
    return card;
}

// Nothing is built here: the lambda runs when ReviewRequestEvent instantiates the template. It
// holds the scene manager by reference, so that manager must outlive the template.
platform::Template ImpressionsRequestDialogTemplate(platform::SceneManager& scenes) {
    return {
        ImpressionsRequestDialog::ImpressionsRequestDialogName, [&scenes](Object& root) {
            UiBuilder ui{scenes};
            auto* dialog = root.AddComponent<ImpressionsRequestDialog>();
            Object* card = QuestionCard(ui, root, "ReviewImpressionQuestion");
            // Both fields must be filled before the dialog's OnFirstRun passes them to
            // WireAnswers. A field still null there is skipped without a message, and its button
            // would then answer nothing.
            dialog->badBtn = AnswerButton(ui, "badBtn", card, -AnswerOffsetX, false, "ReviewImpressionBad");
            dialog->goodBtn = AnswerButton(ui, "goodBtn", card, AnswerOffsetX, true, "ReviewImpressionGood");
        }};
}

platform::Template ReviewRequestDialogTemplate(platform::SceneManager& scenes) {
    return {ReviewRequestDialog::ReviewRequestDialogName, [&scenes](Object& root) {
                UiBuilder ui{scenes};
                auto* dialog = root.AddComponent<ReviewRequestDialog>();
                Object* card = QuestionCard(ui, root, "ReviewRequestQuestion");
                // The later button is the no: it reaches Answer(false), which logs "rejected" and
                // does not start the review flow.
                dialog->laterBtn =
                    AnswerButton(ui, "laterBtn", card, -AnswerOffsetX, false, "ReviewRequestLater");
                dialog->reviewBtn =
                    AnswerButton(ui, "reviewBtn", card, AnswerOffsetX, true, "ReviewRequestReview");
            }};
}

}  // namespace

void AssembleReviewRequest(SceneAssembly& assembly) {
    platform::SceneManager& scenes = assembly.scenes;
    auto* event = scenes.CreateObject("ReviewRequestEvent")->AddComponent<ReviewRequestEvent>();
    // Both templates must be set before the event's OnFirstRun, which may start Play. A template
    // without a build function makes the show call fail and Play end early, without Complete.
    event->impressionsRequestDialog = ImpressionsRequestDialogTemplate(scenes);
    event->reviewRequestDialog = ReviewRequestDialogTemplate(scenes);
    // The flow outlives the garden scene, so a later assembly finds the earlier instance and must
    // not add a second one.
    if (!InAppReviewFlow::TryInst()) {
        scenes.CreateObject("InAppReviewFlow", assembly.Layer("NonDestroyedObjects"))
            ->AddComponent<InAppReviewFlow>();
    }
}

}  // namespace quill
