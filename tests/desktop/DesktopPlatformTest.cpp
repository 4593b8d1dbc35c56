// The desktop window under SDL's offscreen driver with Mesa's software GL: pictures checked by pixels,
// and the mouse and keyboard turned into touches and sensors.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "Offscreen.h"
#include "TestSupport.h"
#include "engine/platform/desktop/DesktopPlatform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollView.h"

using namespace st;
using testing_support::PlayScene;
using testing_support::WorldFinger;

namespace {

struct Rgb {
    int r, g, b;
};

struct DesktopTest : ::testing::Test {
    static constexpr int W = 450, H = 800;
    PlayScene play{EngineOptions{"", "", {W, H}}};
    DesktopPlatform platform;
    std::vector<uint8_t> pixels;

    void SetUp() override {
        ASSERT_TRUE(platform.Open(*play.engine, testing_support::OffscreenWindow(W, H))) << SDL_GetError();
        ASSERT_EQ(platform.width(), W);
    }
    // `whole`: the frame draws everything, not only what changed, so its draw counts are the scene's.
    void Shoot(const char* name, bool whole = false) {
        if (whole) platform.renderer().Invalidate();
        platform.Draw();
        platform.Capture(pixels);
        ASSERT_EQ(pixels.size(), size_t(W) * H * 4);
        // Kept for a look when a check fails.
        platform.SaveScreenshot(std::string(::testing::TempDir()) + "sidethink-" + name);
    }
    // A pixel by screen position (origin bottom left, as the engine counts).
    Rgb At(float x, float y) const {
        size_t row = size_t(H - 1 - int(y)), col = size_t(x);
        const uint8_t* p = &pixels[(row * W + col) * 4];
        return {p[0], p[1], p[2]};
    }
    bool IsBackground(Rgb c) const {
        Color bg = platform.renderer().clearColor;
        return std::abs(c.r - int(bg.r * 255)) < 3 && std::abs(c.g - int(bg.g * 255)) < 3 &&
               std::abs(c.b - int(bg.b * 255)) < 3;
    }
    // Near-white pixels inside a screen rectangle (the part of it on the screen).
    int WhiteIn(Vec2 lo, Vec2 hi) const {
        int n = 0;
        for (int y = std::max(0, int(lo.y)); y < std::min(H, int(hi.y)); ++y)
            for (int x = std::max(0, int(lo.x)); x < std::min(W, int(hi.x)); ++x) {
                Rgb c = At(float(x), float(y));
                n += c.r > 200 && c.g > 200 && c.b > 200;
            }
        return n;
    }
    // Pixels on a grid every `step` within `reach` of a screen point that differ from `before`, a shot of
    // the same size, by more than a faint shade.
    int ChangedAround(const std::vector<uint8_t>& before, Vec2 at, int reach, int step) const {
        int n = 0;
        for (int dy = -reach; dy <= reach; dy += step)
            for (int dx = -reach; dx <= reach; dx += step) {
                int x = int(at.x) + dx, y = int(at.y) + dy;
                if (x < 0 || y < 0 || x >= W || y >= H) continue;
                size_t i = (size_t(H - 1 - y) * W + size_t(x)) * 4;
                int d = 0;
                for (size_t k = 0; k < 3; ++k) d += std::abs(int(pixels[i + k]) - int(before[i + k]));
                n += d > 40;
            }
        return n;
    }
    // The play scene with a fixture level and its backdrop hidden, so what nothing covers reads as the
    // clear colour.
    void LoadPlay() {
        play.Load({"desktop/Level_Star.json"});
        if (Object* bg = play.engine->Find("Background")) bg->SetActive(false);
    }
    // The level's star at world (0, -2), 80 pixels per unit below the centre, as drawn now.
    static constexpr Vec2 kStar{225, 400 - 160};
    static bool IsStar(Rgb c) { return c.r > 200 && c.g > 150 && c.b < 120; }
    // The fixture level, shot once it has drawn; its star is there.
    Rgb LoadPlayWithStar(const char* shot) {
        LoadPlay();
        play.Frames(2);
        Shoot(shot);
        Rgb star = At(kStar.x, kStar.y);
        EXPECT_TRUE(IsStar(star));
        return star;
    }
    Vec2 Center(const char* name) {
        Object* o = play.engine->Find(name);
        EXPECT_NE(o, nullptr) << name;
        Vec2 lo, hi;
        o->GetComponent<UiRect>()->ScreenRect(lo, hi);
        return (lo + hi) * 0.5f;
    }
};

TEST_F(DesktopTest, PlayScreenShowsTheLevelLabelButtonsAndTheLevelWhereTheLayoutPutsThem) {
    LoadPlay();
    play.Frames(2);
    // Level 1's shipped question sits just below the label; these checks are about the label alone.
    play.ui->txt_Question->text.clear();
    Shoot("play.png");

    // "nº 1" in white inside its label, centred at the top.
    Object* label = play.engine->Find("TxtLevel");
    ASSERT_NE(label, nullptr);
    Vec2 lo, hi;
    label->GetComponent<UiRect>()->ScreenRect(lo, hi);
    EXPECT_GT(WhiteIn(lo, hi), 100);
    // Nothing white beside it, between the label and the corner buttons.
    EXPECT_EQ(WhiteIn({lo.x - 40, lo.y}, {lo.x - 2, hi.y}), 0);
    EXPECT_EQ(WhiteIn({hi.x + 2, lo.y}, {hi.x + 40, hi.y}), 0);
    // The middle of the label is where the text is: the left quarter of the box stays empty.
    EXPECT_EQ(WhiteIn(lo, {lo.x + (hi.x - lo.x) * 0.25f, hi.y}), 0);

    // Round buttons of the panel at their corners: coloured, not background.
    for (const char* name : {"BtnRestart", "BtnHome", "BtnHint", "BtnSkip"}) {
        Vec2 c = Center(name);
        EXPECT_FALSE(IsBackground(At(c.x, c.y))) << name;
    }
    // The level's star at world (0, -2): 80 pixels per unit below the centre.
    Rgb star = At(225, 400 - 160);
    EXPECT_GT(star.r, 200);
    EXPECT_GT(star.g, 150);
    EXPECT_LT(star.b, 120);
    EXPECT_TRUE(IsBackground(At(225, 450)));
}

TEST_F(DesktopTest, RightVerdictShowsTheEffectAndThenTheLevelCompletePanel) {
    LoadPlay();
    play.Frames(2);
    Vec2 panelSide{225 - 170, 400};  // inside the complete panel's left part, clear of its star and button
    Shoot("before.png");
    EXPECT_TRUE(IsBackground(At(panelSide.x, panelSide.y)));

    play.controller->EffectCheck(true, {0, 0}, true);
    play.Frames(3);
    Shoot("effect.png");
    EXPECT_FALSE(IsBackground(At(225, 400)));  // the right effect at the panel's origin
    EXPECT_TRUE(IsBackground(At(panelSide.x, panelSide.y)));

    play.Frames(40);
    ASSERT_TRUE(play.Shown(play.ui->_panelCompleteLv));
    Shoot("complete.png");
    Rgb c = At(panelSide.x, panelSide.y);
    EXPECT_GT(c.r, 240);  // the panel's cream
    EXPECT_GT(c.g, 230);
    EXPECT_GT(c.b, 200);
    Vec2 next = Center("Btn_Next");
    // The green button over the cream panel: a good part of its box is green.
    int green = 0;
    for (int dy = -40; dy <= 40; dy += 4)
        for (int dx = -40; dx <= 40; dx += 4) {
            Rgb p = At(next.x + float(dx), next.y + float(dy));
            green += p.g > p.r + 50 && p.g > p.b + 50;
        }
    EXPECT_GT(green, 21 * 21 / 3);

    // The level is dimmed around the card and covered under it: its star is gone.
    Rgb corner = At(10, 10), clear = At(10, 790);
    for (Rgb d : {corner, clear}) EXPECT_LT(d.r + d.g + d.b, 120);
    Rgb star = At(225, 400 - 160);
    EXPECT_FALSE(star.r > 200 && star.g > 150 && star.b < 120);
    // The words and the level number are written in ink on the card.
    for (const char* name : {"TxtComplete", "TxtCompleteLevel"}) {
        Object* o = play.engine->Find(name);
        ASSERT_NE(o, nullptr) << name;
        Vec2 lo, hi;
        o->GetComponent<UiRect>()->ScreenRect(lo, hi);
        int ink = 0;
        for (int y = int(lo.y); y < int(hi.y); y += 2)
            for (int x = int(lo.x); x < int(hi.x); x += 2) {
                Rgb p = At(float(x), float(y));
                ink += p.r < 140 && p.g < 140;
            }
        EXPECT_GT(ink, 20) << name;
    }
}

// A verdict right after a touch rings the touched object in the verdict's colour; the ring is gone a
// moment later.
TEST_F(DesktopTest, TheTouchedObjectIsRingedInTheVerdictsColour) {
    struct Case {
        bool right;
        const char* shot;
    } cases[] = {{true, "ring-right.png"}, {false, "ring-wrong.png"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.shot);
        LoadPlay();
        play.Frames(30);  // a second load comes in behind the cover, fingers held
        Vec2 star{225, 400 - 160};  // world (0, -2)
        // Pixels of the verdict's colour on a circle about the star, between its points and the ring.
        auto ringed = [&] {
            int n = 0;
            for (int k = 0; k < 72; ++k) {
                float a = static_cast<float>(k) * 3.14159265f / 36;
                for (float r = 34; r <= 54; r += 4) {
                    Rgb p = At(star.x + r * std::cos(a), star.y + r * std::sin(a));
                    n += c.right ? (p.g > p.r + 60 && p.g > p.b + 40) : (p.r > p.g + 80 && p.r > p.b + 40);
                }
            }
            return n;
        };
        Shoot("ring-before.png");
        int before = ringed();
        play.engine->input().FingerDown(0, star);
        play.Frames(1);
        play.engine->input().FingerUp(0);
        play.Frames(1);
        ASSERT_TRUE(play.controller->_curentObject);
        ASSERT_EQ(play.controller->_curentObject->name, "Star");
        play.controller->EffectCheck(c.right, {0, 0}, true);
        play.Frames(3);
        Shoot(c.shot);
        EXPECT_GT(ringed(), before + 40);
        if (c.right) continue;  // the complete panel comes next
        play.Frames(64);        // the ring, and the badge shown at the touch, are gone
        Shoot("ring-after.png");
        EXPECT_LT(ringed(), before + 10);
    }
}

// Level 14 is won by tapping its question: the tick shows over the question, where the finger was, not
// on the chest at the centre of the scene.
TEST_F(DesktopTest, TheBadgeOfLevel14ShowsOnTheQuestionThatWasTapped) {
    play.LoadTemplates({"Level_014"});
    play.Frames(30);  // in behind the cover, fingers held until it is up
    auto green = [&](Vec2 c) {
        int n = 0;
        for (int dy = -30; dy <= 30; dy += 3)
            for (int dx = -30; dx <= 30; dx += 3) {
                Rgb p = At(c.x + float(dx), c.y + float(dy));
                n += p.g > p.r + 60 && p.g > p.b + 40 && p.g > 150;
            }
        return n;
    };
    Vec2 question = Center("TxtQuestion"), middle{W / 2.f, H / 2.f};
    Shoot("l14-before.png");
    int atQuestion = green(question), atMiddle = green(middle);
    play.engine->input().FingerDown(0, question);
    play.Frames(1);
    play.engine->input().FingerUp(0);
    play.Frames(8);
    ASSERT_TRUE(play.controller->_checkComplete);
    Shoot("l14-badge.png");
    EXPECT_GT(green(question), atQuestion + 60);
    EXPECT_LE(green(middle), atMiddle + 5);
}

// Before the complete card, the payoff is seen: level 22's lamp glows once the wire ends are held, and
// level 35's family boards the toy boat and sails off, the card still to come.
TEST_F(DesktopTest, ThePayoffIsSeenBeforeTheCard) {
    struct Case {
        const char* level;
        std::function<void(PlayScene&)> solve;
        Vec2 where;  // world point the payoff changes
        float seconds;
    } cases[] = {
        {"Level_022",
         [](PlayScene& p) {
             WorldFinger{p, 0}.Down({-0.755f, -2.65f});
             WorldFinger{p, 1}.Down({0.755f, -2.65f});
         },
         {-0.87f, 0.02f},
         0.8f},
        {"Level_035",
         [](PlayScene& p) {
             WorldFinger f{p, 0};
             f.Down({0.3f, -0.8f});
             for (int i = 0; i < 30 && !p.controller->_checkComplete; ++i) {
                 p.engine->input().AddScroll(-0.2f);
                 p.Frames(1);
             }
         },
         {-0.9f, -2.5f},
         1.0f},  // the bank where the family stood
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.level);
        play.LoadTemplates({c.level});
        play.Frames(30);
        Shoot("payoff-before.png");
        std::vector<uint8_t> before = pixels;
        c.solve(play);
        ASSERT_TRUE(play.controller->_checkComplete);
        play.Frames(static_cast<int>(c.seconds * 60));
        ASSERT_FALSE(play.Shown(play.ui->_panelCompleteLv));
        Shoot((std::string("payoff-") + c.level + ".png").c_str());
        // Pixels that changed around the point: the glow, or the family gone from the bank.
        Vec3 s = play.engine->camera().WorldToScreenPoint({c.where.x, c.where.y, 0});
        int changed = ChangedAround(before, {s.x, s.y}, 30, 3);
        EXPECT_GT(changed, 21 * 21 / 3);
        play.engine->input().FingerUp(0);
        play.engine->input().FingerUp(1);
        play.Frames(90);
        EXPECT_TRUE(play.Shown(play.ui->_panelCompleteLv));
    }
}

