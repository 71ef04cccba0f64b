// Singleton slots never outlive their component: one found while its scene was being built and switched off
// before it was ever created is forgotten when it is freed.
#include "platform/scene/singleton_component.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"

namespace quill::platform {
namespace {

class Jukebox : public SingletonComponent<Jukebox> {};

TEST(SingletonSlots, AnInstanceFoundDuringABuildAndSwitchedOffBeforeItsCreationIsForgottenWhenFreed) {
    quill::testing::Engine e;
    e.Scenes().RegisterScene("Empty", [](Scene&) {});
    e.Scenes().RegisterScene("Garden", [&](Scene&) {
        Object* holder = e.Scenes().CreateObject("Jukebox");
        holder->AddComponent<Jukebox>();
        // Another feature asks for it while the scene is still being built (its creation is deferred)...
        EXPECT_NE(Jukebox::TryInst(), nullptr);
        // ...and the layout switches it off before it is ever created.
        holder->SetActive(false);
    });
    ASSERT_TRUE(e.Scenes().LoadSceneNow("Garden"));
    ASSERT_TRUE(e.Scenes().LoadSceneNow("Empty"));  // frees it: it never ran a hook
    EXPECT_EQ(Jukebox::TryInst(), nullptr);         // read the freed one before
    Object* fresh = e.Create("Jukebox");
    auto* second = fresh->AddComponent<Jukebox>();
    EXPECT_EQ(Jukebox::TryInst(), second);
    EXPECT_EQ(Jukebox::Inst(), second);
}

}  // namespace
}  // namespace quill::platform
