// MS-NRBF messages for the two shapes kept in the settings store: a list of a 32-bit enumeration and a
// dictionary from such an enumeration to booleans.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace quill::nrbf {

// The library every enumeration type written here belongs to.
inline constexpr std::string_view LibraryName = "Quillmere";

// The serializer's working buffer. Capacity starts at InitialCapacity and doubles when a write would
// overrun it, or grows straight to the size needed when that is more. Bytes past Size() are zero; the
// stored text covers the whole capacity, so this growth is part of the stored form.
class Buffer {
  public:
    static constexpr size_t InitialCapacity = 256;

    Buffer() : bytes_(InitialCapacity, 0) {}

    void Write(std::span<const uint8_t> bytes);

    size_t Size() const { return size_; }
    size_t Capacity() const { return bytes_.size(); }
    std::span<const uint8_t> Written() const { return std::span(bytes_).first(size_); }
    // Every byte up to the capacity: the message, then zeros.
    std::span<const uint8_t> Whole() const { return bytes_; }

  private:
    std::vector<uint8_t> bytes_;  // sized to the capacity
    size_t size_ = 0;
};

// Capacity of a list that grew by appends to `count` elements: 0 when empty, else 4, 8, 16, ...
size_t ListCapacityFor(size_t count);

// A System.Collections.Generic.List`1 of `enumTypeName` (a type of LibraryName) holding `values`.
Buffer WriteEnumList(std::string_view enumTypeName, std::span<const int32_t> values);
// The values of a list of `enumTypeName`; std::nullopt for anything else or anything malformed. Bytes after
// the message's end record are ignored.
std::optional<std::vector<int32_t>> ReadEnumList(std::span<const uint8_t> bytes,
                                                 std::string_view enumTypeName);

using EnumBoolPair = std::pair<int32_t, bool>;

// A System.Collections.Generic.Dictionary`2 from `keyTypeName` to System.Boolean, pairs in the given order.
Buffer WriteEnumBoolDictionary(std::string_view keyTypeName, std::span<const EnumBoolPair> pairs);
// The pairs in stored order; std::nullopt for anything else, anything malformed, or a repeated key.
std::optional<std::vector<EnumBoolPair>> ReadEnumBoolDictionary(std::span<const uint8_t> bytes,
                                                                std::string_view keyTypeName);

}  // namespace quill::nrbf
