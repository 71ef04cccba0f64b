// The generated models the tests read: the build writes them before the tests build, so one that is
// missing is a broken build and fails the test rather than skipping it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/render/gltf_model.h"

namespace quill::testing {

inline ::testing::AssertionResult GeneratedModelExists(const std::string& name) {
    const auto path = platform::GeneratedModelPath(name);
    if (std::filesystem::exists(path)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the generated model " << path
                                         << " is missing; the quill_models target writes it before the tests";
}

}  // namespace quill::testing
