// Lays out preview cameras and poses and writes the contact sheets.
#include "model_gen/preview_sheets.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "model_gen/glb_writer.h"
#include "model_gen/png_encoder.h"
#include "model_gen/preview_renderer.h"
#include "model_gen/props.h"
#include "model_gen/rabbit_model.h"

namespace quill::model_gen {

namespace {

// Takes its own copy, so the caller's asset keeps its materials. The index isn't checked against
// the material list; the callers count up to `materials.size()`.
Asset WithMaterial(Asset asset, int material) {
    for (auto& node : asset.nodes) {
        for (auto& prim : node.primitives) prim.material = material;
    }
    return asset;
}

void Save(const std::filesystem::path& path, const Image& image) {
    WriteFileBytes(path, EncodePng(image));
    std::printf("%s\n", path.string().c_str());
}

}  // namespace

// Places the eye by spherical coordinates. The direction vector has length 1, so `distance` is the
// straight-line distance at any pitch. Yaw 0 puts the eye toward +z, yaw 90 toward +x, and a
// positive pitch lifts it above the target.
PreviewCamera Orbit(float yawDegrees, float pitchDegrees, float distance, const glm::vec3& target) {
    const float yaw = glm::radians(yawDegrees), pitch = glm::radians(pitchDegrees);
    PreviewCamera camera;
    camera.target = target;
    camera.eye = target + distance * glm::vec3(std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                                               std::cos(yaw) * std::cos(pitch));
    return camera;
}

// Appends the part's materials, images and nodes behind the base's own, so indices into the base
// stay valid and those from the part are shifted. The part's animations are not carried over.
Asset Attach(Asset base, const Asset& part, const std::string& anchor, int material) {
    // Looked up before the part's nodes are appended, so the anchor is a node of the base even if
    // the part has one of the same name.
    const int parent = base.FindNode(anchor);
    if (parent < 0) throw std::invalid_argument("no node named " + anchor);
    // The base sizes have to be read before anything is pushed, as they are the shifts for the
    // part's indices.
    const int materialBase = int(base.materials.size());
    const int imageBase = int(base.images.size());
    for (auto m : part.materials) {
        // A negative index means the material has no image and must stay negative.
        if (m.image >= 0) m.image += imageBase;
        base.materials.push_back(m);
    }
    for (const auto& image : part.images) base.images.push_back(image);
    const int nodeBase = int(base.nodes.size());
    for (auto node : part.nodes) {
        // Roots of the part go under the anchor and other nodes keep their parent within the part.
        // With 40 nodes in the base, a part node whose parent is 0 gets parent 40.
        node.parent = node.parent < 0 ? parent : node.parent + nodeBase;
        for (auto& prim : node.primitives)
            prim.material = materialBase + (material >= 0 ? material : prim.material);
        base.nodes.push_back(std::move(node));
    }
    return base;
}

// The rabbit is built once and stays const: the dressed versions are copies made by `Attach`.
// Sections that need other picture settings change a copy of `options`.
void WritePreviews(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    const Asset rabbit = BuildRabbit();
    const glm::vec3 target(0.0f, 0.11f, 0.0f);
    PreviewOptions options;
    options.width = 400;
    options.height = 400;

    std::vector<Image> views;
    for (float yaw : {0.0f, 35.0f, 90.0f, 150.0f, 180.0f, -60.0f}) {
        views.push_back(RenderPreview(rabbit, NodeWorldMatrices(rabbit, -1, 0.0f),
                                      Orbit(yaw, 12.0f, 0.95f, target), options));
    }
    Save(dir / "rabbit_views.png", ContactSheet(views, 3));

    // Close-up of the face.
    PreviewOptions face = options;
    face.width = 600;
    face.height = 600;
    std::vector<Image> faces;
    for (float yaw : {25.0f, 80.0f}) {
        faces.push_back(RenderPreview(rabbit, NodeWorldMatrices(rabbit, -1, 0.0f),
                                      Orbit(yaw, 8.0f, 0.5f, glm::vec3(0.0f, 0.16f, 0.04f)), face));
    }
    Save(dir / "rabbit_face.png", ContactSheet(faces, 2));

    // Wearing the bow tie and the ring.
    {
        const Asset bowTie = BuildBowTie();
        const Asset ring = BuildRing();
        std::vector<Image> dressed;
        // Each pair is a bow tie material and a ring material, by the order in which `BuildBowTie`
        // and `BuildRing` add them: {3, 5} is the pink dots with the rainbow ring, {8, 2} gold
        // with blue. Reordering those materials changes this sheet.
        const int materials[][2] = {{0, 0}, {3, 5}, {8, 2}};
        for (const auto& m : materials) {
            const Asset worn = Attach(Attach(rabbit, bowTie, "BowTieAnchor", m[0]), ring, "RingAnchor", m[1]);
            dressed.push_back(RenderPreview(worn, NodeWorldMatrices(worn, -1, 0.0f),
                                            Orbit(20.0f, 10.0f, 0.6f, glm::vec3(0.0f, 0.12f, 0.03f)),
                                            options));
        }
        Save(dir / "rabbit_wearing.png", ContactSheet(dressed, 3));
    }

    // Every pattern of the wearables, then the other props.
    {
        PreviewOptions small = options;
        small.width = 240;
        small.height = 240;
        small.ground = false;
        const Asset bowTie = BuildBowTie();
        std::vector<Image> tiles;
        // Nine bow tie materials and six ring materials give 15 tiles, three full rows of five.
        for (int m = 0; m < int(bowTie.materials.size()); ++m) {
            const Asset a = WithMaterial(bowTie, m);
            tiles.push_back(RenderPreview(a, NodeWorldMatrices(a, -1, 0.0f),
                                          Orbit(15.0f, 10.0f, 0.2f, glm::vec3(0.0f)), small));
        }
        const Asset ring = BuildRing();
        for (int m = 0; m < int(ring.materials.size()); ++m) {
            const Asset a = WithMaterial(ring, m);
            tiles.push_back(RenderPreview(a, NodeWorldMatrices(a, -1, 0.0f),
                                          Orbit(15.0f, 35.0f, 0.13f, glm::vec3(0.0f)), small));
        }
        Save(dir / "wearables.png", ContactSheet(tiles, 5));

        std::vector<Image> props;
        small.ground = true;
        const Asset carrots = BuildCarrots();
        // The three carrot volumes lie in the same place, so each picture empties the other nodes.
        // They are emptied rather than erased, so node indices don't move.
        for (size_t n = 0; n < carrots.nodes.size(); ++n) {
            Asset one = carrots;
            for (size_t k = 0; k < one.nodes.size(); ++k) {
                if (k != n) one.nodes[k].primitives.clear();
            }
            props.push_back(RenderPreview(one, NodeWorldMatrices(one, -1, 0.0f),
                                          Orbit(30.0f, 30.0f, 0.4f, glm::vec3(0.0f, 0.02f, 0.0f)), small));
        }
        for (const auto& [name, item] : BuildFieldItems()) {
            props.push_back(RenderPreview(item, NodeWorldMatrices(item, -1, 0.0f),
                                          Orbit(30.0f, 20.0f, 0.35f, glm::vec3(0.0f, 0.035f, 0.0f)), small));
        }
        for (const Asset& a : {BuildGoldenMushroom(), BuildDustHeap()}) {
            props.push_back(RenderPreview(a, NodeWorldMatrices(a, -1, 0.0f),
                                          Orbit(30.0f, 25.0f, 0.45f, glm::vec3(0.0f, 0.03f, 0.0f)), small));
        }
        // The heart is modelled around the origin, with its point about 0.028 below y = 0, where
        // the other props rest, so it is shown without the ground.
        small.ground = false;
        const Asset heart = BuildHeart();
        props.push_back(RenderPreview(heart, NodeWorldMatrices(heart, -1, 0.0f),
                                      Orbit(25.0f, 10.0f, 0.3f, glm::vec3(0.0f)), small));
        Save(dir / "props.png", ContactSheet(props, 5));
    }

    // The resting poses, from the front left and from the side.
    std::vector<Image> poses;
    const char* resting[] = {"Sitting_00_Loop", "Lying_00_Loop",   "Stand_00_Loop",
                             "StandHind_00",    "StandAlerted_00", "Loco_Walk"};
    for (float yaw : {40.0f, 90.0f}) {
        for (const char* name : resting) {
            for (size_t a = 0; a < rabbit.animations.size(); ++a) {
                // A name without a matching clip adds no tile, and the tiles after it move up. The
                // rows line up by yaw as long as all six names are found once.
                if (rabbit.animations[a].name != name) continue;
                poses.push_back(RenderPreview(rabbit, NodeWorldMatrices(rabbit, int(a), 0.0f),
                                              Orbit(yaw, 10.0f, 0.9f, target), options));
            }
        }
    }
    Save(dir / "rabbit_poses.png", ContactSheet(poses, 6));

    // Film strips of every clip: six moments from start to end, seen from the front left; also grouped four
    // clips to a sheet for quick review.
    std::vector<Image> group;
    // `last` is the index of the newest clip in the group, and the first follows from the group's
    // size: four strips with `last` = 7 give clips_04-07.png.
    auto flush = [&](size_t last) {
        if (group.empty()) return;
        char name[64];
        std::snprintf(name, sizeof name, "clips_%02zu-%02zu.png", last + 1 - group.size(), last);
        Save(dir / name, ContactSheet(group, 1));
        group.clear();
    };
    for (size_t a = 0; a < rabbit.animations.size(); ++a) {
        const Animation& clip = rabbit.animations[a];
        std::vector<Image> frames;
        PreviewOptions small = options;
        small.width = 260;
        small.height = 260;
        small.supersample = 2;
        for (int k = 0; k < 6; ++k) {
            // Dividing by 5 puts the sixth frame exactly on the clip's end: a length of 2 gives 0,
            // 0.4, 0.8, 1.2, 1.6 and 2.
            const float t = clip.Length() * float(k) / 5.0f;
            frames.push_back(RenderPreview(rabbit, NodeWorldMatrices(rabbit, int(a), t),
                                           Orbit(55.0f, 14.0f, 1.1f, target + glm::vec3(0.0f, 0.02f, 0.0f)),
                                           small));
        }
        std::filesystem::create_directories(dir / "clips");
        const Image strip = ContactSheet(frames, 6);
        Save(dir / "clips" / (clip.name + ".png"), strip);
        group.push_back(strip);
        if (group.size() == 4) flush(a);
    }
    // Writes the remaining one to three strips. With 10 clips, 8 and 9 are left and become
    // clips_08-09.png. When the group is empty, `flush` returns before using `last`, so the
    // wrapped value from zero clips does no harm.
    flush(rabbit.animations.size() - 1);
}

void WriteClipPreview(const std::filesystem::path& dir, const std::string& clip) {
    std::filesystem::create_directories(dir);
    Asset rabbit = BuildRabbit();
    // The meal: the big carrot where the game puts it, its tip turned to the mouth.
    if (clip == "Sitting_Eating_01") {
        Asset carrot = BuildCarrots();
        for (auto& node : carrot.nodes) {
            if (node.name != "Carrot_Big") node.primitives.clear();
            // The carrot is built with its tip toward +z, and half a turn about y points it toward
            // -z. The rotation is local to the node, so it still applies once the node hangs under
            // the anchor.
            node.rotation = glm::angleAxis(std::numbers::pi_v<float>, glm::vec3(0.0f, 1.0f, 0.0f));
        }
        // -1 keeps the separate root and leaf materials; an index would give both the same one.
        // The clips survive, as `Attach` returns the base with its animations.
        rabbit = Attach(std::move(rabbit), carrot, "FoodPoint", -1);
    }
    // Takes the first clip of that name. An unknown name throws before any frame is rendered,
    // though `dir` has been created by then.
    const int a = [&] {
        for (size_t i = 0; i < rabbit.animations.size(); ++i) {
            if (rabbit.animations[i].name == clip) return int(i);
        }
        throw std::invalid_argument("no clip named " + clip);
    }();
    PreviewOptions options;
    options.width = 300;
    options.height = 300;
    options.supersample = 2;
    std::vector<Image> frames;
    const float length = rabbit.animations[size_t(a)].Length();
    for (float yaw : {0.0f, 50.0f, 90.0f}) {
        // Eight moments need a division by 7 to include both ends. Yaw is the outer loop, so each
        // row of eight in the sheet is one view of the whole clip.
        for (int k = 0; k < 8; ++k) {
            frames.push_back(RenderPreview(rabbit, NodeWorldMatrices(rabbit, a, length * float(k) / 7.0f),
                                           Orbit(yaw, 10.0f, 1.0f, glm::vec3(0.0f, 0.13f, 0.05f)), options));
        }
    }
    Save(dir / (clip + "_views.png"), ContactSheet(frames, 8));
}

}  // namespace quill::model_gen