// A tapped decoy rocks where it stands: its picture moves, and no wrong badge comes. Level 41's tree has a
// wobble of its own; level 11's hen gets the one every quiet picture gets; level 17's cat also says a word,
// in white on a dark plate above it.
TEST_F(DesktopTest, ATappedDecoyRocksWithNoWrongBadge) {
    struct Case {
        const char* level;
        const char* decoy;
        bool says;
    } cases[] = {{"Level_041", "Tree", false}, {"Level_011", "HenLeft", false}, {"Level_017", "Cat", true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.level);
        play.LoadTemplates({c.level});
        play.Frames(30);
        Object* decoy = play.engine->Find(c.decoy);
        ASSERT_NE(decoy, nullptr);
        Bounds b = decoy->GetComponent<SpriteRenderer>()->bounds();
        Vec3 s = play.engine->camera().WorldToScreenPoint({b.center().x, b.center().y, 0});
        Vec3 top = play.engine->camera().WorldToScreenPoint({b.center().x, b.max.y, 0});
        Shoot("decoy-before.png");
        std::vector<uint8_t> before = pixels;
        Vec2 above{s.x, top.y + 60};
        int whiteBefore = WhiteIn(above - Vec2{100, 25}, above + Vec2{100, 25});
        // The wrong badge's red about the picture (a hen's comb is red too: only more of it counts).
        auto red = [&] {
            int n = 0;
            for (int dy = -40; dy <= 40; dy += 2)
                for (int dx = -40; dx <= 40; dx += 2) {
                    Rgb p = At(std::clamp(s.x + float(dx), 0.f, W - 1.f),
                               std::clamp(s.y + float(dy), 0.f, H - 1.f));
                    n += p.r > p.g + 80 && p.r > p.b + 80;
                }
            return n;
        };
        int redBefore = red();
        WorldFinger{play}.Tap(b.center());
        play.Frames(3);
        Shoot((std::string("decoy-") + c.level + ".png").c_str());
        int changed = ChangedAround(before, {s.x, s.y}, 40, 2);
        EXPECT_GT(changed, 40);
        EXPECT_LE(red(), redBefore + 20);
        EXPECT_EQ(play.controller->wrongVerdicts, 0);
        EXPECT_EQ(play.Count("EffectWrong(Clone)"), 0);
        play.Frames(12);  // the line has popped up
        Shoot((std::string("decoy-says-") + c.level + ".png").c_str());
        int white = WhiteIn(above - Vec2{100, 25}, above + Vec2{100, 25});
        if (c.says)
            EXPECT_GT(white, whiteBefore + 60);
        else
            EXPECT_LT(white, whiteBefore + 10);
    }
}

