// MS-NRBF lists and dictionaries: the exact bytes written, round trips, and hostile input.
#include "foundation/nrbf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace quill {
namespace {

using nrbf::EnumBoolPair;

// The type name that the hand-built messages carry in their boxes and array types, and that the
// tests pass to the reader. A message is accepted only for the enumeration it was written for, so
// the two must agree.
constexpr std::string_view TestEnum = "Quill.Test";
// These short names give the assembly without version, culture or key. The writer's output is
// compared with them byte for byte, so changing a single character here changes what the writer is
// required to produce.
const std::string ListName = "System.Collections.Generic.List`1[[Quill.Test, Quillmere]]";
const std::string DictName =
    "System.Collections.Generic.Dictionary`2[[Quill.Test, Quillmere],[System.Boolean, mscorlib]]";
const std::string PairName =
    "System.Collections.Generic.KeyValuePair`2[[Quill.Test, Quillmere],[System.Boolean, mscorlib]]";
const std::string ComparerName = "System.Collections.Generic.EnumEqualityComparer`1[[Quill.Test, Quillmere]]";

// Hand-assembled messages, written from the record layouts of the format description.
struct Bytes {
    // The message so far. The methods append to it and return the object itself, so a chain of
    // calls reads in the same order as the bytes of the message.
    std::vector<uint8_t> data;

