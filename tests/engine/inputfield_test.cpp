// The single-line input field: focus by a click, typing, Backspace and Return, the caret, the placeholder and
// the character limit.
#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/Replay.h"
#include "engine/core/Registry.h"

using namespace st;
using nlohmann::json;
using testing_support::Fixture;

namespace {

// No test adds this component, yet the form has it: it comes with Field.json, so the class has to
// be registered before that file is loaded.
class SubmitCounter : public Component {
  public:
    int submitted = 0;
    void Submitted() { ++submitted; }
};

constexpr int kBlinkFrames = 30;  // half a second

struct InputFieldTest : ::testing::Test {
    static void SetUpTestSuite() {
        RegisterGameClasses();
        ClassRegistry::Get()
            .Add<SubmitCounter>("SubmitCounter")
            .Method("Submitted", &SubmitCounter::Submitted);
    }
    void SetUp() override { Fresh(); }
    // A new form in place of the last one.
    void Fresh() {
        if (form) {
            // The old form must be gone before the new one loads, because both have an object
            // called Field and Find goes by name. Destruction waits for the end of a frame, hence
            // the Frame call.
            engine.Destroy(form);
            engine.Frame(1.f / 60);
        }
        form = engine.Instantiate(*engine.content().LoadFile(Fixture("keypads/Field.json"))[0]);
        field = engine.Find("Field")->GetComponent<UiInputField>();
        ASSERT_NE(field, nullptr);
        engine.Frame(1.f / 60);
    }
    void Run(const json& steps) {
        ReplayRunner runner(engine);
        ASSERT_TRUE(runner.Run(steps)) << runner.error();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.f / 60);
    }
    // The method hides the type of the same name, so the parameter says st::Key. Key::Backspace
    // still works in Do, since a name before :: is looked up among types and namespaces, not
    // functions.
    void Key(st::Key k) {
        engine.input().KeyDown(k);
        engine.Frame(1.f / 60);
    }
    // "<bs>" presses Backspace, "<ret>" Return, "<click>" clicks the field; anything else is typed.
    void Do(const std::vector<std::string>& ops) {
        // Each entry is carried out on its own, in order, and takes frames of its own.
        for (auto& op : ops) {
            if (op == "<bs>")
                Key(Key::Backspace);
            else if (op == "<ret>")
                Key(Key::Return);
            else if (op == "<click>")
                Run(json::array({{{"click", "Field"}}}));
            else
                Run(json::array({{{"type", op}}}));
        }
    }
    // What is drawn, including the caret as a "|" at the end; field->text() leaves the caret out.
    std::string Label() const { return field->label->text; }
    bool PlaceholderShown() const { return field->placeholder->enabled; }

    Engine engine;
    Object* form = nullptr;
    UiInputField* field = nullptr;
};

