// The packed vertex and index forms: what the driver reads back is what the mesh holds, within the
// packing's step, over a range of its own where a value goes beyond the plain one.
#include "platform/render/vertex_packing.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <glm/geometric.hpp>
#include <glm/gtc/packing.hpp>
#include <glm/mat4x4.hpp>
#include <limits>

namespace quill::platform {
namespace {

// Copies one attribute of one vertex out of the packed bytes, from vertex * stride + offset: with
// a stride of 24, an attribute at offset 12 of vertex 1 starts at byte 36. The memcpy matters
// because a position in a byte array need not be aligned for T. There is no bounds check, so T
// must be no larger than the attribute and the vertex must exist.
template <typename T>
T Read(const PackedVertices& p, size_t vertex, const PackedAttribute& a) {
    T value;
    std::memcpy(&value, p.bytes.data() + vertex * p.stride + a.offset, sizeof value);
    return value;
}

TEST(VertexPacking, TypicalVerticesTakeHalfTheBytesAndReadBackWithinOneStep) {
    std::vector<Vertex> vertices = {
        {{1.5f, -2.0f, 3.25f},
         glm::normalize(glm::vec3(0.3f, 0.9f, -0.2f)),
         {0.0f, 1.0f},
         {0.2f, 0.5f, 1.0f, 1.0f}},
        {{0.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, {0.25f, 0.8f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    const PackedVertices p = PackVertices(vertices);
    // As floats a vertex is 3 + 3 + 2 + 4 = 12 values, 48 bytes; packed it is 24, so two vertices
    // fill 48.
    EXPECT_EQ(p.stride, 24u);
    EXPECT_EQ(p.bytes.size(), 48u);
    // The first two numbers scale u and v and the last two are added, so 1, 1, 0, 0 leaves the
    // stored fractions as they are.
    EXPECT_EQ(p.uvRange, glm::vec4(1, 1, 0, 0));
    EXPECT_EQ(p.colorRange, glm::vec2(1, 0));
    EXPECT_EQ(p.normal.format, AttributeFormat::SignedInt2_10_10_10);
    EXPECT_EQ(p.color.format, AttributeFormat::UnsignedByteNorm);
    EXPECT_EQ(p.uv.format, AttributeFormat::UnsignedShortNorm);
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        // Compared exactly, since positions stay full floats.
        EXPECT_EQ(Read<glm::vec3>(p, i, p.position), v.position);
        const glm::vec3 n = UnpackNormal(Read<uint32_t>(p, i, p.normal));
        // Ten signed bits give steps of 1/511. Rounding puts an axis off by at most half a step,
        // about 0.87/511 over three axes, so the limit leaves some room.
        EXPECT_LT(glm::length(n - v.normal), 2.0f / 511.0f) << i;
        for (int c = 0; c < 4; ++c) {
            // 0.5 * 255 is 127.5, which lies half a step from both neighbours; the tolerance is
            // therefore a hair above half a step.
            const float read = p.bytes[i * p.stride + p.color.offset + static_cast<size_t>(c)] / 255.0f;
            EXPECT_NEAR(read, v.color[c], 0.501f / 255.0f) << i;
        }
        const auto uv = Read<std::array<uint16_t, 2>>(p, i, p.uv);
        // Half a step is about 7.6e-6, so 1e-5 passes rounding but not truncation: 0.25 * 65535 is
        // 16383.75, and cutting that to 16383 would be off by 1.14e-5.
        EXPECT_NEAR(uv[0] / 65535.0f, v.uv.x, 1e-5f);
        EXPECT_NEAR(uv[1] / 65535.0f, v.uv.y, 1e-5f);
    }
    // The extremes are exact.
    EXPECT_EQ(UnpackNormal(Read<uint32_t>(p, 1, p.normal)), glm::vec3(0.0f, -1.0f, 0.0f));
}

TEST(VertexPacking, EveryMeshHasTheOneLayoutAndValuesBeyondTheirPlainRangeWidenTheMeshsRange) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        Vertex vertex;
        glm::vec4 uvRange;
        // Scale, then offset, shared by all four channels.
        glm::vec2 colorRange;
        Vertex readBack;  // what the shader gets of the vertex (normals in direction only)
    };
    // Ranges grow from the plain 0 to 1 and do not shrink to the data. For the field, v runs from
    // -11 to 1, giving scale 12 and offset -11, while u runs from 0 to 11. A colour of -0.1 gives
    // scale 1.1 and offset -0.1. Values that are not finite count as 0 and leave the range alone.
    const Case cases[] = {
        {"plain values",
         {{0, 0, 0}, {0, 1, 0}, {0.5f, 0.25f}, {0.2f, 0.5f, 0.5f, 1.0f}},
         {1, 1, 0, 0},
         {1, 0},
         {{0, 0, 0}, {0, 1, 0}, {0.5f, 0.25f}, {0.2f, 0.5f, 0.5f, 1.0f}}},
        {"a colour brighter than 1",
         {{0, 0, 0}, {0, 1, 0}, {0, 0}, {1.2f, 0.5f, 0.5f, 1.0f}},
         {1, 1, 0, 0},
         {1.2f, 0},
         {{0, 0, 0}, {0, 1, 0}, {0, 0}, {1.2f, 0.5f, 0.5f, 1.0f}}},
        {"a negative colour",
         {{0, 0, 0}, {0, 1, 0}, {0, 0}, {-0.1f, 0.5f, 0.5f, 1.0f}},
         {1, 1, 0, 0},
         {1.1f, -0.1f},
         {{0, 0, 0}, {0, 1, 0}, {0, 0}, {-0.1f, 0.5f, 0.5f, 1.0f}}},
        {"texture coordinates over a field of 22 m",
         {{0, 0, 0}, {0, 1, 0}, {11.0f, -11.0f}, glm::vec4(1)},
         {11, 12, 0, -11},
         {1, 0},
         {{0, 0, 0}, {0, 1, 0}, {11.0f, -11.0f}, glm::vec4(1)}},
        {"an unnormalised normal",
         {{0, 0, 0}, {0, 3, -1.5f}, {0, 0}, glm::vec4(1)},
         {1, 1, 0, 0},
         {1, 0},
         {{0, 0, 0}, {0, 1, -0.5f}, {0, 0}, glm::vec4(1)}},
        {"values that are not finite",
         {{0, 0, 0}, {nan, 1, 0}, {inf, nan}, {nan, 0.5f, -inf, 1.0f}},
         {1, 1, 0, 0},
         {1, 0},
         {{0, 0, 0}, {0, 1, 0}, {0, 0}, {0, 0.5f, 0, 1.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One odd vertex decides the range for the whole mesh.
        const PackedVertices p = PackVertices({Vertex{}, c.vertex});
        // The size is the same for all the cases: an odd value changes the range, not the layout.
        EXPECT_EQ(p.bytes.size(), 2 * PackedVertices::stride);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(p.uvRange[i], c.uvRange[i], 1e-6f);
        for (int i = 0; i < 2; ++i) EXPECT_NEAR(p.colorRange[i], c.colorRange[i], 1e-6f);
        const glm::vec3 n = UnpackNormal(Read<uint32_t>(p, 1, p.normal));
        // Both sides are normalised because packing keeps the direction of a normal and not its
        // length.
        EXPECT_LT(glm::length(glm::normalize(n) - glm::normalize(c.readBack.normal)), 2.0f / 511.0f);
        const auto uv = Read<std::array<uint16_t, 2>>(p, 1, p.uv);
        for (int i = 0; i < 2; ++i) {
            const float read = uv[static_cast<size_t>(i)] / 65535.0f * p.uvRange[i] + p.uvRange[i + 2];
            // The tolerance grows with the range: at scale 12 one step is 12/65535, about 0.00018.
            EXPECT_NEAR(read, c.readBack.uv[i], 0.51f * p.uvRange[i] / 65535.0f) << i;
        }
        for (int i = 0; i < 4; ++i) {
            // With scale 1.1 and offset -0.1, a channel of 0.5 is stored as 0.6 / 1.1 * 255,
            // rounded to 139, and reads back as 0.4996.
            const float read = p.bytes[PackedVertices::stride + p.color.offset + static_cast<size_t>(i)] /
                                   255.0f * p.colorRange.x +
                               p.colorRange.y;
            EXPECT_NEAR(read, c.readBack.color[i], 0.51f * p.colorRange.x / 255.0f) << i;
        }
    }
}

TEST(VertexPacking, IndicesTakeSixteenBitsUpToTheLastIndexThatFits) {
    const PackedIndices small = PackIndices({0, 1, 65535});
    // Asserted, not just expected, because the copy below would read past the end of a shorter
    // buffer.
    ASSERT_EQ(small.indexSize, 2u);
    ASSERT_EQ(small.bytes.size(), 6u);
    uint16_t last = 0;
    std::memcpy(&last, small.bytes.data() + 4, 2);
    EXPECT_EQ(last, 65535);

    // One index above 65535 widens the whole list, so the third index now starts at byte 8.
    const PackedIndices large = PackIndices({0, 1, 65536});
    ASSERT_EQ(large.indexSize, 4u);
    uint32_t big = 0;
    std::memcpy(&big, large.bytes.data() + 8, 4);
    EXPECT_EQ(big, 65536u);
    EXPECT_TRUE(PackIndices({}).bytes.empty());
}

// An instance is kept as the shader reads it: its move in floats, the rows of its turn and scale in half
// floats, its tint in bytes, clamped, with what is not finite taken as 0; the transform and tint read back
// from it (the turn and scale to half precision).
TEST(VertexPacking, InstancesAreKeptAsAMoveRowsAndATint) {
    glm::mat4 m(1.0f);
    m[0] = {1, 2, 3, 0};       // the first column
    m[1] = {0, 0.3f, 0, 0};    // not a half float
    m[3] = {7, 8.123f, 9, 1};  // the move, kept exactly
    const MeshInstance instance(m, {1.0f, 0.5f, 2.0f, -1.0f});
    uint8_t bytes[sizeof instance];
    std::memcpy(bytes, &instance, sizeof instance);
    glm::vec3 move;
    // Read from the raw bytes at the layout's offset, so a layout that disagrees with the struct
    // shows up here.
    std::memcpy(&move, bytes + InstanceLayout::move.offset, sizeof move);
    EXPECT_EQ(move, glm::vec3(7, 8.123f, 9));
    auto row = [&](const PackedAttribute& a) {
        uint16_t halves[4];
        std::memcpy(halves, bytes + a.offset, sizeof halves);
        return glm::vec4(glm::unpackHalf1x16(halves[0]), glm::unpackHalf1x16(halves[1]),
                         glm::unpackHalf1x16(halves[2]), glm::unpackHalf1x16(halves[3]));
    };
    EXPECT_EQ(row(InstanceLayout::rowX), glm::vec4(1, 0, 0, 0));
    EXPECT_EQ(row(InstanceLayout::rowZ), glm::vec4(3, 0, 1, 0));
    // A half float keeps 11 significant bits, so rounding is off by at most 1/2048 of the value; 1
    // and 3 fit exactly.
    EXPECT_NEAR(row(InstanceLayout::rowY).y, 0.3f, 0.3f / 2048.0f);
    const uint8_t* tint = bytes + InstanceLayout::tint.offset;
    EXPECT_EQ((std::array<uint8_t, 4>{tint[0], tint[1], tint[2], tint[3]}),
              (std::array<uint8_t, 4>{255, 128, 255, 0}));
    const glm::mat4 back(instance.Transform());
    for (int c = 0; c < 4; ++c) {
        // The tolerance is 0 where the element is 0, so those must come back exactly.
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(back[c][r], m[c][r], std::abs(m[c][r]) / 2048.0f) << c << r;
    }
    EXPECT_EQ(instance.Tint(), glm::vec4(1.0f, 128.0f / 255.0f, 1.0f, 0.0f));

    glm::mat4 broken(1.0f);
    broken[3][1] = std::numeric_limits<float>::quiet_NaN();
    broken[0][0] = 1e9f;  // beyond a half float: its largest
    const MeshInstance cleaned(broken, {std::numeric_limits<float>::infinity(), 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(cleaned.move, glm::vec3(0.0f));
    // 65504 is the largest finite half float.
    EXPECT_EQ(glm::unpackHalf1x16(cleaned.rows[0][0]), 65504.0f);
    EXPECT_EQ(cleaned.tint[0], 0);
    const MeshInstance plain;
    EXPECT_EQ(glm::mat4(plain.Transform()), glm::mat4(1.0f));
    EXPECT_EQ(plain.Tint(), glm::vec4(1.0f));
}

}  // namespace
}  // namespace quill::platform
