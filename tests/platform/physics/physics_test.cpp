// 3D ray queries: each shape's hit point, normal and distance, and what the queries filter.
#include "platform/physics/physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <glm/geometric.hpp>

#include "engine_fixture.h"

namespace quill::platform {
namespace {

using quill::testing::Engine;

// Absolute tolerance, used both for distances and for the length of vector differences.
constexpr float Eps = 1e-4f;

::testing::AssertionResult Near(glm::vec3 a, glm::vec3 b) {
    // A NaN in either vector makes this comparison false, so it is reported as a failure and not
    // as a match.
    if (glm::length(a - b) < Eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

// `position` is local: with a parent it is relative to that parent, otherwise it is the world
// position.
Object* Place(Engine& e, const std::string& name, glm::vec3 position, Object* parent = nullptr) {
    Object* o = e.Create(name, parent);
    o->GetTransform().SetLocalPosition(position);
    return o;
}

// Passes the direction on without normalizing it, which the cases with length 10, zero and NaN
// directions depend on.
Ray RayFrom(glm::vec3 origin, glm::vec3 direction) {
    return Ray{origin, direction};
}

// One row of the shape table. Rows that expect a miss end at `hits`; the remaining fields keep
// their zero defaults and are not compared.
struct ShapeCase {
    const char* what;
    std::function<void(Engine&)> build;  // one collider, somewhere around z = 5
    Ray ray;
    float maxDistance;
    bool hits;
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

// `radius` is the collider's own value before `scale` is applied to the object.
void SphereAt(Engine& e, glm::vec3 p, float radius, glm::vec3 scale = glm::vec3(1.0f)) {
    Object* o = Place(e, "sphere", p);
    o->GetTransform().SetLocalScale(scale);
    o->AddComponent<SphereCollider>()->radius = radius;
}

// `p` and `euler` (degrees) are relative to `parent` when one is given, so a box at {0, 0, 0} sits
// on its parent.
void BoxAt(Engine& e, glm::vec3 p, glm::vec3 size, glm::vec3 euler = glm::vec3(0.0f),
           Object* parent = nullptr) {
    Object* o = Place(e, "box", p, parent);
    o->GetTransform().SetLocalEulerAngles(euler);
    o->AddComponent<BoxCollider>()->size = size;
}

// `height` is the full length including both caps: height 3 with radius 0.5 puts the tips 1.5 from
// the centre and the cap centres 1.0 from it.
void CapsuleAt(Engine& e, glm::vec3 p, float radius, float height, CapsuleCollider::Direction dir) {
    auto* c = Place(e, "capsule", p)->AddComponent<CapsuleCollider>();
    c->radius = radius;
    c->height = height;
    c->direction = dir;
}

// Sine and cosine of 45 degrees, the components of a unit normal on a face turned by that angle.
const float R2 = std::sqrt(0.5f);

// Most rows look along +Z at a shape centred on z = 5, so the expected distance is 5 minus how far
// the shape reaches towards the ray at that offset.
std::vector<ShapeCase> ShapeCases() {
    using D = CapsuleCollider::Direction;
    const float inf = Physics::Infinity;
    const glm::vec3 fwd(0, 0, 1);
    return {
        {"sphere, head on",
         [](Engine& e) {
             SphereAt(e, {0, 0, 5}, 1);
         },
         RayFrom({0, 0, 0}, fwd),
         inf,
         true,
         4,
         {0, 0, 4},
         {0, 0, -1}},
        {"sphere, off centre",
         [](Engine& e) {
             // At x = 0.6 the unit sphere's surface is sqrt(1 - 0.36) = 0.8 in front of its
             // centre, giving 5 - 0.8 = 4.2.
             SphereAt(e, {0, 0, 5}, 1);
         },
         RayFrom({0.6f, 0, 0}, fwd),
         inf,
         true,
         4.2f,
         {0.6f, 0, 4.2f},
         {0.6f, 0, -0.8f}},
        {"sphere, scaled object: the largest axis scales the radius",
         [](Engine& e) {
             // The scale of 4 on y gives a radius of 0.5 * 4 = 2 in every direction, so the entry
             // is at z = 3 although z itself is not scaled.
             SphereAt(e, {0, 0, 5}, 0.5f, {1, 4, 1});
         },
         RayFrom({0, 0, 0}, fwd),
         inf,
         true,
         3,
         {0, 0, 3},
         {0, 0, -1}},
        {"sphere, unnormalized direction measures world units",
         [](Engine& e) {
             // Reported as 4 world units, not as 0.4 of the direction's length.
             SphereAt(e, {0, 0, 5}, 1);
         },
         RayFrom({0, 0, 0}, {0, 0, 10}),
         inf,
         true,
         4,
         {0, 0, 4},
         {0, 0, -1}},
        {"sphere, passes beside",
         [](Engine& e) {
             SphereAt(e, {0, 0, 5}, 1);
         },
         RayFrom({1.01f, 0, 0}, fwd), inf, false},
        {"sphere, behind the origin",
         [](Engine& e) {
             SphereAt(e, {0, 0, -5}, 1);
         },
         RayFrom({0, 0, 0}, fwd), inf, false},
        {"sphere, beyond max distance",
         [](Engine& e) {
             // The entry at 4 is just out of reach; the next row shows that a limit of exactly 4
             // still hits.
             SphereAt(e, {0, 0, 5}, 1);
         },
         RayFrom({0, 0, 0}, fwd), 3.99f, false},
        {"sphere, exactly at max distance",
         [](Engine& e) {
             SphereAt(e, {0, 0, 5}, 1);
         },
         RayFrom({0, 0, 0}, fwd),
         4,
         true,
         4,
         {0, 0, 4},
         {0, 0, -1}},
        {"sphere, ray starts inside",
         [](Engine& e) {
             // The far side at z = 6 lies ahead, but leaving a shape is not reported as a hit.
             SphereAt(e, {0, 0, 5}, 1);
         },
         RayFrom({0, 0, 5.5f}, fwd), inf, false},

        {"box, head on",
         [](Engine& e) {
             BoxAt(e, {0, 0, 5}, {2, 2, 2});
         },
         RayFrom({0, 0, 0}, fwd),
         inf,
         true,
         4,
         {0, 0, 4},
         {0, 0, -1}},
        {"box, from the side",
         [](Engine& e) {
             BoxAt(e, {0, 0, 5}, {2, 2, 2});
         },
         RayFrom({5, 0.5f, 5}, {-1, 0, 0}),
         inf,
         true,
         4,
         {1, 0.5f, 5},
         {1, 0, 0}},
        {"box, rotated: its long side faces the ray",
         [](Engine& e) {
             // The turn about Y lays the 4-unit axis along Z, so the box reaches 2 towards the ray
             // and is met at 3. Without the rotation it would be met at 4.5.
             BoxAt(e, {0, 0, 5}, {4, 1, 1}, {0, 90, 0});
         },
         RayFrom({0, 0, 0}, fwd),
         inf,
         true,
         3,
         {0, 0, 3},
         {0, 0, -1}},
        {"box, turned 45 degrees: the normal turns with the face",
         [](Engine& e) {
             // The nearest edge is at z = 5 - sqrt(2), about 3.59, and the face recedes by one
             // unit per unit of x. Aiming at x = -0.2 avoids the edge, where two faces meet and
             // the normal would be ambiguous, and adds 0.2 to the distance.
             BoxAt(e, {0, 0, 5}, {2, 2, 2}, {0, 45, 0});
         },
         RayFrom({-0.2f, 0, 0}, fwd),
         inf,
         true,
         5 - std::sqrt(2.0f) + 0.2f,
         {-0.2f, 0, 5 - std::sqrt(2.0f) + 0.2f},
         {-R2, 0, -R2}},
        {"box, stretched by its parent: the normal stays unit",
         [](Engine& e) {
             // Stretching z by 3 makes the box 3 deep, so its front is at 5 - 1.5 = 3.5. The
             // normal must not pick up the parent's scale.
             Object* parent = Place(e, "parent", {0, 0, 5});
             parent->GetTransform().SetLocalScale({1, 1, 3});
             BoxAt(e, {0, 0, 0}, {1, 1, 1}, {}, parent);
         },
         RayFrom({0, 0, 0}, fwd),
         inf,
         true,
         3.5f,
         {0, 0, 3.5f},
         {0, 0, -1}},
        {"box, grazing past an edge",
         [](Engine& e) {
             BoxAt(e, {0, 0, 5}, {2, 2, 2});
         },
         RayFrom({1.001f, 0, 0}, fwd), inf, false},
        {"box, flattened to nothing",
         [](Engine& e) {
             // The ray runs within the plane the box collapses to, yet a box with zero scale on an
             // axis reports no hit.
             Object* parent = Place(e, "parent", {0, 0, 5});
             parent->GetTransform().SetLocalScale({1, 0, 1});
             BoxAt(e, {0, 0, 0}, {1, 1, 1}, {}, parent);
         },
         RayFrom({0, 0, 0}, fwd), inf, false},
        {"box, ray starts inside",
         [](Engine& e) {
             BoxAt(e, {0, 0, 5}, {2, 2, 2});
         },
         RayFrom({0, 0, 5}, fwd), inf, false},

        {"capsule, its side",
         [](Engine& e) {
             CapsuleAt(e, {0, 0, 5}, 0.5f, 3, D::YAxis);
         },
         RayFrom({0, 0, 0}, fwd),
         inf,
         true,
         4.5f,
         {0, 0, 4.5f},
         {0, 0, -1}},
        {"capsule, its top cap",
         [](Engine& e) {
             CapsuleAt(e, {0, 0, 5}, 0.5f, 3, D::YAxis);
         },
         RayFrom({0, 10, 5}, {0, -1, 0}),
         inf,
         true,
         8.5f,
         {0, 1.5f, 5},
         {0, 1, 0}},
        {"capsule, the rounded shoulder of a cap",
         [](Engine& e) {
             // The upper cap's centre is at y = 1.0, so the ray passes 0.3 above it and meets the
             // cap sqrt(0.25 - 0.09) = 0.4 in front, at z = 4.6. The normal is (0, 0.3, -0.4) /
             // 0.5.
             CapsuleAt(e, {0, 0, 5}, 0.5f, 3, D::YAxis);
         },
         RayFrom({0, 1.3f, 0}, fwd),
         inf,
         true,
         5 - 0.4f,
         {0, 1.3f, 4.6f},
         {0, 0.6f, -0.8f}},
        {"capsule, along X",
         [](Engine& e) {
             CapsuleAt(e, {0, 0, 5}, 0.5f, 3, D::XAxis);
         },
         RayFrom({10, 0, 5}, {-1, 0, 0}),
         inf,
         true,
         8.5f,
         {1.5f, 0, 5},
         {1, 0, 0}},
        {"capsule, along Z seen end on",
         [](Engine& e) {
             // The long axis points at the ray, so the tip is met at 5 - 1.5 = 3.5.
             CapsuleAt(e, {0, 0, 5}, 0.5f, 3, D::ZAxis);
         },
         RayFrom({0, 0, 0}, fwd),
         inf,
         true,
         3.5f,
         {0, 0, 3.5f},
         {0, 0, -1}},
        {"capsule, over its top",
         [](Engine& e) {
             // The top is at y = 1.5, so the ray clears it by 0.05.
             CapsuleAt(e, {0, 0, 5}, 0.5f, 3, D::YAxis);
         },
         RayFrom({0, 1.55f, 0}, fwd), inf, false},
        {"capsule, beyond max distance",
         [](Engine& e) {
             CapsuleAt(e, {0, 0, 5}, 0.5f, 3, D::YAxis);
         },
         RayFrom({0, 0, 0}, fwd), 4.4f, false},
        {"capsule, ray starts inside",
         [](Engine& e) {
             // The origin is inside the upper cap, 0.2 above its centre, and so above the straight
             // part of the capsule.
             CapsuleAt(e, {0, 0, 5}, 0.5f, 3, D::YAxis);
         },
         RayFrom({0, 1.2f, 5}, fwd), inf, false},
    };
}

TEST(Physics, EachShapeReportsWhereTheRayEnters) {
    for (const ShapeCase& c : ShapeCases()) {
        SCOPED_TRACE(c.what);
        // The queries take no engine argument, so each case gets its own engine, which is gone
        // before the next one is built.
        Engine e;
        c.build(e);
        RaycastHit hit;
        // A mismatch here ends the whole test, so later rows do not run; the trace above names the
        // row.
        ASSERT_EQ(Physics::Raycast(c.ray, c.maxDistance, LayerMask::Everything, &hit), c.hits);
        if (!c.hits) continue;
        EXPECT_NEAR(hit.distance, c.distance, Eps);
        EXPECT_TRUE(Near(hit.point, c.point));
        // Only the expected normal is normalized, so a reported normal that is not unit length
        // fails.
        EXPECT_TRUE(Near(hit.normal, glm::normalize(c.normal)));
        ASSERT_NE(hit.collider, nullptr);
        EXPECT_EQ(hit.object, &hit.collider->GetObject());
    }
}

// The nearest object is created second of three, so neither the first nor the last one found would
// pass for the nearest.
TEST(Physics, TheNearestHitWinsWhateverTheTreeOrder) {
    Engine e;
    Place(e, "far", {0, 0, 9})->AddComponent<SphereCollider>();
    Object* nearBox = Place(e, "near", {0, 0, 4});
    nearBox->AddComponent<BoxCollider>();
    // Lies across the ray, which therefore meets the capsule's side and not a tip.
    Place(e, "middle", {0, 0, 6})->AddComponent<CapsuleCollider>()->direction =
        CapsuleCollider::Direction::XAxis;

    RaycastHit hit;
    ASSERT_TRUE(
        Physics::Raycast(RayFrom({0, 0, 0}, {0, 0, 1}), Physics::Infinity, LayerMask::Everything, &hit));
    EXPECT_EQ(hit.object, nearBox);
    std::vector<RaycastHit> all = Physics::RaycastAll(RayFrom({0, 0, 0}, {0, 0, 1}));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].object->Name(), "near");
    EXPECT_EQ(all[1].object->Name(), "middle");
    EXPECT_EQ(all[2].object->Name(), "far");
    // The limit falls between the entry points of "middle" and "far", so the farthest is dropped.
    EXPECT_EQ(Physics::RaycastAll(RayFrom({0, 0, 0}, {0, 0, 1}), 5.6f).size(), 2u);
}

// The filtered colliders all lie closer than "target" at z = 8, so one that slipped through would
// be returned instead.
TEST(Physics, QueriesSkipMaskedDisabledAndInactiveColliders) {
    Engine e;
    Object* masked = Place(e, "masked", {0, 0, 2});
    masked->SetLayer(8);
    masked->AddComponent<BoxCollider>();
    Place(e, "disabled", {0, 0, 3})->AddComponent<BoxCollider>()->SetEnabled(false);
    Object* inactive = Place(e, "inactive", {0, 0, 4});
    inactive->AddComponent<SphereCollider>();
    inactive->SetActive(false);
    Object* hiddenParent = Place(e, "hiddenParent", {0, 0, 0});
    // This child stays active itself; its parent's inactive state alone must hide it. The parent
    // is at the origin, so local z = 5 is also world z = 5.
    Place(e, "childOfInactive", {0, 0, 5}, hiddenParent)->AddComponent<SphereCollider>();
    hiddenParent->SetActive(false);
    Object* target = Place(e, "target", {0, 0, 8});
    target->AddComponent<SphereCollider>();

    const Ray ray = RayFrom({0, 0, 0}, {0, 0, 1});
    const uint32_t allButEight = LayerMask::Everything & ~LayerMask::Bit(8);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, Physics::Infinity, allButEight, &hit));
    EXPECT_EQ(hit.object, target);
    // The opposite mask, with layer 8 alone, shows that the collider can be hit and was left out
    // because of its layer.
    ASSERT_TRUE(Physics::Raycast(ray, Physics::Infinity, LayerMask::GetMask({8}), &hit));
    EXPECT_EQ(hit.object, masked);
    EXPECT_FALSE(Physics::Raycast(ray, Physics::Infinity, LayerMask::Nothing));

