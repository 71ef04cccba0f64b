// Reading the garden layout file.
#include "scenes/garden_layout.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "build_config.h"

namespace quill {
namespace {

using nlohmann::json;

// Turns the garden's JSON file into a GardenLayout, starting from the built-in defaults and
// overwriting only what the file gives. Loading reads the text, parsing walks it section by
// section, and small typed readers check each value and know the path of the field they read. The
// first bad value throws a LayoutError, which stays inside this code: the parsing entry point
// catches it and returns its message beside a default layout, so a caller can report the error and
// still build a garden.
struct LayoutError {
    std::string message;
};

[[noreturn]] void Fail(const std::string& field, const std::string& why) {
    throw LayoutError{field + ": " + why};
}

// Whole numbers and fractions both pass; a number written as a string does not.
float Number(const json& j, const std::string& field) {
    if (!j.is_number()) Fail(field, "expected a number");
    return j.get<float>();
}

// A bad component is reported under the vector's own path, without its index.
glm::vec3 Vec3(const json& j, const std::string& field) {
    if (!j.is_array() || j.size() != 3) Fail(field, "expected [x, y, z]");
    return {Number(j[0], field), Number(j[1], field), Number(j[2], field)};
}

platform::Color Hex(const json& j, const std::string& field) {
    if (!j.is_string()) Fail(field, "expected a colour as \"rrggbb\"");
    const std::string text = j.get<std::string>();
    // Checked before std::stoul, which would also take a sign, leading spaces or "0x" and stop
    // quietly at the first bad character. Six hex digits cannot make it throw or exceed 0xffffff.
    if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        Fail(field, "expected a colour as \"rrggbb\", got \"" + text + "\"");
    }
    return platform::Color::Hex(static_cast<uint32_t>(std::stoul(text, nullptr, 16)));
}

// Reads an optional member through `read` when present.
template <typename T, typename Read>
void Optional(const json& parent, const char* key, const std::string& path, T& out, Read read) {
    // A missing key leaves `out` at its default. A key present with the value null still goes to
    // `read`, and the readers here refuse it.
    auto it = parent.find(key);
    if (it != parent.end()) out = read(*it, path + "." + key);
}

GardenLayout Parse(const json& root) {
    GardenLayout l;
    if (!root.is_object()) Fail("layout", "expected an object");
    if (auto g = root.find("ground"); g != root.end()) {
        Optional(*g, "radius", "ground", l.groundRadius, Number);
        // Counts pass through floats because Number yields one. They are tested for a negative
        // value first and then cut to whole numbers, so 12.7 tufts become 12.
        float tufts = static_cast<float>(l.grassTufts), patches = static_cast<float>(l.flowerPatches),
              seed = 1;
        Optional(*g, "grassTufts", "ground", tufts, Number);
        Optional(*g, "flowerPatches", "ground", patches, Number);
        Optional(*g, "seed", "ground", seed, Number);
        Optional(*g, "flatRadius", "ground", l.flatRadius, Number);
        // The checks wait until the whole section is read, so they compare final values, defaults
        // included: a small radius alone can fail against the default flatRadius.
        if (l.groundRadius <= 0.5f) Fail("ground.radius", "must be more than 0.5 m");
        if (tufts < 0 || patches < 0) Fail("ground", "counts cannot be negative");
        // Zero is allowed: the scenery then uses the smaller of 3.6 and 0.45 times the radius. A
        // value equal to the radius is refused because GroundHeight divides by the difference of
        // the two.
        if (l.flatRadius < 0 || l.flatRadius >= l.groundRadius)
            Fail("ground.flatRadius", "must be inside the radius");
        l.grassTufts = static_cast<int>(tufts);
        l.flowerPatches = static_cast<int>(patches);
        l.seed = static_cast<uint32_t>(seed);
    }
    if (auto s = root.find("sky"); s != root.end()) {
        Optional(*s, "zenith", "sky", l.skyZenith, Hex);
        Optional(*s, "horizon", "sky", l.skyHorizon, Hex);
        Optional(*s, "radius", "sky", l.skyRadius, Number);
        float clouds = static_cast<float>(l.clouds);
        Optional(*s, "clouds", "sky", clouds, Number);
        if (clouds < 0) Fail("sky.clouds", "cannot be negative");
        l.clouds = static_cast<int>(clouds);
    }
    if (auto li = root.find("lighting"); li != root.end()) {
        Optional(*li, "direction", "lighting", l.lightDirection, Vec3);
        Optional(*li, "color", "lighting", l.lightColor, Hex);
        Optional(*li, "intensity", "lighting", l.lightIntensity, Number);
        Optional(*li, "ambient", "lighting", l.ambientColor, Hex);
        Optional(*li, "fog", "lighting", l.fogColor, Hex);
        Optional(*li, "fogStart", "lighting", l.fogStart, Number);
        Optional(*li, "fogEnd", "lighting", l.fogEnd, Number);
        Optional(*li, "shadowOpacity", "lighting", l.shadowOpacity, Number);
        if (l.shadowOpacity < 0.0f || l.shadowOpacity > 1.0f)
            Fail("lighting.shadowOpacity", "must be 0 to 1");
    }
    if (auto c = root.find("camera"); c != root.end()) {
        Optional(*c, "position", "camera", l.cameraPosition, Vec3);
        Optional(*c, "lookAt", "camera", l.cameraLookAt, Vec3);
        Optional(*c, "fieldOfView", "camera", l.cameraFieldOfView, Number);
    }
    if (auto sp = root.find("startPositions"); sp != root.end()) {
        if (!sp->is_array() || sp->empty()) Fail("startPositions", "expected at least one [x, y, z]");
        // The file's list replaces the default positions instead of adding to them; the check
        // above ensures that at least one is left.
        l.startPositions.clear();
        for (size_t i = 0; i < sp->size(); ++i) {
            l.startPositions.push_back(Vec3((*sp)[i], "startPositions[" + std::to_string(i) + "]"));
        }
    }
    if (auto objects = root.find("objects"); objects != root.end()) {
        if (!objects->is_array()) Fail("objects", "expected a list");
        for (size_t i = 0; i < objects->size(); ++i) {
            const json& o = (*objects)[i];
            const std::string path = "objects[" + std::to_string(i) + "]";
            if (!o.is_object()) Fail(path, "expected an object");
            GardenProp prop;
            auto kind = o.find("kind");
            if (kind == o.end() || !kind->is_string()) Fail(path + ".kind", "missing");
            prop.kind = kind->get<std::string>();
            // These names must match the branches in BuildGardenScenery. A kind added only there
            // is refused here, and one added only here gets an object without a mesh.
            static const char* kKinds[] = {"rock", "tree",   "hutch",  "hedge",    "fence",
                                           "gate", "stones", "clover", "flowerbed"};
            if (std::find(std::begin(kKinds), std::end(kKinds), prop.kind) == std::end(kKinds)) {
                Fail(path + ".kind", "unknown kind \"" + prop.kind + "\"");
            }
            // A name that is not a string makes value() throw the library's own exception, which
            // ParseGardenLayout also catches.
            prop.name = o.value("name", prop.kind);
            Optional(o, "position", path, prop.position, Vec3);
            Optional(o, "rotationY", path, prop.rotationY, Number);
            Optional(o, "size", path, prop.size, Vec3);
            // Builders divide by these sizes: the hedge by size.z for its number of bushes, the
            // stones by size.x for theirs.
            if (prop.size.x <= 0 || prop.size.y <= 0 || prop.size.z <= 0)
                Fail(path + ".size", "must be positive");
            l.objects.push_back(std::move(prop));
        }
    }
    return l;
}

}  // namespace

