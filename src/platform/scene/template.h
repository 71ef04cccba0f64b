// Template: a named factory of an object tree, kept apart from the scene manager so components that hold
// one need not include it.
#pragma once

#include <functional>
#include <string>

namespace quill::platform {

class Object;

// A factory of an object tree. Instantiating one builds the whole tree first and only then runs the
// creation and enable hooks of its components, in the order they were added.
struct Template {
    std::string name;
    std::function<void(Object& root)> build;
};

}  // namespace quill::platform