    Bytes& u8(uint8_t v) {
        data.push_back(v);
        return *this;
    }
    Bytes& i32(int32_t v) {
        // Least significant byte first. The value is made unsigned before shifting, so negative
        // ids are plain bit patterns: -1 gives FF FF FF FF, and 256 gives 00 01 00 00.
        for (int i = 0; i < 4; ++i) data.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Bytes& str(std::string_view s) {
        // The length prefix holds seven bits per byte, lowest group first, with the high bit set
        // while more follow. A length of 200 becomes C8 01: the low seven bits 0x48 with 0x80
        // added, then 200 >> 7 = 1. An empty string is the single byte 0.
        for (auto n = static_cast<uint32_t>(s.size());; n >>= 7) {
            if (n < 0x80) {
                u8(static_cast<uint8_t>(n));
                break;
            }
            u8(static_cast<uint8_t>((n & 0x7F) | 0x80));
        }
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
    // Record type 0, then the id of the root object, the header id -1 and format version 1.0, 17
    // bytes in total. The root id is a parameter so that a test can point it at something other
    // than object 1.
    Bytes& header(int32_t rootId = 1) { return u8(0).i32(rootId).i32(-1).i32(1).i32(0); }
    // Record type 12 ties a number to a library name. Later records give only the number, so this
    // has to come before the first record that uses it.
    Bytes& library(int32_t id = 2, std::string_view name = "Quillmere") { return u8(12).i32(id).str(name); }
    // A List`1 record whose _items is object 3.
    Bytes& listRecord(int32_t size, std::string_view name = ListName) {
        // Record type 4 is a class with its member names and types but no library id. The list is
        // object 1, which matches the default root of header().
        u8(4).i32(1).str(name).i32(3).str("_items").str("_size").str("_version");
        // The three member type codes come first (class, primitive, primitive), and then the
        // details in the same order: the array's type name with library 2, then type 8, a 32-bit
        // integer, for each of the two counters.
        u8(4).u8(0).u8(0).str("Quill.Test[]").i32(2).u8(8).u8(8);
        // The member values follow: a reference (record 9) to object 3, then the count twice,
        // since _version is written equal to _size. The caller must append object 3 itself.
        return u8(9).i32(3).i32(size).i32(size);
    }
    // The first box of an enumeration value, carrying the type's metadata.
    Bytes& enumBox(int32_t id, int32_t value, int32_t libraryId = 2) {
        // Record type 5 is like type 4 but names a library after the member types. Later boxes of
        // the same type can use the short record 1, which points back to this id instead of
        // repeating the metadata.
        return u8(5).i32(id).str(TestEnum).i32(1).str("value__").u8(0).u8(8).i32(libraryId).i32(value);
    }
    Bytes& end() { return u8(11); }
};

std::optional<std::vector<int32_t>> ReadList(const std::vector<uint8_t>& bytes) {
    // An empty optional means the message was refused, while an empty vector is a valid list
    // without elements. The tests depend on that difference.
    return nrbf::ReadEnumList(bytes, TestEnum);
}

std::vector<uint8_t> Written(const nrbf::Buffer& buffer) {
    // Copies only the bytes in use. The zero padding up to the capacity is left out, so the result
    // can be compared with a hand-built message that stops at its end record.
    return {buffer.Written().begin(), buffer.Written().end()};
}

TEST(NrbfBufferTest, StartsAt256DoublesAndJumpsToLargeWrites) {
    nrbf::Buffer buffer;
    EXPECT_EQ(buffer.Capacity(), 256u);
    EXPECT_EQ(buffer.Size(), 0u);

    const std::vector<uint8_t> chunk(256, 0xAB);
    buffer.Write(chunk);
    EXPECT_EQ(buffer.Capacity(), 256u);  // exactly full
    buffer.Write(std::vector<uint8_t>{1});
    EXPECT_EQ(buffer.Capacity(), 512u);

    const std::vector<uint8_t> big(2000, 0xCD);
    // Doubling 512 would give 1024, which is still too small for 257 + 2000 bytes, so the capacity
    // becomes exactly what is needed.
    buffer.Write(big);  // 2257 needed, more than double 512
    EXPECT_EQ(buffer.Capacity(), 2257u);
    // Size equals capacity again at this point, so one more byte makes the buffer double: 2 * 2257
    // = 4514.
    buffer.Write(std::vector<uint8_t>{2});
    EXPECT_EQ(buffer.Capacity(), 4514u);
    EXPECT_EQ(buffer.Size(), 2258u);
    EXPECT_EQ(buffer.Whole()[2257], 2);
    // The rest of the capacity must be zero, because Whole() exposes it and the round-trip tests
    // below read messages from Whole().
    EXPECT_TRUE(
        std::all_of(buffer.Whole().begin() + 2258, buffer.Whole().end(), [](uint8_t b) { return b == 0; }));
}

TEST(NrbfTest, ListCapacityFollowsGrowthByAppends) {
    // Nothing is reserved for an empty list; the first element brings room for 4, and the room
    // doubles whenever it is exceeded. So 5 needs 8, 9 needs 16, and 43 passes 32 and lands on 64.
    const std::pair<size_t, size_t> cases[] = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {8, 8}, {9, 16}, {43, 64}};
    for (auto [count, capacity] : cases) EXPECT_EQ(nrbf::ListCapacityFor(count), capacity) << count;
}

TEST(NrbfTest, WritesAListRecordByRecord) {
    const int32_t values[] = {7};
    const nrbf::Buffer buffer = nrbf::WriteEnumList(TestEnum, values);

    Bytes expected;
    expected.header().library().listRecord(1);
    // Record 7 is a general array: id 3, single-dimensional, rank 1, length 4, and elements of a
    // class type from library 2. Its length is the list's capacity, not its count of 1.
    expected.u8(7).i32(3).u8(0).i32(1).i32(4).u8(4).str(TestEnum).i32(2);  // _items: capacity 4
    expected.enumBox(-4, 7);
    // Record 1 gives the box's own id, then the id whose metadata it shares (-4), then the bare
    // value. Together with the first box this fills the four slots the array announced.
    for (int32_t id : {-5, -6, -7}) expected.u8(1).i32(id).i32(-4).i32(0);  // unused slots hold 0
    expected.end();
    EXPECT_EQ(Written(buffer), expected.data);
}

TEST(NrbfTest, WritesADictionaryRecordByRecord) {
    const EnumBoolPair pairs[] = {{3, true}};
    const nrbf::Buffer buffer = nrbf::WriteEnumBoolDictionary(TestEnum, pairs);

    Bytes expected;
    expected.header().library();
    expected.u8(4)
        .i32(1)
        .str(DictName)
        .i32(4)
        .str("Version")
        .str("Comparer")
        .str("HashSize")
        .str("KeyValuePairs");
    // The type codes say primitive, system class, primitive, system class, and their details
    // follow in the same order. The array type is the pair type's name with brackets appended.
    expected.u8(0).u8(3).u8(0).u8(3).u8(8).str(ComparerName).u8(8).str(PairName + "[]");
    expected.i32(1).u8(9).i32(3).i32(3).u8(9).i32(4);  // Version 1, HashSize 3
    // The comparer has no members, so its record ends right after the member count of 0.
    expected.u8(4).i32(3).str(ComparerName).i32(0);
    // The pair array is exactly as long as the number of entries. Unlike the list's _items, it has
    // no spare slots.
    expected.u8(7).i32(4).u8(0).i32(1).i32(1).u8(3).str(PairName);
    // Inline records are numbered below the pair array's id 4, so no id repeats in magnitude.
    expected.u8(4).i32(-5).str(PairName).i32(2).str("key").str("value").u8(4).u8(0).str(TestEnum).i32(2).u8(
        1);
    // The key is a boxed enumeration value with its own id, while the value is a lone byte,
    // because the pair's metadata declares it as a primitive boolean.
    expected.enumBox(-6, 3).u8(1);
    expected.end();
    EXPECT_EQ(Written(buffer), expected.data);
}

// How the .NET formatter (and Mono's) names things: every library and generic argument with its version,
// culture and key.
const std::string FullLibrary = "Quillmere, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// The same two type arguments as in the short names, with the assembly details spelled out. The
// reader has to accept both spellings, so matching the complete text of a type name would not be
// enough.
const std::string FullArgs = "[[Quill.Test, " + FullLibrary +
                             "],[System.Boolean, mscorlib, Version=4.0.0.0, Culture=neutral, "
                             "PublicKeyToken=b77a5c561934e089]]";
const std::string FullDictName = "System.Collections.Generic.Dictionary`2" + FullArgs;
const std::string FullPairName = "System.Collections.Generic.KeyValuePair`2" + FullArgs;
const std::string FullComparerName =
    "System.Collections.Generic.EnumEqualityComparer`1[[Quill.Test, " + FullLibrary + "]]";
const std::string FullListName = "System.Collections.Generic.List`1[[Quill.Test, " + FullLibrary + "]]";

// The ways in which dictionary messages differ between writers. The defaults describe this
// project's own writer, and a test below compares its output with DictMessage(two, {}) byte for
// byte.
struct DictShape {
    bool fullNames = false;
    bool libraryInsideThePairs = false;  // as Mono writes it: first needed inside the array
    int32_t firstInlineId = -5;          // -4 is what the earlier writer used, repeating the array's 4
    // This replaces only the name in the library record. The generic arguments keep their usual
    // assembly name, which lets a test build a message whose two names disagree.
    std::string libraryName = {};        // empty: the game's library
};

Bytes DictMessage(const std::vector<EnumBoolPair>& pairs, DictShape shape) {
    const std::string& dict = shape.fullNames ? FullDictName : DictName;
    const std::string& pair = shape.fullNames ? FullPairName : PairName;
    const std::string& comparer = shape.fullNames ? FullComparerName : ComparerName;
    // An explicit name wins; otherwise the library is spelled in the same style, full or short, as
    // the type names.
    const std::string library = !shape.libraryName.empty() ? shape.libraryName
                                : shape.fullNames          ? FullLibrary
                                                           : std::string("Quillmere");
    Bytes b;
    b.header();
    // The library record goes either here or just after the array header below. Both places come
    // before the first pair, whose metadata is the first to mention library 2.
    if (!shape.libraryInsideThePairs) b.library(2, library);
    b.u8(4).i32(1).str(dict).i32(4).str("Version").str("Comparer").str("HashSize").str("KeyValuePairs");
    b.u8(0).u8(3).u8(0).u8(3).u8(8).str(comparer).u8(8).str(pair + "[]");
    b.i32(static_cast<int32_t>(pairs.size())).u8(9).i32(3).i32(3).u8(9).i32(4);
    b.u8(4).i32(3).str(comparer).i32(0);
    b.u8(7).i32(4).u8(0).i32(1).i32(static_cast<int32_t>(pairs.size())).u8(3).str(pair);
    if (shape.libraryInsideThePairs) b.library(2, library);
    int32_t id = shape.firstInlineId;
    for (size_t i = 0; i < pairs.size(); ++i) {
        // Each entry uses two ids, counting down: the pair first, then its key box. Starting from
        // -5, the first entry takes -5 and -6 and the second takes -7 and -8.
        const int32_t pairId = id--, boxId = id--;
        // Only the first pair and its box carry metadata. Later ones name those two records by id,
        // so their back references are firstInlineId and firstInlineId - 1 whatever their
        // position.
        if (i == 0) {
            b.u8(4).i32(pairId).str(pair).i32(2).str("key").str("value").u8(4).u8(0).str(TestEnum).i32(2).u8(
                1);
            b.enumBox(boxId, pairs[i].first);
        } else {
            b.u8(1).i32(pairId).i32(shape.firstInlineId);
            b.u8(1).i32(boxId).i32(shape.firstInlineId - 1).i32(pairs[i].first);
        }
        b.u8(pairs[i].second ? 1 : 0);
    }
    return b.end();
}

TEST(NrbfTest, MessagesOfEveryKnownWriterAreRead) {
    const std::vector<EnumBoolPair> two = {{3, true}, {0, false}};
    Bytes fullList;
    fullList.header().library(2, FullLibrary);
    fullList.u8(4).i32(1).str(FullListName).i32(3).str("_items").str("_size").str("_version");
    fullList.u8(4).u8(0).u8(0).str("Quill.Test[]").i32(2).u8(8).u8(8).u8(9).i32(3).i32(2).i32(2);
    fullList.u8(7).i32(3).u8(0).i32(1).i32(4).u8(4).str(TestEnum).i32(2);
    // One full box, one short box and a run of two nulls (record 13) make up the four slots of the
    // array. The nulls lie beyond _size 2, so they are allowed.
    fullList.enumBox(-4, 7).u8(1).i32(-5).i32(-4).i32(1).u8(13).u8(2).end();

    Bytes monoEmpty;  // Mono's dictionary that never held an entry: no pair array member at all
    // With HashSize 0 there are only three members. The message has no library record either, and
    // it must still read as an empty dictionary and not as a failure.
    monoEmpty.header().u8(4).i32(1).str(FullDictName).i32(3).str("Version").str("Comparer").str("HashSize");
    monoEmpty.u8(0).u8(3).u8(0).u8(8).str(FullComparerName).u8(8).i32(0).u8(9).i32(3).i32(0);
    monoEmpty.u8(4).i32(3).str(FullComparerName).i32(0).end();

    const struct {
        const char* writer;
        Bytes bytes;
        std::vector<EnumBoolPair> pairs;  // for dictionaries
        std::vector<int32_t> list;        // for the list
    } cases[] = {
        {".NET list, names in full", fullList, {}, {7, 1}},
        {".NET dictionary, names in full", DictMessage(two, {.fullNames = true}), two, {}},
        {"Mono empty dictionary", monoEmpty, {}, {}},
        {"Mono dictionary, library inside the pairs",
         DictMessage({{2, true}}, {.fullNames = true, .libraryInsideThePairs = true}),
         {{2, true}},
         {}},
        {"the earlier numbering, first pair -4", DictMessage(two, {.firstInlineId = -4}), two, {}},
        {"this writer", DictMessage(two, {}), two, {}},
    };
    for (const auto& c : cases) {
        // Checks the test data itself: a message that does not finish with the end record 11 was
        // put together wrongly.
        if (c.bytes.data[c.bytes.data.size() - 1] != 11) ADD_FAILURE() << c.writer;
        // The label decides which reader runs and which expected field is compared, so the label
        // of a dictionary case must not contain the word "list".
        if (std::string(c.writer).find("list") != std::string::npos) {
            EXPECT_EQ(ReadList(c.bytes.data), c.list) << c.writer;
        } else {
            EXPECT_EQ(nrbf::ReadEnumBoolDictionary(c.bytes.data, TestEnum), c.pairs) << c.writer;
        }
    }
    // The other direction: what this writer produces is exactly the message above, ids never repeating.
    EXPECT_EQ(Written(nrbf::WriteEnumBoolDictionary(TestEnum, two)), DictMessage(two, {}).data);
    // Names that only look alike are still told apart.
    EXPECT_EQ(nrbf::ReadEnumBoolDictionary(
                  DictMessage(two, {.fullNames = true, .libraryName = "Quillmore, Version=0.0.0.0"}).data,
                  TestEnum),
              std::nullopt);
    // "Quillmere2" begins with the expected name, so a comparison that stopped at the end of
    // "Quillmere" would wrongly accept it.
    EXPECT_EQ(nrbf::ReadEnumBoolDictionary(DictMessage(two, {.libraryName = "Quillmere2"}).data, TestEnum),
              std::nullopt);
}

TEST(NrbfTest, ListsRoundTripThroughTheWholeBuffer) {
    std::vector<int32_t> many;
    // 17 and 43 have no common factor, so this gives each value from 0 to 42 once, in the mixed
    // order 0, 17, 34, 8 and so on. A reader that changed the order would be noticed.
    for (int32_t i = 0; i < 43; ++i) many.push_back((i * 17) % 43);
    const std::vector<std::vector<int32_t>> cases = {{}, {0}, {5, 0, 5}, {1, 2, 3, 4}, {9, 8, 7, 6, 5}, many};
    for (const auto& values : cases) {
        const nrbf::Buffer buffer = nrbf::WriteEnumList(TestEnum, values);
        EXPECT_GE(buffer.Capacity(), 256u);
        // Growth starts at 256 and doubles, so the capacity stays a multiple of 256 as long as no
        // single write needs more than double the current room.
        EXPECT_EQ(buffer.Capacity() % 256, 0u);
        EXPECT_TRUE(std::all_of(buffer.Whole().begin() + static_cast<std::ptrdiff_t>(buffer.Size()),
                                buffer.Whole().end(), [](uint8_t b) { return b == 0; }));
        // Reading the whole buffer shows that zero bytes after the end record do not disturb the
        // reader.
        EXPECT_EQ(nrbf::ReadEnumList(buffer.Whole(), TestEnum), values) << values.size();
    }
    EXPECT_GT(nrbf::WriteEnumList(TestEnum, many).Capacity(), 256u);
}

TEST(NrbfTest, DictionariesRoundTripInStoredOrder) {
    std::vector<EnumBoolPair> sixteen;
    // The keys run downwards from 15 to 0, so the comparison fails if the pairs come back sorted
    // by key.
    for (int32_t i = 15; i >= 0; --i) sixteen.emplace_back(i, i % 3 == 0);
    const std::vector<std::vector<EnumBoolPair>> cases = {{}, {{0, false}}, {{4, true}, {1, false}}, sixteen};
    for (const auto& pairs : cases) {
        const nrbf::Buffer buffer = nrbf::WriteEnumBoolDictionary(TestEnum, pairs);
        EXPECT_EQ(nrbf::ReadEnumBoolDictionary(buffer.Whole(), TestEnum), pairs) << pairs.size();
    }
}

TEST(NrbfTest, RejectsARootOfAnotherType) {
    const int32_t values[] = {1, 2};
    const EnumBoolPair pairs[] = {{1, true}};
    const auto list = nrbf::WriteEnumList(TestEnum, values);
    const auto dict = nrbf::WriteEnumBoolDictionary(TestEnum, pairs);

    EXPECT_EQ(nrbf::ReadEnumList(list.Whole(), "Quill.Other"), std::nullopt);
    EXPECT_EQ(nrbf::ReadEnumBoolDictionary(dict.Whole(), "Quill.Other"), std::nullopt);
    // The enumeration matches here, but the container does not: a list is no dictionary, and the
    // next line checks the reverse.
    EXPECT_EQ(nrbf::ReadEnumBoolDictionary(list.Whole(), TestEnum), std::nullopt);
    EXPECT_EQ(nrbf::ReadEnumList(dict.Whole(), TestEnum), std::nullopt);
}

TEST(NrbfTest, RejectsARepeatedDictionaryKey) {
    // A list may hold a value twice, as {5, 0, 5} does above, but a key may occur only once in a
    // dictionary, even when everything else in the message is well formed.
    const EnumBoolPair pairs[] = {{2, true}, {2, false}};
    EXPECT_EQ(nrbf::ReadEnumBoolDictionary(nrbf::WriteEnumBoolDictionary(TestEnum, pairs).Whole(), TestEnum),
              std::nullopt);
}

TEST(NrbfTest, ReadsOtherValidLayoutsOfTheSameList) {
    // The array ahead of the list that refers to it, holding bare int32 values.
    Bytes primitiveFirst;
    // Record 15 is an array of primitives: id 3, length 4, type 8, then the values without boxes.
    // The list's size is 2, so only 6 and 2 are taken and the two zeros are spare room.
    primitiveFirst.header().u8(15).i32(3).i32(4).u8(8).i32(6).i32(2).i32(0).i32(0);
    primitiveFirst.library().listRecord(2).end();
    EXPECT_EQ(ReadList(primitiveFirst.data), (std::vector<int32_t>{6, 2}));

    // Boxes inside a generic object array, with a run of nulls past the count.
    Bytes objectArray;
    objectArray.header().library().listRecord(1);
    // Record 16 is an array of objects, and its header names no element type. One box and a run of
    // three nulls fill its four slots, and the nulls start just past the count of 1.
    objectArray.u8(16).i32(3).i32(4).enumBox(-4, 9).u8(13).u8(3).end();
    EXPECT_EQ(ReadList(objectArray.data), (std::vector<int32_t>{9}));

    // A dictionary that never held an entry has no pair array.
    Bytes noPairs;
    noPairs.header().u8(4).i32(1).str(DictName).i32(3).str("Version").str("Comparer").str("HashSize");
    // The comparer is declared as a plain object (type 2), which needs no further type details, so
    // only the two integer codes follow the three type codes. Its value is the null record 10.
    noPairs.u8(0).u8(2).u8(0).u8(8).u8(8).i32(0).u8(10).i32(0).end();
    EXPECT_EQ(nrbf::ReadEnumBoolDictionary(noPairs.data, TestEnum), std::vector<EnumBoolPair>{});
}

TEST(NrbfTest, RejectsInconsistentMessages) {
    // Each message should fail for the reason its label gives. Some are near misses, such as a
    // null run of 3 in an array of 2. Others claim 0x7FFFFFFF elements or members with almost no
    // bytes behind them, so a count has to be checked against the remaining input before it is
    // relied on.
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"size past the array", Bytes()
                                    .header()
                                    .library()
                                    .listRecord(5)
                                    .u8(15)
                                    .i32(3)
                                    .i32(4)
                                    .u8(8)
                                    .i32(1)
                                    .i32(2)
                                    .i32(3)
                                    .i32(4)
                                    .end()},
        {"negative size", Bytes().header().library().listRecord(-1).u8(15).i32(3).i32(0).u8(8).end()},
        {"items never defined", Bytes().header().library().listRecord(0).end()},
        {"box from another library", Bytes()
                                         .header()
                                         .library()
                                         .library(5, "Elsewhere")
                                         .listRecord(1)
                                         .u8(16)
                                         .i32(3)
                                         .i32(1)
                                         .enumBox(-4, 1, 5)
                                         .end()},
        {"box from an undefined library",
         Bytes().header().library().listRecord(1).u8(16).i32(3).i32(1).enumBox(-4, 1, 9).end()},
        {"null element within the count",
         Bytes().header().library().listRecord(1).u8(16).i32(3).i32(1).u8(10).end()},
        {"null run past the array",
         Bytes().header().library().listRecord(0).u8(16).i32(3).i32(2).u8(13).u8(3).end()},
        {"array longer than the message",
         Bytes().header().library().listRecord(0).u8(15).i32(3).i32(0x7FFFFFFF).u8(8).end()},
        {"member count beyond the message",
         Bytes().header().u8(4).i32(1).str(ListName).i32(0x7FFFFFFF).end()},
        {"duplicate object id", Bytes()
                                    .header()
                                    .library()
                                    .listRecord(0)
                                    .u8(15)
                                    .i32(3)
                                    .i32(0)
                                    .u8(8)
                                    .u8(15)
                                    .i32(3)
                                    .i32(0)
                                    .u8(8)
                                    .end()},
        {"metadata of an unknown class",
         Bytes().header().library().listRecord(1).u8(16).i32(3).i32(1).u8(1).i32(-5).i32(-4).i32(1).end()},
        {"root is not a class", Bytes().header(3).u8(15).i32(3).i32(0).u8(8).end()},
        {"unsupported version", Bytes().u8(0).i32(1).i32(-1).i32(2).i32(0).end()},
        {"no header", Bytes().library().end()},
        {"record type out of range", Bytes().header().u8(40).end()},
        {"string length beyond the message", Bytes().header().u8(12).i32(2).u8(0xFF).u8(0xFF).u8(0x03)},
        {"overlong length prefix",
         Bytes().header().u8(12).i32(2).u8(0x80).u8(0x80).u8(0x80).u8(0x80).u8(0x80).u8(0)},
        {"empty", Bytes()},
    };
    // The result must be an empty optional and not an empty list. This matters for "items never
    // defined", where the size is 0 but the array that the list refers to does not exist.
    for (const auto& c : cases) EXPECT_EQ(ReadList(c.bytes.data), std::nullopt) << c.what;
}

