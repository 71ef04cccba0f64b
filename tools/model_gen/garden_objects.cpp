// The garden objects, each a few pieces: flat-shaded boxes and posts, cones, leafy blobs and turned profiles,
// coloured per vertex so the whole set shares one material.
#include "model_gen/garden_objects.h"

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <random>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "model_gen/shape_math.h"

namespace quill::model_gen {
namespace {

// Turns a table of placements into one asset of 55 garden objects. The kind string of a placement
// picks a builder from a map, the builder fills a fresh Kit with coloured pieces around the
// object's own origin (y up, lawn at y = 0), and the finished mesh is scaled, mirrored in x and
// hung on a node under a common root, with two marker children beside it. Placements and builders
// meet only through that string, so a kind must be renamed in both. Variety within an object comes
// from arithmetic on loop counters, so a rebuild repeats the same shapes.
constexpr float kPi = std::numbers::pi_v<float>;
using glm::vec2;
using glm::vec3;

// The pieces every object is made of, appended into one mesh.
struct Kit {
    // Pieces gather here in the object's own frame at full size. BuildGardenObjects applies the
    // placement's scale and the mirroring once to the finished mesh, so builders write plain
    // dimensions and must not allow for either.
    Mesh mesh;
    std::mt19937 rng{7};

    float Rand(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }

