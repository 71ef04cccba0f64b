// 2D queries: box point and ray tests, the top-most order, and 3D rays against 2D colliders.
#include "platform/physics/physics_2d.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine_fixture.h"

namespace quill::platform {
namespace {

using quill::testing::Engine;

// Absolute tolerance for the float distances and vector differences compared below.
constexpr float Eps = 1e-4f;

// Adds one box collider centred on `position`, with `rotationZ` in degrees. The default size of 2
// reaches 1 unit to either side, so a box at x = 5 spans 4 to 6 at scale 1. The returned pointer
// is used only while `e` is alive.
BoxCollider2D* Box(Engine& e, const std::string& name, glm::vec3 position, glm::vec2 size = {2, 2},
                   float rotationZ = 0.0f, glm::vec3 scale = glm::vec3(1.0f)) {
    Object* o = e.Create(name);
    o->GetTransform().SetLocalPosition(position);
    o->GetTransform().SetLocalEulerAngles({0, 0, rotationZ});
    o->GetTransform().SetLocalScale(scale);
    auto* box = o->AddComponent<BoxCollider2D>();
    box->size = size;
    return box;
}

TEST(Physics2D, BoxesContainPointsOnTheirPlaneUnderRotationAndScale) {
    struct Case {
        const char* what;
        float rotationZ;
        glm::vec3 scale;
        glm::vec2 offset;
        glm::vec2 point;
        bool inside;
    };
    // The box is centred on (3, 4) with half size 1. The point (3.9, 4.9) lies 0.9 * sqrt(2) =
    // 1.27 along the diagonal, past the face of the turned box, while (3, 5.4) is 1.4 * 0.707 =
    // 0.99 along both of its local axes and just fits. An offset of 1 under scale 2 moves the
    // centre to x = 5, so the box spans 3 to 7 and no longer covers 1.9.
    const Case cases[] = {
        {"centre", 0, {1, 1, 1}, {0, 0}, {3, 4}, true},
        {"on the edge", 0, {1, 1, 1}, {0, 0}, {4, 4}, true},
        {"just outside", 0, {1, 1, 1}, {0, 0}, {4.01f, 4}, false},
        {"corner of an unrotated box", 0, {1, 1, 1}, {0, 0}, {3.9f, 4.9f}, true},
        {"that corner once turned 45 degrees", 45, {1, 1, 1}, {0, 0}, {3.9f, 4.9f}, false},
        {"the turned box's tip", 45, {1, 1, 1}, {0, 0}, {3, 5.4f}, true},
        {"stretched along x", 0, {3, 1, 1}, {0, 0}, {5.9f, 4}, true},
        {"offset in local units, scaled", 0, {2, 1, 1}, {1, 0}, {6.9f, 4}, true},
        {"offset leaves the origin", 0, {2, 1, 1}, {1, 0}, {1.9f, 4}, false},
    };
    for (const Case& c : cases) {
        // A fresh engine per case keeps the previous case's box out of the scene.
        Engine e;
        BoxCollider2D* box = Box(e, "box", {3, 4, 0}, {2, 2}, c.rotationZ, c.scale);
        box->offset = c.offset;
        EXPECT_EQ(box->OverlapPoint(c.point), c.inside) << c.what;
    }
}

// The box spans x from 4 to 6 and y from -1 to 1, and the expected numbers follow from those
// edges.
TEST(Physics2D, RaysReportEntryPointNormalAndDistance) {
    Engine e;
    Object* target = &Box(e, "box", {5, 0, 0})->GetObject();

    RaycastHit2D hit = Physics2D::Raycast({0, 0.5f}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.object, target);
    EXPECT_NEAR(hit.distance, 4, Eps);
    EXPECT_LT(glm::length(hit.point - glm::vec2(4, 0.5f)), Eps);
    EXPECT_LT(glm::length(hit.normal - glm::vec2(-1, 0)), Eps);

    // From y = 10 down to the top edge at y = 1 is 9 units; measured in multiples of the
    // direction's length it would be 3.
    hit = Physics2D::Raycast({5, 10}, {0, -3});  // direction normalized: distance in world units
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.distance, 9, Eps);
    EXPECT_LT(glm::length(hit.normal - glm::vec2(0, 1)), Eps);

    // The limit is inclusive: the edge at distance 4 is missed with 3.9 and hit with 4.0.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 3.9f));
    EXPECT_TRUE(Physics2D::Raycast({0, 0}, {1, 0}, 4.0f));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}));
    // Passes 0.01 above the top edge.
    EXPECT_FALSE(Physics2D::Raycast({0, 1.01f}, {1, 0}));

    // Starting inside: a hit at the origin, facing back along the ray.
    hit = Physics2D::Raycast({5.5f, 0}, {0, 1});
    ASSERT_TRUE(hit);
    // Compared exactly, since a start inside reports zero rather than a computed distance. The 3D
    // queries differ: they skip a collider that contains the origin.
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_LT(glm::length(hit.normal - glm::vec2(0, -1)), Eps);
    // No direction: only what lies under the origin.
    EXPECT_TRUE(Physics2D::Raycast({5, 0}, {0, 0}));
    // The origin is 4 units away from the box, so without a direction nothing is reached.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {NAN, 0}));
}

