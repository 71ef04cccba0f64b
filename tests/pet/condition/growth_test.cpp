// Growth, birth and name through the headless game: size from age, stages, rescaling, the growth notice rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "foundation/scene_changer.h"
#include "pet/condition/birth.h"
#include "pet/condition/growth_size_logger.h"
#include "pet/condition/name.h"
#include "pet/condition/size.h"
#include "platform/log/log.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/store/settings_store.h"
#include "platform/ui/text_label.h"
#include "test_support.h"

namespace quill {
namespace {

using quill::testing::GameOptions;
using quill::testing::MakeGame;
using quill::testing::TempDir;
using quill::testing::TestClockStart;

// A game whose rabbit was born `age` seconds before the clock's start.
std::unique_ptr<platform::FrameDriver> GameBornAgo(const TempDir& dir, int64_t age) {
    {
        platform::SettingsStore store(dir.Path(), TestClockStart);
        // A negative age puts the birth after the clock's start: -5760 stores the start plus 5760.
        store.SetInt(PlayerPrefsKeys::unixTimeOfBirth, TestClockStart - age);
        store.SetInt(PlayerPrefsKeys::openingIsCompleted,
                     1);  // a returning player: no opening wipes the store
        EXPECT_TRUE(store.Save());
    }
    auto game = MakeGame(GameOptions(dir.Path()));
    // No frame is stepped here, so callers can check the state straight after creation.
    EXPECT_TRUE(game->Start("Garden"));
    return game;
}

// The size is 15 plus 0.001 for each 576 s of age, up to 30. At 1,152,000 s that is 2000 steps, so
// 17.0 and the first size of a Child; 576 s earlier it is 16.999 and still Baby. The limit is
// reached at 8,640,000 s, 15,000 steps. Days are whole days rounded down, so 86,399 s is day 0 and
// 86,400 s is day 1.
TEST(Growth, SizeStageAndAgeFollowTheTimeSinceBirth) {
    struct Case {
        int64_t age;
        float size;
        GrowthStage stage;
        int64_t days;
    } cases[] = {
        {575, 15.000998f, GrowthStage::Baby, 0},     {86'399, 15.15f, GrowthStage::Baby, 0},
        {86'400, 15.15f, GrowthStage::Baby, 1},      {1'151'424, 16.999f, GrowthStage::Baby, 13},
        {1'152'000, 17.0f, GrowthStage::Child, 13},  {5'760'000, 25.0f, GrowthStage::Adult, 66},
        {8'640'000, 30.0f, GrowthStage::Adult, 100}, {200 * 86'400, 30.0f, GrowthStage::Adult, 200},
    };
    for (const Case& c : cases) {
        TempDir dir;
        auto game = GameBornAgo(dir, c.age);
        Size* size = Size::Inst();
        ASSERT_NE(size, nullptr);
        EXPECT_NEAR(size->CalcSizeNum(), c.size, 2e-4f) << c.age;
        EXPECT_EQ(size->GetCurrentGrowthStage(), c.stage) << c.age;
        EXPECT_EQ(Birth::GetElapsedNumberOfDaysFromBirth(), c.days) << c.age;
        // The clock has not moved since the start, so the size kept in the field must match a
        // fresh calculation.
        EXPECT_FLOAT_EQ(size->sizeNum, size->CalcSizeNum());
        // Each game is closed before the next case starts its own, as the singletons are shared.
        game->Quit();
    }
}

TEST(Growth, GrowthIsContinuousInSinglePrecision) {
    TempDir dir;
    auto game = GameBornAgo(dir, 575);
    // 575 s is just short of one step: still counted, not rounded down.
    EXPECT_EQ(Size::Inst()->CalcSizeNum(), 15.0f + (575.0f / 576.0f) * 0.001f);
    EXPECT_GT(Size::Inst()->CalcSizeNum(), 15.0f);
}

// Without a stored birth the age counts as zero, which gives the smallest size, 15. Reading it for
// three seconds must not create the birth key as a side effect.
TEST(Growth, BeforeTheOpeningEveryAgeReadsZeroAndNothingIsWritten) {
    auto game = MakeGame(GameOptions());
    ASSERT_TRUE(game->Start("Garden"));
    game->StepSeconds(3);
    EXPECT_EQ(Size::Inst()->CalcSizeNum(), 15.0f);
    EXPECT_EQ(Size::Inst()->GetCurrentGrowthStage(), GrowthStage::Baby);
    EXPECT_EQ(Birth::GetElapsedNumberOfDaysFromBirth(), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey(PlayerPrefsKeys::unixTimeOfBirth));
}

TEST(Growth, MakeBirthStoresNowDurably) {
    TempDir dir;
    auto game = MakeGame(GameOptions(dir.Path()));
    ASSERT_TRUE(game->Start("Garden"));
    game->Step(3);
    Birth::MakeBirth();
    // No frame is stepped between MakeBirth and this read, so both see the same second.
    const int64_t now = game->Clock()->NowUnixSeconds();
    // Read from the file, not the cache: the write is on disk when MakeBirth returns.
    platform::SettingsStore other(dir.Path(), now);
    // The fallback -1 cannot be mistaken for a real time, so a missing key fails the check.
    EXPECT_EQ(other.GetInt64(PlayerPrefsKeys::unixTimeOfBirth, -1), now);
}

TEST(Growth, TheModelIsRescaledAtCreationAndOnReturnOnly) {
    TempDir dir;
    auto game = GameBornAgo(dir, 0);
    platform::Transform& t = Size::Inst()->GetTransform();
    // The scale is the size times 0.0366, so a newborn's 15 gives 0.549.
    EXPECT_NEAR(t.LocalScale().x, 15.0f * 0.0366f, 1e-6f);
    game->StepSeconds(2);
    // Fifty days are 4,320,000 s, or 7500 steps of 0.001, so the size by the clock is now 22.5
    // while the model keeps its old scale.
    game->Clock()->Advance(50.0 * 86400.0);
    game->Step(1);
    EXPECT_NEAR(t.LocalScale().x, 15.0f * 0.0366f, 1e-6f) << "not rescaled in the foreground";
    // Coming back from the background is what applies the new size: 22.5 times 0.0366 is 0.8235.
    game->Background(10);
    EXPECT_NEAR(t.LocalScale().y, Size::Inst()->GetScaleNum(), 1e-5f);
    EXPECT_NEAR(t.LocalScale().y, 22.5f * 0.0366f, 1e-3f);
}

TEST(Growth, FullGrownScaleIs1098) {
    TempDir dir;
    auto game = GameBornAgo(dir, 200 * 86400);
    // At 200 days the size has long been held at 30, and 30 times 0.0366 is 1.098.
    EXPECT_NEAR(Size::Inst()->GetScaleNum(), 1.098f, 1e-6f);
    EXPECT_NEAR(Size::Inst()->GetTransform().LocalScale().z, 1.098f, 1e-6f);
}

// Growing up changes the rabbit's proportions, not only its size: measured on the posed model, a baby's
// head is larger for its body and its ears shorter than a grown rabbit's.
TEST(Growth, ABabyHasABiggerHeadAndShorterEarsForItsBodyThanAnAdult) {
    struct Measure {
        float head, ears;  // head width and ear length, each over the body's length
    };
    // Runs a whole game for one age and returns plain numbers, since the pet and its nodes are
    // gone after Quit.
    auto measure = [](int64_t age) {
        TempDir dir;
        auto game = GameBornAgo(dir, age);
        game->Step(3);
        platform::Object& pet = Size::Inst()->GetObject();
        auto at = [&](const char* node) {
            platform::Object* o = pet.FindChild(node);
            EXPECT_NE(o, nullptr) << node;
            // A missing node is recorded as a failure and read as the origin, so the measuring
            // goes on without a null access.
            return o ? o->GetTransform().Position() : glm::vec3(0.0f);
        };
        auto widthOf = [&](const char* node) {
            platform::Object* o = pet.FindChild(node);
            // With w at 0 the matrix leaves out translation, so the length is the node's world
            // scale along x, parents included.
            return o ? glm::length(o->GetTransform().LocalToWorldMatrix() * glm::vec4(1, 0, 0, 0)) : 0.0f;
        };
        const float body = glm::distance(at("Tail"), at("Neck"));
        // Dividing by the distance from tail to neck cancels overall growth: a model scaled up
        // evenly would give the same two ratios at every age.
        const Measure m{widthOf("Head") / body, glm::distance(at("Ear_L"), at("Ear_L_Tip")) / body};
        game->Quit();
        return m;
    };
    const Measure baby = measure(0), child = measure(50 * 86'400), adult = measure(200 * 86'400);
    // The factor of 1.03 asks for a difference of at least 3 percent, so rounding or a slight
    // change of pose does not pass for growth.
    EXPECT_GT(baby.head, child.head * 1.03f);
    EXPECT_GT(child.head, adult.head * 1.03f);
    EXPECT_LT(baby.ears, child.ears / 1.03f);
    EXPECT_LT(child.ears, adult.ears / 1.03f);
}

// A clock set back before the birth: the rabbit counts as newborn rather than shrinking through zero, the
// age label stays at 0, the fault is logged, and the stored birth time is kept.
TEST(Growth, ABirthAheadOfTheClockCountsAsNewbornAndIsLoggedButKept) {
    // Without the floor at newborn, 5760 s ahead would give 14.99, and 200 days ahead 30,000 steps
    // down, a size of -15.
    for (int64_t ahead : {int64_t{1}, int64_t{5760}, int64_t{200} * 86400}) {
        SCOPED_TRACE(ahead);
        // Cleared in each round so that a warning from an earlier one cannot satisfy the search
        // below.
        platform::log::ClearRecentLines();
        TempDir dir;
        auto game = GameBornAgo(dir, -ahead);
        game->Step(2);
        Size* size = Size::Inst();
        EXPECT_EQ(size->CalcSizeNum(), 15.0f);
        EXPECT_EQ(size->GetCurrentGrowthStage(), GrowthStage::Baby);
        EXPECT_NEAR(size->GetTransform().LocalScale().x, 15.0f * 0.0366f, 1e-6f);
        platform::Object* age = game->GetWorld().Scenes().FindObject("BirthUI");
        ASSERT_NE(age, nullptr);
        EXPECT_EQ(age->GetComponent<platform::TextLabel>()->text, "Days together: 0");
        const auto& lines = platform::log::RecentLines();
        // The warning has to name the exact gap, for example "5760 s ahead".
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [ahead](const platform::log::Line& l) {
            return l.level == platform::log::Level::Warn &&
                   l.text.find(std::to_string(ahead) + " s ahead") != std::string::npos;
        }));
        EXPECT_EQ(PlayerPrefs::GetInt64(PlayerPrefsKeys::unixTimeOfBirth), TestClockStart + ahead);
        game->Quit();
    }
}

TEST(GrowthNotice, ShowsFromAGrowthOfOneThousandthAndOnlyInTheGarden) {
    struct Case {
        int64_t age;       // seconds since birth
        float lastNotice;  // stored size at the last notice
        bool show;
    } cases[] = {
        {576 * 9 / 10, 15.0f, false},                             // grown 0.0009
        {576, 15.0f, true},                                       // grown 0.001
        {576 * 10, 15.0f, true},      {576 * 10, 15.01f, false},  // nothing since the last notice
        {200 * 86400, 15.0f, false},                              // full grown: never again
    };
    for (const Case& c : cases) {
        TempDir dir;
        {
            platform::SettingsStore store(dir.Path(), TestClockStart);
            // GameBornAgo opens the same directory afterwards and adds its own keys, so this value
            // has to survive a second save.
            store.SetFloat(PlayerPrefsKeys::sizeOfLastNotice, c.lastNotice);
            ASSERT_TRUE(store.Save());
        }
        auto game = GameBornAgo(dir, c.age);
        EXPECT_EQ(GrowthSizeLogger::Inst()->ShouldDisplayGrowthSize(), c.show)
            << c.age << " " << c.lastNotice;
        game->Quit();
    }
}

TEST(GrowthNotice, EachNoticeReportsTheGrowthSinceThePreviousOne) {
    TempDir dir;
    auto game = GameBornAgo(dir, 5760);
    GrowthSizeLogger* logger = GrowthSizeLogger::Inst();
    // No notice size was stored, so the growth is measured from 15; at 5760 s the size is 15.01.
    EXPECT_FLOAT_EQ(GrowthSizeLogger::sizeOfLastNotifiedTime(), 15.0f);
    EXPECT_NEAR(logger->GetGrowthSizeFromLastNotice(), 0.01f, 1e-5f);
    // Makes the present size the new base. Without it the next report would count the first 0.01
    // again and give 0.015.
    logger->SaveSizeOnNotifiedTime();
    EXPECT_FALSE(logger->ShouldDisplayGrowthSize());
    // Five steps of 576 s add 0.005. No frame runs after the jump, so the growth is worked out
    // from the clock at the time of the call.
    game->Clock()->Advance(576.0 * 5);
    EXPECT_NEAR(logger->GetGrowthSizeFromLastNotice(), 0.005f, 1e-5f);
    EXPECT_TRUE(logger->ShouldDisplayGrowthSize());
}

TEST(GrowthNotice, NeverShowsOutsideTheGarden) {
    TempDir dir;
    auto game = GameBornAgo(dir, 576 * 100);
    // At 57,600 s the size is 15.1, enough for a notice in the garden, so the refusal further down
    // can come only from the scene.
    ASSERT_TRUE(GrowthSizeLogger::Inst()->ShouldDisplayGrowthSize());
    auto& scenes = game->GetWorld().Scenes();
    scenes.LoadScene("Puzzle");
    game->Step(1);
    platform::Object* o = scenes.CreateObject("GrowthProbe");
    // The Size is added before the logger, and the frame stepped afterwards lets both start.
    o->AddComponent<Size>();
    auto* logger = o->AddComponent<GrowthSizeLogger>();
    game->Step(1);
    // Shows that the probe really measures the growth of about 0.1 and is not silent for lack of
    // it.
    EXPECT_GT(logger->GetGrowthSizeFromLastNotice(), 0.09f);
    EXPECT_FALSE(logger->ShouldDisplayGrowthSize());
}

TEST(Name, DefaultsToTheLocalizedRabbitAndPrefersTheStoredName) {
    for (const char* locale : {"en", "ja"}) {
        auto options = GameOptions();
        options.locale = locale;
        auto game = MakeGame(options);
        ASSERT_TRUE(game->Start("Garden"));
        // If the string table lacks the entry, "?" is expected, which no proper name matches, so
        // the test fails instead of comparing two blanks.
        const std::string expected = game->GetWorld().Strings().GetRaw("common", "Rabbit").value_or("?");
        EXPECT_EQ(Name::GetName(), expected) << locale;
        // The stored name is read on each call: it takes effect with no frame stepped in between.
        PlayerPrefs::SetString(PlayerPrefsKeys::name, "もも");
        EXPECT_EQ(Name::GetName(), "もも");
        PlayerPrefs::SetInt(PlayerPrefsKeys::name, 5);
        EXPECT_EQ(Name::GetName(), expected) << "a name stored as another kind reads as absent";
        game->Quit();
    }
}

}  // namespace
}  // namespace quill
