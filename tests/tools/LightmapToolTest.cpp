/*
 * Paints sky probes with the lightmap tool and checks single pixels, the spherical harmonics that
 * come out of a painted sky, and the handling of bad input. The fixture writes a sky description
 * into a temporary folder, runs the tool in process and reads the texture back through the
 * engine's Tex3Format reader. The sky uses a different pure colour for ground, horizon and zenith,
 * so the colour of one pixel tells which way the probe looks there.
 */
#include "tools/lightmaptool/LightmapTool.h"

#include "renderer/texturedata/TextureFileFormat.h"
#include "scene/SphericalHarmonicProcessor.h"
#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace LightmapToolTestLocal
{
typedef std::unique_ptr<Vantle::TextureSource::Data> DataPtr;

// A sky with distinct ground, horizon and zenith and a sun straight up.
char const* const kSky = R"({"zenith": [0, 0, 255], "horizon": [0, 255, 0], "ground": [255, 0, 0],
  "sun": {"direction": [0, 0, 1], "colour": [0, 0, 0], "sharpness": 8}})";

class LightmapToolTest : public ::testing::Test
{
protected:
    int Run(std::vector<std::string> const& args)
    {
        std::vector<char const*> argv = {"lightmaptool"};
        for (std::string const& arg : args)
        {
            argv.push_back(arg.c_str());
        }
        // Both streams are emptied first, so a check on them sees the text of the latest run only.
        m_out.str("");
        m_err.str("");
        return Vantle::LightmapTool::Run(int(argv.size()), argv.data(), m_out, m_err);
    }

    // Each call overwrites the same sky.json, so the returned path is meant for the next run and
    // not for keeping several skies side by side.
    std::string WriteSky(char const* json)
    {
        std::string const path = m_folder / "sky.json";
        VantleTestSupport::WriteFile(path, json);
        return path;
    }

    // The pixel at (row, column) of the written probe, as RGBA.
    std::vector<u8> ReadPixel(std::string const& path, int row, int column)
    {
        m_file = VantleTestSupport::ReadFile(path);
        DataPtr data(Vantle::TextureFileFormat::Tex3Format::Read(m_file.data(), unsigned(m_file.size())));
        // An unreadable texture or a position past the data gives an empty vector, which compares
        // unequal to the expected pixel and fails the test without a crash.
        if (!data)
        {
            return {};
        }
        unsigned size = 0;
        u8 const* bytes = data->GetLayer(0, 0, size);
        // Rows are stored one after another with four bytes per pixel. In a probe 16 pixels wide,
        // row 8 and column 12 start at (8 * 16 + 12) * 4 = 560.
        size_t const offset = (size_t(row) * data->info.width + size_t(column)) * 4;
        if (offset + 4 > size)
        {
            return {};
        }
        return std::vector<u8>(bytes + offset, bytes + offset + 4);
    }

    VantleTestSupport::TemporaryFolder m_folder;
    std::ostringstream m_out;
    std::ostringstream m_err;
    std::string m_file;
};

TEST_F(LightmapToolTest, UpperProbeLooksUpAtItsCentreAndIsBlackOutsideTheDisc)
{
    std::string const output = m_folder / "probe.tex";
    ASSERT_EQ(0, Run({"probe", output, WriteSky(kSky), "upper", "16"})) << m_err.str();
    // Row 8 and column 8 are the middle of a 16-pixel probe. The sun stands right there, but its
    // colour is black, so the plain blue of the zenith is expected.
    EXPECT_EQ((std::vector<u8>{0, 0, 255, 255}), ReadPixel(output, 8, 8));
    EXPECT_EQ((std::vector<u8>{0, 0, 0, 255}), ReadPixel(output, 0, 0));
    // Halfway out the probe looks at the horizon.
    EXPECT_EQ((std::vector<u8>{0, 255, 0, 255}), ReadPixel(output, 8, 12));
}

TEST_F(LightmapToolTest, LowerProbeLooksDownAtItsCentre)
{
    std::string const output = m_folder / "probedown.tex";
    ASSERT_EQ(0, Run({"probe", output, WriteSky(kSky), "lower", "16"})) << m_err.str();
    EXPECT_EQ((std::vector<u8>{255, 0, 0, 255}), ReadPixel(output, 8, 8));
}