// The screen's own words read on the palest scenes: the key count on level 50's snow and level 34's
// pavement, the level number and the question over level 63's pale sky and wall, and the question over
// a white cloud of level 33 dragged up under it. The brightest pixels of a label (its white glyphs) stand
// out from its middle one (what lies behind them) by at least the contrast large text needs.
TEST_F(DesktopTest, TheScreensOwnWordsStandOutOnThePalestScenes) {
    struct Case {
        const char* level;
        const char* label;
        std::function<void(DesktopTest&)> before;  // what the player did first, if anything
    } cases[] = {
        {"Level_050", "TxtKey", nullptr},
        {"Level_034", "TxtKey", nullptr},
        {"Level_063", "TxtLevel", nullptr},
        {"Level_063", "TxtQuestion", nullptr},
        {"Level_033", "TxtQuestion",
         [](DesktopTest& t) {
             // A finger drags the left cloud up until it lies under the middle of the question.
             Vec2 q = t.Center("TxtQuestion");
             Vec3 to = t.play.engine->camera().ScreenToWorldPoint({q.x, q.y, 10});
             Object* cloud = t.play.engine->Find("CloudLeft");
             ASSERT_NE(cloud, nullptr);
             Vec2 from = cloud->transform.position().xy();
             WorldFinger f{t.play};
             f.Down(from);
             for (int i = 1; i <= 20; ++i) f.Move(from + (to.xy() - from) * (float(i) / 20));
             f.Up();
             ASSERT_LT(std::abs(cloud->transform.position().y - to.y), 0.3f);
         }},
    };
    auto luminance = [](Rgb c) {
        auto lin = [](int v) {
            float f = float(v) / 255;
            return f <= 0.03928f ? f / 12.92f : std::pow((f + 0.055f) / 1.055f, 2.4f);
        };
        return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + c.label);
        play.LoadTemplates({c.level});
        play.Frames(30);  // in behind the cover
        if (c.before) c.before(*this);
        play.Frames(2);
        Shoot((std::string("words-") + c.level + "-" + c.label + ".png").c_str());
        Object* label = play.engine->Find(c.label);
        ASSERT_NE(label, nullptr);
        ASSERT_FALSE(label->GetComponent<UiText>()->text.empty());
        Vec2 lo, hi;
        label->GetComponent<UiRect>()->ScreenRect(lo, hi);
        std::vector<float> l;
        for (int y = std::max(0, int(lo.y)); y < std::min(H, int(hi.y)); ++y)
            for (int x = std::max(0, int(lo.x)); x < std::min(W, int(hi.x)); ++x)
                l.push_back(luminance(At(float(x), float(y))));
        ASSERT_GT(l.size(), 100u);
        std::sort(l.begin(), l.end());
        float glyphs = l[l.size() * 99 / 100], ground = l[l.size() / 2];
        EXPECT_GT(glyphs, 0.8f);  // the words are still white
        EXPECT_GE((glyphs + 0.05f) / (ground + 0.05f), 3.0f) << "glyphs " << glyphs << ", ground " << ground;
    }
}

