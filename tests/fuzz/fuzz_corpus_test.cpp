// Every fuzz target over its committed seed corpus (and the findings kept there), as a plain test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "build_config.h"
#include "fuzz_target.h"

namespace quill {
namespace {

TEST(FuzzCorpus, EveryTargetRunsCleanlyOverItsSeeds) {
    const std::filesystem::path corpus =
        std::filesystem::path(QUILL_ASSET_DIR).parent_path() / "tests/fuzz/corpus";
    ASSERT_GE(fuzz::Targets().size(), 5u);
    for (const auto& [name, target] : fuzz::Targets()) {
        SCOPED_TRACE(name);
        size_t inputs = 0;
        for (const auto& entry : std::filesystem::directory_iterator(corpus / name)) {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(target(bytes.data(), bytes.size()), 0) << entry.path();
            ++inputs;
        }
        EXPECT_GE(inputs, 3u);
    }
}

}  // namespace
}  // namespace quill
