// What the version check adds to the garden: the remote settings' reader, the start-up cover and the update
// alert.
#pragma once

namespace quill {

class SceneAssembly;

// "MyRemoteConfig", the cover "VersionCheckLoading" above every other canvas, and "UpdateAlertUI" above the
// cover.
void AssembleVersionCheck(SceneAssembly& assembly);

}  // namespace quill