// Half way through its entrance the card is smaller than at rest: it moves in.
TEST_F(DesktopTest, TheCompletePanelComesInWithMotion) {
    LoadPlay();
    play.Frames(2);
    play.controller->EffectCheck(true, {0, 0}, true);
    play.Frames(31);  // the panel is shown and its entrance has begun
    ASSERT_TRUE(play.Shown(play.ui->_panelCompleteLv));
    Shoot("entering.png");
    auto creamRow = [&](float y) {
        int n = 0;
        for (int x = 0; x < W; ++x) {
            Rgb p = At(float(x), y);
            n += p.r > 240 && p.g > 230 && p.b > 200;
        }
        return n;
    };
    int entering = creamRow(400);
    play.Frames(40);
    Shoot("rested.png");
    int rested = creamRow(400);
    EXPECT_GT(rested, 300);
    EXPECT_LT(entering, rested - 40);
}

TEST_F(DesktopTest, TheNineSlicedCompletePanelDrawsItsMiddleUnblendedAndLooksTheSame) {
    LoadPlay();
    play.Frames(2);
    play.controller->EffectCheck(true, {0, 0}, true);
    play.Frames(80);  // at rest
    ASSERT_TRUE(play.Shown(play.ui->_panelCompleteLv));
    auto* card = play.engine->Find("Card")->GetComponent<UiImage>();
    ASSERT_GT(card->border, 0);
    platform.renderer().leaveOutCovered = false;  // the draws of one pass over the screen
    Shoot("sliced.png", true);
    int slicedOpaque = platform.renderer().stats().opaqueDraws;
    int slicedDraws = platform.renderer().stats().drawCalls;
    std::vector<uint8_t> sliced = pixels;
    card->border = 0;  // one quad with see-through corners: blended whole
    Shoot("whole.png", true);
    int wholeOpaque = platform.renderer().stats().opaqueDraws;
    EXPECT_EQ(slicedOpaque, wholeOpaque + 1);
    // The rim and what lies over it share one blended draw: the cut costs the middle's draw alone.
    EXPECT_EQ(slicedDraws, platform.renderer().stats().drawCalls + 1);
    // Inside the rim the two draw the same: the cut does not show.
    Vec2 lo, hi;
    card->gameObject().GetComponent<UiRect>()->ScreenRect(lo, hi);
    float rim = 77 * play.engine->ui().scaleFactor() + 2;
    int off = 0;
    for (int y = int(lo.y + rim); y < int(hi.y - rim); ++y)
        for (int x = int(lo.x + rim); x < int(hi.x - rim); ++x) {
            size_t i = (size_t(H - 1 - y) * W + size_t(x)) * 4;
            for (int k = 0; k < 3; ++k) off += std::abs(int(sliced[i + k]) - int(pixels[i + k])) > 2;
        }
    EXPECT_EQ(off, 0);
}

TEST_F(DesktopTest, ANewScreenComesInFromBehindACover) {
    LoadPlayWithStar("level.png");
    play.controller->Btn_Reload();
    play.SceneIn();  // the scene has changed: the cover is up
    if (Object* bg = play.engine->Find("Background")) bg->SetActive(false);
    Shoot("cover.png");
    Rgb covered = At(225, 400 - 160);
    EXPECT_LT(covered.r + covered.g + covered.b, 200);  // the cover's ink over everything
    Rgb top = At(225, 780);
    EXPECT_LT(top.r + top.g + top.b, 200);
    play.Frames(30);
    Shoot("uncovered.png");
    EXPECT_FALSE(play.engine->Find("Cover"));
    EXPECT_GT(WhiteIn({0, 700}, {W, 800}), 100);  // the label and the buttons show again
}

