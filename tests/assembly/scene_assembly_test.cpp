// Features: built in list order, later ones attaching to the named layers of earlier ones.
#include "assembly/scene_assembly.h"

#include <gtest/gtest.h>

#include <string>

#include "engine_fixture.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"

namespace quill {
namespace {

using platform::Object;
using platform::Scene;

// Where Recorder writes. It points at a test's local Trace and Recorder does not check it for
// null, so it must be set before the scene loads.
testing::Trace* trace = nullptr;

class Recorder : public platform::Component {
protected:
    // Logs the moment of creation, so the trace shows the order in which the features' objects
    // came up.
    void OnCreate() override { trace->Add("create " + GetObject().Name()); }
};

void Layers(SceneAssembly& a) {
    a.scenes.CreateObject("BtnCanvas")->AddComponent<Recorder>();
    a.scenes.CreateObject("PageCanvas")->SetActive(false);
}
// Works only after Layers() in the list, since the canvas it asks for is made there.
void Buttons(SceneAssembly& a) {
    a.scenes.CreateObject("FeedBtn", a.Layer("BtnCanvas"))->AddComponent<Recorder>();
}
void Dialogs(SceneAssembly& a) {
    // Layers are found while still inactive: features build before anything runs.
    Object* page = a.Layer("PageCanvas");
    // Switched on so that Dialog is created under an active parent and its Recorder gets to run.
    if (page) page->SetActive(true);
    a.scenes.CreateObject("Dialog", page)->AddComponent<Recorder>();
}
// Asks for a layer that no feature in its list builds.
void Misplaced(SceneAssembly& a) {
    a.Layer("CommandCanvas");
}

TEST(SceneAssembly, FeaturesBuildInListOrderOnTheLayersOfEarlierOnes) {
    testing::Engine e;
    testing::Trace t;
    trace = &t;
    static constexpr Feature features[] = {{"Layers", Layers}, {"Buttons", Buttons}, {"Dialogs", Dialogs}};
    e.Scenes().RegisterScene("S", [&](Scene&) {
        SceneAssembly assembly(e.Scenes(), nullptr);
        AssembleFeatures(assembly, features);
    });
    ASSERT_TRUE(e.Scenes().LoadSceneNow("S"));
    // PageCanvas has no Recorder, so four objects give three events.
    EXPECT_EQ(t.events, (std::vector<std::string>{"create BtnCanvas", "create FeedBtn", "create Dialog"}));
    Object* feed = e.Scenes().FindObject("FeedBtn");
    ASSERT_NE(feed, nullptr);
    ASSERT_NE(feed->Parent(), nullptr);
    EXPECT_EQ(feed->Parent()->Name(), "BtnCanvas");
    EXPECT_EQ(e.Scenes().FindObject("Dialog")->Parent()->Name(), "PageCanvas");
    // `t` ends with this test, so the global must not keep its address.
    trace = nullptr;
}

TEST(SceneAssembly, AMissingLayerIsLoggedWithTheFeatureThatAskedForIt) {
    testing::Engine e;
    static constexpr Feature features[] = {{"Misplaced", Misplaced}};
    // Lines logged earlier must not be taken for this feature's error, since the check below reads
    // the last one.
    platform::log::ClearRecentLines();
    SceneAssembly assembly(e.Scenes(), nullptr);
    AssembleFeatures(assembly, features);
    ASSERT_FALSE(platform::log::RecentLines().empty());
    const auto& line = platform::log::RecentLines().back();
    EXPECT_EQ(line.level, platform::log::Level::Error);
    EXPECT_NE(line.text.find("Misplaced"), std::string::npos) << line.text;
    EXPECT_NE(line.text.find("CommandCanvas"), std::string::npos) << line.text;
    // The name is cleared once the list is done, so a later error is not blamed on the last
    // feature.
    EXPECT_EQ(assembly.CurrentFeature(), "");
}

}  // namespace
}  // namespace quill
