/*
 * Turns the loader's shared completion signal into a single answer for one caller. Ask subscribes,
 * starts the show and holds the subscription id until the completion arrives, and that id doubles
 * as the busy mark. The helpers hide the spinner and put up the error notice.
 */
#include "services/rewarded_ad_request.h"

#include <utility>

#include "garden_ui/error_dialog.h"
#include "garden_ui/spinner_canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "services/rewarded_ad_loader.h"

namespace quill {

bool RewardedAdRequest::Ask(platform::Component& owner, RewardedAdTypeKey key,
                            std::function<void(MyAdResult)> onResult) {
    // Zero stands for no request, so this relies on Add handing out ids other than 0.
    if (subscription_ != 0) return false;
    RewardedAdLoader* loader = RewardedAdLoader::Inst();
    if (!loader) return false;
    if (SpinnerCanvas* spinner = SpinnerCanvas::TryInst()) spinner->Show();
    // Owner-scoped: the loader outlives the garden, the owner (and this request inside it) may not.
    subscription_ =
        loader->OnAdCompleteHandler.Add(owner, [this, onResult = std::move(onResult)](MyAdResult r) {
            HideAdSpinner();
            if (RewardedAdLoader* l = RewardedAdLoader::TryInst())
                l->OnAdCompleteHandler.Remove(subscription_);
            subscription_ = 0;
            onResult(r);
        });
    // Comes after the subscription is stored, so even a completion raised during this call finds
    // the handler and its id.
    loader->ShowRewardedAd(key);
    return true;
}

void HideAdSpinner() {
    if (SpinnerCanvas* spinner = SpinnerCanvas::TryInst()) spinner->Hide();
}

void ShowAdErrorDialog(platform::Component& caller, platform::Object* parent) {
    platform::World& world = caller.GetWorld();
    // If the template cannot be found, no notice appears and nothing is reported.
    if (const platform::Template* error = world.GetResources().LoadTemplate(ErrorDialog::ErrorDialogName))
        world.Scenes().Instantiate(*error, parent);
}

}  // namespace quill