TEST_F(LightmapToolTest, UniformSkyGivesOnlyTheConstantCoefficientOnBothHemispheres)
{
    Vantle::LightmapTool::Sky sky;
    for (int channel = 0; channel < 3; ++channel)
    {
        // With the three colours equal, the direction a pixel looks in no longer matters, and the
        // picture is the same for either hemisphere.
        sky.zenith[channel] = sky.horizon[channel] = sky.ground[channel] = 1.0f;
    }
    int const size = 64;
    std::vector<u8> const rgba = Vantle::LightmapTool::Paint(sky, size, true);
    std::vector<u8> rgb;
    for (size_t i = 0; i < rgba.size(); i += 4)
    {
        // Drops the alpha byte, because InputRGB takes three bytes per pixel: 64 * 64 pixels
        // shrink from 16384 to 12288 bytes.
        rgb.insert(rgb.end(), rgba.begin() + long(i), rgba.begin() + long(i) + 3);
    }
    std::unique_ptr<Vantle::SphericalHarmonicProcessor> processor(new Vantle::SphericalHarmonicProcessor());
    // The one picture is fed in twice, once for each value of the hemisphere flag, so that the two
    // maps together give the processor its full input.
    processor->InputRGB(rgb.data(), size, size, true);
    processor->InputRGB(rgb.data(), size, size, false);
    float const* c = processor->GetCoefficients();
    // Each angular map covers the whole sphere, so two white maps give 2 x 4 pi x 0.282095 in L00;
    // the pixel sampling of the disc is coarse.
    EXPECT_NEAR(8.0f * 3.14159265f * 0.282095f, c[0], 0.3f);
    // Starts at 3 because the constant term takes the first three values, one per colour channel.
    // The remaining terms cancel out over an even sky, within the sampling error.
    for (int i = 3; i < Vantle::SphericalHarmonicProcessor::kResultCount; ++i)
    {
        EXPECT_NEAR(0.0f, c[i], 0.1f) << "coefficient value " << i;
    }
}

struct BadCall
{
    char const* what;
    char const* sky;
    char const* hemisphere;
    char const* size;
    // 2 for a mistake on the command line, 1 for a sky the tool cannot use.
    int exitCode;
};

TEST_F(LightmapToolTest, BadArgumentsAndSkiesFailWithAReasonAndWriteNothing)
{
    // Each row is wrong in one respect only, so its exit code can be traced to that respect.
    // "16px" shows that a number followed by other text is refused as a whole.
    BadCall const cases[] = {
        {"unknown hemisphere", kSky, "sideways", "16", 2},
        {"size too small", kSky, "upper", "1", 2},
        {"size too large", kSky, "upper", "1025", 2},
        {"size not a number", kSky, "upper", "16px", 2},
        {"missing colour", R"({"zenith": [0, 0, 255], "horizon": [0, 255, 0],
            "sun": {"direction": [0, 0, 1], "colour": [0, 0, 0], "sharpness": 8}})",
         "upper", "16", 1},
        {"channel out of range", R"({"zenith": [0, 0, 256], "horizon": [0, 255, 0], "ground": [1, 1, 1],
            "sun": {"direction": [0, 0, 1], "colour": [0, 0, 0], "sharpness": 8}})",
         "upper", "16", 1},
        {"zero sun direction", R"({"zenith": [0, 0, 255], "horizon": [0, 255, 0], "ground": [1, 1, 1],
            "sun": {"direction": [0, 0, 0], "colour": [0, 0, 0], "sharpness": 8}})",
         "upper", "16", 1},
        {"no sun", R"({"zenith": [0, 0, 255], "horizon": [0, 255, 0], "ground": [1, 1, 1]})", "upper", "16", 1},
    };
    for (BadCall const& bad : cases)
    {
        // The rows share one output name, and no file may exist after any of them, so an output
        // left behind by one row would be noticed at once.
        std::string const output = m_folder / "bad.tex";
        EXPECT_EQ(bad.exitCode, Run({"probe", output, WriteSky(bad.sky), bad.hemisphere, bad.size})) << bad.what;
        EXPECT_NE(std::string::npos, m_err.str().find("lightmaptool: ")) << bad.what;
        EXPECT_FALSE(VantleTestSupport::FileExists(output)) << bad.what;
    }
    // A command without its arguments counts as a mistake on the command line, hence 2.
    EXPECT_EQ(2, Run({"probe"}));
    EXPECT_EQ(0, Run({"--help"}));
    EXPECT_NE(std::string::npos, m_out.str().find("usage: lightmaptool"));
}

} // namespace LightmapToolTestLocal