    // Takes effect on the next query without a frame step in between. At z = 4 it is now in front
    // of "target".
    inactive->SetActive(true);
    ASSERT_TRUE(Physics::Raycast(ray, Physics::Infinity, allButEight, &hit));
    EXPECT_EQ(hit.object, inactive);
}

// The ray starts at the centre of the camera's own sphere, which must not block it. The wall is 1
// thick, so its front face is at 6 - 0.5 = 5.5.
TEST(Physics, ARayFromInsideAColliderFindsWhatLiesBeyondIt) {
    Engine e;
    Object* camera = Place(e, "camera", {0, 0, 0});
    camera->AddComponent<SphereCollider>()->radius = 1.0f;
    Object* wall = Place(e, "wall", {0, 0, 6});
    wall->AddComponent<BoxCollider>()->size = {10, 10, 1};
    RaycastHit hit;
    ASSERT_TRUE(
        Physics::Raycast(RayFrom({0, 0, 0}, {0, 0, 1}), Physics::Infinity, LayerMask::Everything, &hit));
    EXPECT_EQ(hit.object, wall);
    EXPECT_NEAR(hit.distance, 5.5f, Eps);
}

TEST(Physics, BadRaysAndNoWorldFindNothing) {
    {
        // Scoped to this block so that the engine is destroyed before the final query, which must
        // find nothing with no world present.
        Engine e;
        Place(e, "s", {0, 0, 5})->AddComponent<SphereCollider>();
        RaycastHit hit;
        // A marker no real hit could produce, used to show that the failed query given `hit`
        // leaves it alone.
        hit.distance = -7.0f;
        EXPECT_FALSE(
            Physics::Raycast(RayFrom({0, 0, 0}, {0, 0, 0}), Physics::Infinity, LayerMask::Everything, &hit));
        // A valid ray towards the sphere, so the negative limit is what rules out a hit.
        EXPECT_FALSE(Physics::Raycast(RayFrom({0, 0, 0}, {0, 0, 1}), -1.0f));
        EXPECT_FALSE(Physics::Raycast(RayFrom({0, 0, 0}, {0, 0, NAN}), Physics::Infinity));
        EXPECT_EQ(hit.distance, -7.0f);  // untouched on a miss
        EXPECT_TRUE(Physics::RaycastAll(RayFrom({0, 0, 0}, {0, 0, 0})).empty());
    }
    EXPECT_FALSE(Physics::Raycast(RayFrom({0, 0, 0}, {0, 0, 1})));
}

}  // namespace
}  // namespace quill::platform