// Smaller z counts as nearer the top, and at equal z the collider created later comes first.
TEST(Physics2D, OverlapsAndTiesGoToTheTopMost) {
    Engine e;
    Box(e, "back", {0, 0, 1});
    Box(e, "front", {0, 0, -1});
    Box(e, "sameDepthEarlier", {0, 0, 0});
    Box(e, "sameDepthLater", {0, 0, 0});
    Box(e, "elsewhere", {10, 0, 0});

    // Stops the test here on null, because the next line dereferences the result.
    ASSERT_NE(Physics2D::OverlapPoint({0.5f, 0.5f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f})->GetObject().Name(), "front");
    std::vector<std::string> order;
    for (Collider2D* c : Physics2D::OverlapPointAll({0.5f, 0.5f})) order.push_back(c->GetObject().Name());
    EXPECT_EQ(order, (std::vector<std::string>{"front", "sameDepthLater", "sameDepthEarlier", "back"}));
    // Lies in the gap between the stack, which ends at x = 1, and "elsewhere", which starts at x =
    // 9.
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), nullptr);

    // A ray from outside meets them all at the same distance: the same order.
    std::vector<RaycastHit2D> hits = Physics2D::RaycastAll({-5, 0}, {1, 0});
    // Four hits at distance 4 and one at 14. Depth order settles the ties, but distance still
    // ranks first, so "elsewhere" comes last.
    ASSERT_EQ(hits.size(), 5u);
    EXPECT_EQ(hits[0].object->Name(), "front");
    EXPECT_EQ(hits[4].object->Name(), "elsewhere");
}

// The three filtered boxes stand in front of "visible", so failing to skip one would change the
// answer instead of going unnoticed.
TEST(Physics2D, QueriesSkipMaskedDisabledAndInactiveColliders) {
    Engine e;
    BoxCollider2D* masked = Box(e, "masked", {0, 0, -3});
    masked->GetObject().SetLayer(5);
    Box(e, "disabled", {0, 0, -2})->SetEnabled(false);
    Box(e, "inactive", {0, 0, -1})->GetObject().SetActive(false);
    Box(e, "visible", {0, 0, 0});

    const uint32_t allButFive = LayerMask::Everything & ~LayerMask::Bit(5);
    ASSERT_NE(Physics2D::OverlapPoint({0, 0}, allButFive), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, allButFive)->GetObject().Name(), "visible");
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), masked);
    // "masked" and "visible": the default mask lets layer 5 through, while the disabled and
    // inactive boxes stay out.
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}).size(), 2u);
    EXPECT_EQ(Physics2D::GetRayIntersection(Ray{{0, 0, -10}, {0, 0, 1}}, Physics2D::Infinity, allButFive)
                  .object->Name(),
              "visible");
}

// At x = 0.5 the ray crosses both boxes, "near" at distance 10 and "far" at 14, so the first query
// also checks that the nearer plane wins.
TEST(Physics2D, ThreeDimensionalRaysMeetEachColliderOnItsPlane) {
    Engine e;
    Box(e, "near", {0, 0, 0}, {2, 2});
    Box(e, "far", {1, 0, 4}, {2, 2});

    RaycastHit2D hit = Physics2D::GetRayIntersection(Ray{{0.5f, 0, -10}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.object->Name(), "near");
    EXPECT_NEAR(hit.distance, 10, Eps);
    EXPECT_LT(glm::length(hit.point - glm::vec2(0.5f, 0)), Eps);

    // Slanted: crosses z = 0 at x = 1.5 (outside "near"), z = 4 at x = 1.7 (inside "far").
    glm::vec3 dir = glm::normalize(glm::vec3(0.05f, 0, 1));
    hit = Physics2D::GetRayIntersection(Ray{{1.0f, 0, -10}, dir});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.object->Name(), "far");
    // Distance runs along the slanted ray, not along z: covering 14 units of depth takes 14 /
    // dir.z, about 14.02. The tolerance is wider than Eps for this larger derived value.
    EXPECT_NEAR(hit.distance, 14 / dir.z, 1e-3f);

    EXPECT_FALSE(Physics2D::GetRayIntersection(Ray{{0.5f, 0, -10}, {0, 0, 1}}, 9.9f));
    EXPECT_FALSE(Physics2D::GetRayIntersection(Ray{{0.5f, 0, -10}, {0, 0, -1}}));  // both behind
    EXPECT_FALSE(Physics2D::GetRayIntersection(Ray{{0.5f, 0, -10}, {1, 0, 0}}));   // parallel to the planes
}

}  // namespace
}  // namespace quill::platform
