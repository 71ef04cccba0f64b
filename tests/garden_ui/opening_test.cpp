// The opening through the headless game: the wipe, ten messages page by page, naming, birth and the flag.
#include <gtest/gtest.h>

#include "foundation/player_prefs.h"
#include "foundation/player_prefs_keys.h"
#include "garden_ui/message_dialog.h"
#include "garden_ui/name_input.h"
#include "garden_ui/opening.h"
#include "pet/behaviour/brain.h"
#include "pet/condition/birth.h"
#include "platform/app/automation.h"
#include "platform/scene/object.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text_label.h"
#include "test_support.h"

namespace quill {
namespace {

using testing::TempDir;
using testing::TestClockStart;

struct OpeningRig {
    TempDir dir;
    std::unique_ptr<platform::FrameDriver> game;
    std::unique_ptr<platform::GameScriptTarget> script;

    void Start() {
        game = testing::MakeGame(testing::GameOptions(dir.Path()));
        ASSERT_TRUE(game->Start("Garden"));
        script = std::make_unique<platform::GameScriptTarget>(*game, nullptr);
    }
    void Tap() { script->Tap(540, 300); }
    MessageDialog* Dialog() { return MessageDialog::TryInst(); }
    std::string Shown() { return Dialog() && Dialog()->_messageText ? Dialog()->_messageText->text : ""; }
    // Taps through every page of the message on screen: one tap completes the page, the next turns it.
    int ReadMessage() {
        int pages = 0;
        const std::string message = Dialog() ? Dialog()->_allMessage : "";
        while (Dialog() && Dialog()->IsOpen() && Dialog()->_allMessage == message) {
            game->Step(3);
            Tap();
            EXPECT_TRUE(Dialog()->_isOneMessage || !Dialog()->IsOpen());
            Tap();
            ++pages;
            if (pages > 20) break;
        }
        game->Step(1);
        return pages;
    }
};

TEST(Opening, ANewGameWipesTheStoreShowsTenMessagesNamesTheRabbitAndRecordsTheBirth) {
    OpeningRig rig;
    {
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
    EXPECT_FALSE(input->nameIsRegistered);
    // Ten characters fit, the eleventh does not.
    ASSERT_TRUE(rig.script->Type("ももちゃんとZoëのう"));
    EXPECT_EQ(input->inputField->Text(), "ももちゃんとZoëの");
    input->registerBtn->Click();
    rig.game->Step(2);
    EXPECT_EQ(NameInput::TryInst(), nullptr) << "the dialog goes once the name is registered";
    EXPECT_EQ(PlayerPrefs::GetString(PlayerPrefsKeys::name), "ももちゃんとZoëの");

    for (int message = 7; message <= 10; ++message) {
        ASSERT_NE(rig.Dialog(), nullptr) << message;
        if (message == 7) {
            EXPECT_NE(rig.Dialog()->_allMessage.find("ももちゃんとZoëの"), std::string::npos);
        }
        EXPECT_GE(rig.ReadMessage(), 1) << message;
    }
    rig.game->Step(2);
    EXPECT_FALSE(Opening::Inst()->IsPlayingOpening);
    EXPECT_TRUE(Opening::IsOpeningCompleted());
    EXPECT_EQ(PlayerPrefs::GetInt64(PlayerPrefsKeys::unixTimeOfBirth, -1),
              rig.game->Clock()->NowUnixSeconds());
    EXPECT_EQ(rig.Dialog(), nullptr);
    rig.game->Step(2);
    EXPECT_FALSE(Brain::Inst()->IsPlayingCommand()) << "the opening wait ends with the opening";

    // The flag is on disk at once.
    platform::SettingsStore other(rig.dir.Path(), TestClockStart);
    EXPECT_EQ(other.GetInt(PlayerPrefsKeys::openingIsCompleted, 0), 1);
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
    rig.game->StepSeconds(3);
    EXPECT_FALSE(Opening::Inst()->IsPlayingOpening);
    EXPECT_EQ(rig.Dialog(), nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt(PlayerPrefsKeys::lovePoint), 321);
    EXPECT_EQ(PlayerPrefs::GetString(PlayerPrefsKeys::name), "Pip");
}

TEST(MessageDialog, PagesSplitAtTheSeparatorWithTheWhiteSpaceAroundIt) {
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
    EXPECT_EQ(MessageDialog::SplitPages("x < > y", " < > "), (std::vector<std::string>{"x < > y"}));
    EXPECT_EQ(MessageDialog::SplitPages("x <> y", " < > "), (std::vector<std::string>{"x", "y"}));
    // A run of white space long enough to exhaust the stack of a recursive matcher.
    const std::string run(200000, ' ');
    EXPECT_EQ(MessageDialog::SplitPages("A" + run + "<>" + run + "B", "<>"), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(MessageDialog::SplitPages("A" + run + "B", "<>"), (std::vector<std::string>{"A" + run + "B"}));
}

TEST(MessageDialog, TypesOneCharacterPerTickAndATapCompletesThePageBeforeTurningIt) {
    OpeningRig rig;
    rig.Start();
    rig.game->StepSeconds(1.6);
    MessageDialog* d = rig.Dialog();
    ASSERT_NE(d, nullptr);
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
    rig.Tap();
    rig.Tap();
    // The last tap closed the page; the opening's next message starts at once in the same dialog.
    EXPECT_EQ(rig.Dialog(), d);
    EXPECT_TRUE(d->IsOpen());
    EXPECT_NE(d->_allMessage, "Hello <> World");
    EXPECT_EQ(d->_messageNum, 0);
    EXPECT_FALSE(d->_isEndMessage);
}

}  // namespace
}  // namespace quill
