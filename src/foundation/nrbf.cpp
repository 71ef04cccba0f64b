// Writing and reading the MS-NRBF messages of stored lists and dictionaries.
//
// The writer lays records out the way the .NET binary formatter does for these types: the root as a
// system class record, enumeration values boxed as class records with one int32 member "value__", later
// boxes of the same type as ClassWithId records. The reader parses any sequence of the common record
// types into an object table first, so record order and forward references do not matter, then checks
// the shape of the root.
#include "foundation/nrbf.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace quill::nrbf {
namespace {

// Converts lists of enumeration values and enum-to-bool dictionaries to and from NRBF bytes. The
// two write functions drive a Writer record by record, which fills a growing Buffer. The two read
// functions run a Parser over the input to get a Message: objects filed by id, with references
// still unresolved. Helpers such as Find, Member and EnumOf then follow those ids and check names
// and types, and a failed check gives an empty optional, not a partial result. Both directions
// build their type names with the same functions, so changing one affects reading and writing
// alike.
enum class RecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

// Tells how a member or array element is declared. Only Primitive changes how a value is stored:
// its bytes stand alone with no record type in front, while the other kinds are written as full
// records.
enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// The values skip 4, and IsKnownPrimitive rejects it along with anything outside 1 to 16.
enum class PrimitiveType : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

enum class BinaryArrayType : uint8_t { Single = 0, SingleOffset = 3, RectangularOffset = 5 };

// The root takes id 1 and the library id 2, so the other numbered objects of a written message
// start at 3.
constexpr int32_t RootId = 1;
constexpr int32_t HeaderId = -1;
constexpr int32_t MajorVersion = 1;
constexpr int32_t MinorVersion = 0;
constexpr int32_t LibraryId = 2;
// Deeper nesting than any stored shape needs; bounds the reader's recursion on hostile input.
constexpr size_t MaxNesting = 32;

constexpr std::string_view BooleanTypeName = "System.Boolean, mscorlib";

// Type E in library L gives "[E, L]"; the caller adds the outer brackets of the argument list.
std::string GenericArgument(std::string_view typeName, std::string_view library) {
    return "[" + std::string(typeName) + ", " + std::string(library) + "]";
}

std::string ListTypeName(std::string_view enumType) {
    return "System.Collections.Generic.List`1[" + GenericArgument(enumType, LibraryName) + "]";
}

// Key type E in library L gives "[[E, L],[System.Boolean, mscorlib]]". The dictionary and pair
// names share it, so their arguments always agree.
std::string DictionaryArguments(std::string_view keyType) {
    return "[" + GenericArgument(keyType, LibraryName) + ",[" + std::string(BooleanTypeName) + "]]";
}
std::string DictionaryTypeName(std::string_view keyType) {
    return "System.Collections.Generic.Dictionary`2" + DictionaryArguments(keyType);
}
std::string PairTypeName(std::string_view keyType) {
    return "System.Collections.Generic.KeyValuePair`2" + DictionaryArguments(keyType);
}
std::string ComparerTypeName(std::string_view keyType) {
    return "System.Collections.Generic.EnumEqualityComparer`1[" + GenericArgument(keyType, LibraryName) + "]";
}

// Bucket count of a hash dictionary that grew by adds to `count` entries, as its HashSize member reports.
int32_t DictionaryBucketsFor(size_t count) {
    static constexpr int32_t Primes[] = {3,   7,   11,  17,   23,   29,   37,   47,  59,  71,
                                         89,  107, 131, 163,  197,  239,  293,  353, 431, 521,
                                         631, 761, 919, 1103, 1327, 1597, 1931, 2333};
    auto isPrime = [](int32_t n) {
        for (int32_t d = 2; d * d <= n; ++d) {
            if (n % d == 0) return false;
        }
        return n >= 2;
    };
    if (count == 0) return 0;
    int32_t size = Primes[0];
    // Growth is replayed step by step because the path decides the result: 3 grows to 7, then 17,
    // then 37. So 10 entries give 17, although 11 would hold them.
    while (static_cast<size_t>(size) < count) {
        const int32_t wanted = size * 2;
        const auto* next =
            std::find_if(std::begin(Primes), std::end(Primes), [&](int32_t p) { return p >= wanted; });
        if (next != std::end(Primes)) {
            size = *next;
        } else {
            for (size = wanted | 1; !isPrime(size); size += 2) {
            }
        }
    }
    return size;
}

// ---- writing ----

struct MemberDecl {
    // A view, so the text must outlive the declaration; the callers pass literals.
    std::string_view name;
    BinaryType type;
    PrimitiveType primitive = PrimitiveType::Int32;  // for Primitive
    std::string className = {};                      // for SystemClass and Class (the latter in LibraryId)
};

// Appends records in call order and does not check their sequence. The caller must put member
// values right after a class header, in declared order, and exactly the announced number of
// elements after an array header. One Writer serves one message, as Take moves the buffer out.
class Writer {
public:
    void U8(uint8_t value) { buffer_.Write(std::span(&value, 1)); }
    void Record(RecordType type) { U8(static_cast<uint8_t>(type)); }
    // Shifting the unsigned bits makes the output little-endian on every machine.
    void I32(int32_t value) {
        auto bits = static_cast<uint32_t>(value);
        const uint8_t bytes[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                                  static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
        buffer_.Write(bytes);
    }
    // Length-prefixed string: the byte length in 7-bit groups, low group first, then UTF-8.
    void Text(std::string_view text) {
        auto length = static_cast<uint32_t>(text.size());
        // The high bit says that another group follows: a length of 300 is written as AC 02. The
        // test stands at the end so that length 0 still writes its one zero byte.
        do {
            uint8_t group = length & 0x7F;
            length >>= 7;
            U8(length != 0 ? static_cast<uint8_t>(group | 0x80) : group);
        } while (length != 0);
        buffer_.Write(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }

    // Must open the message; Parse reads these fields in the same order and insists on version
    // 1.0.
    void Header() {
        Record(RecordType::SerializedStreamHeader);
        I32(RootId);
        I32(HeaderId);
        I32(MajorVersion);
        I32(MinorVersion);
    }
    // Non-system classes point to this record through LibraryId, and EnumOf follows that link to
    // compare the library name.
    void Library() {
        Record(RecordType::BinaryLibrary);
        I32(LibraryId);
        Text(LibraryName);
    }
    void MessageEnd() { Record(RecordType::MessageEnd); }
    void MemberReference(int32_t id) {
        Record(RecordType::MemberReference);
        I32(id);
    }

    // The header of a class record with member types; the member values follow.
    void ClassRecord(bool system, int32_t id, std::string_view name, std::span<const MemberDecl> members) {
        Record(system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
        I32(id);
        Text(name);
        I32(static_cast<int32_t>(members.size()));
        // Names, type bytes and extra type data go out as three separate runs, not member by
        // member, and Parser::ClassRecord reads them in that order. The library id closes the
        // record for non-system classes alone.
        for (const auto& m : members) Text(m.name);
        for (const auto& m : members) U8(static_cast<uint8_t>(m.type));
        for (const auto& m : members) TypeInfo(m.type, m.primitive, m.className);
        if (!system) I32(LibraryId);
    }
    // Reuses the layout of an object written earlier, named by that object's own id, so the member
    // list is not repeated.
    void ClassWithId(int32_t id, int32_t metadataId) {
        Record(RecordType::ClassWithId);
        I32(id);
        I32(metadataId);
    }
    // The header of a one-dimensional array whose elements are class records; the elements follow.
    void ClassArray(int32_t id, int32_t length, BinaryType type, std::string_view className) {
        Record(RecordType::BinaryArray);
        I32(id);
        U8(static_cast<uint8_t>(BinaryArrayType::Single));
        I32(1);  // rank
        I32(length);
        U8(static_cast<uint8_t>(type));
        TypeInfo(type, PrimitiveType::Int32, className);
    }

    // A boxed enumeration value: the first box of a type carries the type's metadata, later ones refer to it.
    void EnumValue(std::string_view enumType, int32_t value, std::optional<int32_t>& metadataId) {
        // The caller keeps one metadataId per enumeration type and message. Sharing it between
        // types would give later boxes the wrong class name.
        const int32_t id = InlineId();
        if (metadataId) {
            ClassWithId(id, *metadataId);
        } else {
            const MemberDecl member{"value__", BinaryType::Primitive};
            ClassRecord(false, id, enumType, std::span(&member, 1));
            // Later boxes name this first one: if it is -4, the second box is -5 with metadata id
            // -4.
            metadataId = id;
        }
        I32(value);
    }

    // Boxes written inline can never be referenced; they take negative ids, as the .NET formatter's do.
    // Readers match ids by magnitude, so they start below every id the message uses.
    explicit Writer(int32_t highestId) : nextInlineId_(highestId + 1) {}
    // The minus applies to the counter's old value, so the ids fall by one with each call and do
    // not repeat within a message.
    int32_t InlineId() { return -nextInlineId_++; }

    Buffer Take() && { return std::move(buffer_); }

private:
    // Must write exactly what Parser::AdditionalInfo reads for the same kind, or everything after
    // it is misread.
    void TypeInfo(BinaryType type, PrimitiveType primitive, std::string_view className) {
        switch (type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                U8(static_cast<uint8_t>(primitive));
                break;
            case BinaryType::SystemClass:
                Text(className);
                break;
            case BinaryType::Class:
                Text(className);
                I32(LibraryId);
                break;
            default:
                break;
        }
    }

    Buffer buffer_;
    int32_t nextInlineId_;
};

// ---- reading ----

struct MemberType {
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;
    std::string className;
    // Filled for BinaryType::Class. It has to be read to stay in step with the bytes, but the
    // shape checks use ClassInfo::libraryId.
    int32_t libraryId = 0;
};

// The layout from one class record, shared by later ClassWithId objects that name it. When
// memberTypes is present it is as long as memberNames, and Members relies on this to index both.
struct ClassInfo {
    std::string name;
    std::vector<std::string> memberNames;
    std::optional<std::vector<MemberType>> memberTypes;  // absent for the untyped class records
    std::optional<int32_t> libraryId;                    // absent for system classes
};

// kind decides which other fields count: primitive and bits for Primitive, id for Reference. A
// default Value is a null. A decimal leaves bits at 0, because its text is read and dropped.
struct Value {
    enum class Kind : uint8_t { Null, Primitive, Reference };
    Kind kind = Kind::Null;
    PrimitiveType primitive = PrimitiveType::Int32;
    uint64_t bits = 0;  // little-endian payload of a primitive
    int32_t id = 0;     // object id of a reference (nested records are referred to by their own id)
};

// classIndex is an index into Message::classes and has meaning for Kind::Class alone, so ClassOf
// must not be given an array or a string. A string object records that its id exists, not its
// text.
struct Object {
    enum class Kind : uint8_t { Class, Array, String };
    Kind kind = Kind::Class;
    size_t classIndex = 0;
    std::vector<Value> values = {};  // members in declaration order, or elements
};

// Objects point to their layout by index and to one another by id, not by address, so the message
// can be moved without breaking links. classByObjectId holds just the objects whose record carried
// its own member list.
struct Message {
    int32_t rootId = 0;
    std::map<int32_t, Object> objects;
    std::map<int32_t, std::string> libraries;
    std::deque<ClassInfo> classes;
    std::map<int32_t, size_t> classByObjectId;
};

bool IsKnownPrimitive(uint8_t p) {
    return p >= 1 && p <= 16 && p != 4;
}

// The fewest bytes a primitive of this type takes, for bounding element counts.
size_t MinPrimitiveSize(PrimitiveType p) {
    // For the fixed-size types this is also the exact size, and Parser::Primitive reads that many
    // bytes. Char and Decimal can take more, so they are handled apart there.
    switch (p) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
        case PrimitiveType::Char:
        case PrimitiveType::Decimal:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        default:
            return 8;
    }
}

// Reads the bytes once, front to back. The bool methods return false on short or malformed input
// and their callers pass that straight up, so after a failure the position and outputs mean
// nothing. Parse moves the message out, so a Parser is good for one call.
class Parser {
public:
    explicit Parser(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    std::optional<Message> Parse() {
        uint8_t type = 0;
        int32_t headerId = 0, major = 0, minor = 0;
        if (!U8(type) || type != static_cast<uint8_t>(RecordType::SerializedStreamHeader))
            return std::nullopt;
        // The root id is just noted here; Root checks later that such an object exists and is a
        // class.
        if (!I32(message_.rootId) || !I32(headerId) || !I32(major) || !I32(minor)) return std::nullopt;
        if (major != MajorVersion || minor != MinorVersion) return std::nullopt;
        // MessageEnd is the only way out with a result: input that stops before it is rejected,
        // and bytes after it are not looked at.
        while (true) {
            if (!U8(type)) return std::nullopt;
            auto record = static_cast<RecordType>(type);
            if (record == RecordType::MessageEnd) break;
            if (record == RecordType::BinaryLibrary) {
                if (!Library()) return std::nullopt;
                continue;
            }
            int32_t id = 0;
            // The id is not needed here, since Store has already filed the object under it.
            if (!ObjectRecord(record, 0, id)) return std::nullopt;
        }
        return std::move(message_);
    }

private:
    // The reads compare with this before they move pos_, so pos_ cannot pass the end and the
    // subtraction cannot wrap.
    size_t Remaining() const { return bytes_.size() - pos_; }

    bool U8(uint8_t& out) {
        if (Remaining() < 1) return false;
        out = bytes_[pos_++];
        return true;
    }
    // Puts the first byte lowest: 2C 01 gives 0x012C. size must be at most 8, the width of out.
    bool Raw(size_t size, uint64_t& out) {
        if (Remaining() < size) return false;
        out = 0;
        for (size_t i = 0; i < size; ++i) out |= uint64_t{bytes_[pos_ + i]} << (8 * i);
        pos_ += size;
        return true;
    }
    bool I32(int32_t& out) {
        uint64_t bits = 0;
        if (!Raw(4, bits)) return false;
        out = static_cast<int32_t>(static_cast<uint32_t>(bits));
        return true;
    }
    // A length that must also fit in what is left, given the fewest bytes each unit takes.
    bool Count(size_t minUnitSize, int32_t& out) {
        if (!I32(out) || out < 0) return false;
        // Dividing what is left, rather than multiplying the count, cannot overflow: 10 bytes left
        // and units of 4 allow a count of 2. minUnitSize must not be 0.
        return static_cast<size_t>(out) <= Remaining() / minUnitSize;
    }
    bool Text(std::string& out) {
        uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            uint8_t group = 0;
            // Shifts 0 to 28 allow five groups; a sixth would shift by 35, past the 32-bit length.
            // AC 02 gives 0x2C + (2 << 7) = 300.
            if (shift > 28 || !U8(group)) return false;
            length |= uint32_t{group & 0x7Fu} << shift;
            if ((group & 0x80) == 0) break;
        }
        // Tested before assign, so a false length cannot cause a large allocation.
        if (length > 0x7FFF'FFFF || length > Remaining()) return false;
        out.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return true;
    }

    bool Library() {
        int32_t id = 0;
        std::string name;
        if (!I32(id) || !Text(name)) return false;
        // emplace does not overwrite, so a second library with the same id fails the parse.
        return message_.libraries.emplace(id, std::move(name)).second;
    }

    bool Primitive(PrimitiveType type, Value& out) {
        out.kind = Value::Kind::Primitive;
        out.primitive = type;
        switch (type) {
            case PrimitiveType::Char: {
                // One UTF-8 sequence; its first byte tells the length.
                uint8_t lead = 0;
                if (Remaining() < 1) return false;
                // Looks at the lead byte without moving pos_, since Raw reads it again as part of
                // the sequence. E2 means three bytes; a continuation byte such as 82 gives size 0
                // and fails.
                lead = bytes_[pos_];
                size_t size = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
                return size != 0 && Raw(size, out.bits);
            }
            // A decimal is stored as text and is read here just to step over it.
            case PrimitiveType::Decimal: {
                std::string text;
                return Text(text);
            }
            default:
                return Raw(MinPrimitiveSize(type), out.bits);
        }
    }

    bool PrimitiveTypeByte(PrimitiveType& out) {
        uint8_t p = 0;
        if (!U8(p) || !IsKnownPrimitive(p)) return false;
        out = static_cast<PrimitiveType>(p);
        return true;
    }

    bool AdditionalInfo(MemberType& member) {
        switch (member.type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                return PrimitiveTypeByte(member.primitive);
            case BinaryType::SystemClass:
                return Text(member.className);
            case BinaryType::Class:
                return Text(member.className) && I32(member.libraryId);
            case BinaryType::String:
            case BinaryType::Object:
            case BinaryType::ObjectArray:
            case BinaryType::StringArray:
                return true;
        }
        // Reached only by a value outside the enumeration, which BinaryTypeByte has already
        // refused.
        return false;
    }

    bool BinaryTypeByte(BinaryType& out) {
        uint8_t t = 0;
        if (!U8(t) || t > static_cast<uint8_t>(BinaryType::PrimitiveArray)) return false;
        out = static_cast<BinaryType>(t);
        return true;
    }

    // An id already in use fails the parse instead of replacing the earlier object. Class and
    // array objects arrive here after their contents, so nested objects are filed before the one
    // that holds them.
    bool Store(int32_t id, Object object) { return message_.objects.emplace(id, std::move(object)).second; }

    // One value written as a record: a member of a non-primitive type, or an element of such an array.
    // `nullRun`, when given, accepts the run-of-nulls records and receives their length.
    bool ValueRecord(size_t depth, Value& out, int32_t* nullRun) {
        // Nested classes and arrays come back here with depth + 1, so this one test bounds the
        // whole recursion: 32 passes, 33 fails.
        if (depth > MaxNesting) return false;
        while (true) {
            uint8_t type = 0;
            if (!U8(type)) return false;
            switch (static_cast<RecordType>(type)) {
                // A library may be declared right before the value; it is filed, and the loop goes
                // on to the next record.
                case RecordType::BinaryLibrary:
                    if (!Library()) return false;
                    continue;
                case RecordType::ObjectNull:
                    out = Value{};
                    return true;
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    // Members passes no nullRun, because a run could span several members; only
                    // array elements accept one.
                    if (nullRun == nullptr) return false;
                    int32_t count = 0;
                    if (static_cast<RecordType>(type) == RecordType::ObjectNullMultiple256) {
                        uint8_t small = 0;
                        if (!U8(small)) return false;
                        count = small;
                    } else if (!I32(count)) {
                        return false;
                    }
                    // Elements takes a nullRun of 0 to mean one ordinary value, so an empty run
                    // has to be refused here.
                    if (count < 1) return false;
                    *nullRun = count;
                    out = Value{};
                    return true;
                }
                // The target may not have been read yet. Find looks it up after the parse, and an
                // id that matches no object then gives null.
                case RecordType::MemberReference:
                    out = Value{.kind = Value::Kind::Reference};
                    return I32(out.id);
                case RecordType::MemberPrimitiveTyped: {
                    PrimitiveType p{};
                    return PrimitiveTypeByte(p) && Primitive(p, out);
                }
                // A nested object is filed under its own id and the value just points to it, so
                // inline and referenced objects look alike to the shape checks.
                default: {
                    out = Value{.kind = Value::Kind::Reference};
                    return ObjectRecord(static_cast<RecordType>(type), depth, out.id);
                }
            }
        }
    }

    bool Members(size_t classIndex, size_t depth, std::vector<Value>& values) {
        const ClassInfo& info =
            message_.classes[classIndex];  // a deque: stable while nested records add classes
        values.resize(info.memberNames.size());
        for (size_t i = 0; i < values.size(); ++i) {
            // A layout without member types cannot announce bare primitives, so its members are
            // all read as records.
            const bool primitive = info.memberTypes && (*info.memberTypes)[i].type == BinaryType::Primitive;
            if (primitive ? !Primitive((*info.memberTypes)[i].primitive, values[i])
                          : !ValueRecord(depth + 1, values[i], nullptr)) {
                return false;
            }
        }
        return true;
    }

    bool ClassRecord(RecordType type, size_t depth, int32_t& id) {
        ClassInfo info;
        int32_t memberCount = 0;
        // Each name takes at least its length byte, so unit 1 keeps the resize below within the
        // size of the input.
        if (!I32(id) || !Text(info.name) || !Count(1, memberCount)) return false;
        info.memberNames.resize(static_cast<size_t>(memberCount));
        for (auto& name : info.memberNames) {
            if (!Text(name)) return false;
        }
        const bool typed = type == RecordType::SystemClassWithMembersAndTypes ||
                           type == RecordType::ClassWithMembersAndTypes;
        if (typed) {
            info.memberTypes.emplace(info.memberNames.size());
            for (auto& member : *info.memberTypes) {
                if (!BinaryTypeByte(member.type)) return false;
            }
            for (auto& member : *info.memberTypes) {
                if (!AdditionalInfo(member)) return false;
            }
        }
        if (type == RecordType::ClassWithMembers || type == RecordType::ClassWithMembersAndTypes) {
            // The library need not be known yet; EnumOf resolves the id once the whole message is
            // read.
            info.libraryId.emplace();
            if (!I32(*info.libraryId)) return false;
        }
        message_.classes.push_back(std::move(info));
        const size_t classIndex = message_.classes.size() - 1;
        // Registered before the members are read, so that a nested ClassWithId can already use
        // this layout. An id can define a layout just once.
        if (!message_.classByObjectId.emplace(id, classIndex).second) return false;
        Object object{.kind = Object::Kind::Class, .classIndex = classIndex};
        return Members(classIndex, depth, object.values) && Store(id, std::move(object));
    }

    bool Elements(const MemberType& element, int32_t length, size_t depth, std::vector<Value>& values) {
        // ArrayRecord has checked length against the bytes left, which keeps this reservation in
        // proportion to the input.
        values.reserve(static_cast<size_t>(length));
        if (element.type == BinaryType::Primitive) {
            values.resize(static_cast<size_t>(length));
            for (auto& value : values) {
                if (!Primitive(element.primitive, value)) return false;
            }
            return true;
        }
        while (values.size() < static_cast<size_t>(length)) {
            Value value;
            int32_t nullRun = 0;
            if (!ValueRecord(depth + 1, value, &nullRun)) return false;
            if (nullRun > 0) {
                // Compares with the room left: after 3 of 5 elements a run of 2 fits and a run of
                // 3 fails.
                if (static_cast<size_t>(nullRun) > static_cast<size_t>(length) - values.size()) return false;
                values.insert(values.end(), static_cast<size_t>(nullRun), Value{});
            } else {
                values.push_back(value);
            }
        }
        return true;
    }

    bool ArrayRecord(RecordType type, size_t depth, int32_t& id) {
        MemberType element;
        int32_t length = 0;
        if (!I32(id)) return false;
        if (type == RecordType::BinaryArray) {
            uint8_t arrayType = 0;
            int32_t rank = 0;
            if (!U8(arrayType) || arrayType > static_cast<uint8_t>(BinaryArrayType::RectangularOffset))
                return false;
            // Only one-dimensional arrays are stored.
            if (!I32(rank) || rank != 1 || !I32(length) || length < 0) return false;
            if (arrayType >= static_cast<uint8_t>(BinaryArrayType::SingleOffset)) {
                // Read to step over it; the stored elements are indexed from 0 whatever the bound
                // says.
                int32_t lowerBound = 0;
                if (!I32(lowerBound)) return false;
            }
            if (!BinaryTypeByte(element.type) || !AdditionalInfo(element)) return false;
        } else if (type == RecordType::ArraySinglePrimitive) {
            if (!I32(length) || length < 0 || !PrimitiveTypeByte(element.primitive)) return false;
            element.type = BinaryType::Primitive;
        } else {
            if (!I32(length) || length < 0) return false;
            // Both kinds hold full records, so Elements reads them the same way and does not
            // insist on strings.
            element.type = type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
        }
        // Every element takes at least one byte (a primitive its size); runs of nulls are not that
        // compact, but none of the stored shapes has them in bulk.
        const size_t unit = element.type == BinaryType::Primitive ? MinPrimitiveSize(element.primitive) : 1;
        if (static_cast<size_t>(length) > Remaining() / unit) return false;
        Object object{.kind = Object::Kind::Array};
        return Elements(element, length, depth, object.values) && Store(id, std::move(object));
    }

    // Reads a record that defines an object and reports its id through id. Types that define none,
    // such as a null at the top level, give false.
    bool ObjectRecord(RecordType type, size_t depth, int32_t& id) {
        switch (type) {
            case RecordType::ClassWithId: {
                int32_t metadataId = 0;
                if (!I32(id) || !I32(metadataId)) return false;
                // The layout must come earlier in the message. Unlike an object reference it
                // cannot wait, because the members cannot be read without it.
                auto known = message_.classByObjectId.find(metadataId);
                if (known == message_.classByObjectId.end()) return false;
                Object object{.kind = Object::Kind::Class, .classIndex = known->second};
                return Members(known->second, depth, object.values) && Store(id, std::move(object));
            }
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
                return ClassRecord(type, depth, id);
            case RecordType::BinaryObjectString: {
                std::string text;
                return I32(id) && Text(text) && Store(id, Object{.kind = Object::Kind::String});
            }
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                return ArrayRecord(type, depth, id);
            default:
                return false;
        }
    }

    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    Message message_;
};

// ---- the shapes ----

// A type or library name without its assembly's version, culture and key, which .NET writes in full
// ("Quillmere, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null") and this writer leaves out.
std::string SimpleName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size();) {
        if (name[i] == ',') {
            size_t j = i + 1;
            while (j < name.size() && name[j] == ' ') ++j;
            size_t k = j;
            while (k < name.size() && (std::isalnum(static_cast<unsigned char>(name[k])) || name[k] == '_'))
                ++k;
            // A comma before a word without "=" is an ordinary separator and stays, so "[E, L,
            // Version=1.0]" becomes "[E, L]". Stopping at "]" keeps the brackets of nested
            // arguments.
            if (k > j && k < name.size() && name[k] == '=') {
                // An attribute "Name=value": drop it up to the next separator.
                while (k < name.size() && name[k] != ',' && name[k] != ']') ++k;
                // Lands on the separator itself, so the next pass can test whether another
                // attribute follows.
                i = k;
                continue;
            }
        }
        out += name[i++];
    }
    return out;
}

bool SameName(std::string_view stored, std::string_view expected) {
    // Only the stored name is shortened, so expected must already be in the short form. The exact
    // comparison first saves building a string.
    return stored == expected || SimpleName(stored) == expected;
}

// Gives null both for an unknown id and for an object of another kind. The pointer is into the
// message and must not outlive it.
const Object* Find(const Message& m, int32_t id, Object::Kind kind) {
    auto it = m.objects.find(id);
    return it != m.objects.end() && it->second.kind == kind ? &it->second : nullptr;
}

// Accepts null, so the result of Member can be passed in without a test of its own.
const Object* Find(const Message& m, const Value* v, Object::Kind kind) {
    return v != nullptr && v->kind == Value::Kind::Reference ? Find(m, v->id, kind) : nullptr;
}

const ClassInfo& ClassOf(const Message& m, const Object& object) {
    return m.classes[object.classIndex];
}

const Value* Member(const Message& m, const Object& object, std::string_view name) {
    const auto& names = ClassOf(m, object).memberNames;
    auto it = std::find(names.begin(), names.end(), name);
    // After a successful parse a class object has one value per member name, so a position in
    // names is also valid in values.
    return it != names.end() ? &object.values[static_cast<size_t>(it - names.begin())] : nullptr;
}

const Object* ClassNamed(const Message& m, const Value* v, std::string_view name) {
    const Object* object = Find(m, v, Object::Kind::Class);
    return object != nullptr && SameName(ClassOf(m, *object).name, name) ? object : nullptr;
}

// Takes exactly Int32 and converts no other width. The bits pass through uint32, so FFFFFFFF comes
// back as -1.
std::optional<int32_t> Int32Of(const Value* v) {
    if (v == nullptr || v->kind != Value::Kind::Primitive || v->primitive != PrimitiveType::Int32)
        return std::nullopt;
    return static_cast<int32_t>(static_cast<uint32_t>(v->bits));
}

std::optional<bool> BoolOf(const Value* v) {
    if (v == nullptr || v->kind != Value::Kind::Primitive || v->primitive != PrimitiveType::Boolean)
        return std::nullopt;
    return v->bits != 0;
}

// An enumeration value: a box of `enumType` from our library, or a bare int32 (as in a primitive array).
std::optional<int32_t> EnumOf(const Message& m, const Value* v, std::string_view enumType) {
    if (auto bare = Int32Of(v)) return bare;
    const Object* box = ClassNamed(m, v, enumType);
    if (box == nullptr) return std::nullopt;
    const auto& info = ClassOf(m, *box);
    // A system class has no library id, so it cannot pass for the enumeration even when its name
    // matches.
    if (!info.libraryId) return std::nullopt;
    auto library = m.libraries.find(*info.libraryId);
    if (library == m.libraries.end() || !SameName(library->second, LibraryName)) return std::nullopt;
    if (box->values.size() != 1) return std::nullopt;
    return Int32Of(Member(m, *box, "value__"));
}

// The id comes from the header, so a read root may have an id other than 1 and need not be the
// first record.
const Object* Root(const Message& m, std::string_view typeName) {
    const Object* root = Find(m, m.rootId, Object::Kind::Class);
    return root != nullptr && SameName(ClassOf(m, *root).name, typeName) ? root : nullptr;
}

}  // namespace

