// QUILL_FUZZ_TARGET: one fuzz entry point, built two ways. With QUILL_LIBFUZZER (clang, tests/fuzz/run) it
// is libFuzzer's LLVMFuzzerTestOneInput; in the test suite it registers itself so the committed seed
// corpus runs through it as a plain regression test (fuzz_corpus_test.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#ifdef QUILL_LIBFUZZER
#define QUILL_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
#else
namespace quill::fuzz {
using Target = int (*)(const uint8_t* data, size_t size);
inline std::map<std::string, Target>& Targets() {
    static std::map<std::string, Target> targets;
    return targets;
}
inline bool Register(const char* name, Target target) {
    Targets()[name] = target;
    return true;
}
}  // namespace quill::fuzz
#define QUILL_FUZZ_TARGET(name)                                     \
    static int FuzzTarget_##name(const uint8_t* data, size_t size); \
    [[maybe_unused]] static const bool registered_##name =          \
        ::quill::fuzz::Register(#name, FuzzTarget_##name);          \
    static int FuzzTarget_##name(const uint8_t* data, size_t size)
#endif
