// Input fields: focus by press, UTF-8 typing with a limit in user-perceived characters, backspace, submit and
// end of edit.
#include "platform/ui/input_field.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/text_label.h"
#include "platform/ui/ui_event_system.h"
#include "ui_test_support.h"

namespace quill::platform {
namespace {

using quill::testing::UiEngine;

// Feeds taps, typed text, backspaces and submits through engine frames and compares the field's
// text, label, placeholder and events with what is expected. FieldScene builds the box and logs
// the three events in the order they fire, while Type packs a burst of keys into one frame. Typed
// text lands only while the field has the focus, so a test taps the box before expecting typing to
// show. The limit of ten set by the scene is what the expected cuts are based on.
struct FieldScene {
    UiEngine e;
    InputField* field;
    TextLabel* label;
    Object* placeholder;
    std::vector<std::string> changes, endEdits, submits;

    // The listeners capture this, so a scene must stay where it was built; the tests keep it as a
    // local and never copy it.
    FieldScene() {
        Object* box = &e.ImageRect("NameInput", nullptr, {0, 0}, {600, 100})->GetObject();
        field = box->AddComponent<InputField>();
        label = e.Rect("text", box, {0, 0}, {560, 80})->AddComponent<TextLabel>();
        placeholder = e.Rect("placeholder", box, {0, 0}, {560, 80});
        placeholder->AddComponent<TextLabel>()->text = "Name";
        field->textComponent = label;
        field->placeholder = placeholder;
        field->characterLimit = 10;
        field->onValueChanged.AddUnownedListener([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit.AddUnownedListener([this](const std::string& t) { endEdits.push_back(t); });
        field->onSubmit.AddUnownedListener([this](const std::string& t) { submits.push_back(t); });
    }
    // Text and backspaces are queued together and consumed by one Step. The expected results need
    // the backspaces to act first: with "0123456789" in the field, one backspace plus "も" in the
    // same frame gives "012345678も", whereas typing first would have refused the "も".
    void Type(const std::string& text, int backspaces = 0) {
        e.In().InjectText(text);
        for (int i = 0; i < backspaces; ++i) e.In().InjectBackspace();
        e.Step();
    }
};

// What arrives within a single frame; an empty typed string makes a frame of backspaces alone.
struct Keys {
    std::string typed;
    int backspaces = 0;
};

// Man, woman, girl and boy joined by zero-width joiners: seven code points, one character.
constexpr const char* kFamily = "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";

// How input is split over frames matters, because a later frame can extend the last character.
// "Zoé Zoé Ze" with combining accents already counts ten, yet an accent arriving next joins the
// final e, while the "!" behind it would be an eleventh and is refused.
struct TypingCase {
    const char* what;
    std::vector<Keys> frames;
    std::string text;
};

TEST(InputField, TypesUtf8WithinACharacterLimitAndBackspacesWholeCharacters) {
    const TypingCase cases[] = {
        {"Japanese", {{"もも"}}, "もも"},
        {"Latin with a diaeresis", {{"Zo"}, {"ë"}}, "Zoë"},
        {"the 11th code point is refused", {{"0123456789"}, {"X"}}, "0123456789"},
        {"ten Japanese code points fill it", {{"ももももももももも"}, {"もも"}}, "もももももももももも"},
        {"a paste is cut at the limit", {{"Zoë Zoë Zoë"}}, "Zoë Zoë Zo"},
        {"control characters are dropped", {{"ab\ncd\t"}}, "abcd"},
        {"backspace removes a two-byte code point", {{"Zoë"}, {"", 1}}, "Zo"},
        {"backspace removes a three-byte code point", {{"もも"}, {"", 1}}, "も"},
        {"backspace removes a four-byte code point", {{"x\xF0\x9F\x90\xB0"}, {"", 1}}, "x"},
        {"backspaces past the start stop there", {{"もZ"}, {"", 5}}, ""},
        {"backspace frees room under the limit", {{"0123456789"}, {"も", 1}}, "012345678も"},
        // Bytes that are not UTF-8 never reach the text: each ill-formed part becomes one U+FFFD.
        {"a Latin-1 byte", {{"Zo\xE9"}}, "Zo\xEF\xBF\xBD"},
        {"a cut sequence before ASCII",
         {{"\xE3\x81"
           "a"}},
         "\xEF\xBF\xBD"
         "a"},
        {"a cut sequence at the end", {{"a\xF0\x9F\x90"}}, "a\xEF\xBF\xBD"},
        {"an overlong slash", {{"\xC0\xAF"}}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"a surrogate", {{"\xED\xA0\x80"}}, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"past U+10FFFF", {{"\xF4\x90\x80"}}, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"a replacement counts once toward the limit",
         {{"012345678\xFF"
           "9"}},
         "012345678\xEF\xBF\xBD"},
        // Grapheme clusters: what a player sees as one character counts as one, however many code points.
        {"a family emoji is one of the ten",
         {{kFamily + std::string("012345678")}, {"X"}},
         kFamily + std::string("012345678")},
        {"a flag is one", {{"\U0001F1EF\U0001F1F5012345678X"}}, "\U0001F1EF\U0001F1F5012345678"},
        {"an accent typed after the full field's last letter joins it",
         {{"Zoe\u0301 Zoe\u0301 Ze"}, {"\u0301!"}},
         "Zoe\u0301 Zoe\u0301 Ze\u0301"},
        {"a skin tone joins the full field's last hand",
         {{"012345678\U0001F44B"}, {"\U0001F3FD"}},
         "012345678\U0001F44B\U0001F3FD"},
        {"a family typed person by person stays one",
         {{"\U0001F468"}, {"\u200D\U0001F469"}, {"\u200D\U0001F467\u200D\U0001F466"}},
         kFamily},
        {"backspace removes the whole family", {{"x" + std::string(kFamily)}, {"", 1}}, "x"},
        {"backspace removes a flag, not half of it", {{"a\U0001F1EF\U0001F1F5"}, {"", 1}}, "a"},
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh scene per case, so neither text nor focus carries over.
        FieldScene s;
        s.e.Tap(s.e.At({0, 0}));
        // Without focus the typing would be dropped and the later checks would mislead, so a
        // failure here ends the whole test, including the remaining cases.
        ASSERT_TRUE(s.field->IsFocused());
        for (const Keys& k : c.frames) s.Type(k.typed, k.backspaces);
        EXPECT_EQ(s.field->Text(), c.text);
        EXPECT_EQ(s.label->text, c.text);
        // The placeholder shows exactly when the text is empty, which here is the case with five
        // backspaces on two characters.
        EXPECT_EQ(s.placeholder->ActiveSelf(), c.text.empty());
    }
}

TEST(InputField, SubmitAndPressingElsewhereEndTheEdit) {
    FieldScene s;
    EXPECT_EQ(UiEventSystem::Of(s.e.world).FocusedInputField(), nullptr);
    // The frame inside Type uses this text up, so it does not turn up later when the field gains
    // the focus.
    s.Type("ignored");  // not focused yet
    EXPECT_EQ(s.field->Text(), "");

    s.e.Tap(s.e.At({0, 0}));
    EXPECT_EQ(UiEventSystem::Of(s.e.world).FocusedInputField(), s.field);
    s.Type("もも");
    s.e.In().InjectSubmit();
    s.e.Step();
    EXPECT_FALSE(s.field->IsFocused());
    EXPECT_EQ(s.submits, (std::vector<std::string>{"もも"}));
    EXPECT_EQ(s.endEdits, (std::vector<std::string>{"もも"}));

    s.e.Tap(s.e.At({0, 0}));
    // Focusing again keeps the old text and typing appends to it, hence "ももZoë" below.
    s.Type("Zoë");
    // The box reaches 50 units above the centre, so 700 is well clear of it but still inside the
    // window.
    s.e.Tap(s.e.At({0, 700}));  // on nothing
    EXPECT_FALSE(s.field->IsFocused());
    EXPECT_EQ(s.endEdits, (std::vector<std::string>{"もも", "ももZoë"}));
    // One entry per frame that altered the text; submitting, focusing and leaving add none.
    EXPECT_EQ(s.changes, (std::vector<std::string>{"もも", "ももZoë"}));
    EXPECT_EQ(s.submits.size(), 1u);
}

TEST(InputField, SettingTextFromCodeRespectsTheLimitAndAHiddenFieldLosesTheFocus) {
    FieldScene s;
    // Eleven characters, so the last one is cut, just as with typing.
    s.field->SetText("あいうえおかきくけこさ");
    EXPECT_EQ(s.field->Text(), "あいうえおかきくけこ");
    s.field->ActivateInputField();
    EXPECT_TRUE(s.field->IsFocused());
    // No frame runs between hiding the field and the checks, so the focus must be gone and the end
    // of edit announced by the time SetActive returns.
    s.field->GetObject().SetActive(false);
    EXPECT_EQ(UiEventSystem::Of(s.e.world).FocusedInputField(), nullptr);
    EXPECT_EQ(s.endEdits, (std::vector<std::string>{"あいうえおかきくけこ"}));
}

}  // namespace
}  // namespace quill::platform
