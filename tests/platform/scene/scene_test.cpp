// Objects, components, hooks, templates, destruction and scene loads.
#include "platform/scene/scene.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/log/log.h"
#include "platform/scene/singleton_component.h"

namespace quill::platform {
namespace {

using quill::testing::Engine;
using quill::testing::Trace;

// Drives the object world through a test engine and checks which hooks components received and in
// what order. Recorder is the probe: its hooks append the component's name and the hook to a Trace
// shared by several objects, so a single list shows the order across all of them. Tests that care
// about one phase clear that list after setup, and the expected list then covers just the phase
// under test. Hooks that appear without a Step in between ran inside the call itself; the others
// needed a frame. The last tests turn to SingletonComponent, whose instance is looked up by type.
class Recorder : public Component {
public:
    // AddComponent passes its arguments on to this constructor, so AddComponent<Recorder>(&t, "a")
    // sets both fields before OnCreate needs them.
    explicit Recorder(Trace* t, std::string n) : trace(t), name(std::move(n)) {}
    // Not owned. It must stay valid until the component's last hook has run.
    Trace* trace;
    std::string name;
    // Filled in by OnCreate and 0 until then. It tells a test whether children were already
    // attached when the creation hook ran.
    size_t childrenAtCreate = 0;

protected:
    void OnCreate() override {
        childrenAtCreate = GetObject().ChildCount();
        trace->Add(name + ".create");
    }
    void OnEnable() override { trace->Add(name + ".enable"); }
    void OnFirstRun() override { trace->Add(name + ".first"); }
    void OnFrame() override { trace->Add(name + ".frame"); }
    void OnDisable() override { trace->Add(name + ".disable"); }
    void OnDestroy() override { trace->Add(name + ".destroy"); }
    void OnBackground() override { trace->Add(name + ".background"); }
};

// OnCreate and OnEnable run inside AddComponent, before any frame. OnFirstRun waits for the first
// frame and comes just ahead of that frame's OnFrame, so two steps add first, frame, frame.
TEST(Scene, HooksRunInTheirDocumentedOrder) {
    Trace t;  // outlives the engine: destroy hooks write to it
    Engine e;
    e.Create("a")->AddComponent<Recorder>(&t, "a");
    EXPECT_EQ(t.events, (std::vector<std::string>{"a.create", "a.enable"}));
    e.Step(2);
    EXPECT_EQ(t.events, (std::vector<std::string>{"a.create", "a.enable", "a.first", "a.frame", "a.frame"}));
}

TEST(Scene, InactiveObjectsDeferCreationUntilTheyAreTurnedOn) {
    Trace t;  // outlives the engine: destroy hooks write to it
    Engine e;
    Object* parent = e.Create("parent");
    parent->SetActive(false);
    Object* child = e.Create("child", parent);
    // The child was never switched off itself, but its parent is inactive, so the component is
    // attached without a single hook running.
    child->AddComponent<Recorder>(&t, "c");
    e.Step(1);
    EXPECT_TRUE(t.events.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    e.Step(1);
    // Switching the parent off disables the child's component within the call; no step follows
    // before the list is compared.
    parent->SetActive(false);
    EXPECT_EQ(t.events,
              (std::vector<std::string>{"c.create", "c.enable", "c.first", "c.frame", "c.disable"}));
}

// The root's Recorder is added before the button exists, so creation hooks run at once would count
// 0 children. The expected count of 1 shows that they are held back until the build function has
// returned; then the root gets create and enable before the button gets either.
TEST(Scene, TemplatesBuildTheWholeTreeBeforeCreationHooks) {
    Trace t;  // outlives the engine: destroy hooks write to it
    Engine e;
    Template tmpl{"Dialog", [&t](Object& root) {
                      auto* rec = root.AddComponent<Recorder>(&t, "root");
                      (void)rec;
                      // Passing the root as parent is what puts the button inside the instantiated
                      // tree, where FindChild can reach it.
                      Object* button = root.Manager().CreateObject("closeBtn", &root);
                      button->AddComponent<Recorder>(&t, "button");
                  }};
    Object* made = e.Scenes().Instantiate(tmpl);
    EXPECT_EQ(made->Name(), "Dialog");
    EXPECT_EQ(made->GetComponent<Recorder>()->childrenAtCreate, 1u);
    EXPECT_EQ(t.events,
              (std::vector<std::string>{"root.create", "root.enable", "button.create", "button.enable"}));
    EXPECT_EQ(made->FindChild("closeBtn")->Parent(), made);
}

TEST(Scene, DestructionIsDeferredToTheEndOfTheFrameAndCoversTheSubtree) {
    Trace t;  // outlives the engine: destroy hooks write to it
    Engine e;
    Object* parent = e.Create("p");
    parent->AddComponent<Recorder>(&t, "p");
    e.Create("c", parent)->AddComponent<Recorder>(&t, "c");
    std::vector<std::string> freed;
    // The handler reads the name from the object, so the notification has to come while the object
    // is still readable.
    e.world.ObjectDestroyed().AddUnowned([&](Object& o) { freed.push_back(o.Name()); });
    e.Step(1);
    // Drops the create, enable, first and frame entries of the setup, leaving the list to the
    // destruction alone.
    t.events.clear();

    Destroy(parent);
    EXPECT_TRUE(parent->IsDestroyed());
    EXPECT_EQ(e.Scenes().FindObject("p"), nullptr);  // gone for lookups at once
    EXPECT_TRUE(t.events.empty());
    e.Step(1);
    // Each object gets disable and then destroy, the parent before its child. There is no p.frame:
    // an object queued for destruction is skipped by the frame that frees it.
    EXPECT_EQ(t.events, (std::vector<std::string>{"p.disable", "p.destroy", "c.disable", "c.destroy"}));
    EXPECT_EQ(freed, (std::vector<std::string>{"p", "c"}));
    EXPECT_TRUE(e.Scenes().ActiveScene()->Roots().empty());
}

TEST(Scene, ADestroyedComponentNeverRunsAgainAndItsObjectStays) {
    Trace t;  // outlives the engine: destroy hooks write to it
    Engine e;
    Object* o = e.Create("o");
    auto* rec = o->AddComponent<Recorder>(&t, "r");
    // Destroyed before its first frame, the component never gets OnFirstRun or OnFrame in the two
    // steps. It was enabled, though, so OnDisable still comes before OnDestroy.
    Destroy(rec);
    e.Step(2);
    EXPECT_EQ(t.events, (std::vector<std::string>{"r.create", "r.enable", "r.disable", "r.destroy"}));
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(e.Scenes().FindObject("o"), o);
}

TEST(Scene, LoadingASceneReplacesTheOldOneButKeepsSurvivors) {
    Trace t;  // outlives the engine: destroy hooks write to it
    Engine e;
    e.Scenes().RegisterScene("First",
                             [&](Scene&) { e.Create("first")->AddComponent<Recorder>(&t, "first"); });
    e.Scenes().RegisterScene("Second",
                             [&](Scene&) { e.Create("second")->AddComponent<Recorder>(&t, "second"); });
    ASSERT_TRUE(e.Scenes().LoadSceneNow("First"));
    Object* keeper = e.Create("keeper");
    keeper->AddComponent<Recorder>(&t, "keeper");
    // Has to happen before the load is carried out, or the keeper would be freed along with
    // "first".
    e.Scenes().MarkSurviving(*keeper);
    e.Step(1);
    t.events.clear();

    // Only queues the change, unlike LoadSceneNow above, which had switched scenes by the time it
    // returned.
    e.Scenes().LoadScene("Second");
    EXPECT_EQ(e.Scenes().ActiveScene()->Name(), "First");  // at the end of the frame
    e.Step(1);
    EXPECT_EQ(e.Scenes().ActiveScene()->Name(), "Second");
    EXPECT_EQ(e.Scenes().FindObject("first"), nullptr);
    EXPECT_EQ(e.Scenes().FindObject("keeper"), keeper);
    EXPECT_NE(e.Scenes().FindObject("second"), nullptr);
    // The old scene still gets its whole frame, then is torn down before the new one is built. The
    // keeper shows neither a disable nor a second enable, and "second" gets no frame because it
    // was created after this step's frame hooks.
    EXPECT_EQ(t.events, (std::vector<std::string>{"first.frame", "keeper.frame", "first.disable",
                                                  "first.destroy", "second.create", "second.enable"}));
    EXPECT_NE(e.Scenes().FindComponent<Recorder>(), nullptr);
}

TEST(Scene, UnknownSceneNamesAreLoggedAndIgnored) {
    Engine e;
    // The recent lines are shared by the whole process, so without this a line left by an earlier
    // test could satisfy the check.
    log::ClearRecentLines();
    EXPECT_FALSE(e.Scenes().LoadSceneNow("Nowhere"));
    ASSERT_FALSE(log::RecentLines().empty());
    EXPECT_NE(log::RecentLines().back().text.find("Nowhere"), std::string::npos);
}

// Parent a sits at x = 1 with scale 2, so b at world x = 5 must get local x = (5 - 1) / 2 = 2. As
// a is inactive, b is disabled on joining it and enabled again on leaving, without its own flag
// being touched.
TEST(Scene, ReparentingKeepsTheWorldPoseAndFollowsTheNewParentsActivity) {
    Trace t;  // outlives the engine: destroy hooks write to it
    Engine e;
    Object* a = e.Create("a");
    a->GetTransform().SetLocalPosition({1, 2, 3});
    a->GetTransform().SetLocalScale({2, 2, 2});
    Object* b = e.Create("b");
    b->GetTransform().SetLocalPosition({5, 0, 0});
    b->AddComponent<Recorder>(&t, "b");
    a->SetActive(false);
    t.events.clear();

    b->SetParent(a);
    glm::vec3 world = b->GetTransform().Position();
    EXPECT_NEAR(world.x, 5.0f, 1e-5f);
    EXPECT_NEAR(b->GetTransform().LocalPosition().x, 2.0f, 1e-5f);
    EXPECT_EQ(t.events, (std::vector<std::string>{"b.disable"}));
    // A null parent makes b a root of the scene again, which gives two roots with a.
    b->SetParent(nullptr);
    EXPECT_EQ(t.events.back(), "b.enable");
    EXPECT_EQ(e.Scenes().ActiveScene()->Roots().size(), 2u);
}

TEST(Scene, TransformLookAtPointsTheForwardAxisAtTheTarget) {
    Engine e;
    Object* o = e.Create("o");
    o->GetTransform().SetPosition({0, 0, 0});
    o->GetTransform().LookAt({10, 0, 0});
    glm::vec3 f = o->GetTransform().Forward();
    // The target is 10 units away, yet the expected value is 1: Forward is a unit direction, not
    // the offset to the target.
    EXPECT_NEAR(f.x, 1.0f, 1e-5f);
    EXPECT_NEAR(f.z, 0.0f, 1e-5f);
}

TEST(Scene, NotificationsReachActiveComponentsOnly) {
    Trace t;  // outlives the engine: destroy hooks write to it
    Engine e;
    e.Create("on")->AddComponent<Recorder>(&t, "on");
    Object* off = e.Create("off");
    off->AddComponent<Recorder>(&t, "off");
    off->SetActive(false);
    t.events.clear();
    // Delivered within the call, without a step.
    e.app.EnterBackground();
    EXPECT_EQ(t.events, (std::vector<std::string>{"on.background"}));
}

// ---- SingletonComponent ----

class Manager : public SingletonComponent<Manager> {
public:
    // Counted per instance, so a value of 1 shows that this very instance was set up exactly once.
    int created = 0;

protected:
    void OnSingletonCreate() override { ++created; }
};

// Both are created in one build, and the second gives way during the load: its component is gone
// from lookups with no step in between.
TEST(Singleton, TheFirstFoundStaysAndASecondRemovesItself) {
    Engine e;
    e.Scenes().RegisterScene("S", [&](Scene&) {
        e.Create("one")->AddComponent<Manager>();
        e.Create("two")->AddComponent<Manager>();
    });
    ASSERT_TRUE(e.Scenes().LoadSceneNow("S"));
    Object* one = e.Scenes().FindObject("one");
    Object* two = e.Scenes().FindObject("two");
    EXPECT_EQ(Manager::Inst(), one->GetComponent<Manager>());
    EXPECT_EQ(Manager::Inst()->created, 1);
    EXPECT_EQ(two->GetComponent<Manager>(), nullptr);
    EXPECT_FALSE(two->IsDestroyed());  // only the component goes
}

TEST(Singleton, AfterASceneChangeInstFindsTheNewInstance) {
    Engine e;
    e.Scenes().RegisterScene("S", [&](Scene&) { e.Create("m")->AddComponent<Manager>(); });
    ASSERT_TRUE(e.Scenes().LoadSceneNow("S"));
    // Not to be followed after the step below, which frees it. Its address may be reused for the
    // new instance, so comparing the two pointers would prove nothing.
    Manager* first = Manager::Inst();
    // Loading the scene that is already active still replaces its objects, so the slot has to move
    // on to a new instance.
    e.Scenes().LoadScene("S");
    e.Step(1);
    Manager* second = Manager::Inst();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second, e.Scenes().FindObject("m")->GetComponent<Manager>());
    EXPECT_EQ(second->created, 1);
    (void)first;
}

TEST(Singleton, MissingInstanceLogsTheTypeAndGivesNothing) {
    Engine e;
    log::ClearRecentLines();
    EXPECT_EQ(Manager::Inst(), nullptr);
    ASSERT_FALSE(log::RecentLines().empty());
    EXPECT_NE(log::RecentLines().back().text.find("Manager"), std::string::npos);
}

// The slot belongs to the type, not to an engine. Left filled, it would hand the second engine a
// pointer into the first one's freed world.
TEST(Singleton, SlotsAreClearedWithTheWorld) {
    {
        Engine e;
        e.Create("m")->AddComponent<Manager>();
        EXPECT_NE(Manager::Inst(), nullptr);
    }
    Engine e2;
    EXPECT_EQ(Manager::TryInst(), nullptr);
}

}  // namespace
}  // namespace quill::platform