// Grows to at least twice the old length, so many small writes cause few reallocations: a fifth
// byte takes a full 4-byte store to 8. size_ counts what was written, and bytes_ may be longer.
void Buffer::Write(std::span<const uint8_t> bytes) {
    const size_t needed = size_ + bytes.size();
    if (needed > bytes_.size()) bytes_.resize(std::max(needed, bytes_.size() * 2), 0);
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(size_));
    size_ = needed;
}

// Follows a list that starts at 4 and doubles as it grows: 1 gives 4, 5 gives 8 and 9 gives 16.
size_t ListCapacityFor(size_t count) {
    if (count == 0) return 0;
    size_t capacity = 4;
    while (capacity < count) capacity *= 2;
    return capacity;
}

Buffer WriteEnumList(std::string_view enumTypeName, std::span<const int32_t> values) {
    constexpr int32_t ItemsId = 3;
    const std::string elementType(enumTypeName);
    // The order here fixes the order of the values after the class header: the reference to the
    // items, then the size, then the version.
    const MemberDecl members[] = {
        {"_items", BinaryType::Class, PrimitiveType::Int32, elementType + "[]"},
        {"_size", BinaryType::Primitive},
        {"_version", BinaryType::Primitive},
    };
    const auto count = static_cast<int32_t>(values.size());
    const auto capacity = static_cast<int32_t>(ListCapacityFor(values.size()));

    // 3 is the highest id given out by hand, so the boxes get -4, -5 and so on.
    Writer w(ItemsId);
    w.Header();
    w.Library();
    w.ClassRecord(true, RootId, ListTypeName(enumTypeName), members);
    w.MemberReference(ItemsId);
    w.I32(count);
    w.I32(count);  // _version: one change per append
    w.ClassArray(ItemsId, capacity, BinaryType::Class, elementType);
    std::optional<int32_t> boxMetadata;
    // The array is written at full capacity, with boxed zeros in the spare slots: 5 values give 8
    // elements, and _size tells the reader to stop after 5.
    for (int32_t i = 0; i < capacity; ++i) {
        w.EnumValue(enumTypeName, i < count ? values[static_cast<size_t>(i)] : 0, boxMetadata);
    }
    w.MessageEnd();
    return std::move(w).Take();
}

