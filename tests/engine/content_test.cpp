// Loading scenes and templates from data, with errors that name the file, the object and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/data/Resources.h"
#include "engine/render/SpriteRenderer.h"

using namespace st;
using testing_support::Fixture;

namespace {

// Feeds the content loader fixture files, JSON built in place and names looked up through the
// engine, then checks both the objects that come out and what is reported when loading fails.
// Every ContentTest case has an Engine of its own, and SetUp registers the game classes first,
// because the data names components by class. LoadFile and LoadText report bad data by throwing
// ContentError, while LoadSceneNow and Template log the name and return false or null. The
// ResourcesTest cases need no engine: one asks only about names, the other reads from a temporary
// folder it builds and removes.
struct ContentTest : ::testing::Test {
    void SetUp() override { RegisterGameClasses(); }
    Engine engine;
};

TEST_F(ContentTest, ReadsObjectsBlocksAndReferences) {
    Object* root = engine.content().LoadFile(Fixture("content/good.json"))[0];
    EXPECT_TRUE(root->isPrototype());
    EXPECT_EQ(root->transform.localPosition(), (Vec3{1, 2, 0}));
    EXPECT_NEAR(root->transform.localEulerAngles().z, 90, 1e-4);
    EXPECT_EQ(root->transform.localScale(), (Vec3{2, 2, 1}));
    EXPECT_EQ(root->layer, 3);
    Object* lid = &root->transform.GetChild(0)->gameObject();
    EXPECT_FALSE(lid->activeSelf());
    // The reference must resolve to the very child in this loaded tree, so addresses are compared;
    // an equal copy would not do.
    EXPECT_EQ(root->GetComponent<ShowHide>()->target.get(), lid);
    auto* sr = lid->GetComponent<SpriteRenderer>();
    ASSERT_NE(sr, nullptr);
    EXPECT_EQ(sr->sprite->name, "star");
    EXPECT_EQ(sr->sortingLayerID(), -7);
    EXPECT_EQ(sr->sortingOrder, 4);
    // The alpha comes from an 8-bit value, 128 of 255 or about 0.502, hence the tolerance.
    EXPECT_NEAR(sr->color.a, 128 / 255.f, 1e-4);
}

// Each fixture is expected to fail in one way. The expected parts are searched for separately, so
// the wording between them may change, but file, object path and field must all stay in the
// message.
TEST_F(ContentTest, BadDataNamesTheFileTheObjectAndTheField) {
    struct Case {
        const char* file;
        std::vector<std::string> parts;
    } cases[] = {
        {"unknown_component", {"unknown_component.json", "object \"Root/Dog\"", "Flyer"}},
        {"unknown_field", {"unknown_field.json", "object \"Root/Fx\"", "field \"AutoDestroy.tiem\"", "unknown field"}},
        {"wrong_type", {"wrong_type.json", "object \"Root/Fx\"", "field \"AutoDestroy.time\"", "expected a number"}},
        {"unresolved_reference", {"unresolved_reference.json", "object \"Root/Box\"", "ShowHide.target", "@Nowhere/Lid"}},
        {"missing_sprite", {"missing_sprite.json", "object \"Root/Bone\"", "sprite.image", "no_such_picture"}},
        {"bad_binding", {"bad_binding.json", "object \"Root/Btn\"", "button.onClick", "Explode"}},
        {"not_json", {"not_json.json", "not valid JSON"}},
    };
    for (auto& c : cases) {
        try {
            engine.content().LoadFile(Fixture(std::string("content/") + c.file + ".json"));
            // Reached only when nothing was thrown. It records the failure without leaving the
            // loop, so the remaining files are still tried.
            ADD_FAILURE() << c.file << " loaded";
        } catch (const ContentError& e) {
            for (auto& p : c.parts) EXPECT_NE(std::string(e.what()).find(p), std::string::npos) << e.what() << " | " << p;
        }
    }
}

// The values sit just past a limit or far beyond it: 4294967297 is 2^32 + 1, -2147483649 is one
// below the smallest 32-bit int, and -1e39 fits a double but not a float. A plain cast would let
// some of them through as other numbers.
TEST_F(ContentTest, NumbersThatDoNotFitAreRefusedNotWrapped) {
    struct Case {
        const char* object;  // the members of one object in a template
        // Written as the message quotes it, with the block before the member, as in sprite.order.
        const char* field;
        const char* message;
    } cases[] = {
        {R"("layer": 1e20)", "layer", "expected a whole number"},
        {R"("layer": 4294967297)", "layer", "expected a whole number"},  // would wrap to layer 1
        {R"("layer": 18446744073709551615)", "layer", "expected a whole number"},
        {R"("layer": -2147483649)", "layer", "expected a whole number"},
        {R"("layer": 2.5)", "layer", "expected a whole number"},
        {R"("layer": "x")", "layer", "expected a whole number"},
        {R"("layer": 32)", "layer", "0..31"},
        {R"("rotation": 1e300)", "rotation", "expected a number"},
        {R"("scale": -1e39)", "scale", "expected a number"},
        {R"("at": [1, 1e300])", "at", "expected [x, y]"},
        {R"("sprite": {"order": 3e9})", "sprite.order", "expected a whole number"},
        {R"("image": {"color": [1, 1, 1e300]})", "image.color", "colour"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.object);
        // The members go into a child, so the error has to give the path Root/Kid. For layer 32
        // the child becomes {"name": "Kid", "layer": 32}, and the closing text ends the child, the
        // list, the root and the template in turn.
        std::string text = std::string(R"({"template": "T", "root": {"name": "Root", "children": [{"name": "Kid", )") +
                           c.object + "}]}}";
        try {
            engine.content().LoadText(text, "data/templates/T.json");
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            std::string m = e.what();
            for (std::string part : {std::string("data/templates/T.json"), std::string("object \"Root/Kid\""),
                                     "field \"" + std::string(c.field) + "\"", std::string(c.message)})
                EXPECT_NE(m.find(part), std::string::npos) << m << " | " << part;
        }
    }
    // The edges of the range still load.
    Object* root = engine.content().LoadText(
        R"({"template": "T", "root": {"layer": 31.0, "sprite": {"order": -2147483648}}})", "T.json")[0];
    // 31.0 counts as whole although it is written with a decimal point; only a real fraction such
    // as 2.5 is refused.
    EXPECT_EQ(root->layer, 31);
    // Spelled as a subtraction because 2147483648 does not fit an int, so its negation would have
    // a wider type.
    EXPECT_EQ(root->GetComponent<SpriteRenderer>()->sortingOrder, -2147483647 - 1);
}

TEST_F(ContentTest, ScenesAndTemplatesAreParsedOnceAndCached) {
    ASSERT_TRUE(engine.LoadSceneNow("GamePlay"));
    // The count after the first load is the baseline; three more loads of the scene must leave it
    // unchanged.
    int parsed = engine.content().filesParsed();
    EXPECT_GT(parsed, 1);  // the scene and the effect templates it names
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(engine.LoadSceneNow("GamePlay"));
    EXPECT_EQ(engine.content().filesParsed(), parsed);
    // Same address, so both calls hand out the one cached prototype.
    EXPECT_EQ(&engine.content().LoadTemplate("EffectRight"), engine.content().Template("EffectRight"));
}

TEST_F(ContentTest, MissingSceneOrTemplateIsLoggedNotThrown) {
    // Must exist before the failing calls, or their lines would not be captured.
    LogCapture log;
    EXPECT_FALSE(engine.LoadSceneNow("NoSuchScene"));
    EXPECT_EQ(engine.content().Template("NoSuchTemplate"), nullptr);
    EXPECT_EQ(engine.content().Template("../scenes/Menu"), nullptr);
    EXPECT_TRUE(log.Contains("NoSuchScene"));
    EXPECT_TRUE(log.Contains("NoSuchTemplate"));
}

// Slashes between plain parts are fine. Empty, "." and ".." parts are refused, as are a leading
// slash, a drive colon and a backslash; a/../b fails even though it would resolve inside the
// folder.
TEST(ResourcesTest, RefusesNamesThatCouldLeaveTheDataFolder) {
    struct Case {
        const char* name;
        bool safe;
    } cases[] = {{"InfoQuestion", true}, {"scenes/Menu", true},      {"../etc/passwd", false}, {"/etc/passwd", false},
                 {"a/../b", false},      {"C:/x", false},            {"a\\b", false},          {"", false},
                 {"a//b", false},        {"./InfoQuestion", false}, {"levels/Level_001", true}};
    for (auto& c : cases) EXPECT_EQ(Resources::IsSafeName(c.name), c.safe) << c.name;
}

TEST(ResourcesTest, NamesAreThePathsUnderTheDataFolderHoweverItIsSpelled) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "sidethink-resources-spelling";
    // The folder name is fixed, so whatever an earlier, interrupted run left there is cleared
    // first.
    fs::remove_all(dir);
    fs::create_directories(dir / "levels");
    fs::create_directories(dir / "elsewhere");
    std::ofstream(dir / "levels" / "One.json") << "{\"n\": 1}";
    std::ofstream(dir / "elsewhere" / "Real.json") << "{\"n\": 2}";
    std::string big(200000, 'x');  // more than one read's worth
    std::ofstream(dir / "levels" / "Big.txt") << big;
    fs::create_symlink(dir / "elsewhere" / "Real.json", dir / "levels" / "Linked.json");
    // All four spellings mean the same folder, so each file must answer to the same name under
    // every one of them.
    for (std::string spelled : {dir.string(), dir.string() + "/", dir.string() + "/./", dir.string() + "//"}) {
        SCOPED_TRACE(spelled);
        Resources r(spelled);
        EXPECT_EQ(r.ReadText("levels/One"), "{\"n\": 1}");
        EXPECT_EQ(r.ReadText("levels/Big"), big);
        // A linked file goes by its own name, not by where it points.
        EXPECT_EQ(r.ReadText("levels/Linked"), "{\"n\": 2}");
        EXPECT_EQ(r.ReadText("levels/Missing"), std::nullopt);
    }
    // On Linux a folder can be opened for reading and fails only at the read, so a successful open
    // does not prove there is a file.
    EXPECT_EQ(Resources::ReadFile((dir / "levels").string()), std::nullopt);  // a folder is no file
    EXPECT_EQ(Resources::ReadFile((dir / "none.json").string()), std::nullopt);
    fs::remove_all(dir);
}

}  // namespace