// Before the next screen comes in, the old one fades out under the cover: early on the level's star is
// dimmed but still there, later darker, and all the while the old scene is the one drawn.
TEST_F(DesktopTest, TheOldScreenFadesOutBeforeTheNextComesIn) {
    Rgb star = LoadPlayWithStar("before-out.png");
    Object* levelObject = play.controller->_objectLevel.get();
    play.controller->Btn_Reload();
    play.Frames(3);  // a third of the way out
    ASSERT_NE(play.engine->sceneAsked(), nullptr);
    ASSERT_EQ(play.controller->_objectLevel.get(), levelObject);  // still the old scene
    Shoot("going-out.png");
    Rgb early = At(225, 400 - 160);
    EXPECT_LT(early.r + early.g + early.b, star.r + star.g + star.b - 80);  // dimmer
    EXPECT_GT(early.r, early.b + 40);  // still a yellow star, not the cover alone
    play.Frames(4);
    ASSERT_NE(play.engine->sceneAsked(), nullptr);
    ASSERT_EQ(play.controller->_objectLevel.get(), levelObject);
    Shoot("nearly-out.png");
    Rgb late = At(225, 400 - 160);
    EXPECT_LT(late.r + late.g + late.b, early.r + early.g + early.b - 60);  // darker still
    Ref<Object> oldLevel = levelObject;
    play.SceneIn();
    EXPECT_FALSE(oldLevel);  // the new scene once the old is out
    ASSERT_TRUE(GameControllers::Instance);
    EXPECT_TRUE(GameControllers::Instance->_objectLevel);
}

TEST_F(DesktopTest, TheMenuShowsWonOpenAndLockedLevelsInTheirOwnColours) {
    play.engine->settings().SetInt("levelWin", 2);
    ASSERT_TRUE(play.engine->LoadSceneNow("Menu"));
    play.Frames(2);
    Shoot("menu.png");
    // A spot of each tile's face, clear of its number and icon.
    auto Face = [&](const char* name) {
        Object* o = play.engine->Find(name);
        EXPECT_NE(o, nullptr) << name;
        Vec2 lo, hi;
        o->GetComponent<UiRect>()->ScreenRect(lo, hi);
        return At(lo.x + (hi.x - lo.x) * 0.15f, lo.y + (hi.y - lo.y) * 0.55f);
    };
    Rgb won = Face("Level0"), open = Face("Level2"), locked = Face("Level3");
    EXPECT_TRUE(won.g > won.r + 50 && won.g > won.b + 50) << won.r << " " << won.g << " " << won.b;
    EXPECT_TRUE(open.b > open.g + 50 && open.r > open.g + 20) << open.r << " " << open.g << " " << open.b;
    EXPECT_TRUE(std::abs(locked.r - locked.g) < 30 && std::abs(locked.b - locked.g) < 50 && locked.g > 130)
        << locked.r << " " << locked.g << " " << locked.b;
}

// Items of one texture share a draw call across others only where that cannot change a pixel.
TEST_F(DesktopTest, SharedTextureItemsMergeAcrossOthersOnlyWhereNothingOverlaps) {
    struct Case {
        const char* name;
        Vec2 lastMin;  // the third item: plain green, after a dot between it and the plain red first
        int drawCalls;
        Rgb atOverlap;  // at (105, 105): inside the dot, and inside the green when it overlaps
    };
    const Case cases[] = {
        {"apart: the green joins the red's call", {300, 300}, 2, {255, 255, 255}},
        {"over the dot: it stays after it", {95, 95}, 3, {0, 255, 0}},
    };
    platform.renderer().plainFirstFrame = false;  // the plan from the first frame on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        list.AddQuad({10, 10}, {50, 50}, {1, 0, 0, 1});
        list.AddQuad({90, 90}, {120, 120}, {1, 1, 1, 1}, kDotTexture);
        list.AddQuad(c.lastMin, c.lastMin + Vec2{40, 40}, {0, 1, 0, 1});
        platform.renderer().Draw(list, W, H);
        EXPECT_EQ(platform.renderer().drawCalls(), c.drawCalls);
        platform.Capture(pixels);
        Rgb red = At(30, 30), mid = At(105, 105), green = At(c.lastMin.x + 5, c.lastMin.y + 5);
        EXPECT_EQ(red.r, 255);
        EXPECT_EQ(red.g, 0);
        EXPECT_EQ(mid.r, c.atOverlap.r);
        EXPECT_EQ(mid.g, c.atOverlap.g);
        EXPECT_EQ(green.g, 255);
        EXPECT_EQ(green.r, 0);
    }
}

// The vertex stream starts small and grows with the frames that need more; a frame past one draw call's
// worth of quads is split. Every quad of every frame lands, and nothing of a bigger frame before stays.
TEST_F(DesktopTest, FramesOfManyQuadsDrawEveryOne) {
    constexpr int kPitch = 3, kPerRow = W / kPitch;
    for (int count : {10, 1500, 9000, 40}) {
        SCOPED_TRACE(count);
        DrawList list;
        for (int i = 0; i < count; ++i) {
            Vec2 at{float(i % kPerRow * kPitch), float(i / kPerRow * kPitch)};
            list.AddQuad(at, at + Vec2{2, 2}, {1, 1, 1, 1});
        }
        platform.renderer().Draw(list, W, H);
        platform.Capture(pixels);
        int drawn = 0, stray = 0;
        for (int y = 0; y + kPitch <= H; y += kPitch)
            for (int x = 0; x + kPitch <= W; x += kPitch) {
                bool white = At(float(x + 1), float(y + 1)).r == 255;
                bool wanted = y / kPitch * kPerRow + x / kPitch < count;
                drawn += white && wanted;
                stray += white && !wanted;
            }
        EXPECT_EQ(drawn, count);
        EXPECT_EQ(stray, 0);
    }
}

