// What the services add to the garden: the reminders and the analytics start-up.
#pragma once

namespace quill {

class SceneAssembly;

// "LocalPushNotification" (the notification door and the reminder schedule) and "DataLogger".
void AssembleServices(SceneAssembly& assembly);
// "AdsInitializer", "InterstitialAdLoader" and "RewardedAdLoader" under the surviving objects, once per run
// (a scene that finds them already there adds nothing).
void AssembleAdverts(SceneAssembly& assembly);

}  // namespace quill