TEST(NrbfTest, DeepNestingIsRejectedWithoutExhaustingTheStack) {
    Bytes nested;
    nested.header();
    // Each class has one member of type Object, whose value is the next class record.
    for (int32_t i = 0; i < 1000; ++i) nested.u8(4).i32(i + 1).str("N").i32(1).str("m").u8(2);
    // The innermost member is null, which completes the chain of 1000 classes, and the end record
    // follows.
    nested.u8(10).end();
    EXPECT_EQ(ReadList(nested.data), std::nullopt);
}

TEST(NrbfTest, EveryTruncationOfAValidMessageIsRejected) {
    const int32_t values[] = {3, 1, 4, 1, 5};
    const EnumBoolPair pairs[] = {{0, true}, {7, false}, {2, true}};
    const auto list = Written(nrbf::WriteEnumList(TestEnum, values));
    const auto dict = Written(nrbf::WriteEnumBoolDictionary(TestEnum, pairs));
    // The prefixes run from nothing at all to the message without its last byte. That longest one
    // lacks only the end record, so a complete list without its terminator must be refused too.
    for (size_t n = 0; n < list.size(); ++n) {
        EXPECT_EQ(nrbf::ReadEnumList(std::span(list).first(n), TestEnum), std::nullopt) << n;
    }
    for (size_t n = 0; n < dict.size(); ++n) {
        EXPECT_EQ(nrbf::ReadEnumBoolDictionary(std::span(dict).first(n), TestEnum), std::nullopt) << n;
    }
}

