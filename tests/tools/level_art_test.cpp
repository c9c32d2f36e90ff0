// The committed level art as the pipeline left it: every object the catalogue plays has a data
// file and a texture, and its visible picture matches its outline, so a cut the game calls
// equal also looks equal.
#include "platform/image/Image.h"
#include "platform/io/FileSystem.h"
#include "progress/Catalogue.h"
#include "tools/levelgen/ArtCoverage.h"
#include "tools/levelgen/LevelObjectFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

using namespace game;

namespace
{

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::set<std::string> CatalogueObjects()
{
    Catalogue cat;
    const std::string error = LoadCatalogueFile(eng::AssetPath(Catalogue::ASSET), cat);
    EXPECT_EQ(error, "");
    std::set<std::string> names;
    for (const auto& e : cat.levels)
        names.insert(e.object);
    for (const auto& e : cat.fireMode)
        names.insert(e.object);
    for (const auto& g : cat.specials)
        for (const auto& e : g.levels)
            names.insert(e.object);
    return names;
}

} // namespace

TEST(CommittedLevelArt, EveryObjectsPictureFillsItsOutline)
{
    const std::set<std::string> names = CatalogueObjects();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        const std::string text = ReadAll(eng::AssetPath("levels/objects/" + name + ".json"));
        levelgen::LevelObjectFile obj;
        std::string error;
        ASSERT_TRUE(levelgen::ReadLevelObjectJson(text, obj, error)) << error;
        auto tex = eng::LoadImage(eng::AssetPath(obj.texture), &error);
        ASSERT_TRUE(tex) << error;
        ASSERT_EQ(tex->w, obj.width);
        ASSERT_EQ(tex->h, obj.height);
        const levelgen::ArtCoverage c = levelgen::MeasureArtCoverage(
            *tex, levelgen::ToTexturePixels(obj.outline, obj.width, obj.height, obj.pixelsPerUnit));
        EXPECT_EQ(levelgen::CheckArtCoverage(name, c), "");
    }
}
