// A shadow is drawn only where its caster does not cover it with whole colour: beside the roofs
// of the buildings and the bodies of the robot's segments, inside a soft rim the game assumes of
// their art. These tests read the pictures the build draws into the bundle and hold the art to
// that rim, so a roof or body redrawn with a softer edge cannot leave a hole in its shadow.
#include "game/robot/SnakeSegment.h"
#include "game/world/Building.h"

#include "core/base/SmartPtr.h"
#include "core/base/Types.h"
#include "core/io/FileSystem_Direct.h"
#include "renderer/texturedata/TextureConverter.h"
#include "renderer/texturedata/TextureLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace ShadowCasterArtTestLocal
{
/// One sheet of the sprite sheet list: its file and frame grid.
struct Sheet
{
    std::string m_file;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    int m_frames = 0;
    int m_columns = 0;
};

/// The sheets of the list whose file starts with the prefix and that are drawn in the kind.
std::vector<Sheet> SheetsOf(std::string const& prefix, std::string const& kind)
{
    std::vector<Sheet> sheets;
    std::ifstream list(std::string(VANTLE_BUNDLE_SOURCE_DIR) + "/sprites/sheets.txt");
    std::string line;
    while (std::getline(list, line))
    {
        std::istringstream fields(line);
        Sheet sheet;
        std::string sheetKind;
        if (line.empty() || line[0] == '#' ||
            !(fields >> sheet.m_file >> sheetKind >> sheet.m_frameWidth >> sheet.m_frameHeight >> sheet.m_frames >>
              sheet.m_columns))
        {
            continue;
        }
        if (sheet.m_file.compare(0, prefix.size(), prefix) == 0 && sheetKind == kind)
        {
            sheets.push_back(sheet);
        }
    }
    return sheets;
}

/// The picture of a bundle texture as 8-bit RGBA rows; empty when it does not load.
std::vector<u8> LoadRgba(std::string const& file, int& width, int& height)
{
    namespace TI = Vantle::TextureInfo;
    using Channel = TI::ChannelDescription;
    TI::PixelFormat const rgba8(TI::Compression(), TI::NumberFormat(), Channel(Channel::CHANNEL_R, 8),
                                Channel(Channel::CHANNEL_G, 8), Channel(Channel::CHANNEL_B, 8),
                                Channel(Channel::CHANNEL_A, 8));
    Vantle::FileSystem_Direct files;
    files.Initialise(VANTLE_GAME_BUNDLE_DIR, true);
    Vantle::SmartPtr<Vantle::TextureSource> loader(Vantle::TextureLoader::CreateLoader(file.c_str(), &files));
    if (!loader)
    {
        return {};
    }
    Vantle::TextureSource::AutoLock lock(
        Vantle::SmartPtr<Vantle::TextureSource>(new Vantle::TextureConverter(loader, rgba8)));
    Vantle::TextureSource::Data const* data = lock.GetData();
    unsigned size = 0;
    u8 const* bytes = data != nullptr ? data->GetLayer(0, 0, size) : nullptr;
    if (bytes == nullptr)
    {
        return {};
    }
    width = static_cast<int>(data->info.GetLevelWidth(0));
    height = static_cast<int>(data->info.GetLevelHeight(0));
    return std::vector<u8>(bytes, bytes + size);
}

/// The texels a quad's rim share leaves inside it and linear filtering reads there, on one side:
/// from the first texel whose centre lies within half a texel of the rim's inner edge.
int FirstReadTexel(int frameTexels, float rimShare)
{
    return static_cast<int>(std::floor(rimShare * static_cast<float>(frameTexels) - 0.5f));
}

/// Fails for each frame of the sheet with a texel inside the rim that is not whole colour.
void ExpectSolidInsideRim(Sheet const& sheet, float rimShare)
{
    int width = 0;
    int height = 0;
    std::vector<u8> const pixels = LoadRgba(sheet.m_file, width, height);
    ASSERT_FALSE(pixels.empty()) << sheet.m_file;
    ASSERT_EQ(static_cast<size_t>(width) * height * 4, pixels.size()) << sheet.m_file;
    int const firstX = FirstReadTexel(sheet.m_frameWidth, rimShare);
    int const firstY = FirstReadTexel(sheet.m_frameHeight, rimShare);
    for (int frame = 0; frame < sheet.m_frames; ++frame)
    {
        int const left = (frame % sheet.m_columns) * sheet.m_frameWidth;
        int const top = (frame / sheet.m_columns) * sheet.m_frameHeight;
        ASSERT_LE(top + sheet.m_frameHeight, height) << sheet.m_file;
        int soft = 0;
        for (int y = top + firstY; y < top + sheet.m_frameHeight - firstY; ++y)
        {
            for (int x = left + firstX; x < left + sheet.m_frameWidth - firstX; ++x)
            {
                soft += pixels[(static_cast<size_t>(y) * width + x) * 4 + 3] != 255 ? 1 : 0;
            }
        }
        EXPECT_EQ(0, soft) << sheet.m_file << " frame " << frame;
    }
}
} // namespace ShadowCasterArtTestLocal
} // namespace

TEST(ShadowCasterArtTest, RoofsAreWholeColourInsideTheirSoftRim)
{
    using namespace ShadowCasterArtTestLocal;
    std::vector<Sheet> const roofs = SheetsOf("sprites/roof", "roof");
    ASSERT_EQ(4u, roofs.size());
    for (Sheet const& roof : roofs)
    {
        ExpectSolidInsideRim(roof, Building::kRoofSoftRim);
    }
}

TEST(ShadowCasterArtTest, SegmentBodiesAreWholeColourInsideTheirSoftRim)
{
    using namespace ShadowCasterArtTestLocal;
    std::vector<Sheet> const bodies = SheetsOf("sprites/segment", "body");
    ASSERT_GE(bodies.size(), 20u);
    for (Sheet const& body : bodies)
    {
        ExpectSolidInsideRim(body, SnakeSegment::kBodySoftRim);
    }
}