TEST(NrbfTest, CorruptedBytesNeverCrashTheReader) {
    const int32_t values[] = {3, 1, 4, 1, 5};
    const EnumBoolPair pairs[] = {{0, true}, {7, false}};
    const auto list = Written(nrbf::WriteEnumList(TestEnum, values));
    const auto dict = Written(nrbf::WriteEnumBoolDictionary(TestEnum, pairs));
    // Only the absence of crashes and out-of-bounds reads is checked (under the sanitizers).
    auto corruptEach = [](const std::vector<uint8_t>& message, auto read) {
        // Each attempt starts from a fresh copy, so at most one byte differs from the valid
        // message. Among the replacements, 0x0B is the end record and 0x80 and 0xFF have the
        // continuation bit of a length prefix set.
        for (size_t i = 0; i < message.size(); ++i) {
            for (uint8_t replacement : {0x00, 0x01, 0x0B, 0x80, 0xFF}) {
                auto corrupt = message;
                corrupt[i] = replacement;
                (void)read(corrupt);
            }
        }
    };
    corruptEach(list, [](const std::vector<uint8_t>& b) { return nrbf::ReadEnumList(b, TestEnum); });
    corruptEach(dict,
                [](const std::vector<uint8_t>& b) { return nrbf::ReadEnumBoolDictionary(b, TestEnum); });

    // The fixed seed gives the same sequence on each run, so a failing round can be repeated.
    std::mt19937 rng(20240611);
    for (int round = 0; round < 1000; ++round) {
        Bytes random;
        random.header().library();
        const size_t length = rng() % 64;
        // Values below 20 stay close to the record type numbers. Together with the valid header
        // and library in front, this lets many rounds get into the record parsing instead of
        // failing at the first byte.
        for (size_t i = 0; i < length; ++i) random.u8(static_cast<uint8_t>(rng() % 20));
        (void)ReadList(random.data);
        (void)nrbf::ReadEnumBoolDictionary(random.data, TestEnum);
    }
}

}  // namespace
}  // namespace quill
