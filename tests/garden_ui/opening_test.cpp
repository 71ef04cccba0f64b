// The opening through the headless game: the wipe, ten messages page by page, naming, birth and the flag.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "garden_ui/btn_canvas.h"
#include "garden_ui/garden_framing.h"
#include "garden_ui/message_dialog.h"
#include "garden_ui/name_input.h"
#include "garden_ui/opening.h"
#include "garden_ui/player_camera.h"
#include "garden_ui/size_ui.h"
#include "pet/behaviour/brain.h"
#include "pet/body/body.h"
#include "pet/body/wearables.h"
#include "pet/condition/birth.h"
#include "pet/condition/feeling.h"
#include "pet/condition/size.h"
#include "pet/condition/stomach.h"
#include "platform/app/automation.h"
#include "platform/render/camera.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "progression/level_ui.h"
#include "progression/love_point.h"
#include "test_support.h"

namespace quill {
namespace {

using testing::TempDir;
using testing::TestClockStart;

// Runs one headless game over its own temporary directory and drives it the way a player would.
// Anything a test wants in the store must be saved under dir before Start, because the game takes
// its options from that path. The members are destroyed in reverse order: script, which refers to
// the game, goes first, then the game, then the directory it works in.
struct OpeningRig {
    TempDir dir;
    std::unique_ptr<platform::FrameDriver> game;
    std::unique_ptr<platform::GameScriptTarget> script;

