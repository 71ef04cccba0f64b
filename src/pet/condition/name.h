// Name: the rabbit's name as the player gave it, or the localized default.
#pragma once

#include <string>

#include "platform/scene/singleton_component.h"

namespace quill {

class Name : public platform::SingletonComponent<Name> {
public:
    // The stored name; without one, the common table's "Rabbit" in the current language.
    static std::string GetName();
};

}  // namespace quill
