// Every question and every tip, in both languages, fits its box on the play screen and leaves the pictures
// and buttons beside it uncovered: laid out with the game's font as the renderer lays it out, on the
// smallest screen the game supports and on the common ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/KeySave.h"
#include "engine/platform/gles2/GlyphCache.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Ui.h"

using namespace st;
using testing_support::PlayScene;

namespace {

struct Box {
    Vec2 lo, hi;
    bool Overlaps(const Box& o) const { return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y; }
};

Box RectOf(const Object& o) {
    Box b;
    o.GetComponent<UiRect>()->ScreenRect(b.lo, b.hi);
    return b;
}

// Why `text` does not fit `label` (empty when it does): too wide or too tall for its box, or a line over
// one of `beside`, the shown pictures and buttons around it.
std::string Misfit(GlyphCache& font, const UiText& label, const std::string& text, const std::vector<Object*>& beside,
                   float uiScale) {
    Box box = RectOf(label.gameObject());
    Vec2 size = box.hi - box.lo;
    const FontMetrics& m = font.Metrics(label.fontSize * uiScale * std::fabs(label.transform().lossyScale().y));
    TextLayout layout;
    layout.Layout(text, m, size, label.align, label.wrap);
    const auto& lines = layout.lines();
    float block = static_cast<float>(lines.size() - 1) * m.LineHeight() + m.Ascent() - m.Descent();
    char why[160];
    if (block > size.y + 0.5f) {
        std::snprintf(why, sizeof why, "%zu lines, %.0f px tall in a box %.0f px tall", lines.size(), block, size.y);
        return why;
    }
    const auto& glyphs = layout.glyphs();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].width > size.x + 0.5f) {
            std::snprintf(why, sizeof why, "line %zu is %.0f px wide in a box %.0f px wide", i + 1, lines[i].width, size.x);
            return why;
        }
        if (lines[i].count == 0) continue;
        Vec2 pen = glyphs[static_cast<size_t>(lines[i].first)].pen;
        Box ink{box.lo + Vec2{pen.x, pen.y + m.Descent()}, box.lo + Vec2{pen.x + lines[i].width, pen.y + m.Ascent()}};
        for (Object* o : beside)
            if (o->activeInHierarchy() && ink.Overlaps(RectOf(*o)))
                return "line " + std::to_string(i + 1) + " lies under " + o->name;
    }
    return "";
}

struct Screen {
    int w, h;
};

class TextFitTest : public ::testing::TestWithParam<Screen> {};

TEST_P(TextFitTest, EveryQuestionAndTipFitsItsBox) {
    GlyphCache font;
    ASSERT_TRUE(font.Load(std::string(SIDETHINK_ASSET_DIR) + "/fonts/DejaVuSans.ttf"));
    EngineOptions options;
    options.screenSize = {static_cast<float>(GetParam().w), static_cast<float>(GetParam().h)};
    PlayScene play(options);
    play.Load();
    play.Frames(1);
    play.ui->UI_OnShowTips();  // both boxes shown and laid out
    play.Frames(1);
    auto* files = FileControl::Instance.get();
    ASSERT_NE(files, nullptr);
    auto named = [&](const char* path) {
        Object* o = play.engine->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    };
    Object* tipPanel = play.ui->_panelTips.get();
    ASSERT_NE(tipPanel, nullptr);
    std::vector<Object*> besideQuestion = {named("TxtLevel"), named("BtnRestart"), named("BtnHome")};
    Transform* close = tipPanel->transform.Find("BtnClose");
    ASSERT_NE(close, nullptr);
    std::vector<Object*> besideTip = {named("IconHint"), &close->gameObject()};
    float uiScale = play.engine->ui().scaleFactor();
    // The tip card lies inside the screen, so a tip that fits it is seen whole.
    Box card = RectOf(*tipPanel);
    EXPECT_TRUE(card.lo.x >= 0 && card.lo.y >= 0 && card.hi.x <= options.screenSize.x && card.hi.y <= options.screenSize.y);
    int levels = static_cast<int>(play.controller->_ArrLevel.size());
    for (int lang : {1, 2})
        for (bool touchScreen : {true, false}) {
            play.engine->settings().SetInt(KeySave::Language, lang);
            play.engine->input().touchScreen = touchScreen;  // a computer's tip may be longer
            for (int n = 1; n <= levels; ++n) {
                std::string lead = std::string(lang == 1 ? "English" : "Turkish") +
                                   (touchScreen ? "" : " on a computer") + ", level " + std::to_string(n);
                std::string q = files->GetQuestion(n), t = files->GetTips(n);
                std::string why = Misfit(font, *play.ui->txt_Question, q, besideQuestion, uiScale);
                EXPECT_EQ(why, "") << lead << ", question: " << q;
                why = Misfit(font, *play.ui->txt_Tips, t, besideTip, uiScale);
                EXPECT_EQ(why, "") << lead << ", tip: " << t;
            }
        }
}

// The smallest phone screen the game is made for (320 x 568 pixels), the desktop window, the reference
// layout and a large phone.
INSTANTIATE_TEST_SUITE_P(Screens, TextFitTest, ::testing::Values(Screen{320, 568}, Screen{450, 800}, Screen{720, 1280}, Screen{1080, 1920}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

// The measure itself, on a box of a known size: a text one line too long, or a line under a button, is
// found.
TEST(TextFit, ATextTooLongOrUnderAButtonIsFound) {
    GlyphCache font;
    ASSERT_TRUE(font.Load(std::string(SIDETHINK_ASSET_DIR) + "/fonts/DejaVuSans.ttf"));
    PlayScene play;
    play.Load();
    play.Frames(1);
    play.ui->UI_OnShowTips();
    play.Frames(1);
    UiText& tip = *play.ui->txt_Tips;
    Object* icon = play.engine->Find("IconHint");
    float scale = play.engine->ui().scaleFactor();
    std::string words;
    while (Misfit(font, tip, words + " word", {}, scale).empty()) words += " word";
    EXPECT_NE(Misfit(font, tip, words + " word", {}, scale).find("px tall"), std::string::npos);
    EXPECT_EQ(Misfit(font, tip, "A short tip.", {icon}, scale), "");
    // Moved up onto the bulb, the same short tip lies under it.
    Vec3 at = tip.transform().position();
    Box bulb = RectOf(*icon);
    tip.transform().SetPosition({at.x, bulb.lo.y + 5, 0});
    EXPECT_EQ(Misfit(font, tip, "A short tip.", {icon}, scale), "line 1 lies under IconHint");
}

}  // namespace