    // The other helpers end up here, directly or through one another. The part is taken by value
    // because it is moved and painted in place; callers hand over temporaries or move their mesh
    // in. Placing comes before painting, so the shading below works on the normals as they stand
    // after the move.
    void Add(Mesh part, const vec3& color, const glm::mat4& place = glm::mat4(1.0f)) {
        TransformMesh(part, place);
        Paint(part, [&](const vec3& p, const vec3& n) {
            // A little top light baked in, so low pieces read as standing on the lawn.
            const float lift = 0.92f + 0.08f * n.y;
            (void)p;
            // An upward normal gives a lift of 1.0, a sideways one 0.92 and a downward one 0.84.
            // Callers also pass colours multiplied by factors above 1, such as Straw * 1.05 on the
            // haystack, so the clamp keeps the channels within 0 to 1.
            return Opaque(glm::clamp(color * lift, vec3(0.0f), vec3(1.0f)));
        });
        mesh.Append(part);
    }
    // A flat-shaded box centred at `c`, turned `yaw` degrees about y.
    void Box(const vec3& c, const vec3& size, const vec3& color, float yaw = 0.0f, float roll = 0.0f) {
        Mesh b;
        const vec3 h = size * 0.5f;
        const vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (const vec3& f : n) {
            // u and v span the face, and v = f x u makes u x v equal f. The corner order below
            // therefore runs counter-clockwise seen from outside, whichever face is built. The top
            // and bottom need x as u, because y would be parallel to their normal and the cross
            // product would be zero.
            const vec3 u = std::fabs(f.y) > 0.5f ? vec3(1, 0, 0) : vec3(0, 1, 0);
            const vec3 v = glm::cross(f, u);
            const uint32_t base = uint32_t(b.positions.size());
            for (const vec2 s : {vec2(-1, -1), vec2(1, -1), vec2(1, 1), vec2(-1, 1)}) {
                // The sum is a corner of the cube from -1 to 1, and h stretches it per axis. For f
                // = (0, 0, 1), u is +y and v is -x, so the first corner is (1, -1, 1) * h. The
                // faces share no vertices: 24 in all, which lets each keep its own flat normal.
                b.positions.push_back((f + u * s.x + v * s.y) * h);
                b.normals.push_back(f);
            }
            b.indices.insert(b.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        // Read from the right: roll about z first, then yaw about y, then the move, so the box
        // turns about its own centre. A positive roll lifts the +x end. Roofs use this in pairs:
        // the bird house's left board at x = -0.05 rolled by 40 degrees has its inner end at about
        // x = 0, y = 1.01, where the right board rolled by -40 meets it.
        glm::mat4 m = Translate(c) * glm::rotate(glm::mat4(1), glm::radians(yaw), vec3(0, 1, 0)) *
                      glm::rotate(glm::mat4(1), glm::radians(roll), vec3(0, 0, 1));
        Add(std::move(b), color, m);
    }
    // A round post from `base` up `height`, radius r (rt at the top).
    void Post(const vec3& base, float r, float height, const vec3& color, float rt = -1.0f,
              int segments = 8) {
        // A negative top radius stands for "same as the bottom", so the default gives a straight
        // post while 0 is still a valid value that brings the post to a point. The profile starts
        // and ends on the axis, which closes the post at both ends.
        if (rt < 0) rt = r;
        Mesh m = Lathe({{0, 0}, {r, 0}, {rt, height}, {0, height}}, segments);
        Add(std::move(m), color, Translate(base));
    }
    // `base` is the centre of the bottom disc and the tip stands `height` above it. A low segment
    // count is used on purpose by some builders: 4 gives a pyramid for lantern roofs and picket
    // points, 3 a three-sided pennant.
    void Cone(const vec3& base, float r, float height, const vec3& color, int segments = 10) {
        Add(Lathe({{0, 0}, {r, 0}, {0, height}}, segments), color, Translate(base));
    }
    // A soft blob (bush, crown, stone).
    void Blob(const vec3& c, const vec3& radii, const vec3& color, int u = 8, int v = 6) {
        Mesh m = Ellipsoid(vec3(0), radii, u, v);
        // The wobble scales a point by 0.92 to 1.08 and depends on its position alone, so vertices
        // that share a place move together and the surface does not tear. It is taken before the
        // translation: two blobs with equal radii and segments look the same wherever they stand.
        // On the vertical axis the sine is 0, so the top and bottom points stay exactly at the
        // given radius, which lets callers rest a blob on the ground.
        Deform(m, [&](const vec3& p) {
            const float wobble = 1.0f + 0.08f * std::sin(p.x * 31.0f + p.z * 17.0f) * std::cos(p.y * 23.0f);
            return p * wobble;
        });
        // The deformation has moved the surface, so the normals are worked out again before Add
        // shades the colour by them.
        SmoothNormals(m);
        Add(std::move(m), color, Translate(c));
    }
    // A turned shape from a (radius, height) profile.
    void Turned(const vec3& base, const std::vector<vec2>& profile, const vec3& color, int segments = 12) {
        Add(Lathe(profile, segments), color, Translate(base));
    }
    // A flower: stem and a round head of petals.
    void Flower(const vec3& base, float height, const vec3& petal, float size = 0.035f) {
        // The stem ends at the centre of the head. The petals reach 0.6 * size above that point,
        // and the yellow heart, raised by 0.4 * size with a radius of 0.4 * size, reaches 0.8 *
        // size, so it shows through on top. For the default size of 0.035 those heights are 0.021
        // and 0.028.
        Post(base, 0.006f, height, Hex(0x4f8f3a), 0.005f, 4);
        Blob(base + vec3(0, height, 0), vec3(size, size * 0.6f, size), petal, 6, 4);
        Blob(base + vec3(0, height + size * 0.4f, 0), vec3(size * 0.4f), Hex(0xffe27a), 5, 3);
    }
    // A bed edged with planks, filled with soil.
    void Bed(const vec2& size, float height) {
        const vec3 wood = Hex(0xa8744a);
        // The planks are centred on the edges of the rectangle, so the bed measures 0.04 more than
        // `size` from outside to outside.
        Box({0, height * 0.5f, size.y * 0.5f}, {size.x, height, 0.04f}, wood);
        Box({0, height * 0.5f, -size.y * 0.5f}, {size.x, height, 0.04f}, wood);
        Box({size.x * 0.5f, height * 0.5f, 0}, {0.04f, height, size.y}, wood);
        Box({-size.x * 0.5f, height * 0.5f, 0}, {0.04f, height, size.y}, wood);
        // The soil ends at the planks' inner faces and fills the bed from 0.5 to 0.9 of its
        // height. For a height of 0.08 that is 0.04 to 0.072, a little below the planks' top edge;
        // plants that should look rooted have to start under that upper level.
        Box({0, height * 0.7f, 0}, {size.x - 0.04f, height * 0.4f, size.y - 0.04f}, Hex(0x6b4a32));
    }
    void Tree(float trunk, float crown, const vec3& leaf, bool cone = false) {
        Post({0, 0, 0}, 0.07f, trunk, Hex(0x8a5a3a), 0.05f);
        if (cone) {
            // Three tiers, each higher, narrower and a little brighter. They are 0.8 * crown tall
            // but only 0.45 * crown apart, so each tip is buried in the tier above. For the pine
            // (trunk 0.5, crown 0.55) the bases lie at 0.25, 0.4975 and 0.745 with radii 0.4125,
            // 0.3135 and 0.2145.
            for (int i = 0; i < 3; ++i)
                Cone({0, trunk * 0.5f + i * crown * 0.45f, 0}, crown * (0.75f - 0.18f * i), crown * 0.8f,
                     leaf * (1.0f + 0.06f * i));
        } else {
            // The main crown reaches down to 0.4 * crown below the top of the trunk, which hides
            // the trunk's end: for the apple tree the centre is at 1.13 and the bottom at 0.58,
            // against a trunk of 0.8. The two smaller blobs break the round outline and differ in
            // brightness so that they stand out from it.
            Blob({0, trunk + crown * 0.6f, 0}, vec3(crown), leaf, 12, 8);
            Blob({crown * 0.55f, trunk + crown * 0.3f, 0.1f}, vec3(crown * 0.6f), leaf * 0.92f);
            Blob({-crown * 0.5f, trunk + crown * 0.35f, -0.1f}, vec3(crown * 0.65f), leaf * 1.05f);
        }
    }
};

// The shared palette. A change here recolours the pieces that use the name, but some builders
// spell a colour out: 0x5f9e4c, the value of Leaf, also appears as a literal in the wheelbarrow,
// the apple tree, the great oak and the watering can, and those would keep the old shade.
const vec3 Wood = Hex(0xb07a4f), DarkWood = Hex(0x7d5236), Stone = Hex(0xb9b3a8), Leaf = Hex(0x5f9e4c),
           White = Hex(0xf4efe6), Red = Hex(0xd9534f), Water = Hex(0x6fb8d8), Straw = Hex(0xe6c36a);

using Builder = std::function<void(Kit&)>;

// One builder per kind; sizes match the placements' footprints.
const std::map<std::string, Builder>& Builders() {
    // Built once, on the first call, and kept for the life of the program. The lambdas capture
    // nothing and write only to the Kit they are given, so the order of the entries does not
    // affect the result. If a key were listed twice, the map would silently keep just one of the
    // two builders.
    static const std::map<std::string, Builder> builders = {
        {"FlowerPots",
         [](Kit& k) {
             const vec3 petals[3] = {Hex(0xf7798f), Hex(0xffd56b), Hex(0xa98be0)};
             for (int i = 0; i < 3; ++i) {
                 const vec3 at(-0.15f + 0.15f * i, 0, 0.02f * (i % 2));
                 // The profile runs out along the bottom, up to the rim at 0.1, inward across the
                 // rim and then down to 0.09 in the middle. That leaves a shallow hollow, and the
                 // flowers start at the same 0.09.
                 k.Turned(at, {{0, 0}, {0.045f, 0}, {0.06f, 0.1f}, {0.05f, 0.1f}, {0, 0.09f}}, Hex(0xd07a50));
                 for (int f = 0; f < 3; ++f)
                     k.Flower(at + vec3(0.02f * (f - 1), 0.09f, 0.015f * (f % 2)), 0.06f + 0.02f * f,
                              petals[i], 0.025f);
             }
         }},
        {"RoundBush",
         [](Kit& k) {
             k.Blob({0, 0.24f, 0}, {0.3f, 0.26f, 0.3f}, Leaf, 12, 8);
         }},
        {"LeafyBush",
         [](Kit& k) {
             k.Blob({-0.12f, 0.22f, 0}, {0.26f, 0.24f, 0.26f}, Hex(0x4e8a40));
             k.Blob({0.16f, 0.2f, 0.05f}, {0.22f, 0.2f, 0.22f}, Hex(0x6aa84f));
         }},
        {"FloweringBush",
         [](Kit& k) {
             k.Blob({0, 0.28f, 0}, {0.3f, 0.28f, 0.3f}, Hex(0x5a9a48), 12, 8);
             for (int i = 0; i < 14; ++i) {
                 // A step of 2.4 radians does not divide a full turn evenly, so the blossoms
                 // scatter around the bush instead of lining up in columns. Their centres lie 0.27
                 // from the axis, just inside the widest radius of 0.3, at heights from 0.25 to
                 // 0.37, so they sit partly sunk in the leaves.
                 const float a = i * 2.4f, y = 0.15f + 0.03f * (i % 5);
                 k.Blob({0.27f * std::cos(a), y + 0.1f, 0.27f * std::sin(a)}, vec3(0.035f), Hex(0xf7a1c0), 6,
                        4);
             }
         }},
        {"TulipBed",
         [](Kit& k) {
             k.Bed({0.9f, 0.4f}, 0.1f);
             const vec3 c[3] = {Hex(0xe8474f), Hex(0xffd45c), Hex(0xf7a1c0)};
             // Even flowers stand at z = -0.08 and odd ones at 0.08, which makes two staggered
             // rows from x = -0.36 to 0.355. The colour repeats every three flowers and the row
             // every two, so both rows show all three colours.
             for (int i = 0; i < 12; ++i)
                 k.Flower({-0.36f + 0.065f * i, 0.1f, (i % 2 ? 0.08f : -0.08f)}, 0.13f, c[i % 3], 0.03f);
         }},
        {"TulipRow",
         [](Kit& k) {
             for (int i = 0; i < 14; ++i)
                 k.Flower({-0.55f + 0.085f * i, 0, 0}, 0.15f + 0.02f * (i % 3), i % 2 ? Hex(0xe8474f) : White,
                          0.03f);
         }},
        {"DaisyBed",
         [](Kit& k) {
             k.Turned({0, 0, 0}, {{0.4f, 0}, {0.4f, 0.08f}, {0.36f, 0.1f}, {0, 0.1f}}, Stone, 16);
             for (int i = 0; i < 18; ++i) {
                 // The same angular step with a growing radius gives a spiral. The last daisy is
                 // at 0.08 + 0.016 * 17 = 0.352, still on the flat top, which ends at 0.36; a
                 // nineteenth would stand at 0.368, on the sloping rim.
                 const float a = i * 2.4f, r = 0.08f + 0.016f * i;
                 k.Flower({r * std::cos(a), 0.1f, r * std::sin(a)}, 0.08f, White, 0.028f);
             }
         }},
        {"StoneLantern",
         [](Kit& k) {
             // The pieces are stacked by their heights: foot 0 to 0.08, post to 0.3, light box
             // 0.29 to 0.41, roof 0.41 to 0.53, with the knob around its tip. A change to one
             // height has to be carried through to the pieces above it.
             k.Box({0, 0.04f, 0}, {0.26f, 0.08f, 0.26f}, Stone);
             k.Post({0, 0.08f, 0}, 0.05f, 0.22f, Stone);
             k.Box({0, 0.35f, 0}, {0.2f, 0.12f, 0.2f}, Hex(0xfff2b0));
             k.Cone({0, 0.41f, 0}, 0.17f, 0.12f, Stone, 4);
             k.Blob({0, 0.54f, 0}, vec3(0.025f), Stone, 6, 4);
         }},
        {"PaperLantern",
         [](Kit& k) {
             k.Post({0, 0, 0}, 0.015f, 0.6f, DarkWood);
             k.Box({0.08f, 0.58f, 0}, {0.16f, 0.02f, 0.02f}, DarkWood);
             k.Blob({0.15f, 0.46f, 0}, {0.07f, 0.09f, 0.07f}, Hex(0xf5866e), 10, 7);
         }},
        {"LanternPair",
         [](Kit& k) {
             for (float x : {-0.4f, 0.4f}) {
                 k.Post({x, 0, 0}, 0.02f, 0.45f, DarkWood);
                 k.Blob({x, 0.5f, 0}, {0.06f, 0.08f, 0.06f}, Hex(0xffd56b), 10, 7);
             }
         }},
        {"Bench",
         [](Kit& k) {
             k.Box({0, 0.22f, 0}, {0.85f, 0.04f, 0.3f}, Wood);
             k.Box({0, 0.38f, -0.14f}, {0.85f, 0.14f, 0.03f}, Wood);
             for (float x : {-0.36f, 0.36f}) {
                 // The front legs end at 0.22, inside the seat, which spans 0.2 to 0.24. The rear
                 // pair is 0.4 tall and reaches into the backrest, which spans 0.31 to 0.45, so it
                 // carries both.
                 k.Box({x, 0.11f, 0.1f}, {0.05f, 0.22f, 0.05f}, DarkWood);
                 k.Box({x, 0.2f, -0.12f}, {0.05f, 0.4f, 0.05f}, DarkWood);
             }
         }},
        {"GardenBench",
         [](Kit& k) {
             k.Box({0, 0.22f, 0}, {0.85f, 0.05f, 0.3f}, White);
             k.Box({0, 0.4f, -0.14f}, {0.85f, 0.16f, 0.03f}, White);
             for (float x : {-0.38f, 0.38f}) k.Box({x, 0.11f, 0}, {0.04f, 0.22f, 0.28f}, Hex(0x3a3a3a));
         }},
        {"PicketFence",
         [](Kit& k) {
             k.Box({0, 0.15f, 0}, {1.4f, 0.04f, 0.03f}, White);
             k.Box({0, 0.3f, 0}, {1.4f, 0.04f, 0.03f}, White);
             for (int i = 0; i < 10; ++i) {
                 // Ten pickets at steps of 0.14 run from -0.63 to 0.63 and are therefore centred
                 // on the 1.4 long rails. They are 0.07 wide, which leaves gaps of the same width.
                 // A different count needs a different start value.
                 const float x = -0.63f + 0.14f * i;
                 k.Box({x, 0.17f, 0.02f}, {0.07f, 0.34f, 0.02f}, White);
                 k.Cone({x, 0.34f, 0.02f}, 0.05f, 0.05f, White, 4);
             }
         }},
        {"MushroomRing",
         [](Kit& k) {
             for (int i = 0; i < 8; ++i) {
                 // Eight steps of 45 degrees close the ring. The size cycles through 0.8, 1.05 and
                 // 1.3, and the cap starts at the scaled stem height of 0.06 * s, so it stays on
                 // its stem at any size.
                 const float a = i * kPi / 4, s = 0.8f + 0.25f * (i % 3);
                 const vec3 at(0.2f * std::cos(a), 0, 0.2f * std::sin(a));
                 k.Post(at, 0.012f * s, 0.06f * s, White);
                 k.Turned(at + vec3(0, 0.06f * s, 0),
                          {{0, -0.005f}, {0.04f * s, 0}, {0.03f * s, 0.025f * s}, {0, 0.035f * s}},
                          i % 2 ? Red : Hex(0xe8a04a), 10);
             }
         }},
        {"GiantMushrooms",
         [](Kit& k) {
             const float sizes[3] = {1.0f, 0.7f, 0.5f};
             const vec3 at[3] = {{0, 0, 0}, {0.2f, 0, 0.12f}, {-0.18f, 0, 0.15f}};
             for (int i = 0; i < 3; ++i) {
                 // The stem, the cap and the white spots are multiplied by s, so the smaller
                 // mushrooms keep the proportions of the large one. The cap starts at 0.33 * s
                 // while the stem goes on to 0.35 * s, so the two overlap and no gap can show.
                 const float s = sizes[i];
                 k.Post(at[i], 0.05f * s, 0.35f * s, White, 0.04f * s);
                 k.Turned(at[i] + vec3(0, 0.33f * s, 0),
                          {{0, -0.01f}, {0.2f * s, 0}, {0.15f * s, 0.1f * s}, {0, 0.14f * s}}, Red, 14);
                 for (int d = 0; d < 4; ++d)
                     k.Blob(at[i] + vec3(0.09f * s * std::cos(d * 1.6f), 0.43f * s,
                                         0.09f * s * std::sin(d * 1.6f)),
                            vec3(0.025f * s), White, 6, 4);
             }
         }},
        {"Birdbath",
         [](Kit& k) {
             k.Turned({0, 0, 0},
                      {{0, 0},
                       {0.12f, 0},
                       {0.06f, 0.06f},
                       {0.04f, 0.45f},
                       {0.18f, 0.5f},
                       {0.19f, 0.56f},
                       {0, 0.52f}},
                      Stone, 14);
             // The basin's floor is a shallow cone from 0.52 in the middle to 0.56 at the rim, and
             // the disc lies between 0.53 at its edge and 0.535 in the middle. It shows where it
             // is higher than the floor, roughly within 0.06 of the axis; raising it widens the
             // visible water.
             k.Turned({0, 0.53f, 0}, {{0, 0}, {0.16f, 0}, {0, 0.005f}}, Water, 14);
         }},
        {"Fountain",
         [](Kit& k) {
             k.Turned({0, 0, 0}, {{0, 0}, {0.45f, 0}, {0.45f, 0.18f}, {0.4f, 0.18f}, {0, 0.16f}}, Stone, 20);
             k.Turned({0, 0.13f, 0}, {{0, 0}, {0.4f, 0}, {0, 0.01f}}, Water, 20);
             k.Post({0, 0.13f, 0}, 0.06f, 0.45f, Stone, 0.04f);
             k.Turned({0, 0.55f, 0}, {{0, 0}, {0.18f, 0.02f}, {0.2f, 0.08f}, {0, 0.06f}}, Stone, 16);
             k.Blob({0, 0.68f, 0}, {0.05f, 0.1f, 0.05f}, Hex(0xbfe4f5), 8, 6);
         }},
        {"Sunflowers",
         [](Kit& k) {
             for (int i = 0; i < 5; ++i) {
                 const vec3 at(-0.36f + 0.18f * i, 0, 0.03f * (i % 2));
                 const float h = 0.7f + 0.08f * (i % 3);
                 k.Post(at, 0.012f, h, Hex(0x4f8f3a), 0.01f, 5);
                 k.Turned(at + vec3(0, h, 0.02f), {{0, 0}, {0.09f, 0}, {0.08f, 0.02f}, {0, 0.02f}},
                          Hex(0xffc83d), 12);
                 k.Blob(at + vec3(0, h + 0.02f, 0.02f), {0.04f, 0.012f, 0.04f}, Hex(0x6b4a2a), 8, 4);
                 k.Blob(at + vec3(0.03f, h * 0.5f, 0), {0.05f, 0.012f, 0.03f}, Leaf, 6, 4);
             }
         }},
        {"Pond",
         [](Kit& k) {
             k.Turned({0, 0, 0}, {{0, 0.02f}, {0.6f, 0.02f}, {0, 0.025f}}, Water, 24);
             for (int i = 0; i < 16; ++i) {
                 const float a = i * kPi / 8;
                 k.Blob({0.62f * std::cos(a), 0.03f, 0.48f * std::sin(a)}, {0.08f, 0.05f, 0.07f},
                        Stone * (0.9f + 0.02f * (i % 5)), 7, 5);
             }
             k.Blob({0.2f, 0.03f, -0.15f}, {0.07f, 0.005f, 0.07f}, Hex(0x6aa84f), 8, 3);
             k.Blob({-0.25f, 0.03f, 0.1f}, {0.06f, 0.005f, 0.06f}, Hex(0x6aa84f), 8, 3);
         }},
        {"Bridge",
         [](Kit& k) {
             for (int i = 0; i < 9; ++i) {
                 // The planks stay level and only their heights follow the arch. A cosine around z
                 // = 0 makes both halves alike: the middle plank is at 0.18 and the end ones at
                 // about 0.105. Planks 0.13 deep at steps of 0.15 leave a gap of 0.02.
                 const float z = -0.6f + 0.15f * i, y = 0.08f + 0.1f * std::cos(z * 2.2f);
                 k.Box({0, y, z}, {0.4f, 0.03f, 0.13f}, Wood, 0.0f);
             }
             for (float x : {-0.2f, 0.2f}) {
                 k.Post({x, 0, -0.55f}, 0.02f, 0.3f, DarkWood);
                 k.Post({x, 0, 0.55f}, 0.02f, 0.3f, DarkWood);
                 k.Box({x, 0.32f, 0}, {0.03f, 0.03f, 1.1f}, DarkWood);
             }
         }},
        {"CarrotPatch",
         [](Kit& k) {
             k.Bed({0.9f, 0.6f}, 0.08f);
             for (int r = 0; r < 3; ++r)
                 for (int i = 0; i < 6; ++i) {
                     const vec3 at(-0.35f + 0.14f * i, 0.08f, -0.18f + 0.18f * r);
                     // The cone starts at 0.07, just under the soil's surface at 0.072, so it
                     // appears to grow out of the bed. Its tip points up and ends at 0.11, inside
                     // the leaves, which begin at 0.09.
                     k.Cone(at + vec3(0, -0.01f, 0), 0.02f, 0.04f, Hex(0xfa9a45), 6);
                     k.Blob(at + vec3(0, 0.06f, 0), {0.025f, 0.05f, 0.025f}, Hex(0x6aa84f), 6, 4);
                 }
         }},
        {"CabbagePatch",
         [](Kit& k) {
             k.Bed({0.8f, 0.5f}, 0.08f);
             for (int r = 0; r < 2; ++r)
                 for (int i = 0; i < 4; ++i)
                     k.Blob({-0.27f + 0.18f * i, 0.13f, -0.1f + 0.2f * r}, vec3(0.07f, 0.06f, 0.07f),
                            Hex(0x9ccf7a));
         }},
        {"PumpkinPatch",
         [](Kit& k) {
             for (int i = 0; i < 5; ++i) {
                 const vec3 at(-0.32f + 0.16f * i, 0.0f, 0.18f * std::sin(i * 2.0f));
                 // The sizes are 0.8, 1.0 and 1.2. The centre height of 0.09 * s equals the
                 // vertical radius, so a pumpkin of any size just touches the ground. The stalk
                 // starts at 0.17 * s, slightly below the top at 0.18 * s.
                 const float s = 0.8f + 0.2f * (i % 3);
                 k.Blob(at + vec3(0, 0.09f * s, 0), vec3(0.12f, 0.09f, 0.12f) * s, Hex(0xf08a2a), 12, 7);
                 k.Post(at + vec3(0, 0.17f * s, 0), 0.012f, 0.04f, Hex(0x5a7a2a));
             }
             k.Blob({0, 0.02f, 0}, {0.45f, 0.02f, 0.35f}, Leaf, 10, 4);
         }},
        {"StrawberryPatch",
         [](Kit& k) {
             k.Bed({0.8f, 0.5f}, 0.08f);
             for (int i = 0; i < 10; ++i) {
                 const vec3 at(-0.3f + 0.066f * i, 0.12f, (i % 2 ? 0.1f : -0.1f));
                 k.Blob(at, {0.05f, 0.03f, 0.05f}, Leaf, 6, 4);
                 k.Blob(at + vec3(0.03f, 0.0f, 0.02f), vec3(0.018f), Red, 6, 4);
             }
         }},
        {"Scarecrow",
         [](Kit& k) {
             k.Post({0, 0, 0}, 0.025f, 0.9f, DarkWood);
             k.Box({0, 0.68f, 0}, {0.5f, 0.03f, 0.03f}, DarkWood);
             k.Box({0, 0.6f, 0}, {0.22f, 0.26f, 0.1f}, Hex(0x5898c4));
             k.Blob({0, 0.86f, 0}, vec3(0.08f), Hex(0xf3e2cc));
             k.Cone({0, 0.9f, 0}, 0.14f, 0.14f, Straw);
         }},
        {"Wheelbarrow",
         [](Kit& k) {
             k.Box({0, 0.22f, 0.0f}, {0.34f, 0.14f, 0.42f}, Hex(0x5f9e4c));
             // A quarter turn about z brings the y axis onto the x axis, which stands the wheel
             // upright with its axle across the barrow. The barrel planter's hoops use the same
             // ring without a turn, since they should lie level.
             k.Add(Torus(0.07f, 0.02f, 12, 6), DarkWood,
                   Translate({0, 0.08f, 0.26f}) * glm::rotate(glm::mat4(1), kPi / 2, vec3(0, 0, 1)));
             for (float x : {-0.14f, 0.14f}) {
                 k.Box({x, 0.2f, -0.3f}, {0.03f, 0.03f, 0.3f}, Wood);
                 k.Box({x, 0.07f, -0.1f}, {0.03f, 0.14f, 0.03f}, Wood);
             }
         }},
        {"AppleTree",
         [](Kit& k) {
             k.Tree(0.8f, 0.55f, Hex(0x5f9e4c));
             for (int i = 0; i < 10; ++i) {
                 // The angle advances by 2.1 radians and the height follows a sine with a step of
                 // 1.3, so the apples do not form visible rows. They hang 0.5 from the trunk's
                 // axis, close to the main crown's radius of 0.55; deeper inside they would be
                 // hidden by the leaves.
                 const float a = i * 2.1f;
                 k.Blob({0.5f * std::cos(a), 1.05f + 0.3f * std::sin(i * 1.3f), 0.5f * std::sin(a)},
                        vec3(0.05f), Red, 6, 4);
             }
         }},
        {"CherryTree", [](Kit& k) { k.Tree(0.8f, 0.6f, Hex(0xf4a9c4)); }},
        {"PineTree", [](Kit& k) { k.Tree(0.5f, 0.55f, Hex(0x3f7a44), true); }},
        {"GreatOak",
         [](Kit& k) {
             k.Post({0, 0, 0}, 0.18f, 1.3f, Hex(0x7a4e32), 0.12f);
             k.Blob({0, 1.9f, 0}, {1.1f, 0.85f, 1.1f}, Hex(0x4e8a40), 14, 9);
             k.Blob({0.7f, 1.6f, 0.3f}, vec3(0.6f), Hex(0x5f9e4c));
             k.Blob({-0.7f, 1.65f, -0.2f}, vec3(0.65f), Hex(0x56944a));
         }},
        {"BirchTrees",
         [](Kit& k) {
             for (float x : {-0.3f, 0.3f}) {
                 k.Post({x, 0, 0}, 0.05f, 1.3f, White, 0.035f);
                 k.Blob({x, 1.45f, 0}, {0.32f, 0.5f, 0.32f}, Hex(0x9ccf6a), 10, 8);
             }
         }},
        {"Topiary",
         [](Kit& k) {
             k.Turned({0, 0, 0}, {{0, 0}, {0.14f, 0}, {0.17f, 0.2f}, {0, 0.2f}}, Hex(0xd07a50));
             k.Post({0, 0.2f, 0}, 0.02f, 0.3f, DarkWood);
             k.Blob({0, 0.62f, 0}, vec3(0.2f), Leaf, 12, 8);
         }},
        {"Swing",
         [](Kit& k) {
             for (float x : {-0.55f, 0.55f}) {
                 k.Box({x, 0.62f, 0.15f}, {0.05f, 1.3f, 0.05f}, Wood, 0, 0);
                 k.Box({x, 0.62f, -0.15f}, {0.05f, 1.3f, 0.05f}, Wood, 0, 0);
             }
             k.Box({0, 1.26f, 0}, {1.2f, 0.06f, 0.06f}, DarkWood);
             // The ropes run from 0.45 to 1.25, from the middle of the seat into the beam, which
             // spans 1.23 to 1.29. A change to the height of the seat or the beam needs a new
             // length and centre here.
             for (float x : {-0.18f, 0.18f}) k.Box({x, 0.85f, 0}, {0.01f, 0.8f, 0.01f}, Hex(0xe6d6b8));
             k.Box({0, 0.45f, 0}, {0.42f, 0.04f, 0.16f}, Hex(0xf5866e));
         }},
        {"Hammock",
         [](Kit& k) {
             for (float x : {-0.75f, 0.75f}) k.Post({x, 0, 0}, 0.04f, 0.9f, DarkWood);
             // The sling's path is a function of t from 0 to 1: x goes from -0.7 to 0.7 while the
             // sine lets y sag from 0.75 at the ends to 0.45 in the middle. The ends stop just
             // short of the posts' centres at 0.75.
             Mesh sling = Tube(
                 16, 6, [](float t) { return vec3(-0.7f + 1.4f * t, 0.75f - 0.3f * std::sin(kPi * t), 0); },
                 [](float) { return 0.12f; }, vec3(0, 0, 1));
             k.Add(std::move(sling), Hex(0xf7a1c0));
         }},
        {"BirdHouse",
         [](Kit& k) {
             k.Post({0, 0, 0}, 0.02f, 0.75f, DarkWood);
             k.Box({0, 0.85f, 0}, {0.18f, 0.18f, 0.16f}, Hex(0x8dcbea));
             k.Box({-0.05f, 0.97f, 0}, {0.13f, 0.02f, 0.2f}, Red, 0, 40);
             k.Box({0.05f, 0.97f, 0}, {0.13f, 0.02f, 0.2f}, Red, 0, -40);
             // The entrance is a flattened dark blob centred 0.001 in front of the wall, which
             // ends at z = 0.08. With its depth of 0.005 it stands proud of the wall, so the two
             // surfaces do not fight for the same depth.
             k.Blob({0, 0.86f, 0.081f}, {0.03f, 0.03f, 0.005f}, Hex(0x3a2a20), 8, 4);
         }},
        {"PicnicTable",
         [](Kit& k) {
             k.Box({0, 0.42f, 0}, {0.95f, 0.04f, 0.5f}, Wood);
             for (float z : {-0.38f, 0.38f}) k.Box({0, 0.24f, z}, {0.95f, 0.04f, 0.16f}, Wood);
             for (float x : {-0.4f, 0.4f}) k.Box({x, 0.2f, 0}, {0.05f, 0.4f, 0.85f}, DarkWood);
             k.Blob({0.1f, 0.49f, 0.05f}, {0.08f, 0.05f, 0.08f}, Hex(0xf0b060), 8, 5);
         }},
        {"Parasol",
         [](Kit& k) {
             k.Post({0, 0, 0}, 0.02f, 1.2f, White);
             k.Cone({0, 1.0f, 0}, 0.45f, 0.25f, Hex(0xf5866e), 8);
             k.Turned({0, 0, 0}, {{0, 0.35f}, {0.25f, 0.35f}, {0.25f, 0.38f}, {0, 0.38f}}, White, 14);
             k.Post({0, 0, 0}, 0.03f, 0.36f, White);
         }},
        {"LampPost",
         [](Kit& k) {
             k.Post({0, 0, 0}, 0.04f, 0.08f, Hex(0x3a3a3a));
             k.Post({0, 0.08f, 0}, 0.018f, 0.95f, Hex(0x3a3a3a));
             k.Box({0, 1.08f, 0}, {0.1f, 0.14f, 0.1f}, Hex(0xfff2b0));
             k.Cone({0, 1.15f, 0}, 0.09f, 0.08f, Hex(0x3a3a3a), 4);
         }},
        {"BarrelPlanter",
         [](Kit& k) {
             k.Turned({0, 0, 0}, {{0, 0}, {0.16f, 0}, {0.19f, 0.15f}, {0.16f, 0.3f}, {0, 0.28f}}, Wood, 14);
             k.Add(Torus(0.18f, 0.008f, 16, 4), Hex(0x6a6a6a), Translate({0, 0.08f, 0}));
             k.Add(Torus(0.18f, 0.008f, 16, 4), Hex(0x6a6a6a), Translate({0, 0.23f, 0}));
             for (int i = 0; i < 5; ++i)
                 k.Flower({0.08f * std::cos(i * 1.3f), 0.28f, 0.08f * std::sin(i * 1.3f)}, 0.12f,
                          Hex(0xa98be0), 0.03f);
         }},
        {"LogPile",
         [](Kit& k) {
             const vec3 at[6] = {{-0.24f, 0.07f, 0}, {0, 0.07f, 0},    {0.24f, 0.07f, 0},
                                 {-0.12f, 0.2f, 0},  {0.12f, 0.2f, 0}, {0, 0.32f, 0}};
             for (const vec3& a : at) {
                 // The profile runs from -0.18 to 0.18 so that the log is centred on its origin.
                 // The quarter turn about x, which lays it along z, then leaves its middle at the
                 // listed position; a profile starting at 0 would stick out to one side.
                 Mesh log = Lathe({{0, -0.18f}, {0.07f, -0.18f}, {0.07f, 0.18f}, {0, 0.18f}}, 8);
                 k.Add(std::move(log), Hex(0x9a6a44),
                       Translate(a) * glm::rotate(glm::mat4(1), kPi / 2, vec3(1, 0, 0)));
             }
         }},
        {"RoseArch",
         [](Kit& k) {
             for (float x : {-0.4f, 0.4f}) k.Box({x, 0.5f, 0}, {0.05f, 1.0f, 0.05f}, White);
             Mesh arc = Tube(
                 14, 6, [](float t) { return vec3(-0.4f + 0.8f * t, 1.0f + 0.2f * std::sin(kPi * t), 0); },
                 [](float) { return 0.03f; }, vec3(0, 0, 1));
             k.Add(std::move(arc), White);
             for (int i = 0; i < 16; ++i) {
                 // The roses climb the left post, cross the top and come down the right post.
                 // Indices 0 to 4 rise from 0.2 to about 0.89, 5 to 10 cross at height 1.1 from x
                 // = -0.33 to 0.33, and 11 to 15 descend as a mirror image of the first five.
                 // Dividing by 15 puts the last one at t = 1, back at 0.2.
                 const float t = i / 15.0f;
                 const vec3 p = t < 0.3f   ? vec3(-0.4f, 0.2f + t * 2.6f, 0.03f)
                                : t > 0.7f ? vec3(0.4f, 0.2f + (1 - t) * 2.6f, 0.03f)
                                           : vec3(-0.4f + 0.8f * (t - 0.3f) / 0.4f, 1.1f, 0.03f);
                 k.Blob(p, vec3(0.06f), Leaf, 6, 4);
                 k.Blob(p + vec3(0.02f, 0.02f, 0.04f), vec3(0.03f), Hex(0xe8474f), 6, 4);
             }
         }},
        {"Well",
         [](Kit& k) {
             k.Turned({0, 0, 0}, {{0, 0}, {0.36f, 0}, {0.36f, 0.4f}, {0.3f, 0.4f}, {0, 0.38f}}, Stone, 16);
             k.Turned({0, 0.36f, 0}, {{0, 0}, {0.3f, 0}, {0, 0.005f}}, Hex(0x3a5a6a), 16);
             for (float x : {-0.3f, 0.3f}) k.Box({x, 0.65f, 0}, {0.05f, 0.6f, 0.05f}, Wood);
             k.Box({-0.1f, 0.98f, 0}, {0.28f, 0.03f, 0.55f}, Red, 0, 35);
             k.Box({0.1f, 0.98f, 0}, {0.28f, 0.03f, 0.55f}, Red, 0, -35);
         }},
        {"Mailbox",
         [](Kit& k) {
             k.Post({0, 0, 0}, 0.02f, 0.6f, Wood);
             k.Box({0, 0.66f, 0}, {0.14f, 0.12f, 0.22f}, Red);
             k.Box({0.08f, 0.72f, -0.05f}, {0.01f, 0.08f, 0.02f}, Hex(0xffd56b));
         }},
        {"Beehive",
         [](Kit& k) {
             k.Box({0, 0.05f, 0}, {0.36f, 0.1f, 0.36f}, DarkWood);
             // The four straw rings are 0.1 tall and 0.1 apart, so they stack without gaps. A
             // ring's top is wider than the foot of the next one, 0.15 against 0.14 for the first
             // two, and this small step makes the ridges.
             for (int i = 0; i < 4; ++i)
                 k.Turned({0, 0.1f + 0.1f * i, 0},
                          {{0, 0},
                           {0.16f - 0.02f * i, 0},
                           {0.17f - 0.025f * i, 0.05f},
                           {0.15f - 0.025f * i, 0.1f},
                           {0, 0.1f}},
                          Straw, 12);
         }},
        {"Windmill",
         [](Kit& k) {
             k.Turned({0, 0, 0}, {{0, 0}, {0.6f, 0}, {0.42f, 2.2f}, {0, 2.2f}}, White, 8);
             k.Cone({0, 2.2f, 0}, 0.5f, 0.55f, Red, 8);
             k.Blob({0, 2.25f, -0.45f}, vec3(0.08f), DarkWood, 8, 5);
             for (int i = 0; i < 4; ++i)
                 k.Box({0, 2.25f, -0.52f}, {0.16f, 1.6f, 0.02f}, Hex(0xe6d6b8), 0, 45.0f + 90.0f * i);
             k.Box({0, 0.35f, -0.55f}, {0.3f, 0.6f, 0.06f}, DarkWood);
         }},
        {"Greenhouse",
         [](Kit& k) {
             const vec3 glass = Hex(0xcfeaf2);
             k.Box({0, 0.45f, 0}, {1.4f, 0.9f, 0.9f}, glass);
             k.Box({-0.36f, 1.08f, 0}, {0.82f, 0.03f, 0.95f}, glass * 0.95f, 0, 38);
             k.Box({0.36f, 1.08f, 0}, {0.82f, 0.03f, 0.95f}, glass * 0.95f, 0, -38);
             for (int i = 0; i < 5; ++i)
                 k.Box({-0.7f + 0.35f * i, 0.45f, 0.46f}, {0.03f, 0.9f, 0.03f}, White);
             k.Box({0, 0.9f, 0.46f}, {1.42f, 0.03f, 0.03f}, White);
             for (int i = 0; i < 4; ++i) k.Blob({-0.5f + 0.33f * i, 0.2f, 0.3f}, vec3(0.12f), Leaf, 8, 5);
         }},
        {"Gazebo",
         [](Kit& k) {
             k.Turned({0, 0, 0}, {{0, 0}, {0.75f, 0}, {0.75f, 0.1f}, {0, 0.1f}}, Wood, 6);
             // The posts stand on the deck's top at 0.1 and are 1.2 tall, so they end at 1.3,
             // where the roof begins. Six steps of 60 degrees close the ring.
             for (int i = 0; i < 6; ++i) {
                 const float a = i * kPi / 3;
                 k.Post({0.62f * std::cos(a), 0.1f, 0.62f * std::sin(a)}, 0.035f, 1.2f, White);
             }
             k.Cone({0, 1.3f, 0}, 0.85f, 0.45f, Hex(0x5898c4), 6);
             k.Blob({0, 1.78f, 0}, vec3(0.05f), Hex(0xffd56b), 6, 4);
         }},
        {"Haystack",
         [](Kit& k) {
             k.Blob({0, 0.25f, 0}, {0.3f, 0.28f, 0.3f}, Straw, 12, 8);
             k.Cone({0, 0.42f, 0}, 0.2f, 0.18f, Straw * 1.05f, 10);
         }},
        {"Signpost",
         [](Kit& k) {
             k.Post({0, 0, 0}, 0.025f, 0.85f, DarkWood);
             k.Box({0.1f, 0.72f, 0}, {0.28f, 0.09f, 0.02f}, Wood, 10);
             k.Box({-0.08f, 0.56f, 0}, {0.24f, 0.08f, 0.02f}, Wood, -15);
         }},
        {"WateringCan",
         [](Kit& k) {
             k.Turned({0, 0, 0}, {{0, 0}, {0.08f, 0}, {0.08f, 0.14f}, {0, 0.14f}}, Hex(0x8cc66e), 12);
             // The spout starts at x = 0.07, inside the body's radius of 0.08, so its open end is
             // hidden, and rises at 45 degrees to a height of 0.14, level with the can's top.
             Mesh spout = Tube(
                 6, 5, [](float t) { return vec3(0.07f + 0.1f * t, 0.04f + 0.1f * t, 0); },
                 [](float) { return 0.012f; }, vec3(0, 0, 1));
             k.Add(std::move(spout), Hex(0x8cc66e));
             Mesh handle = Tube(
                 8, 5, [](float t) { return vec3(-0.05f + 0.1f * t, 0.15f + 0.05f * std::sin(kPi * t), 0); },
                 [](float) { return 0.01f; }, vec3(0, 0, 1));
             k.Add(std::move(handle), Hex(0x5f9e4c));
         }},
        {"RockGarden",
         [](Kit& k) {
             k.Blob({0, 0.02f, 0}, {0.38f, 0.02f, 0.32f}, Hex(0xe6ddc8), 12, 3);
             const vec3 at[4] = {
                 {-0.15f, 0.08f, 0}, {0.15f, 0.06f, 0.1f}, {0.05f, 0.05f, -0.15f}, {-0.22f, 0.04f, 0.18f}};
             // The stones shrink to 1.0, 0.85, 0.7 and 0.55 of full size and get lighter in turn.
             // Their listed heights are a little less than their scaled vertical radii, for
             // example 0.08 against 0.09 for the first, so they look settled in the sand.
             for (int i = 0; i < 4; ++i)
                 k.Blob(at[i], vec3(0.12f, 0.09f, 0.1f) * (1.0f - 0.15f * i), Stone * (0.85f + 0.05f * i), 8,
                        5);
             k.Blob({0.22f, 0.05f, -0.05f}, {0.07f, 0.05f, 0.07f}, Leaf, 7, 4);
         }},
        {"StoneCircle",
         [](Kit& k) {
             for (int i = 0; i < 7; ++i) {
                 const float a = i * 2.0f * kPi / 7;
                 k.Blob({0.36f * std::cos(a), 0.1f, 0.36f * std::sin(a)}, vec3(0.07f, 0.12f, 0.06f),
                        Stone * (0.85f + 0.03f * i), 7, 5);
             }
             k.Blob({0, 0.01f, 0}, {0.2f, 0.01f, 0.2f}, Hex(0xa9d98a), 10, 3);
         }},
        {"PottedPlants",
         [](Kit& k) {
             for (int i = 0; i < 4; ++i) {
                 const vec3 at(-0.33f + 0.22f * i, 0, 0);
                 k.Turned(at, {{0, 0}, {0.06f, 0}, {0.08f, 0.14f}, {0, 0.13f}},
                          i % 2 ? Hex(0xd07a50) : Hex(0x8dcbea));
                 // The leaves reach down to 0.12 or 0.09, below the pot's filling at 0.13 in the
                 // middle, so no gap shows between plant and pot.
                 k.Blob(at + vec3(0, 0.22f, 0), vec3(0.08f, 0.1f + 0.03f * (i % 2), 0.08f), Leaf, 8, 6);
             }
         }},
        {"FruitCrates",
         [](Kit& k) {
             const vec3 fruit[3] = {Red, Hex(0xffb347), Hex(0x9ccf6a)};
             const vec3 at[3] = {{-0.14f, 0.08f, 0}, {0.14f, 0.08f, 0}, {0, 0.25f, 0}};
             for (int i = 0; i < 3; ++i) {
                 k.Box(at[i], {0.26f, 0.16f, 0.2f}, Wood);
                 for (int f = 0; f < 4; ++f)
                     k.Blob(at[i] + vec3(-0.07f + 0.047f * f, 0.09f, 0.03f * (f % 2)), vec3(0.035f), fruit[i],
                            6, 4);
             }
         }},
        {"Bunting",
         [](Kit& k) {
             for (float x : {-0.85f, 0.85f}) k.Post({x, 0, 0}, 0.025f, 1.15f, White);
             const vec3 c[4] = {Hex(0xf5866e), Hex(0xffd56b), Hex(0x8dcbea), Hex(0x8cc66e)};
             for (int i = 0; i < 9; ++i) {
                 // The height of a pennant's tip follows nearly the same sag as the line: the
                 // middle one is at 1.1 - 0.12 = 0.98, exactly where the line is at x = 0. The
                 // cone starts 0.13 lower, so it hangs by its tip with the wide end down. If the
                 // sag of the line changes, this sine has to change with it.
                 const float x = -0.72f + 0.18f * i, y = 1.1f - 0.12f * std::sin(kPi * (i + 0.5f) / 9.0f);
                 k.Cone({x, y - 0.13f, 0}, 0.05f, 0.13f, c[i % 4], 3);
             }
             Mesh line = Tube(
                 12, 4, [](float t) { return vec3(-0.85f + 1.7f * t, 1.12f - 0.14f * std::sin(kPi * t), 0); },
                 [](float) { return 0.006f; }, vec3(0, 0, 1));
             k.Add(std::move(line), White);
         }},
    };
    return builders;
}

}  // namespace

// The position is x and z in the game's coordinates, before mirroring, and the footprint and
// centre height are unscaled sizes that are multiplied by the last number of the row. The six
// objects beyond the hedge use 0.85 and the others 0.7. The pond and the bridge share one position
// because the bridge spans the water. A kind has to match a key in Builders exactly, including its
// case.
const std::vector<GardenObjectPlacement>& GardenObjectPlacements() {
    // Placed on the lawn inside the hedge (radius 4.9 m) clear of the fixed props, the stepping-stone path
    // and the rabbit's home; the big ones (windmill, greenhouse, gazebo, the tallest trees) stand outside it.
    static const std::vector<GardenObjectPlacement> placements = {
        {"GardenObject_01", "FlowerPots", {-0.55f, 1.64f}, {0.45f, 0.25f, 0.3f}, 0.12f, 0.7f},
        {"GardenObject_02", "RoundBush", {-2.01f, 3.52f}, {0.6f, 0.5f, 0.6f}, 0.25f, 0.7f},
        {"GardenObject_03", "TulipBed", {1.31f, 2.20f}, {0.9f, 0.3f, 0.4f}, 0.12f, 0.7f},
        {"GardenObject_04", "StoneLantern", {-1.30f, 3.96f}, {0.3f, 0.55f, 0.3f}, 0.3f, 0.7f},
        {"GardenObject_05", "Bench", {1.40f, 3.85f}, {0.9f, 0.45f, 0.35f}, 0.25f, 0.7f},
        {"GardenObject_06", "PicketFence", {3.37f, -0.44f}, {1.4f, 0.4f, 0.1f}, 0.2f, 0.7f},
        {"GardenObject_07", "MushroomRing", {-0.43f, 1.24f}, {0.5f, 0.15f, 0.5f}, 0.08f, 0.7f},
        {"GardenObject_08", "Birdbath", {-1.36f, 1.85f}, {0.4f, 0.6f, 0.4f}, 0.4f, 0.7f},
        {"GardenObject_09", "LeafyBush", {-2.49f, 2.29f}, {0.7f, 0.55f, 0.6f}, 0.25f, 0.7f},
        {"GardenObject_10", "Sunflowers", {-1.20f, 3.07f}, {0.9f, 0.9f, 0.3f}, 0.5f, 0.7f},
        {"GardenObject_11", "Pond", {2.65f, 1.26f}, {1.3f, 0.08f, 1.0f}, 0.05f, 0.7f},
        {"GardenObject_12", "Bridge", {2.65f, 1.26f}, {0.45f, 0.2f, 1.3f}, 0.12f, 0.7f},
        {"GardenObject_13", "CarrotPatch", {-2.20f, 0.10f}, {0.9f, 0.2f, 0.6f}, 0.08f, 0.7f},
        {"GardenObject_14", "Scarecrow", {-2.01f, 1.36f}, {0.5f, 1.1f, 0.2f}, 0.7f, 0.7f},
        {"GardenObject_15", "Wheelbarrow", {3.00f, 0.24f}, {0.4f, 0.35f, 0.7f}, 0.2f, 0.7f},
        {"GardenObject_16", "AppleTree", {2.12f, -0.28f}, {0.5f, 2.0f, 0.5f}, 1.2f, 0.7f},
        {"GardenObject_17", "Swing", {-2.10f, -2.99f}, {1.2f, 1.3f, 0.6f}, 0.8f, 0.7f},
        {"GardenObject_18", "BirdHouse", {-1.22f, 3.46f}, {0.25f, 1.0f, 0.25f}, 0.85f, 0.7f},
        {"GardenObject_19", "PicnicTable", {0.51f, -1.99f}, {1.0f, 0.5f, 0.9f}, 0.3f, 0.7f},
        {"GardenObject_20", "LampPost", {-0.49f, 3.65f}, {0.2f, 1.2f, 0.2f}, 1.0f, 0.7f},
        {"GardenObject_21", "BarrelPlanter", {3.80f, 0.28f}, {0.4f, 0.5f, 0.4f}, 0.3f, 0.7f},
        {"GardenObject_22", "LogPile", {2.66f, 2.11f}, {0.8f, 0.35f, 0.4f}, 0.15f, 0.7f},
        {"GardenObject_23", "RoseArch", {2.84f, -2.38f}, {0.9f, 1.2f, 0.3f}, 0.8f, 0.7f},
        {"GardenObject_24", "Well", {2.77f, -1.21f}, {0.8f, 1.0f, 0.8f}, 0.5f, 0.7f},
        {"GardenObject_25", "Mailbox", {0.98f, 3.37f}, {0.2f, 0.8f, 0.25f}, 0.65f, 0.7f},
        {"GardenObject_26", "Beehive", {-3.72f, 1.75f}, {0.4f, 0.55f, 0.4f}, 0.3f, 0.7f},
        {"GardenObject_27", "PineTree", {-1.26f, 0.03f}, {0.5f, 2.2f, 0.5f}, 1.2f, 0.7f},
        {"GardenObject_28", "CabbagePatch", {-3.70f, 0.39f}, {0.8f, 0.2f, 0.5f}, 0.08f, 0.7f},
        {"GardenObject_29", "Windmill", {-3.58f, 6.26f}, {1.4f, 3.4f, 1.4f}, 2.0f, 0.85f},
        {"GardenObject_30", "Greenhouse", {1.56f, 6.40f}, {1.5f, 1.3f, 1.0f}, 0.7f, 0.85f},
        {"GardenObject_31", "Haystack", {1.40f, -0.11f}, {0.6f, 0.6f, 0.6f}, 0.3f, 0.7f},
        {"GardenObject_32", "Signpost", {-0.54f, 4.21f}, {0.3f, 0.9f, 0.2f}, 0.7f, 0.7f},
        {"GardenObject_33", "WateringCan", {-1.16f, 1.43f}, {0.35f, 0.25f, 0.2f}, 0.12f, 0.7f},
        {"GardenObject_34", "DaisyBed", {1.55f, -1.73f}, {0.8f, 0.25f, 0.8f}, 0.1f, 0.7f},
        {"GardenObject_35", "CherryTree", {-3.56f, 5.01f}, {0.5f, 2.1f, 0.5f}, 1.3f, 0.85f},
        {"GardenObject_36", "PumpkinPatch", {-0.68f, -2.24f}, {0.9f, 0.3f, 0.7f}, 0.12f, 0.7f},
        {"GardenObject_37", "Parasol", {-0.18f, -3.83f}, {0.8f, 1.3f, 0.8f}, 0.6f, 0.7f},
        {"GardenObject_38", "PaperLantern", {-1.67f, 2.55f}, {0.3f, 0.7f, 0.3f}, 0.45f, 0.7f},
        {"GardenObject_39", "TulipRow", {0.65f, -2.91f}, {1.2f, 0.3f, 0.25f}, 0.12f, 0.7f},
        {"GardenObject_40", "RockGarden", {-2.96f, 1.18f}, {0.8f, 0.3f, 0.7f}, 0.12f, 0.7f},
        {"GardenObject_41", "FloweringBush", {1.27f, 0.63f}, {0.6f, 0.6f, 0.6f}, 0.3f, 0.7f},
        {"GardenObject_42", "GardenBench", {-1.46f, -0.74f}, {0.9f, 0.45f, 0.35f}, 0.25f, 0.7f},
        {"GardenObject_43", "Gazebo", {3.47f, 6.13f}, {1.5f, 1.7f, 1.5f}, 0.9f, 0.85f},
        {"GardenObject_44", "Fountain", {-3.70f, -0.49f}, {0.9f, 0.8f, 0.9f}, 0.4f, 0.7f},
        {"GardenObject_45", "Hammock", {1.15f, -3.54f}, {1.6f, 0.9f, 0.5f}, 0.5f, 0.7f},
        {"GardenObject_46", "PottedPlants", {-2.76f, -1.21f}, {0.9f, 0.45f, 0.3f}, 0.2f, 0.7f},
        {"GardenObject_47", "GiantMushrooms", {2.87f, 2.71f}, {0.6f, 0.6f, 0.6f}, 0.35f, 0.7f},
        {"GardenObject_48", "FruitCrates", {-2.10f, 0.93f}, {0.6f, 0.5f, 0.4f}, 0.25f, 0.7f},
        {"GardenObject_49", "Topiary", {-2.69f, -0.62f}, {0.45f, 0.9f, 0.45f}, 0.55f, 0.7f},
        {"GardenObject_50", "BirchTrees", {1.04f, 7.37f}, {1.0f, 2.0f, 0.6f}, 1.2f, 0.85f},
        {"GardenObject_51", "LanternPair", {1.47f, -1.00f}, {1.0f, 0.6f, 0.3f}, 0.35f, 0.7f},
        {"GardenObject_52", "StrawberryPatch", {-0.56f, -3.01f}, {0.8f, 0.2f, 0.5f}, 0.08f, 0.7f},
        {"GardenObject_53", "Bunting", {3.00f, -1.81f}, {1.8f, 1.2f, 0.2f}, 0.9f, 0.7f},
        {"GardenObject_54", "GreatOak", {-2.10f, 7.56f}, {0.8f, 3.2f, 0.8f}, 1.9f, 0.85f},
        {"GardenObject_55", "StoneCircle", {-3.23f, -1.96f}, {0.9f, 0.25f, 0.9f}, 0.1f, 0.7f},
    };
    return placements;
}

// Runs through the placements in order, so the list's order is also the order of the nodes. The
// asset is built locally and returned by value, and repeated calls give independent assets.
Asset BuildGardenObjects() {
    Asset asset;
    // Vertex colours carry every object's colours: one material for all 55.
    const int material = asset.AddMaterial(Material{"Garden", glm::vec4(1.0f), 0.0f, 0.85f, -1, false});
    const int root = asset.AddNode("GardenObjects", -1);
    const auto& builders = Builders();
    for (const GardenObjectPlacement& p : GardenObjectPlacements()) {
        // A new Kit per object, since Add appends: a Kit kept across the loop would carry the
        // earlier objects' pieces along.
        Kit kit;
        // An unknown kind makes at() throw std::out_of_range, which stops the build instead of
        // leaving out an object unnoticed.
        builders.at(p.kind)(kit);
        // The scale goes into the vertices and not onto the node. The child nodes below would
        // otherwise inherit it; as it is, they multiply their own sizes by p.scale. The position
        // on the lawn stays unscaled: the flower pots at (-0.55, 1.64) get a node at (0.55, 0,
        // 1.64).
        TransformMesh(kit.mesh, glm::scale(glm::mat4(1.0f), vec3(p.scale)));
        // glTF's +x is the game's -x (the loader mirrors it): mirror the mesh and the position to match.
        const int node = asset.AddNode(p.name, root, vec3(-p.position.x, 0.0f, p.position.y));
        // Untextured: the vertex colours are the whole look, so no texture coordinates are kept.
        kit.mesh.uvs.clear();
        asset.nodes[size_t(node)].primitives.push_back({MirroredX(kit.mesh), material});
        // A marker without geometry, at the object's centre height above its foot. It lies on the
        // vertical axis, so the mirroring does not concern it. The names of both markers repeat
        // under every object, so they have to be looked up through their parent.
        asset.AddNode("center", node, vec3(0.0f, p.centerHeight * p.scale, 0.0f));
        const int footprint =
            asset.AddNode("footprint", node, vec3(0.0f, p.footprint.y * p.scale * 0.5f, 0.0f));
        // The node stands at half the height and carries the full size as its scale, so a unit
        // cube centred on it covers the object's box from the ground up. For the flower pots the
        // size is (0.315, 0.175, 0.21) and the centre height 0.0875, which spans y from 0 to
        // 0.175.
        asset.nodes[size_t(footprint)].scale = p.footprint * p.scale;
    }
    return asset;
}

}  // namespace quill::model_gen