std::optional<std::vector<int32_t>> ReadEnumList(std::span<const uint8_t> bytes,
                                                 std::string_view enumTypeName) {
    auto message = Parser(bytes).Parse();
    if (!message) return std::nullopt;
    const Object* list = Root(*message, ListTypeName(enumTypeName));
    if (list == nullptr) return std::nullopt;
    const Object* items = Find(*message, Member(*message, *list, "_items"), Object::Kind::Array);
    const auto size = Int32Of(Member(*message, *list, "_size"));
    // _version has to be an Int32, but its value is not used.
    if (items == nullptr || !size || !Int32Of(Member(*message, *list, "_version"))) return std::nullopt;
    // A size below the array length is normal spare capacity; one above it would make the loop
    // index past the elements.
    if (*size < 0 || static_cast<size_t>(*size) > items->values.size()) return std::nullopt;

    std::vector<int32_t> values;
    values.reserve(static_cast<size_t>(*size));
    for (size_t i = 0; i < static_cast<size_t>(*size); ++i) {
        auto value = EnumOf(*message, &items->values[i], enumTypeName);
        if (!value) return std::nullopt;
        values.push_back(*value);
    }
    // An empty vector means a valid empty list, while nullopt means the bytes do not have this
    // shape.
    return values;
}

// Keys must be distinct: duplicates are written as given, but ReadEnumBoolDictionary rejects the
// whole message for them.
Buffer WriteEnumBoolDictionary(std::string_view keyTypeName, std::span<const EnumBoolPair> pairs) {
    constexpr int32_t ComparerId = 3;
    constexpr int32_t PairsId = 4;
    const std::string pairType = PairTypeName(keyTypeName);
    const MemberDecl members[] = {
        {"Version", BinaryType::Primitive},
        {"Comparer", BinaryType::SystemClass, PrimitiveType::Int32, ComparerTypeName(keyTypeName)},
        {"HashSize", BinaryType::Primitive},
        {"KeyValuePairs", BinaryType::SystemClass, PrimitiveType::Int32, pairType + "[]"},
    };
    const MemberDecl pairMembers[] = {
        {"key", BinaryType::Class, PrimitiveType::Int32, std::string(keyTypeName)},
        {"value", BinaryType::Primitive, PrimitiveType::Boolean},
    };
    const auto count = static_cast<int32_t>(pairs.size());

    Writer w(PairsId);
    w.Header();
    w.Library();
    w.ClassRecord(true, RootId, DictionaryTypeName(keyTypeName), members);
    w.I32(count);  // Version: one change per add
    w.MemberReference(ComparerId);
    w.I32(DictionaryBucketsFor(pairs.size()));
    w.MemberReference(PairsId);
    // The comparer has no members, so its record is complete after the member count of 0 and no
    // values follow.
    w.ClassRecord(true, ComparerId, ComparerTypeName(keyTypeName), {});
    w.ClassArray(PairsId, count, BinaryType::SystemClass, pairType);
    std::optional<int32_t> pairMetadata;
    std::optional<int32_t> keyMetadata;
    for (const auto& [key, value] : pairs) {
        // Taken before EnumValue draws its own id, so the two alternate: pairs get -5, -7, -9 and
        // keys -6, -8, -10.
        const int32_t id = w.InlineId();
        if (pairMetadata) {
            w.ClassWithId(id, *pairMetadata);
        } else {
            w.ClassRecord(true, id, pairType, pairMembers);
            pairMetadata = id;
        }
        w.EnumValue(keyTypeName, key, keyMetadata);
        // A bare byte with no record type, because pairMembers declares the value as a primitive.
        w.U8(value ? 1 : 0);
    }
    w.MessageEnd();
    return std::move(w).Take();
}