// The screens that show a full-screen background draw it unblended with no clear under it, a large
// see-through rectangle over them goes into the draws under it, what lies outside its clip is left out
// and the rest merges: the picture is the one the list draws batch by batch.
TEST_F(DesktopTest, FullScreenLayersDrawOnceWithTheSamePicture) {
    struct Case {
        const char* name;
        std::function<void()> open;
        int tintsFolded;
    };
    const Case cases[] = {
        {"menu: the level list's see-through panel",
         [&] {
             ASSERT_TRUE(play.engine->LoadSceneNow("Menu"));
             play.Frames(40);
         },
         1},
        {"menu as it opens: the panel under the fading cover",
         [&] {
             ASSERT_TRUE(play.engine->LoadSceneNow("Menu"));
             play.Frames(8);
             ASSERT_NE(play.engine->Find("Cover"), nullptr);
         },
         2},
        {"menu scrolled part way: rows cut by the list's edges, the rating prompt's shade over it",
         [&] {
             ASSERT_TRUE(play.engine->LoadSceneNow("Menu"));
             play.Frames(120);
             Object* list = play.engine->Find("LevelScroll");
             ASSERT_NE(list, nullptr);
             list->GetComponent<UiScrollView>()->SetNormalizedPosition(0.37f);
             play.Frames(2);
         },
         2},
        {"play screen",
         [&] {
             play.Load({"desktop/Level_Star.json"});
             play.Frames(40);
         },
         0},
        {"play screen as it opens, under the cover",
         [&] {
             play.Load({"desktop/Level_Star.json"});
             play.Frames(8);
             ASSERT_NE(play.engine->Find("Cover"), nullptr);
         },
         1},
        {"complete panel: the dim over the level",
         [&] {
             play.Load({"desktop/Level_Star.json"});
             play.Frames(2);
             play.controller->EffectCheck(true, {0, 0}, true);
             play.Frames(70);
             ASSERT_TRUE(play.Shown(play.ui->_panelCompleteLv));
         },
         1},
    };
    GlRenderer& r = platform.renderer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        // The plan's own draws, in one pass; then the same with what opaque pictures cover left out.
        r.leaveOutCovered = false;
        Shoot("planned.png", true);
        GlRenderer::FrameStats folded = r.stats();
        std::vector<uint8_t> once = pixels;
        r.leaveOutCovered = true;
        Shoot("covered-left-out.png", true);
        std::vector<uint8_t> leftOut = pixels;
        const int pieces = r.planned().pieces;
        r.asListed = true;
        Shoot("as-listed.png");
        GlRenderer::FrameStats layered = r.stats();
        r.asListed = false;
        EXPECT_FALSE(folded.cleared);
        EXPECT_GE(folded.opaqueDraws, 1);
        EXPECT_EQ(folded.tintsFolded, c.tintsFolded);
        EXPECT_EQ(layered.tintsFolded, 0);
        EXPECT_TRUE(layered.cleared);
        EXPECT_LT(folded.drawCalls, layered.drawCalls);
        for (const auto* picture : {&once, &leftOut}) {
            int off = 0, worst = 0;
            for (size_t i = 0; i < picture->size(); ++i) {
                int d = std::abs(int((*picture)[i]) - int(pixels[i]));
                worst = std::max(worst, d);
                // Drawn layer by layer, each see-through layer rounds to 8 bits before the next: a few
                // steps apart where several stack, far from the tens a misplaced tint or draw would make.
                off += d > 3;
            }
            EXPECT_EQ(off, 0) << (picture == &once ? "one pass" : "covered left out") << ", worst " << worst;
        }
        // Leaving out what is covered changes no pixel at all, holes cut in what lies under opaque
        // pictures (the menu's tiles, the panel, buttons) included.
        EXPECT_EQ(leftOut, once);
        EXPECT_GT(pieces, 0);
    }
}

// The offscreen drawable keeps its pixels, so a frame draws again only where its list changed. Every frame of
// screens that move, fade and scroll must then look as the same frame drawn whole.
TEST_F(DesktopTest, AFrameDrawnWhereItChangedLooksAsTheWholeFrame) {
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<void(int)> step;  // before frame i
        int frames;
        int minCut;  // frames at least that drew only what changed
    };
    Object* star = nullptr;
    const Case cases[] = {
        {"menu coming in and idling", [&] { ASSERT_TRUE(play.engine->LoadSceneNow("Menu")); }, [](int) {}, 48, 24},
        {"menu scrolled a little each frame",
         [&] {
             ASSERT_TRUE(play.engine->LoadSceneNow("Menu"));
             play.Frames(40);
         },
         [&](int i) {
             Object* list = play.engine->Find("LevelScroll");
             ASSERT_NE(list, nullptr);
             list->GetComponent<UiScrollView>()->SetNormalizedPosition(1 - 0.02f * float(i));
         },
         20, 0},  // the list moves as a whole: whole frames
        {"play screen with an object carried across it and back under the buttons",
         [&] {
             play.Load({"desktop/Level_Star.json"});
             play.Frames(30);
             star = play.engine->Find("Star");
             ASSERT_NE(star, nullptr);
         },
         [&](int i) {
             Vec3 p = star->transform.localPosition();
             star->transform.SetLocalPosition({-2.5f + 0.2f * float(i % 20), p.y + (i < 20 ? 0.2f : -0.15f), p.z});
         },
         32, 16},
        {"right answer to the complete panel",
         [&] {
             play.Load({"desktop/Level_Star.json"});
             play.Frames(30);
             play.controller->EffectCheck(true, {0, 0}, true);
         },
         [](int) {}, 64, 3},  // the level dims and the panel slides in: whole until it rests
    };
    GlRenderer& r = platform.renderer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        if (HasFatalFailure()) return;
        int cut = 0;
        for (int i = 0; i < c.frames; ++i) {
            c.step(i);
            if (HasFatalFailure()) return;
            play.Frames(1);
            cut += !r.stats().whole;
            if (!r.stats().whole) {
                EXPECT_LT(r.stats().pixelsDrawn, long(W) * H);
            }
            platform.Capture(pixels);
            std::vector<uint8_t> part = pixels;
            r.Invalidate();
            platform.Draw();
            platform.Capture(pixels);
            int off = 0, worst = 0;
            for (size_t k = 0; k < part.size(); ++k) {
                int d = std::abs(int(part[k]) - int(pixels[k]));
                worst = std::max(worst, d);
                off += d > 1;
            }
            ASSERT_EQ(off, 0) << "frame " << i << ", worst " << worst;
        }
        EXPECT_GE(cut, c.minCut);
    }
}

