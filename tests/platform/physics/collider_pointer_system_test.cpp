// Pointer events on colliders, driven through the frame loop with injected pointer events.
#include "platform/physics/collider_pointer_system.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/camera.h"

namespace quill::platform {
namespace {

using quill::testing::Engine;
using quill::testing::Trace;
using Events = std::vector<std::string>;

class PointerRecorder : public Component, public ColliderPointerHandler {
public:
    explicit PointerRecorder(Trace* trace) : trace_(trace) {}
    void OnPointerDownOnCollider() override { Add("down"); }
    void OnPointerEnterCollider() override { Add("enter"); }
    void OnPointerUpOnCollider() override { Add("up"); }
    void OnPointerUpAsButtonOnCollider() override { Add("click"); }
    void OnPointerExitCollider() override { Add("exit"); }

private:
    void Add(const char* what) { trace_->Add(GetObject().Name() + "." + what); }
    Trace* trace_;
};

// A camera at z = -10 looking along +Z over two boxes ("left" and "right") on the z = 0 plane; the pointer
// system runs in the input step, as the app wires it.
class ColliderPointerTest : public ::testing::Test {
protected:
    ColliderPointerTest() {
        Object* cam = e.Create("camera");
        cam->GetTransform().SetLocalPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        camera->projection = Camera::Projection::Orthographic;
        left = Target("left", {-1.5f, 0, 0});
        right = Target("right", {1.5f, 0, 0});
    }

    Object* Target(const std::string& name, glm::vec3 position) {
        Object* o = e.Create(name);
        o->GetTransform().SetLocalPosition(position);
        o->AddComponent<BoxCollider>()->size = {2, 2, 2};
        o->AddComponent<PointerRecorder>(&trace);
        return o;
    }

    glm::vec2 ScreenOf(const Object* o) { return ScreenOf(o->GetTransform().Position()); }
    glm::vec2 ScreenOf(glm::vec3 world) {
        const DisplaySettings& d = e.world.Display();
        return glm::vec2(camera->WorldToScreenPoint(world, {float(d.windowWidth), float(d.windowHeight)}));
    }
    glm::vec2 Empty() { return ScreenOf(glm::vec3(0, 3, 0)); }
    Input& input() { return e.world.GetInput(); }
    // The events of one frame.
    Events Frame() {
        trace.events.clear();
        e.Step();
        return trace.events;
    }

    // A tap on `left` by a mouse or a finger, `left` moving away (it is still watched, so it leaves) and
    // then `right` coming under the resting pointer: the events of that last frame.
    Events UnderRestingPointer(bool mouse) {
        const glm::vec2 at = ScreenOf(left);
        if (mouse) {
            input().InjectPointerDown(at);
            input().InjectPointerUp(at);
        } else {
            input().InjectFingerDown(1, at);
            input().InjectFingerUp(1, at);
        }
        EXPECT_EQ(Frame(), (Events{"left.enter", "left.down", "left.up", "left.click"}));
        left->GetTransform().SetLocalPosition({-1.5f, 10, 0});
        EXPECT_EQ(Frame(), (Events{"left.exit"}));
        right->GetTransform().SetLocalPosition({-1.5f, 0, 0});
        return Frame();
    }

