// Every picture in data/art must survive the asset build: a valid root, a folder the build knows,
// and a sprite name used nowhere else.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>

#include "tools/atlas/SvgInfo.h"

namespace fs = std::filesystem;

TEST(ArtFiles, EverySvgBuildsIntoAnAtlas) {
    const fs::path art = fs::path(SIDETHINK_TEST_DIR) / ".." / "data" / "art";
    ASSERT_TRUE(fs::is_directory(art)) << art;
    const std::regex common(R"(common/[a-z][a-z0-9_]*\.svg)");
    const std::regex level(R"(levels/Level_[0-9]{3}/[a-z][a-z0-9_]*\.svg)");
    std::map<std::string, std::string> owner;
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(art)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".svg") continue;
        ++count;
        std::string rel = fs::relative(entry.path(), art).generic_string();
        SCOPED_TRACE(rel);
        EXPECT_TRUE(std::regex_match(rel, common) || std::regex_match(rel, level))
            << "pictures go in common/ or levels/Level_NNN/, named in snake_case";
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
