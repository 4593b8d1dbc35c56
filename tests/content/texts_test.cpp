// Every caption a player sees comes in the chosen language: each level of the list, as it starts and after
// each of its buttons, in English and in Turkish.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/KeySave.h"
#include "core/LocalText.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Ui.h"

using namespace st;
using testing_support::PlayScene;

namespace {

// Digits, signs and symbols read the same in both languages; a letter needs a translation.
bool HasLetter(const std::string& text) {
    std::vector<uint32_t> cps;
    TextLayout::DecodeUtf8(text, cps);
    for (uint32_t c : cps)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
            (c >= 0xC0 && c < 0x2000 && c != 0xD7 && c != 0xF7))
            return true;
    return false;
}

// The captions shown that are not in `lang`, or that have no text for the other language, as "name: text
// (why)".
std::vector<std::string> Untranslated(Engine& engine, int lang, const std::vector<const UiText*>& skip) {
    std::vector<std::string> out;
    engine.ForEachObject([&](Object& o) {
        auto* label = o.GetComponent<UiText>();
        if (!label || o.isDestroyed() || !o.activeInHierarchy()) return;
        for (const UiText* s : skip)
            if (s == label) return;
        auto* local = o.GetComponent<LocalText>();
        std::string why;
        if (!local) {
            if (HasLetter(label->text)) why = "no translation";
        } else if (HasLetter(local->en) || HasLetter(local->tr)) {
            if (local->en.empty() || local->tr.empty() || (local->en == local->tr && !local->same))
                why = "the same or no text in one language";
            else if (label->text != (lang == 1 ? local->en : local->tr))
                why = "not in the chosen language";
        }
        if (!why.empty()) out.push_back(o.name + ": \"" + label->text + "\" (" + why + ")");
    });
    return out;
}

// In play the level number and the question store's labels are checked with the question records.
std::vector<std::string> Untranslated(PlayScene& play, int lang) {
    return Untranslated(*play.engine, lang,
                        {play.ui->txt_Level.get(), play.ui->txt_Question.get(), play.ui->txt_Tips.get()});
}

int LevelCount() {
    PlayScene play;
    play.Load();
    return static_cast<int>(play.controller->_ArrLevel.size());
}

class LevelTextsTest : public ::testing::TestWithParam<int> {};

TEST_P(LevelTextsTest, EveryCaptionComesInTheChosenLanguage) {
    for (int lang : {1, 2}) {
        SCOPED_TRACE(lang == 1 ? "English" : "Turkish");
        PlayScene play;
        play.engine->settings().SetInt(KeySave::Language, lang);
        play.Load({}, GetParam());
        play.Frames(5);
        auto check = [&](const std::string& when) {
            for (auto& bad : Untranslated(play, lang)) ADD_FAILURE() << when << ": " << bad;
        };
        check("at the start");
        Object* level = play.controller->_objectLevel.get();
        ASSERT_NE(level, nullptr);
        // Buttons change captions (a race button's Start and Go): each one once, in turn.
        std::vector<UiButton*> found;
        level->GetComponentsInChildren(found);
        std::vector<Ref<UiButton>> buttons(found.begin(), found.end());
        for (auto& b : buttons) {
            if (!b || !b->gameObject().activeInHierarchy() || !b->interactable) continue;
            std::string name = b->gameObject().name;
            b->Click();
            play.Frames(15);
            check("after " + name);
        }
    }
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LevelTextsTest);
INSTANTIATE_TEST_SUITE_P(Levels, LevelTextsTest, ::testing::Range(0, LevelCount()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param + 1);
                         });

// The question store's texts: each level's question and tip read differently in the two languages, so
// neither was left untranslated.
TEST(LevelTexts, EveryQuestionAndTipIsTranslated) {
    PlayScene play;
    play.Load();
    auto* files = FileControl::Instance.get();
    ASSERT_NE(files, nullptr);
    int levels = static_cast<int>(play.controller->_ArrLevel.size());
    for (int n = 1; n <= levels; ++n) {
        std::string text[2][2];
        for (int lang : {1, 2}) {
            play.engine->settings().SetInt(KeySave::Language, lang);
            text[lang - 1][0] = files->GetQuestion(n);
            text[lang - 1][1] = files->GetTips(n);
        }
        EXPECT_NE(text[0][0], text[1][0]) << "level " << n << "'s question";
        EXPECT_NE(text[0][1], text[1][1]) << "level " << n << "'s tip";
    }
}

// The check itself: a caption typed into a level with no translation is found, in either language.
TEST(LevelTexts, ACaptionWithoutATranslationIsFound) {
    struct Case {
        const char* en;
        const char* tr;
        bool found;
        bool same = false;  // marked alike on purpose
    } cases[] = {{nullptr, nullptr, true}, {"Go", "Go", true},          {"Go", "", true},
                 {"Go", "Koş", false},     {"DEF", "DEF", false, true}, {"DEF", "", true, true}};
    for (int lang : {1, 2})
        for (auto& c : cases) {
            SCOPED_TRACE(std::to_string(lang) + " " + (c.en ? c.en : "none"));
            PlayScene play;
            play.engine->settings().SetInt(KeySave::Language, lang);
            play.Load();
            play.Frames(2);
            Object* label = play.engine->CreateObject("Caption", &play.ui->_panelGamePlay->transform);
            auto* text = label->AddComponent<UiText>();
            if (c.en) {
                LocalText::Show(*text, c.en, c.tr);
                text->gameObject().GetComponent<LocalText>()->same = c.same;
            } else
                text->text = "Vamos";
            EXPECT_EQ(Untranslated(play, lang).size(), c.found ? 1u : 0u);
        }
}

}  // namespace
