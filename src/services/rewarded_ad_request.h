// RewardedAdRequest: one rewarded advert at a time, asked for by a dialog or button after the player's tap.
// While it is out the spinner shows; the answer reaches the owner only while the owner lives.
#pragma once

#include <functional>

#include "services/my_ad_result.h"

namespace quill::platform {
class Component;
class Object;
}  // namespace quill::platform

namespace quill {

class RewardedAdRequest {
public:
    // Shows the spinner and asks the loader. Nothing is asked (false) while an earlier request is out, which
    // would pay for one advert twice, or when there is no loader. `onResult` runs after the spinner has gone
    // and the subscription has been dropped, so it may ask again.
    bool Ask(platform::Component& owner, RewardedAdTypeKey key, std::function<void(MyAdResult)> onResult);
    bool Pending() const { return subscription_ != 0; }

private:
    int subscription_ = 0;
};

// Back from an advert's full screen: the spinner goes.
void HideAdSpinner();

// The advert error notice over `parent` (the calling dialog), so closing it returns to that dialog.
void ShowAdErrorDialog(platform::Component& caller, platform::Object* parent);

}  // namespace quill