    void Start(uint64_t randomSeed = 7, glm::ivec2 window = {540, 960}) {
        auto options = testing::GameOptions(dir.Path());
        options.randomSeed = randomSeed;
        game = testing::MakeGame(options);
        // The window size is set between making the game and starting it, so the Garden scene
        // starts with the size under test.
        game->GetWorld().Display().windowWidth = window.x;
        game->GetWorld().Display().windowHeight = window.y;
        ASSERT_TRUE(game->Start("Garden"));
        script = std::make_unique<platform::GameScriptTarget>(*game, nullptr);
    }
    void Tap() { script->Tap(540, 300); }
    // The dialog is looked up afresh at each use, since it does not exist before the first message
    // or after the last; callers must expect null.
    MessageDialog* Dialog() { return MessageDialog::TryInst(); }
    std::string Shown() { return Dialog() && Dialog()->_messageText ? Dialog()->_messageText->text : ""; }
    // Taps through every page of the message on screen: one tap completes the page, the next turns it.
    int ReadMessage() {
        int pages = 0;
        // A copy of the text identifies the message. The next message can open in the same dialog
        // object, so a changed text, not a changed pointer, tells that this one is finished. Two
        // neighbouring messages with equal text would be counted as one.
        const std::string message = Dialog() ? Dialog()->_allMessage : "";
        while (Dialog() && Dialog()->IsOpen() && Dialog()->_allMessage == message) {
            // A few frames let the page begin typing, so the first tap completes it and the second
            // turns it. "Hello <> World" takes two rounds, four taps, and returns 2.
            game->Step(3);
            Tap();
            EXPECT_TRUE(Dialog()->_isOneMessage || !Dialog()->IsOpen());
            Tap();
            ++pages;
            // Stops a message that never ends: the loop gives up with a count of 21 instead of
            // hanging the test run.
            if (pages > 20) break;
        }
        game->Step(1);
        return pages;
    }
    // Both ends are included. The name is asked between messages 6 and 7, so a full opening is
    // ReadMessages(1, 6), RegisterName, ReadMessages(7, 10). A missing dialog ends only this
    // method, since ASSERT returns from the function it stands in.
    void ReadMessages(int first, int last) {
        for (int message = first; message <= last; ++message) {
            ASSERT_NE(Dialog(), nullptr) << message;
            EXPECT_GE(ReadMessage(), 1) << message;
        }
        game->Step(2);
    }
    // Types into the name dialog and registers it; false when the dialog was not there.
    bool RegisterName(const std::string& typed) {
        NameInput* input = NameInput::TryInst();
        // Also false when the script could not type the text; the register button is then left
        // unpressed.
        if (!input || !script->Type(typed)) return false;
        input->registerBtn->Click();
        // The dialog goes away after a successful registration, so input must not be used past
        // these frames.
        game->Step(2);
        return true;
    }
    // Feeds once and waits for the meal to end.
    void Feed() {
        FeedBtn::Inst()->TapFeedBtn();
        // Steps at least five frames, so a meal whose command has not begun yet is not taken for
        // one that has ended, and at most 1200, so a meal that never ends fails the check below
        // instead of looping forever.
        for (int i = 0; i < 30 * 40 && (Brain::Inst()->IsPlayingCommand() || i < 5); ++i) game->Step();
        EXPECT_FALSE(Brain::Inst()->IsPlayingCommand()) << "the meal ends";
    }
};

std::string HeaderText() {
    return LevelUI::Inst()->levelText->text;
}
std::string AgeText() {
    // The label is found by its object name in the current world; an empty string means no such
    // object exists.
    platform::Object* age = platform::World::Current()->Scenes().FindObject("BirthUI");
    return age ? age->GetComponent<platform::TextLabel>()->text : "";
}

TEST(Opening, ANewGameWipesTheStoreShowsTenMessagesNamesTheRabbitAndRecordsTheBirth) {
    OpeningRig rig;
    {
        // The inner scope destroys this store before the game starts on the same directory. It
        // holds points but no completed flag, so the opening plays and the 999 has to disappear.
        platform::SettingsStore store(rig.dir.Path(), TestClockStart);
        store.SetInt(PlayerPrefsKeys::lovePoint, 999);
        ASSERT_TRUE(store.Save());
    }
    rig.Start();
    rig.game->Step(1);
    ASSERT_NE(Opening::Inst(), nullptr);
    EXPECT_TRUE(Opening::Inst()->IsPlayingOpening);
    EXPECT_FALSE(PlayerPrefs::HasKey(PlayerPrefsKeys::lovePoint)) << "a new game starts from nothing";
    EXPECT_TRUE(Brain::Inst()->IsPlayingCommand()) << "the rabbit is held by the opening wait";
    rig.game->StepSeconds(1.6);

    for (int message = 1; message <= 6; ++message) {
        ASSERT_NE(rig.Dialog(), nullptr) << message;
        EXPECT_GE(rig.ReadMessage(), 1) << message;
    }
    rig.game->Step(2);
    NameInput* input = NameInput::TryInst();
    ASSERT_NE(input, nullptr) << "the name is asked after the sixth message";
    // An empty name is refused.
    input->registerBtn->Click();
    rig.game->Step(2);
    // The refused click leaves the dialog in place, which is why the same pointer serves for the
    // second attempt.
    EXPECT_FALSE(input->nameIsRegistered);
    // Ten characters fit, the eleventh does not.
    ASSERT_TRUE(rig.script->Type("ももちゃんとZoëのう"));
    // The limit counts characters, not bytes: the ten that remain take 25 bytes in UTF-8, and only
    // the final う is dropped.
    EXPECT_EQ(input->inputField->Text(), "ももちゃんとZoëの");
    input->registerBtn->Click();
    rig.game->Step(2);
    EXPECT_EQ(NameInput::TryInst(), nullptr) << "the dialog goes once the name is registered";
    EXPECT_EQ(PlayerPrefs::GetString(PlayerPrefsKeys::name), "ももちゃんとZoëの");

    for (int message = 7; message <= 10; ++message) {
        ASSERT_NE(rig.Dialog(), nullptr) << message;
        if (message == 7) {
            // Message 7 is the first after naming, so its text has to be put together with the
            // name registered a moment ago.
            EXPECT_NE(rig.Dialog()->_allMessage.find("ももちゃんとZoëの"), std::string::npos);
        }
        EXPECT_GE(rig.ReadMessage(), 1) << message;
    }
    rig.game->Step(2);
    EXPECT_FALSE(Opening::Inst()->IsPlayingOpening);
    EXPECT_TRUE(Opening::IsOpeningCompleted());
    // The default of -1 makes a missing key fail. The equality needs the game's clock to show the
    // same second here as when the birth was written.
    EXPECT_EQ(PlayerPrefs::GetInt64(PlayerPrefsKeys::unixTimeOfBirth, -1),
              rig.game->Clock()->NowUnixSeconds());
    EXPECT_EQ(rig.Dialog(), nullptr);
    rig.game->Step(2);
    EXPECT_FALSE(Brain::Inst()->IsPlayingCommand()) << "the opening wait ends with the opening";

    // The flag is on disk at once.
    platform::SettingsStore other(rig.dir.Path(), TestClockStart);
    // The game is still running while a second store reads the directory, so the flag cannot owe
    // its place on disk to a save at shutdown.
    EXPECT_EQ(other.GetInt(PlayerPrefsKeys::openingIsCompleted, 0), 1);
}

// Whatever the store held, the new game is the only one from the first message on: nothing old stays in
// memory to be shown or written back, the camera stands at its default place, and the name is stored as
// typed once it is valid UTF-8.
TEST(Opening, ANewGameForgetsTheOldOneFromTheFirstMessageAndStoresTheNameAsTyped) {
    struct Case {
        const char* what;
        uint64_t randomSeed;
        // A plain function pointer, so the lambdas below cannot capture anything; each one fills
        // the store it is handed.
        void (*oldGame)(platform::SettingsStore&);
        // The two differ only in the last case: byte E9 followed by "!" is not valid UTF-8, so
        // that byte becomes the replacement character U+FFFD (EF BF BD), while "Zo" and "!" stay.
        std::string typed, stored;
    } cases[] = {
        // A birth is recorded only at the opening's end, and a store holding one is never wiped.
        {"a game closed mid-opening, fed, named and dressed", 7,
         [](platform::SettingsStore& store) {
             // These values differ from the 50, 50 and 0 of a new game, so anything left over from
             // the old one shows up in the checks below.
             store.SetInt(PlayerPrefsKeys::stomach, 5);
             store.SetInt(PlayerPrefsKeys::feeling, 90);
             store.SetInt(PlayerPrefsKeys::lovePoint, 77);
             store.SetString(PlayerPrefsKeys::name, "Old");
             store.SetString(PlayerPrefsKeys::wearingBowTieKey, "BowTieRed");
         },
         "Pip", "Pip"},
        {"a name stored as a number; spaces only are a name", 8,
         [](platform::SettingsStore& store) { store.SetInt(PlayerPrefsKeys::name, 5); }, "   ", "   "},
        {"typed bytes that are not UTF-8", 9, [](platform::SettingsStore&) {}, "Zo\xE9!", "Zo\xEF\xBF\xBD!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpeningRig rig;
        {
            platform::SettingsStore store(rig.dir.Path(), TestClockStart);
            c.oldGame(store);
            ASSERT_TRUE(store.Save());
        }
        rig.Start(c.randomSeed);
        rig.game->StepSeconds(1.6);
        ASSERT_NE(rig.Dialog(), nullptr);
        ASSERT_TRUE(rig.Dialog()->IsOpen()) << "message 1";

        EXPECT_EQ(Stomach::Inst()->GetStomachNum(), 50);
        EXPECT_EQ(Feeling::Inst()->GetFeelingNum(), 50);
        EXPECT_EQ(LovePoint::Inst()->GetLovePointNum(), 0);
        EXPECT_FLOAT_EQ(FeedBtn::Inst()->fillImage->FillAmount(), 0.5f);
        const std::string rabbit = rig.game->GetWorld().Strings().GetRaw("common", "Rabbit").value_or("?");
        // With no name registered yet the header falls back to the common word for a rabbit. The
        // "Old" of the first case and the number 5 of the second must not appear here.
        EXPECT_EQ(HeaderText(), rabbit + ": Lv 0");
        // The scale follows the size: a newborn's 15 cm times 0.0366 gives 0.549.
        EXPECT_NEAR(Size::Inst()->GetTransform().LocalScale().x, 15.0f * 0.0366f, 1e-6f);
        EXPECT_TRUE(SizeUI::Inst()->GetObject().ActiveSelf());
        EXPECT_NE(SizeUI::Inst()->sizeText->text.find("(15.000cm)"), std::string::npos);
        EXPECT_EQ(AgeText(), "Days together: 0");
        EXPECT_FALSE(Body::Inst()->wearingBowTie->GetObject().ActiveSelf());
        PlayerCamera* camera = PlayerCamera::Inst();
        const glm::vec3 at = camera->GetTransform().Position();
        const glm::vec3 home = camera->defaultCameraPosition->GetTransform().Position();
        EXPECT_NEAR(at.x, home.x, 1e-4f);
        EXPECT_NEAR(at.y, home.y, 1e-4f);
        EXPECT_NEAR(at.z, home.z, 1e-4f);
        EXPECT_EQ(camera->dollyBounds[1], 1.5f) << "a newborn's far bound";

        rig.ReadMessages(1, 6);
        ASSERT_TRUE(rig.RegisterName(c.typed));
        EXPECT_EQ(NameInput::TryInst(), nullptr);
        EXPECT_EQ(PlayerPrefs::GetString(PlayerPrefsKeys::name), c.stored);
        EXPECT_EQ(HeaderText(), c.stored + ": Lv 0");
        rig.ReadMessages(7, 10);
        ASSERT_TRUE(Opening::IsOpeningCompleted());

        // The first meal of the new game starts from its 50, and pays into its empty balance.
        rig.Feed();
        // The meal adds 50 to the stomach, 50 to 100, and pays 50 points into a balance of 0.
        // Starting from the old 5 or 77 would give other sums.
        EXPECT_EQ(PlayerPrefs::GetInt(PlayerPrefsKeys::stomach, -1), 100);
        EXPECT_EQ(PlayerPrefs::GetInt(PlayerPrefsKeys::lovePoint, -1), 50);
        // GetFeelingNum gave 50 above although the key is absent: the wipe removed the old 90, and
        // the default is not written back.
        EXPECT_EQ(PlayerPrefs::GetInt(PlayerPrefsKeys::feeling, -1), -1) << "nothing wrote the feeling since";
    }
}

TEST(Opening, ARestartAfterTheOpeningSkipsItAndLeavesTheStoreAlone) {
    OpeningRig rig;
    {
        platform::SettingsStore store(rig.dir.Path(), TestClockStart);
        store.SetInt(PlayerPrefsKeys::openingIsCompleted, 1);
        store.SetInt(PlayerPrefsKeys::lovePoint, 321);
        store.SetString(PlayerPrefsKeys::name, "Pip");
        ASSERT_TRUE(store.Save());
    }
    rig.Start();
    // Longer than the 1.6 seconds after which the other tests find message 1 open, so an opening
    // started by mistake would be visible by now.
    rig.game->StepSeconds(3);
    EXPECT_FALSE(Opening::Inst()->IsPlayingOpening);
    EXPECT_EQ(rig.Dialog(), nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt(PlayerPrefsKeys::lovePoint), 321);
    EXPECT_EQ(PlayerPrefs::GetString(PlayerPrefsKeys::name), "Pip");
}

// The rabbit stays in view through the opening, on a phone and on a wide window, while it idles: its eyes
// and mouth are clear of the message panel at every message, and the naming panel lies wholly on screen
// above its head (its eyes and the roots of its ears).
TEST(Opening, TheOpeningDialogsLeaveTheRabbitsFaceInView) {
    for (glm::ivec2 window : {glm::ivec2{540, 960}, glm::ivec2{1280, 720}}) {
        SCOPED_TRACE(::testing::Message() << window.x << "x" << window.y);
        OpeningRig rig;
        rig.Start(7, window);
        rig.game->StepSeconds(1.6);
        const platform::Camera* camera = platform::Camera::Main();
        ASSERT_NE(camera, nullptr);
        // Window pixels run down from the top left, so a point is clear of the panel when it lies
        // beyond any one of its four edges.
        auto faceClearOf = [&](const platform::UiRect& rect, const std::string& what) {
            for (const glm::vec3& seen : testing::FaceOnScreen(window)) {
                // A point must be in front of the camera for its x and y to mean anything.
                // FaceOnScreen leaves a part it cannot find at all zeros, which fails here too.
                EXPECT_GT(seen.z, 0.0f) << what;
                EXPECT_TRUE(seen.x < rect.min.x || seen.x > rect.max.x || seen.y < rect.min.y ||
                            seen.y > rect.max.y)
                    << what << ": the face at " << seen.x << "," << seen.y << " under the panel "
                    << rect.min.y << ".." << rect.max.y;
                EXPECT_GT(seen.y, 0.0f) << what;
            }
        };
        auto readWatching = [&](int first, int last) {
            for (int message = first; message <= last; ++message) {
                ASSERT_NE(rig.Dialog(), nullptr);
                platform::Object* panel = rig.Dialog()->GetObject().FindChild("Panel");
                // Three samples 0.4 seconds apart watch the idling rabbit for 1.2 seconds before
                // the taps move on to the next message.
                for (int sample = 0; sample < 3; ++sample) {
                    rig.game->StepSeconds(0.4);
                    faceClearOf(panel->GetComponent<platform::RectTransform>()->WindowRect(),
                                "message " + std::to_string(message));
                }
                EXPECT_GE(rig.ReadMessage(), 1) << message;
            }
            rig.game->Step(2);
        };
        readWatching(1, 6);
        ASSERT_NE(NameInput::TryInst(), nullptr);
        platform::Object* panel = NameInput::Inst()->GetObject().FindChild("Panel");
        platform::Object* rabbit = &Body::Inst()->GetObject();
        for (int sample = 0; sample < 8; ++sample) {
            rig.game->StepSeconds(0.5);
            const platform::UiRect rect = panel->GetComponent<platform::RectTransform>()->WindowRect();
            EXPECT_GE(rect.min.y, 0.0f);
            faceClearOf(rect, "naming");
            for (const char* part : {"Ear_L", "Ear_R", "Eye_L", "Eye_R"}) {
                platform::Object* node = rabbit->FindChild(part);
                ASSERT_NE(node, nullptr) << part;
                const glm::vec3 seen =
                    camera->WorldToScreenPoint(node->GetTransform().Position(), glm::vec2(window));
                EXPECT_GT(seen.z, 0.0f) << part;
                // The panel's max.y is its lower edge, and y grows downwards, so a larger y puts
                // the eye or ear root below the panel.
                EXPECT_LT(rect.max.y, seen.y) << part << " at sample " << sample;
                EXPECT_LT(seen.y, static_cast<float>(window.y)) << part;
            }
        }
        ASSERT_TRUE(rig.RegisterName("Momo"));
        readWatching(7, 10);
        EXPECT_TRUE(Opening::IsOpeningCompleted());
    }
}

TEST(MessageDialog, PagesSplitAtTheSeparatorWithTheWhiteSpaceAroundIt) {
    // White space touching a separator is removed, and other white space is kept, so "   " is one
    // page of three spaces. Empty pages stay at the start and in the middle, as in "A<><>B", but
    // are dropped at the end: "Trail <>  " gives one page. At least one page always remains, so
    // "<>" gives a single empty one.
    struct Case {
        const char* message;
        std::vector<std::string> pages;
    } cases[] = {
        {"Hello <> World", {"Hello", "World"}},
        {"Hello", {"Hello"}},
        {"One<>Two\n<>\tThree", {"One", "Two", "Three"}},
        {"ひとつめ <> ふたつめ", {"ひとつめ", "ふたつめ"}},
        {"<>Lead", {"", "Lead"}},
        {"Trail <>  ", {"Trail"}},
        {"A<><>B", {"A", "", "B"}},
        {"A <> \v\f <> B", {"A", "", "B"}},
        {"<>", {""}},
        {"", {""}},
        {"   ", {"   "}},
        {"no separator  ", {"no separator  "}},
        {"a<b>c", {"a<b>c"}},
    };
    for (const Case& c : cases) EXPECT_EQ(MessageDialog::SplitPages(c.message, "<>"), c.pages) << c.message;
    // White space is taken out of the separator itself, inside as well as around it: " < > " acts
    // as "<>". The text "< >" therefore does not split, while "<>" does.
    EXPECT_EQ(MessageDialog::SplitPages("x < > y", " < > "), (std::vector<std::string>{"x < > y"}));
    EXPECT_EQ(MessageDialog::SplitPages("x <> y", " < > "), (std::vector<std::string>{"x", "y"}));
    // A run of white space long enough to exhaust the stack of a recursive matcher.
    const std::string run(200000, ' ');
    EXPECT_EQ(MessageDialog::SplitPages("A" + run + "<>" + run + "B", "<>"),
              (std::vector<std::string>{"A", "B"}));
    // Without a separator the long run belongs to the page and comes back unchanged.
    EXPECT_EQ(MessageDialog::SplitPages("A" + run + "B", "<>"), (std::vector<std::string>{"A" + run + "B"}));
}

TEST(MessageDialog, TypesOneCharacterPerTickAndATapCompletesThePageBeforeTurningIt) {
    OpeningRig rig;
    rig.Start();
    rig.game->StepSeconds(1.6);
    MessageDialog* d = rig.Dialog();
    ASSERT_NE(d, nullptr);
    // Replaces the opening's first message with a text of known length. "Hello" has five letters,
    // so after the few frames below the page is still incomplete and the first tap has something
    // to complete.
    d->SetMessage("Hello <> World");
    rig.game->Step(1);
    rig.game->Step(4);
    const std::string typed = rig.Shown();
    EXPECT_FALSE(typed.empty());
    EXPECT_LT(typed.size(), 5u) << "at most one character a frame";
    rig.Tap();
    EXPECT_EQ(rig.Shown(), "Hello") << "the tap completes the page";
    EXPECT_TRUE(d->_isOneMessage);
    EXPECT_EQ(d->_messageNum, 0) << "and does not turn it";
    rig.Tap();
    EXPECT_EQ(d->_messageNum, 1);
    // The second page goes the same way: this tap completes "World", and the next one closes the
    // message.
    rig.Tap();
    rig.Tap();
    // The last tap closed the page; the opening's next message starts at once in the same dialog.
    EXPECT_EQ(rig.Dialog(), d);
    EXPECT_TRUE(d->IsOpen());
    EXPECT_NE(d->_allMessage, "Hello <> World");
    // The page number starts again from 0 with the new message; the 1 reached in the old one is
    // not carried over.
    EXPECT_EQ(d->_messageNum, 0);
    EXPECT_FALSE(d->_isEndMessage);
}

}  // namespace
}  // namespace quill