GardenLayoutResult ParseGardenLayout(const std::string& text) {
    GardenLayoutResult result;
    try {
        result.layout = Parse(json::parse(text));
    } catch (const LayoutError& e) {
        result.error = e.message;
    } catch (const json::exception& e) {
        result.error = std::string("not valid JSON: ") + e.what();
    }
    // An error gives the complete default layout, never a mix of defaults and the fields read
    // before the fault.
    if (result.error) result.layout = GardenLayout{};
    return result;
}

GardenLayoutResult LoadGardenLayout(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) {
        // The layout stays at its defaults here too, so an unreadable file and a faulty one look
        // the same to the caller apart from the message.
        GardenLayoutResult result;
        result.error = path.string() + ": cannot be read";
        return result;
    }
    std::stringstream text;
    text << in.rdbuf();
    GardenLayoutResult result = ParseGardenLayout(text.str());
    // Puts the file in front of the field, as in "garden.json, ground.radius: must be more than
    // 0.5 m", with the full path given.
    if (result.error) result.error = path.string() + ", " + *result.error;
    return result;
}

// The asset folder is fixed when the program is built, so the path does not depend on the working
// directory if that folder is absolute.
std::filesystem::path DefaultGardenLayoutPath() {
    return std::filesystem::path(QUILL_ASSET_DIR) / "layouts" / "garden.json";
}

}  // namespace quill
