// DialogCanvas: the layer of a mini-game scene under which its reward dialogs open.
#pragma once

#include "platform/scene/singleton_component.h"

namespace quill {

class DialogCanvas : public platform::SingletonComponent<DialogCanvas> {};

}  // namespace quill
