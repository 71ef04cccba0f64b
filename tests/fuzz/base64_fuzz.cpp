// Base64: decoding anything never fails badly, and what decodes encodes back to the same text.
#include <cstdlib>
#include <string_view>

#include "foundation/base64.h"
#include "fuzz_target.h"

QUILL_FUZZ_TARGET(base64) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto bytes = quill::base64::Decode(text)) {
        if (quill::base64::Encode(*bytes) != text) std::abort();
    }
    return 0;
}