    Trace trace;  // outlives the engine: hooks may write to it while it is torn down
    Engine e;
    ColliderPointerSystem& system = e.app.ColliderPointers();  // the one the frame loop runs
    Camera* camera = nullptr;
    Object* left = nullptr;
    Object* right = nullptr;
};

TEST_F(ColliderPointerTest, ATapWithinOneFrameEntersPressesAndClicks) {
    input().InjectPointerDown(ScreenOf(left));
    input().InjectPointerUp(ScreenOf(left));
    EXPECT_EQ(Frame(), (Events{"left.enter", "left.down", "left.up", "left.click"}));
    EXPECT_EQ(system.Hovered(), left);
    EXPECT_EQ(system.Pressed(), nullptr);
    EXPECT_TRUE(Frame().empty());
}

TEST_F(ColliderPointerTest, OnlyAMouseHoversWhatComesUnderAPointerAtRest) {
    EXPECT_EQ(UnderRestingPointer(/*mouse=*/false), Events{});
}

TEST_F(ColliderPointerTest, AMouseAtRestHoversWhatComesUnderIt) {
    EXPECT_EQ(UnderRestingPointer(/*mouse=*/true), Events{"right.enter"});
}

TEST_F(ColliderPointerTest, PressDragAndReleaseFollowThePointer) {
    struct Step {
        enum Kind { Down, Move, Up } kind;
        int where;  // 0 left, 1 right, 2 nothing
        Events events;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"release elsewhere: up without click",
         {{Step::Down, 0, {"left.enter", "left.down"}},
          {Step::Move, 1, {"left.exit", "right.enter"}},
          {Step::Up, 1, {"left.up"}}}},
        {"leave and come back: still a click",
         {{Step::Down, 0, {"left.enter", "left.down"}},
          {Step::Move, 2, {"left.exit"}},
          {Step::Move, 0, {"left.enter"}},
          {Step::Up, 0, {"left.up", "left.click"}}}},
        {"a press on nothing that swipes across both",
         {{Step::Down, 2, {}},
          {Step::Move, 0, {"left.enter"}},
          {Step::Move, 1, {"left.exit", "right.enter"}},
          {Step::Up, 1, {}}}},
        {"holding still sends nothing",
         {{Step::Down, 1, {"right.enter", "right.down"}},
          {Step::Move, 1, {}},
          {Step::Up, 1, {"right.up", "right.click"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input().InjectPointerMove(Empty());
        Frame();
        for (const Step& s : c.steps) {
            glm::vec2 at = s.where == 0 ? ScreenOf(left) : s.where == 1 ? ScreenOf(right) : Empty();
            if (s.kind == Step::Down) input().InjectPointerDown(at);
            if (s.kind == Step::Move) input().InjectPointerMove(at);
            if (s.kind == Step::Up) input().InjectPointerUp(at);
            EXPECT_EQ(Frame(), s.events);
        }
    }
}

TEST_F(ColliderPointerTest, APressThatMovesInItsFirstFrameStartsWhereItWentDown) {
    input().InjectPointerDown(ScreenOf(left));
    input().InjectPointerMove(ScreenOf(right));
    EXPECT_EQ(Frame(), (Events{"left.enter", "left.down", "left.exit", "right.enter"}));
    EXPECT_EQ(system.Pressed(), left);
    EXPECT_EQ(system.Hovered(), right);
}

TEST_F(ColliderPointerTest, APressOverInteractableUiReachesNoCollider) {
    bool overUi = false;
    system.SetBlockedPredicate([&] { return overUi; });
    input().InjectPointerMove(ScreenOf(left));
    EXPECT_EQ(Frame(), Events{"left.enter"});

    overUi = true;
    input().InjectPointerDown(ScreenOf(left));
    EXPECT_EQ(Frame(), Events{"left.exit"});
    input().InjectPointerMove(ScreenOf(right));
    EXPECT_TRUE(Frame().empty());
    input().InjectPointerUp(ScreenOf(right));
    EXPECT_TRUE(Frame().empty());               // no release to report: the press never reached the world
    EXPECT_EQ(Frame(), Events{"right.enter"});  // over the world again once released

    overUi = false;
    input().InjectPointerDown(ScreenOf(right));
    EXPECT_EQ(Frame(), Events{"right.down"});
}

TEST_F(ColliderPointerTest, DestroyedOrHiddenTargetsAreForgotten) {
    const glm::vec2 leftAt = ScreenOf(left);
    input().InjectPointerDown(leftAt);
    Frame();
    Destroy(left);
    e.Step();  // destroyed at the end of this frame
    EXPECT_EQ(system.Pressed(), nullptr);
    EXPECT_EQ(system.Hovered(), nullptr);
    input().InjectPointerUp(leftAt);
    EXPECT_TRUE(Frame().empty());

    input().InjectPointerMove(ScreenOf(right));
    EXPECT_EQ(Frame(), Events{"right.enter"});
    right->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(Frame(), Events{"right.exit"});
    EXPECT_EQ(system.Hovered(), nullptr);
    right->GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_EQ(Frame(), Events{"right.enter"});
    right->SetActive(false);
    EXPECT_TRUE(Frame().empty());  // an inactive object hears nothing
    EXPECT_EQ(system.Hovered(), nullptr);
}

TEST_F(ColliderPointerTest, TheNearestColliderWinsAndTheCullingMaskFilters) {
    // A 2D tile in front of the right box, and a 3D box in front of a 2D tile on the left.
    Object* tile = e.Create("tile");
    tile->GetTransform().SetLocalPosition({1.5f, 0, -3});
    tile->AddComponent<BoxCollider2D>()->size = {2, 2};
    tile->AddComponent<PointerRecorder>(&trace);
    Object* backTile = e.Create("backTile");
    backTile->GetTransform().SetLocalPosition({-1.5f, 0, 3});
    backTile->AddComponent<BoxCollider2D>()->size = {2, 2};
    backTile->AddComponent<PointerRecorder>(&trace);

    input().InjectPointerDown(ScreenOf(right));
    input().InjectPointerUp(ScreenOf(right));
    EXPECT_EQ(Frame(), (Events{"tile.enter", "tile.down", "tile.up", "tile.click"}));
    input().InjectPointerMove(ScreenOf(left));
    EXPECT_EQ(Frame(), (Events{"tile.exit", "left.enter"}));

    left->SetLayer(9);
    camera->cullingMask = LayerMask::Everything & ~LayerMask::Bit(9);
    EXPECT_EQ(Frame(), (Events{"left.exit", "backTile.enter"}));
}

}  // namespace
}  // namespace quill::platform
