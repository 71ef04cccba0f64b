// The packed vertex and index forms: what the driver reads back is what the mesh holds, within the
// packing's step, and what does not fit a packed range stays in floats.
#include "platform/render/vertex_packing.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <glm/geometric.hpp>

namespace quill::platform {
namespace {

// Copies one attribute out of the packed bytes at vertex * stride + offset, with memcpy because
// the byte buffer promises no alignment for T. The caller picks a T that matches the attribute's
// format; nothing here checks it. The tests pack small meshes and compare what comes back through
// this with the source values.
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
    // Position stays three floats (12 bytes) and normal, colour and uv take 4 each. All in floats
    // it would be 12 + 12 + 16 + 8 = 48.
    EXPECT_EQ(p.stride, 24u);
    EXPECT_EQ(p.bytes.size(), 48u);
    EXPECT_EQ(p.normal.format, AttributeFormat::SignedInt2_10_10_10);
    EXPECT_EQ(p.color.format, AttributeFormat::UnsignedByteNorm);
    EXPECT_EQ(p.uv.format, AttributeFormat::UnsignedShortNorm);
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        EXPECT_EQ(Read<glm::vec3>(p, i, p.position), v.position);
        const glm::vec3 n = UnpackNormal(Read<uint32_t>(p, i, p.normal));
        // One step is 1/511 per axis. Even a full step off on all three axes has length of about
        // 1.73/511, which still passes.
        EXPECT_LT(glm::length(n - v.normal), 2.0f / 511.0f) << i;
        for (int c = 0; c < 4; ++c) {
            const float read = p.bytes[i * p.stride + p.color.offset + static_cast<size_t>(c)] / 255.0f;
            // Half a step plus a little float slack. The 0.5 channel is the tight case: 0.5 * 255
            // = 127.5, so either neighbouring byte is half a step off.
            EXPECT_NEAR(read, v.color[c], 0.501f / 255.0f) << i;
        }
        const auto uv = Read<std::array<uint16_t, 2>>(p, i, p.uv);
        // The limit is below one step (about 1.53e-5), so rounding matters: 0.25 * 65535 =
        // 16383.75 passes as 16384 but would fail cut down to 16383.
        EXPECT_NEAR(uv[0] / 65535.0f, v.uv.x, 1e-5f);
        EXPECT_NEAR(uv[1] / 65535.0f, v.uv.y, 1e-5f);
    }
    // The extremes are exact.
    EXPECT_EQ(UnpackNormal(Read<uint32_t>(p, 1, p.normal)), glm::vec3(0.0f, -1.0f, 0.0f));
}

TEST(VertexPacking, AttributesOutsideTheirPackedRangeStayInFloats) {
    struct Case {
        const char* what;
        Vertex vertex;
        bool normalPacked, colorPacked, uvPacked;
        uint32_t stride;
    };
    const Case cases[] = {
        {"a colour brighter than 1",
         {{0, 0, 0}, {0, 1, 0}, {0, 0}, {1.2f, 0.5f, 0.5f, 1.0f}},
         true,
         false,
         true,
         36},
        {"a negative colour",
         {{0, 0, 0}, {0, 1, 0}, {0, 0}, {-0.1f, 0.5f, 0.5f, 1.0f}},
         true,
         false,
         true,
         36},
        {"a repeating texture coordinate",
         {{0, 0, 0}, {0, 1, 0}, {2.0f, 0.5f}, glm::vec4(1)},
         true,
         true,
         false,
         28},
        {"an unnormalised normal", {{0, 0, 0}, {0, 3, 0}, {0, 0}, glm::vec4(1)}, false, true, true, 32},
    };
    for (const Case& c : cases) {
        // One odd vertex decides for the whole mesh.
        const PackedVertices p = PackVertices({Vertex{}, c.vertex});
        // Comparing two bools checks both directions: the odd attribute falls back to floats and
        // the others stay packed.
        EXPECT_EQ(p.normal.format == AttributeFormat::Float, !c.normalPacked) << c.what;
        EXPECT_EQ(p.color.format == AttributeFormat::Float, !c.colorPacked) << c.what;
        EXPECT_EQ(p.uv.format == AttributeFormat::Float, !c.uvPacked) << c.what;
        EXPECT_EQ(p.stride, c.stride) << c.what;
        if (!c.colorPacked) {
            // Vertex 1 is the odd one. Floats are stored as they are, so the comparison is exact.
            EXPECT_EQ(Read<glm::vec4>(p, 1, p.color), c.vertex.color) << c.what;
        }
        if (!c.uvPacked) {
            EXPECT_EQ(Read<glm::vec2>(p, 1, p.uv), c.vertex.uv) << c.what;
        }
        if (!c.normalPacked) {
            EXPECT_EQ(Read<glm::vec3>(p, 1, p.normal), c.vertex.normal) << c.what;
        }
    }
}

TEST(VertexPacking, IndicesTakeSixteenBitsUpToTheLastIndexThatFits) {
    const PackedIndices small = PackIndices({0, 1, 65535});
    ASSERT_EQ(small.indexSize, 2u);
    ASSERT_EQ(small.bytes.size(), 6u);
    uint16_t last = 0;
    // The third index starts at byte 2 * 2 = 4.
    std::memcpy(&last, small.bytes.data() + 4, 2);
    EXPECT_EQ(last, 65535);

    // One past the 16-bit maximum widens the whole list, so the third index now starts at byte 2 *
    // 4 = 8.
    const PackedIndices large = PackIndices({0, 1, 65536});
    ASSERT_EQ(large.indexSize, 4u);
    uint32_t big = 0;
    std::memcpy(&big, large.bytes.data() + 8, 4);
    EXPECT_EQ(big, 65536u);
    EXPECT_TRUE(PackIndices({}).bytes.empty());
}

}  // namespace
}  // namespace quill::platform