TEST_F(InputFieldTest, TypingGoesInOnlyWhileFocused) {
    // The form's own limit of 5 characters applies here as well: " a b " just fits.
    struct Case {
        const char* name;
        std::vector<std::string> ops;
        const char* text;
        bool focused;
    } cases[] = {
        {"typed before any click", {"abc"}, "", false},
        {"a click, then typing", {"<click>", "abc"}, "abc", true},
        {"blanks are kept", {"<click>", " a b "}, " a b ", true},
        {"a second click keeps the text", {"<click>", "ab", "<click>", "c"}, "abc", true},
        {"backspace takes the last one", {"<click>", "abc", "<bs>"}, "ab", true},
        {"backspace on empty", {"<click>", "<bs>", "<bs>", "x"}, "x", true},
        {"backspace takes a whole letter", {"<click>", "aş", "<bs>"}, "a", true},
        {"return ends the edit", {"<click>", "ab", "<ret>", "cd"}, "ab", false},
        {"a click after return edits again", {"<click>", "ab", "<ret>", "<click>", "c"}, "abc", true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Text and focus would otherwise carry over from one case to the next.
        Fresh();
        Do(c.ops);
        EXPECT_EQ(field->text(), c.text);
        EXPECT_EQ(field->focused(), c.focused);
    }
}

TEST_F(InputFieldTest, TextKeepsToOneLineOfWholeCharactersWithinTheLimit) {
    // A limit of 0 means none. "çşğüöı" is six letters in 12 bytes, so a limit of 5 keeps five
    // letters, or 10 bytes. "nº €" is 7 bytes but four letters and fits whole. \377 and a lone
    // \200 cannot start a UTF-8 character, so they are dropped and the letters around them kept.
    struct Case {
        const char* name;
        std::string typed;
        int limit;
        const char* text;
    } cases[] = {
        {"under the limit", "abc", 5, "abc"},
        {"cut at the limit", "abcdefg", 5, "abcde"},
        {"no limit", "abcdefghijkl", 0, "abcdefghijkl"},
        {"the limit counts letters, not bytes", "çşğüöı", 5, "çşğüö"},
        {"two- and three-byte letters", "nº €", 5, "nº €"},
        {"newlines, tabs and controls stay out", "a\nb\tc\rd\177e", 0, "abcde"},
        {"stray bytes stay out", "a\377b\200c", 0, "abc"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Set after Fresh, which brings in a new field with the limit from the file.
        field->characterLimit = c.limit;
        // The runner types a byte a frame, so a letter's bytes arrive over several frames.
        Do({"<click>", c.typed});
        EXPECT_EQ(field->text(), c.text);
    }
}

TEST_F(InputFieldTest, SetTextAndTheDataTextKeepTheLimit) {
    // Text set by code goes through the same rules as typing: cut to five characters, newlines
    // removed. The label shows no caret because the field is not focused.
    field->SetText("abcdefgh");
    EXPECT_EQ(field->text(), "abcde");
    EXPECT_EQ(Label(), "abcde");
    EXPECT_FALSE(PlaceholderShown());
    field->SetText("x\ny");
    EXPECT_EQ(field->text(), "xy");
    field->SetText("");
    EXPECT_TRUE(PlaceholderShown());
    // Six bytes, 1 + 2 + 3, but three characters.
    EXPECT_EQ(UiInputField::Length("aç€"), 3);
}

// The caret is on for 30 frames and off for 30. Replay steps use up frames too, so the checks
// stand a little before and after each switch and not exactly on it.
TEST_F(InputFieldTest, CaretShowsWhileFocusedAndBlinksWhenTypingStops) {
    EXPECT_EQ(Label(), "");
    Do({"<click>"});
    EXPECT_TRUE(field->caretShown());
    EXPECT_EQ(Label(), "|");
    Frames(kBlinkFrames - 2);
    EXPECT_EQ(Label(), "|");
    Frames(2);
    EXPECT_EQ(Label(), "");  // half a second off
    // Typing also restarts the half second: the caret stays for 29 more frames, is off by the
    // 31st, still off at the 59th and back by the 61st.
    Do({"a"});
    EXPECT_EQ(Label(), "a|");  // typing shows it again at once
    Frames(kBlinkFrames - 1);
    EXPECT_EQ(Label(), "a|");
    Frames(2);
    EXPECT_EQ(Label(), "a");
    Frames(kBlinkFrames - 2);
    EXPECT_EQ(Label(), "a");
    Frames(2);
    EXPECT_EQ(Label(), "a|");
    // The caret was showing at this point, so its absence comes from the lost focus and not from
    // the blink.
    Key(Key::Return);
    EXPECT_FALSE(field->caretShown());
    EXPECT_EQ(Label(), "a");
}

TEST_F(InputFieldTest, PlaceholderShowsWhileTheTextIsEmpty) {
    EXPECT_TRUE(PlaceholderShown());
    Do({"<click>"});
    // Focus does not hide the placeholder; it depends on the text alone and shows together with
    // the caret.
    EXPECT_TRUE(PlaceholderShown());
    Do({"a"});
    EXPECT_FALSE(PlaceholderShown());
    Do({"<bs>"});
    EXPECT_TRUE(PlaceholderShown());
}

TEST_F(InputFieldTest, EditEndsOnAPressElsewhereAndReturnSubmits) {
    auto* counter = form->GetComponent<SubmitCounter>();
    Do({"<click>", "ab"});
    // A press elsewhere keeps the text but does not submit it, unlike Return.
    Run(json::array({{{"tap", json{{"screen", {20, 20}}}}}}));  // far from the field
    EXPECT_FALSE(field->focused());
    EXPECT_EQ(Label(), "ab");
    EXPECT_EQ(counter->submitted, 0);
    Do({"cd"});
    EXPECT_EQ(field->text(), "ab");
    // Return submits even though nothing was typed since the click.
    Do({"<click>", "<ret>"});
    EXPECT_EQ(counter->submitted, 1);
    Do({"<ret>"});  // not focused: nothing to submit
    EXPECT_EQ(counter->submitted, 1);
}

TEST_F(InputFieldTest, FocusNeedsAClickOnAnInteractableField) {
    struct Case {
        const char* name;
        bool interactable;
        bool dragOff;
        bool focused;
    } cases[] = {
        {"a click", true, false, true},
        {"pressed, then dragged off before the release", true, true, false},
        {"not interactable", false, false, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Has to come after Fresh, which replaces the field.
        field->interactable = c.interactable;
        // The press lands on the field but the release does not, so it is no click and gives no
        // focus.
        if (c.dragOff)
            Run(json::array(
                {{{"press", "Field"}}, {{"drag", json{{"screen", {20, 20}}}}}, {{"release", true}}}));
        else
            Do({"<click>"});
        EXPECT_EQ(field->focused(), c.focused);
        // Typing confirms it from the outside: a field without focus must let the letter pass.
        Do({"x"});
        EXPECT_EQ(field->text(), c.focused ? "x" : "");
    }
}

TEST_F(InputFieldTest, LoadsFromTheInputBlock) {
    EXPECT_EQ(field->characterLimit, 5);
    ASSERT_TRUE(field->label);
    EXPECT_EQ(field->label->gameObject().name, "Text");
    EXPECT_FALSE(field->label->wrap);  // one line
    ASSERT_TRUE(field->placeholder);
    EXPECT_EQ(field->placeholder->gameObject().name, "Placeholder");
    // One listener, which fits the submit test, where each Return on a focused field raises the
    // count by one.
    ASSERT_EQ(field->onSubmit.size(), 1u);
}

}  // namespace