// The run's first picture is drawn with the plain program alone, everything blended and no tint folded, so
// that a software GL builds only that program's shader variants before it is shown; it is still merged, and
// the backdrop hides the clear. It looks as the list drawn layer by layer. The next frames are planned.
TEST_F(DesktopTest, TheFirstFrameIsDrawnBlendedWithOneProgramAndTheNextAsPlanned) {
    GlRenderer& r = platform.renderer();
    ASSERT_TRUE(play.engine->LoadSceneNow("Menu"));
    play.Frames(1);
    EXPECT_EQ(r.stats().tintsFolded, 0);
    EXPECT_FALSE(r.stats().cleared);
    EXPECT_EQ(r.stats().opaqueDraws, 0);
    platform.Capture(pixels);
    std::vector<uint8_t> first = pixels;
    r.asListed = true;
    Shoot("first-as-listed.png");
    r.asListed = false;
    int off = 0;
    for (size_t i = 0; i < first.size(); ++i) off += std::abs(int(first[i]) - int(pixels[i])) > 3;
    EXPECT_EQ(off, 0);
    Shoot("second.png", true);
    EXPECT_GE(r.stats().tintsFolded, 1);
    EXPECT_GE(r.stats().opaqueDraws, 1);
    EXPECT_FALSE(r.stats().cleared);
}

// A canvas that goes on showing its last picture needs nothing drawn for a frame that changes nothing, even
// when it keeps no pixels to draw over: any change draws the whole frame.
TEST_F(DesktopTest, AnUnchangedFrameDrawsNothingWhereTheLastPictureStays) {
    GlRenderer& r = platform.renderer();
    r.keepsLastPicture = true;
    r.bufferAge = 0;
    r.plainFirstFrame = false;
    struct Case {
        const char* name;
        Vec2 greenAt;
        bool drawn;
    };
    const Case cases[] = {
        {"first frame", {100, 100}, true},
        {"the same again", {100, 100}, false},
        {"the same again, once more", {100, 100}, false},
        {"the green square moved", {140, 100}, true},
        {"still again", {140, 100}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        list.Build(*play.engine);  // the screen's size, and the scene as it stands
        list.AddQuad({0, 0}, {float(W), float(H)}, {0.2f, 0.2f, 0.3f, 1});
        list.AddQuad(c.greenAt, c.greenAt + Vec2{40, 40}, {0, 1, 0, 1});
        r.Draw(list, W, H);
        EXPECT_EQ(r.stats().drawCalls > 0, c.drawn);
        EXPECT_EQ(r.stats().pixelsDrawn, c.drawn ? long(W) * H : 0);
        platform.Capture(pixels);
        EXPECT_EQ(At(c.greenAt.x + 20, c.greenAt.y + 20).g, 255);
    }
}

TEST_F(DesktopTest, ResizingRelaysTheScreenAndFramesStillDraw) {
    play.Load({"desktop/Level_Star.json"});
    play.Frames(1);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 600, 600);
    platform.HandleEvent(e);
    EXPECT_EQ(play.engine->screenSize(), (Vec2{600, 600}));
    // The world box stays in view: the camera shows more sideways.
    EXPECT_FLOAT_EQ(play.engine->camera().halfHeight(), 5);
    Vec2 lo, hi;
    play.engine->Find("BtnHome")->GetComponent<UiRect>()->ScreenRect(lo, hi);
    EXPECT_GT(hi.x, 550);  // the corner button moved to the new corner
    play.Frames(1);
    platform.Draw();
}

// A window uncovered, shown or restored has lost its pixels: its next frame is drawn whole though nothing in
// it changed.
TEST_F(DesktopTest, AnExposedWindowDrawsItsNextFrameWhole) {
    play.Load({"desktop/Level_Star.json"});
    play.Frames(40);
    for (Uint8 event : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED}) {
        SCOPED_TRACE(int(event));
        platform.Draw();
        platform.Draw();
        ASSERT_FALSE(platform.renderer().stats().whole) << "the same frame again";
        EXPECT_EQ(platform.renderer().stats().pixelsDrawn, 0);
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        platform.HandleEvent(e);
        platform.Draw();
        EXPECT_TRUE(platform.renderer().stats().whole);
    }
}

// ---- input ----

SDL_Event Mouse(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y;
    } else {
        e.button.button = button, e.button.x = x, e.button.y = y;
    }
    return e;
}
SDL_Event KeyEvent(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    return e;
}

struct DesktopInputTest : DesktopTest {
    st::Input& in() { return play.engine->input(); }
    void Frame() {
        platform.PumpEvents();
        in().BeginFrame();
    }
};