std::optional<std::vector<EnumBoolPair>> ReadEnumBoolDictionary(std::span<const uint8_t> bytes,
                                                                std::string_view keyTypeName) {
    auto message = Parser(bytes).Parse();
    if (!message) return std::nullopt;
    const Object* dict = Root(*message, DictionaryTypeName(keyTypeName));
    if (dict == nullptr) return std::nullopt;
    // Version and HashSize must be Int32 values but are not compared with the pairs. Comparer just
    // has to be present, and may even be null.
    if (!Int32Of(Member(*message, *dict, "Version")) || !Int32Of(Member(*message, *dict, "HashSize")) ||
        Member(*message, *dict, "Comparer") == nullptr) {
        return std::nullopt;
    }

    std::vector<EnumBoolPair> result;
    // A dictionary that never held an entry has no pair array at all.
    const Value* pairsValue = Member(*message, *dict, "KeyValuePairs");
    // A missing member and a null one both count as a valid empty dictionary.
    if (pairsValue == nullptr || pairsValue->kind == Value::Kind::Null) return result;
    const Object* pairs = Find(*message, pairsValue, Object::Kind::Array);
    if (pairs == nullptr) return std::nullopt;

    const std::string pairType = PairTypeName(keyTypeName);
    std::set<int32_t> seen;
    // No member says how many entries are in use, so every element must be a valid pair; a null
    // among them fails in ClassNamed.
    for (const auto& element : pairs->values) {
        const Object* pair = ClassNamed(*message, &element, pairType);
        if (pair == nullptr) return std::nullopt;
        auto key = EnumOf(*message, Member(*message, *pair, "key"), keyTypeName);
        auto value = BoolOf(Member(*message, *pair, "value"));
        // insert tells whether the key was new, and it runs last because it needs key to hold a
        // value.
        if (!key || !value || !seen.insert(*key).second) return std::nullopt;
        result.emplace_back(*key, *value);
    }
    return result;
}

}  // namespace quill::nrbf
