// Every picture in data/art must survive the asset build: a valid root, a folder the build knows,
// and a sprite name used nowhere else.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <regex>

#include "tools/atlas/SvgInfo.h"

namespace fs = std::filesystem;

TEST(ArtFiles, EverySvgBuildsIntoAnAtlas) {
    const fs::path art = fs::path(SIDETHINK_TEST_DIR) / ".." / "data" / "art";
    ASSERT_TRUE(fs::is_directory(art)) << art;
    const std::regex common(R"((common|menu|play)/[a-z][a-z0-9_]*\.svg)");
    const std::regex level(R"(levels/Level_[0-9]{3}/[a-z][a-z0-9_]*\.svg)");
    const std::regex backdrop(R"(backdrops/bg_[a-z0-9_]*\.svg)");
    std::map<std::string, std::string> owner;
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(art)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".svg") continue;
        ++count;
        std::string rel = fs::relative(entry.path(), art).generic_string();
        SCOPED_TRACE(rel);
        EXPECT_TRUE(std::regex_match(rel, common) || std::regex_match(rel, level) || std::regex_match(rel, backdrop))
            << "pictures go in common/, menu/, play/, backdrops/ (bg_...) or levels/Level_NNN/, named in snake_case";
        auto [it, fresh] = owner.emplace(entry.path().stem().string(), rel);
        EXPECT_TRUE(fresh) << "sprite name also used by " << it->second;
        try {
            auto info = st::atlas::ReadSvgInfo(entry.path().string());
            // At 128 px per world unit a side above 1598 units no longer fits a 2048 page.
            EXPECT_LE(info.width * 1.28, 2046.0);
            EXPECT_LE(info.height * 1.28, 2046.0);
        } catch (const st::atlas::SvgError& e) {
            ADD_FAILURE() << e.what();
        }
    }
    EXPECT_GT(count, 0);
}

// A full-screen backdrop is drawn without blending only when every pixel of it is opaque. A size that
// ends part way into a pixel (563 units is 720.64 px) leaves a see-through last column, so backdrops
// come out at whole pixels, before and after their density.
TEST(ArtFiles, BackdropsAreWholePixelsAtTheirDensity) {
    const fs::path art = fs::path(SIDETHINK_TEST_DIR) / ".." / "data" / "art";
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(art / "backdrops"))
        if (entry.path().extension() == ".svg") files.push_back(entry.path());
    ASSERT_GT(files.size(), 1u);
    auto whole = [](double px) { return std::abs(px - std::round(px)) < 1e-6; };
    for (const auto& f : files) {
        SCOPED_TRACE(f.filename().string());
        auto info = st::atlas::ReadSvgInfo(f.string());
        for (double side : {info.width, info.height}) {
            double px = side * 1.28;
            EXPECT_TRUE(whole(px)) << side << " units are " << px << " px";
            EXPECT_TRUE(whole(std::round(px) * info.density)) << "at density " << info.density;
        }
    }
}
