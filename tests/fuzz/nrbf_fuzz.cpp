// The stored list and dictionary decoders on any bytes; what decodes writes and reads back the same.
#include <cstdlib>
#include <span>

#include "foundation/nrbf.h"
#include "fuzz_target.h"

QUILL_FUZZ_TARGET(nrbf) {
    const std::span<const uint8_t> bytes(data, size);
    constexpr std::string_view Type = "Quill.PieceKey";
    if (auto list = quill::nrbf::ReadEnumList(bytes, Type)) {
        if (quill::nrbf::ReadEnumList(quill::nrbf::WriteEnumList(Type, *list).Whole(), Type) != list)
            std::abort();
    }
    if (auto dict = quill::nrbf::ReadEnumBoolDictionary(bytes, Type)) {
        const auto again = quill::nrbf::WriteEnumBoolDictionary(Type, *dict);
        if (quill::nrbf::ReadEnumBoolDictionary(again.Whole(), Type) != dict) std::abort();
    }
    return 0;
}