TEST_F(DesktopInputTest, MouseIsFingerZeroWithYUpAndRightClickPinsASecondFinger) {
    platform.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 700));
    Frame();
    ASSERT_EQ(in().touchCount(), 1);
    EXPECT_EQ(in().touches()[0].fingerId, 0);
    EXPECT_NEAR(in().touches()[0].position.x, 100.5f, 0.01f);
    EXPECT_NEAR(in().touches()[0].position.y, 99.5f, 0.01f);  // 800 - 700.5
    EXPECT_TRUE(in().pointerPressed());

    platform.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 300, 400));
    Frame();
    ASSERT_EQ(in().touchCount(), 2);
    EXPECT_TRUE(platform.pinned());
    EXPECT_EQ(in().touches()[1].fingerId, kPinnedFinger);

    // Moving the mouse moves finger 0 only; the pin stays.
    platform.HandleEvent(Mouse(SDL_MOUSEMOTION, 0, 150, 650));
    Frame();
    EXPECT_NEAR(in().touches()[0].position.x, 150.5f, 0.01f);
    EXPECT_NEAR(in().touches()[1].position.x, 300.5f, 0.01f);
    EXPECT_EQ(in().touches()[1].phase, TouchPhase::Stationary);
    platform.Draw();
    bool dot = false;
    for (auto& d : platform.drawList().items()) dot = dot || d.texture == kDotTexture;
    EXPECT_TRUE(dot);  // the pin is drawn

    platform.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 0));
    platform.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 150, 650));
    Frame();
    EXPECT_FALSE(platform.pinned());
    ASSERT_EQ(in().touchCount(), 2);
    EXPECT_EQ(in().touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(in().touches()[1].phase, TouchPhase::Ended);
    EXPECT_TRUE(in().pointerReleased());
    Frame();
    EXPECT_EQ(in().touchCount(), 0);

    // Motion without a button is no touch.
    platform.HandleEvent(Mouse(SDL_MOUSEMOTION, 0, 10, 10));
    Frame();
    EXPECT_EQ(in().touchCount(), 0);
}

TEST_F(DesktopInputTest, RealFingersGetIdsFrom100AndTheWheelScrolls) {
    // The offscreen window has no touch device: a computer's mouse, until a real finger comes.
    EXPECT_FALSE(in().touchScreen);
    platform.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 700));
    platform.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 700));
    Frame();
    Frame();
    EXPECT_FALSE(in().touchScreen);
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 77777;
    e.tfinger.x = 0.5f, e.tfinger.y = 0.25f;
    platform.HandleEvent(e);
    e.tfinger.fingerId = 5;
    platform.HandleEvent(e);
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.y = 2;
    platform.HandleEvent(w);
    Frame();
    EXPECT_TRUE(in().touchScreen);
    ASSERT_EQ(in().touchCount(), 2);
    EXPECT_EQ(in().touches()[0].fingerId, 100);
    EXPECT_EQ(in().touches()[1].fingerId, 101);
    EXPECT_NEAR(in().touches()[0].position.x, 225, 0.01f);
    EXPECT_NEAR(in().touches()[0].position.y, 600, 0.01f);
    EXPECT_FLOAT_EQ(in().scroll(), 2);
    e.type = SDL_FINGERUP;
    e.tfinger.fingerId = 77777;
    platform.HandleEvent(e);
    Frame();
    EXPECT_EQ(in().touches()[0].phase, TouchPhase::Ended);
    // The freed id is used again by the next finger.
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 9;
    platform.HandleEvent(e);
    Frame();
    EXPECT_EQ(in().touches().back().fingerId, 100);
}

TEST_F(DesktopInputTest, KeysSetOrientationShakeBackAndTheOverlay) {
    struct Case {
        SDL_Keycode key;
        DeviceOrientation o;
    } cases[] = {{SDLK_1, DeviceOrientation::Portrait},      {SDLK_2, DeviceOrientation::PortraitUpsideDown},
                 {SDLK_3, DeviceOrientation::LandscapeLeft}, {SDLK_4, DeviceOrientation::LandscapeRight},
                 {SDLK_5, DeviceOrientation::FaceUp},        {SDLK_6, DeviceOrientation::FaceDown}};
    for (auto& c : cases) {
        platform.HandleEvent(KeyEvent(c.key));
        Frame();
        EXPECT_EQ(in().orientation(), c.o) << OrientationName(c.o);
        EXPECT_EQ(in().acceleration(), GravityFor(c.o)) << OrientationName(c.o);
        EXPECT_EQ(platform.badgeOrientation(), c.o);
    }
    platform.HandleEvent(KeyEvent(SDLK_1));
    Frame();
    Vec3 rest = in().acceleration();
    platform.HandleEvent(KeyEvent(SDLK_s));
    float maxJolt = 0;
    for (int i = 0; i < 6; ++i) {
        Frame();
        maxJolt = std::max(maxJolt, (in().acceleration() - rest).Length());
    }
    EXPECT_GT(maxJolt, 2);
    EXPECT_EQ(in().acceleration(), rest);  // back at rest after the jolt

    platform.HandleEvent(KeyEvent(SDLK_ESCAPE));
    Frame();
    EXPECT_TRUE(in().KeyPressed(Key::Escape));
    EXPECT_FALSE(platform.overlay().shown);
    platform.HandleEvent(KeyEvent(SDLK_F3));
    EXPECT_TRUE(platform.overlay().shown);
    platform.HandleEvent(KeyEvent(SDLK_F3));
    EXPECT_FALSE(platform.overlay().shown);

    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    std::strcpy(t.text.text, "\xC4\x9F");
    platform.HandleEvent(t);
    Frame();
    EXPECT_EQ(in().text(), "\xC4\x9F");
}

TEST_F(DesktopInputTest, WhileAFieldHasTheKeyboardDigitsAndSAreNotTurnsOrShakes) {
    auto* field = play.engine->CreateObject("Field")->AddComponent<UiInputField>();
    Frame();
    field->Focus();
    Vec3 rest = in().acceleration();
    for (SDL_Keycode k : {SDLK_3, SDLK_s}) {
        platform.HandleEvent(KeyEvent(k));
        for (int i = 0; i < 3; ++i) Frame();
        EXPECT_EQ(in().acceleration(), rest);
        EXPECT_EQ(in().orientation(), DeviceOrientation::Portrait);
    }
    field->Blur();
    platform.HandleEvent(KeyEvent(SDLK_3));
    Frame();
    EXPECT_EQ(in().orientation(), DeviceOrientation::LandscapeLeft);
}

}  // namespace
