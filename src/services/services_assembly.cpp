// Assembling the garden's services.
#include "services/services_assembly.h"

#include "assembly/scene_assembly.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "services/data_logger.h"
#include "services/local_push_notification.h"
#include "services/local_push_notification_setting.h"

namespace quill {

void AssembleServices(SceneAssembly& assembly) {
    platform::Object* push = assembly.scenes.CreateObject("LocalPushNotification");
    push->AddComponent<LocalPushNotification>();
    push->AddComponent<LocalPushNotificationSetting>();
    assembly.scenes.CreateObject("DataLogger")->AddComponent<DataLogger>();
}

}  // namespace quill
