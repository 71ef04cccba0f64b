// Assembling the garden's services.
#include "services/services_assembly.h"

#include "assembly/scene_assembly.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "services/ads_initializer.h"
#include "services/data_logger.h"
#include "services/interstitial_ad_loader.h"
#include "services/local_push_notification.h"
#include "services/local_push_notification_setting.h"
#include "services/rewarded_ad_loader.h"

namespace quill {

void AssembleServices(SceneAssembly& assembly) {
    // Created without the surviving layer and without a check for earlier instances, so each call
    // adds new objects.
    platform::Object* push = assembly.scenes.CreateObject("LocalPushNotification");
    push->AddComponent<LocalPushNotification>();
    push->AddComponent<LocalPushNotificationSetting>();
    assembly.scenes.CreateObject("DataLogger")->AddComponent<DataLogger>();
}

void AssembleAdverts(SceneAssembly& assembly) {
    // The initializer stands for all three objects: they are created together, so finding it means
    // the loaders are not looked for separately.
    if (AdsInitializer::TryInst()) return;
    platform::Object* surviving = assembly.Layer("NonDestroyedObjects");
    assembly.scenes.CreateObject("AdsInitializer", surviving)->AddComponent<AdsInitializer>();
    assembly.scenes.CreateObject("InterstitialAdLoader", surviving)->AddComponent<InterstitialAdLoader>();
    // The order among the three does not matter to this loader, whose first load waits until an
    // initializer exists and reports itself initialized.
    assembly.scenes.CreateObject("RewardedAdLoader", surviving)->AddComponent<RewardedAdLoader>();
}

}  // namespace quill
