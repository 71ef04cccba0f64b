// Reading the garden layout file.
#include "assembly/garden_layout.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "build_config.h"

namespace quill {
namespace {

using nlohmann::json;

// Carries one finished message from any depth of the reading up to ParseGardenLayout, which
// catches it by this type. It does not derive from std::exception, so a handler for that base
// would not see it.
struct LayoutError {
    std::string message;
};

// Puts the field's path before the reason, as in "ground.flatRadius: must be inside the radius".
// It throws and never returns, so the checks that call it can go on as if the value were good.
[[noreturn]] void Fail(const std::string& field, const std::string& why) {
    throw LayoutError{field + ": " + why};
}

// Every number has a range: a garden of 1e4 m would ask the navigation mesh for hundreds of gigabytes.
struct Range {
    // Both ends are accepted unless `aboveMin` is set.
    double min;
    double max;
    bool aboveMin = false;  // min itself is out
};

constexpr Range Metres{-100.0, 100.0};
// Zero is refused and 50 accepted, for each of the three components of an object's size.
constexpr Range Size{0.0, 50.0, true};
constexpr Range Degrees{-3600.0, 3600.0};

// The shared gate for every number in the file. It compares as double, before any narrowing to
// float or an integer type, and its message quotes the offending value as JSON.
double Checked(const json& j, const std::string& field, Range range) {
    if (!j.is_number()) Fail(field, "expected a number");
    const double v = j.get<double>();
    // NaN would pass the range comparisons, since each of them is false for it, so finiteness is
    // tested separately.
    if (!std::isfinite(v) || v > range.max || v < range.min || (range.aboveMin && v == range.min)) {
        Fail(field, fmt::format("must be {} {} and at most {}, not {}",
                                range.aboveMin ? "more than" : "at least", range.min, range.max, j.dump()));
    }
    return v;
}

// Returns a reader in the shape Optional calls, with the range captured by value so it outlives
// this call.
auto Number(Range range) {
    return [range](const json& j, const std::string& field) {
        return static_cast<float>(Checked(j, field, range));
    };
}

// The result stays a double, which holds every whole number up to the largest limit used here,
// 4294967295, exactly. The caller casts it to its own integer type.
auto Count(double max) {
    return [max](const json& j, const std::string& field) {
        const double v = Checked(j, field, {0.0, max});
        // 3.0 passes and 3.5 does not.
        if (v != std::floor(v)) Fail(field, "expected a whole number");
        return v;
    };
}

// One range applies to all three components, and an error names the whole field rather than the
// component at fault.
auto Vec3(Range range) {
    return [range](const json& j, const std::string& field) {
        if (!j.is_array() || j.size() != 3) Fail(field, "expected [x, y, z]");
        return glm::vec3(Number(range)(j[0], field), Number(range)(j[1], field), Number(range)(j[2], field));
    };
}

platform::Color Hex(const json& j, const std::string& field) {
    if (!j.is_string()) Fail(field, "expected a colour as \"rrggbb\"");
    const std::string text = j.get<std::string>();
    // Checked before std::stoul, which by itself would take a sign, leading spaces or a "0x"
    // prefix, and would throw on text without digits. Six hex digits also keep the value within
    // 0xffffff: "ff8000" becomes 16744448.
    if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        Fail(field, "expected a colour as \"rrggbb\", got \"" + text + "\"");
    }
    return platform::Color::Hex(static_cast<uint32_t>(std::stoul(text, nullptr, 16)));
}

// Reads an optional member through `read` when present.
template <typename T, typename Read>
void Optional(const json& parent, const char* key, const std::string& path, T& out, Read read) {
    // An absent key leaves `out` at the value it came with, so defaults survive. A key set to null
    // counts as present and goes to `read`, which refuses it.
    auto it = parent.find(key);
    if (it != parent.end()) out = read(*it, path + "." + key);
}

// Starts from a default GardenLayout and overwrites what the file gives. The first fault throws,
// and keys it does not look for pass unnoticed.
GardenLayout Parse(const json& root) {
    GardenLayout l;
    if (!root.is_object()) Fail("layout", "expected an object");
    if (auto g = root.find("ground"); g != root.end()) {
        Optional(*g, "radius", "ground", l.groundRadius, Number({0.5, 30.0, true}));
        // Count yields doubles, so the integer defaults pass through doubles and are cast back
        // below; an absent key returns its default unchanged.
        double tufts = l.grassTufts, patches = l.flowerPatches, seed = l.seed;
        Optional(*g, "grassTufts", "ground", tufts, Count(20000));
        Optional(*g, "flowerPatches", "ground", patches, Count(1000));
        // The limit is the largest uint32_t, so the cast below cannot overflow.
        Optional(*g, "seed", "ground", seed, Count(4294967295.0));
        Optional(*g, "flatRadius", "ground", l.flatRadius, Number({0.0, 30.0}));
        // Compared once both radii are read, so a value from the file is also held against the
        // other's default. Equal radii are refused.
        if (l.flatRadius >= l.groundRadius) Fail("ground.flatRadius", "must be inside the radius");
        l.grassTufts = static_cast<int>(tufts);
        l.flowerPatches = static_cast<int>(patches);
        l.seed = static_cast<uint32_t>(seed);
    }
    if (auto s = root.find("sky"); s != root.end()) {
        Optional(*s, "zenith", "sky", l.skyZenith, Hex);
        Optional(*s, "horizon", "sky", l.skyHorizon, Hex);
        Optional(*s, "radius", "sky", l.skyRadius, Number({1.0, 1000.0}));
        double clouds = l.clouds;
        Optional(*s, "clouds", "sky", clouds, Count(64));
        l.clouds = static_cast<int>(clouds);
    }
    if (auto li = root.find("lighting"); li != root.end()) {
        Optional(*li, "direction", "lighting", l.lightDirection, Vec3({-1.0, 1.0}));
        // A zero vector points nowhere, though each component is within range.
        if (l.lightDirection == glm::vec3(0.0f)) Fail("lighting.direction", "must not be [0, 0, 0]");
        Optional(*li, "color", "lighting", l.lightColor, Hex);
        Optional(*li, "intensity", "lighting", l.lightIntensity, Number({0.0, 10.0}));
        Optional(*li, "ambient", "lighting", l.ambientColor, Hex);
        Optional(*li, "fog", "lighting", l.fogColor, Hex);
        Optional(*li, "fogStart", "lighting", l.fogStart, Number({0.0, 1000.0}));
        Optional(*li, "fogEnd", "lighting", l.fogEnd, Number({0.0, 1000.0}));
        Optional(*li, "shadowOpacity", "lighting", l.shadowOpacity, Number({0.0, 1.0}));
    }
    if (auto c = root.find("camera"); c != root.end()) {
        Optional(*c, "position", "camera", l.cameraPosition, Vec3(Metres));
        Optional(*c, "lookAt", "camera", l.cameraLookAt, Vec3(Metres));
        Optional(*c, "fieldOfView", "camera", l.cameraFieldOfView, Number({1.0, 170.0}));
    }
    if (auto sp = root.find("startPositions"); sp != root.end()) {
        if (!sp->is_array() || sp->empty()) Fail("startPositions", "expected at least one [x, y, z]");
        // The file's list replaces the default positions instead of adding to them.
        l.startPositions.clear();
        for (size_t i = 0; i < sp->size(); ++i) {
            l.startPositions.push_back(Vec3(Metres)((*sp)[i], "startPositions[" + std::to_string(i) + "]"));
        }
    }
    if (auto objects = root.find("objects"); objects != root.end()) {
        if (!objects->is_array()) Fail("objects", "expected a list");
        for (size_t i = 0; i < objects->size(); ++i) {
            const json& o = (*objects)[i];
            // The index counts from 0, so a bad size in the third object is reported under
            // "objects[2].size".
            const std::string path = "objects[" + std::to_string(i) + "]";
            if (!o.is_object()) Fail(path, "expected an object");
            GardenProp prop;
            auto kind = o.find("kind");
            if (kind == o.end() || !kind->is_string()) Fail(path + ".kind", "missing");
            prop.kind = kind->get<std::string>();
            static const char* kKinds[] = {"rock", "tree",   "hutch",  "hedge",    "fence",
                                           "gate", "stones", "clover", "flowerbed"};
            if (std::find(std::begin(kKinds), std::end(kKinds), prop.kind) == std::end(kKinds)) {
                Fail(path + ".kind", "unknown kind \"" + prop.kind + "\"");
            }
            // An object without a name takes its kind, so names need not be unique: two unnamed
            // rocks are both "rock".
            prop.name = o.value("name", prop.kind);
            Optional(o, "position", path, prop.position, Vec3(Metres));
            Optional(o, "rotationY", path, prop.rotationY, Number(Degrees));
            Optional(o, "size", path, prop.size, Vec3(Size));
            l.objects.push_back(std::move(prop));
        }
    }
    return l;
}

}  // namespace

// Failures come back in `error` instead of as exceptions: a LayoutError gives its field message, a
// json::exception the library's own text.
GardenLayoutResult ParseGardenLayout(const std::string& text) {
    GardenLayoutResult result;
    try {
        result.layout = Parse(json::parse(text));
    } catch (const LayoutError& e) {
        result.error = e.message;
    } catch (const json::exception& e) {
        result.error = std::string("not valid JSON: ") + e.what();
    }
    // With an error the caller still gets a complete default layout, never a partly read one.
    if (result.error) result.layout = GardenLayout{};
    return result;
}

GardenLayoutResult LoadGardenLayout(const std::filesystem::path& path) {
    std::error_code ec;
    std::ifstream in;
    // The overload taking `ec` answers false instead of throwing when the path cannot be examined,
    // and a directory is not opened.
    if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        GardenLayoutResult result;
        result.error = path.string() + ": cannot be read";
        return result;
    }
    GardenLayoutResult result = ParseGardenLayout(text.str());
    // Puts the file before the parser's message, as in "garden.json, ground.radius: expected a
    // number", with the path as the caller gave it.
    if (result.error) result.error = path.string() + ", " + *result.error;
    return result;
}

// Only composes the path; whether the file exists is not looked at here.
std::filesystem::path DefaultGardenLayoutPath() {
    return std::filesystem::path(QUILL_ASSET_DIR) / "layouts" / "garden.json";
}

}  // namespace quill
