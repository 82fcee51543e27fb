#include "tools/texturetool/TextureTool.h"

#include "renderer/texturedata/FreeImageLib.h"
#include "renderer/texturedata/TextureFileFormat.h"
#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace TextureToolTestLocal
{
typedef std::vector<u8> Bytes;
typedef std::unique_ptr<Vantle::TextureSource::Data> DataPtr;

class TextureToolTest : public ::testing::Test
{
protected:
    int Run(std::vector<std::string> const& args)
    {
        std::vector<char const*> argv = {"texturetool"};
        for (std::string const& arg : args)
        {
            argv.push_back(arg.c_str());
        }
        m_out.str("");
        m_err.str("");
        return Vantle::TextureTool::Run(int(argv.size()), argv.data(), m_out, m_err);
    }

    // A 2 x 1 PNG: red, then half-transparent green.
    std::string MakePicture()
    {
        Vantle::TextureFileFormat::FreeImageLib::Initialise();
        FIBITMAP* bitmap = FreeImage_Allocate(2, 1, 32);
        u8* line = FreeImage_GetScanLine(bitmap, 0);
        u8 const pixels[8] = {0, 0, 255, 255, 0, 255, 0, 128}; // b, g, r, a
        std::copy(pixels, pixels + 8, line);
        std::string path = m_folder / "picture.png";
        EXPECT_TRUE(FreeImage_Save(FIF_PNG, bitmap, path.c_str(), 0));
        FreeImage_Unload(bitmap);
        return path;
    }

    Bytes ReadTexPixels(std::string const& path)
    {
        m_file = VantleTestSupport::ReadFile(path);
        DataPtr data(Vantle::TextureFileFormat::Tex3Format::Read(m_file.data(), unsigned(m_file.size())));
        if (!data)
        {
            return Bytes();
        }
        unsigned size = 0;
        u8 const* bytes = data->GetLayer(0, 0, size);
        return Bytes(bytes, bytes + size);
    }

    VantleTestSupport::TemporaryFolder m_folder;
    std::ostringstream m_out;
    std::ostringstream m_err;
    std::string m_file;
};

TEST_F(TextureToolTest, HelpPrintsOneUsageLine)
{
    EXPECT_EQ(Run({"--help"}), 0);
    std::string usage = m_out.str();
    EXPECT_EQ(usage.find("usage: texturetool"), 0u);
    EXPECT_EQ(usage.find('\n'), usage.size() - 1);
}

TEST_F(TextureToolTest, ConvertedPixelsReadBackInTheChosenFormat)
{
    std::string picture = MakePicture();
    struct Case
    {
        char const* format;
        Bytes pixels;
    };
    Case const cases[] = {
        {"rgba8888", {255, 0, 0, 255, 0, 255, 0, 128}},
        {"rgb888", {255, 0, 0, 0, 255, 0}},
        {"argb8888", {0, 0, 255, 255, 0, 255, 0, 128}},
        // Grouped 2 x 1: the 16-bit pixels lie little-endian.
        {"rgb565", {0x00, 0xF8, 0xE0, 0x07}},
        {"rgba5551", {0x01, 0xF8, 0xC1, 0x07}}, // alpha 128 rounds up to 1
    };
    for (Case const& c : cases)
    {
        std::string output = m_folder / (std::string(c.format) + ".tex");
        ASSERT_EQ(Run({"convert", picture, output, "--format", c.format}), 0) << c.format << m_err.str();
        EXPECT_EQ(ReadTexPixels(output), c.pixels) << c.format;
    }
    std::string defaultOutput = m_folder / "default.tex";
    ASSERT_EQ(Run({"convert", picture, defaultOutput}), 0);
    EXPECT_EQ(ReadTexPixels(defaultOutput), cases[0].pixels);
}

TEST_F(TextureToolTest, DumpListsHeaderAndLevels)
{
    std::string output = m_folder / "dumped.tex";
    ASSERT_EQ(Run({"convert", MakePicture(), output, "--format", "rgb565"}), 0);
    ASSERT_EQ(Run({"dump", output}), 0);
    std::string text = m_out.str();
    EXPECT_NE(text.find("generation 3\n"), std::string::npos) << text;
    EXPECT_NE(text.find("format R5G6B5 compression Raw 0 groups 2x1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("size 2x1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("original 2x1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("layer 0 level 0: 4 bytes\n"), std::string::npos) << text;
}

TEST_F(TextureToolTest, FailuresGoToStandardErrorWithNonZeroExit)
{
    std::string picture = MakePicture();
    std::string converted = m_folder / "ok.tex";
    ASSERT_EQ(Run({"convert", picture, converted}), 0);
    std::string cut = m_folder / "cut.tex";
    std::string whole = VantleTestSupport::ReadFile(converted);
    VantleTestSupport::WriteFile(cut, whole.substr(0, whole.size() - 1));
    VantleTestSupport::WriteFile(m_folder / "text.txt", "not a picture");

    std::vector<std::vector<std::string>> const failures = {
        {},
        {"convert", picture},
        {"convert", picture, m_folder / "x.tex", "--format", "rgb332"},
        {"convert", m_folder / "missing.png", m_folder / "x.tex"},
        {"convert", m_folder / "text.txt", m_folder / "x.tex"},
        {"dump", cut},
        {"dump", m_folder / "missing.tex"},
        {"frobnicate"},
    };
    for (auto const& args : failures)
    {
        EXPECT_NE(Run(args), 0) << (args.empty() ? "" : args[0]);
        EXPECT_FALSE(m_err.str().empty());
        EXPECT_TRUE(m_out.str().empty());
    }
    EXPECT_FALSE(VantleTestSupport::FileExists(m_folder / "x.tex"));
}

// A 16-pixel frame: 4-pixel corners, a 2-pixel border, black to white inside.
std::vector<std::string> FrameArguments(std::string const& output)
{
    return {"frame", output, "16", "4", "2", "FFFF0000", "FF000000", "FFFFFFFF"};
}

TEST_F(TextureToolTest, AFrameIsARoundedBorderAroundAShadedFillWithItsCutBesideIt)
{
    std::string const output = m_folder / "frame";
    ASSERT_EQ(Run(FrameArguments(output)), 0) << m_err.str();
    Bytes const pixels = ReadTexPixels(output + ".tex");
    ASSERT_EQ(16u * 16u * 4u, pixels.size());
    auto pixel = [&pixels](int x, int y) { return Bytes(&pixels[(y * 16 + x) * 4], &pixels[(y * 16 + x) * 4 + 4]); };
    struct Case
    {
        int x;
        int y;
        Bytes rgba;
    } const cases[] = {
        // Outside the rounded corner.
        {0, 0, {255, 0, 0, 0}},
        {15, 15, {255, 0, 0, 0}},
        // The border along the top edge and down the left one.
        {8, 0, {255, 0, 0, 255}},
        {0, 8, {255, 0, 0, 255}},
        // The fill shades from the top inside the border to the bottom.
        {8, 2, {11, 11, 11, 255}},
        {8, 13, {244, 244, 244, 255}},
    };
    for (Case const& c : cases)
    {
        EXPECT_EQ(c.rgba, pixel(c.x, c.y)) << c.x << "," << c.y;
    }
    EXPECT_EQ("<segmentationmeta>\n  <segmentation>\n"
              "    <w l=\"0\" t=\"0\" r=\"16\" b=\"16\"/>\n"
              "    <tl l=\"0\" t=\"0\" r=\"4\" b=\"4\"/>\n"
              "    <t l=\"4\" t=\"0\" r=\"12\" b=\"4\"/>\n"
              "    <tr l=\"12\" t=\"0\" r=\"16\" b=\"4\"/>\n"
              "    <l l=\"0\" t=\"4\" r=\"4\" b=\"12\"/>\n"
              "    <m l=\"4\" t=\"4\" r=\"12\" b=\"12\"/>\n"
              "    <r l=\"12\" t=\"4\" r=\"16\" b=\"12\"/>\n"
              "    <bl l=\"0\" t=\"12\" r=\"4\" b=\"16\"/>\n"
              "    <b l=\"4\" t=\"12\" r=\"12\" b=\"16\"/>\n"
              "    <br l=\"12\" t=\"12\" r=\"16\" b=\"16\"/>\n"
              "  </segmentation>\n</segmentationmeta>\n",
              VantleTestSupport::ReadFile(output + ".meta"));
}

TEST_F(TextureToolTest, FramesThatCannotBeCutAreRefusedAndWriteNothing)
{
    std::string const output = m_folder / "bad";
    struct Case
    {
        int argument;
        char const* value;
    } const cases[] = {
        {2, "4"},        // too small
        {2, "2048"},     // too large
        {2, "x16"},      // not a number
        {3, "8"},        // corners meet
        {4, "5"},        // border wider than the corner
        {4, "-1"},       // negative border
        {5, "red"},      // not a colour
        {6, "1FFFFFFFF"}, // more than 32 bits
    };
    for (Case const& c : cases)
    {
        std::vector<std::string> arguments = FrameArguments(output);
        arguments[c.argument] = c.value;
        EXPECT_NE(Run(arguments), 0) << c.value;
        EXPECT_FALSE(m_err.str().empty()) << c.value;
    }
    EXPECT_FALSE(VantleTestSupport::FileExists(output + ".tex"));
    EXPECT_FALSE(VantleTestSupport::FileExists(output + ".meta"));
}


TEST_F(TextureToolTest, ASheetLaysItsFramesInRowsAndStepsTheirShape)
{
    std::string const output = m_folder / "burst.tex";
    // Five 16-pixel frames, two a row: three rows, the last cell empty.
    ASSERT_EQ(Run({"sheet", output, "burst", "16", "16", "5", "2", "FFFFFF00", "FFFF0000"}), 0) << m_err.str();
    Bytes const pixels = ReadTexPixels(output);
    ASSERT_EQ(32u * 48u * 4u, pixels.size());
    auto alpha = [&pixels](int x, int y) { return pixels[(y * 32 + x) * 4 + 3]; };
    auto centre = [&pixels](int x, int y) { return Bytes(&pixels[(y * 32 + x) * 4], &pixels[(y * 32 + x) * 4 + 4]); };
    // Each frame's middle is the core colour, fading as the burst grows.
    EXPECT_EQ(255, centre(8, 8)[0]);
    EXPECT_GT(centre(8, 8)[1], 100);
    EXPECT_GT(alpha(8, 8), alpha(24, 8));
    EXPECT_GT(alpha(24, 8), alpha(8, 40));
    // The first frame is small, the last one reaches near its cell's edge.
    EXPECT_EQ(0, alpha(1, 8));
    EXPECT_GT(alpha(1, 40), 0);
    // Past the last frame the sheet is clear.
    EXPECT_EQ(0, alpha(24, 40));

    struct Bad
    {
        int argument;
        char const* value;
    } const bads[] = {{2, "sparkle"}, {3, "2"}, {5, "0"}, {6, "0"}, {3, "1025"}, {7, "red"}};
    for (Bad const& bad : bads)
    {
        std::vector<std::string> args = {"sheet", m_folder / "bad.tex", "body", "16", "16", "4", "2", "FF00FF00", "FF000000"};
        args[static_cast<size_t>(bad.argument)] = bad.value;
        EXPECT_NE(Run(args), 0) << bad.value;
        EXPECT_FALSE(VantleTestSupport::FileExists(m_folder / "bad.tex")) << bad.value;
    }
}

TEST_F(TextureToolTest, AnArmourSheetPlatesTheRimOfABodyOfItsSizeInSixteenBits)
{
    std::string const armour = m_folder / "armour.tex";
    ASSERT_EQ(Run({"sheet", armour, "armour", "64", "64", "4", "4", "FFC0C8D0", "FF303840", "--format", "rgba4444"}), 0)
        << m_err.str();
    Bytes const plates = ReadTexPixels(armour);
    ASSERT_EQ(256u * 64u * 2u, plates.size());
    std::string const body = m_folder / "body.tex";
    ASSERT_EQ(Run({"sheet", body, "body", "64", "64", "4", "4", "FF3A78E8", "FF0E2A5A"}), 0) << m_err.str();
    Bytes const bodies = ReadTexPixels(body);
    ASSERT_EQ(256u * 64u * 4u, bodies.size());
    // Texels red in the top four bits, alpha in the lowest four.
    auto alpha = [&plates](int x, int y) { return (plates[(y * 256 + x) * 2] | (plates[(y * 256 + x) * 2 + 1] << 8)) & 0xF; };
    for (int frame = 0; frame < 4; ++frame)
    {
        int const left = frame * 64;
        // The middle stays clear, so the body's colour shows; the rim of the body is plated.
        EXPECT_EQ(0, alpha(left + 32, 32)) << frame;
        EXPECT_EQ(0xF, alpha(left + 16, 6)) << frame;
        EXPECT_EQ(0xF, alpha(left + 6, 44)) << frame;
        // Nothing lies outside the body's own plate.
        EXPECT_EQ(0, alpha(left, 0)) << frame;
        EXPECT_EQ(0, bodies[(0 * 256 + left) * 4 + 3]) << frame;
        EXPECT_GT(bodies[(6 * 256 + left + 16) * 4 + 3], 200) << frame;
    }
    EXPECT_NE(Run({"sheet", armour, "armour", "64", "64", "4", "4", "FFC0C8D0", "FF303840", "--format", "rgba9"}), 0);
}

// A crosshair frame: a ring in the colour with four ticks pointing in, clear in its middle and
// corners; its glow swells from the first frame to the next.
TEST_F(TextureToolTest, ACrosshairIsARingWithFourTicksWhoseGlowPulses)
{
    std::string const output = m_folder / "crosshair.tex";
    ASSERT_EQ(Run({"sheet", output, "crosshair", "64", "64", "4", "4", "FF4A9AFF", "FF0C224A"}), 0) << m_err.str();
    Bytes const pixels = ReadTexPixels(output);
    ASSERT_EQ(256u * 64u * 4u, pixels.size());
    auto pixel = [&pixels](int x, int y) { return Bytes(&pixels[(y * 256 + x) * 4], &pixels[(y * 256 + x) * 4 + 4]); };
    EXPECT_EQ(0, pixel(32, 32)[3]);
    EXPECT_EQ(0, pixel(2, 2)[3]);
    // On the ring between the ticks, and on the tick above the middle: opaque and blue.
    for (Bytes const& lit : {pixel(47, 47), pixel(32, 18), pixel(46, 32)})
    {
        EXPECT_EQ(255, lit[3]);
        EXPECT_GT(lit[2], lit[0]);
    }
    // Between the ring and a tick, inside the ring: clear.
    EXPECT_EQ(0, pixel(40, 24)[3]);
    // The second frame glows whiter than the first at the same place.
    EXPECT_GT(pixel(64 + 47, 47)[0], pixel(47, 47)[0]);
}

TEST_F(TextureToolTest, CitySheetsDrawRoadsRoofsAndCracks)
{
    std::string const ground = m_folder / "ground.tex";
    ASSERT_EQ(Run({"sheet", ground, "ground", "256", "160", "1", "1", "FF808890", "FF303034"}), 0) << m_err.str();
    Bytes const road = ReadTexPixels(ground);
    ASSERT_EQ(256u * 160u * 4u, road.size());
    auto pixel = [](Bytes const& pixels, int width, int x, int y) {
        return Bytes(&pixels[(y * width + x) * 4], &pixels[(y * width + x) * 4 + 4]);
    };
    // A road crosses the middle (beside its lane marking); away from it lies an opaque block,
    // lighter than the road.
    Bytes const middle = pixel(road, 256, 120, 83);
    EXPECT_EQ(0x30, middle[0]);
    EXPECT_EQ(255, middle[3]);
    Bytes const block = pixel(road, 256, 128 + 40, 80 + 40);
    EXPECT_GT(block[0], 0x60);
    EXPECT_EQ(255, block[3]);

    std::string const roof = m_folder / "roof.tex";
    ASSERT_EQ(Run({"sheet", roof, "roof", "32", "32", "4", "4", "FFA0A0A0", "FF404040"}), 0) << m_err.str();
    Bytes const roofs = ReadTexPixels(roof);
    ASSERT_EQ(128u * 32u * 4u, roofs.size());
    // Clear outside the slab's rounded corner, the parapet at the edge, and the later frames
    // darker than the first.
    EXPECT_EQ(0, pixel(roofs, 128, 0, 0)[3]);
    EXPECT_EQ(0x40, pixel(roofs, 128, 16, 1)[0]);
    int firstFrame = 0;
    int lastFrame = 0;
    for (int y = 0; y < 32; ++y)
    {
        for (int x = 0; x < 32; ++x)
        {
            firstFrame += pixel(roofs, 128, x, y)[0];
            lastFrame += pixel(roofs, 128, 96 + x, y)[0];
        }
    }
    EXPECT_GT(firstFrame, lastFrame);

    std::string const cracks = m_folder / "cracks.tex";
    ASSERT_EQ(Run({"sheet", cracks, "cracks", "32", "32", "4", "4", "FF101010", "FF403020"}), 0) << m_err.str();
    Bytes const lines = ReadTexPixels(cracks);
    int clear = 0;
    int opaque = 0;
    for (size_t index = 3; index < lines.size(); index += 4)
    {
        clear += lines[index] == 0 ? 1 : 0;
        opaque += lines[index] == 255 ? 1 : 0;
    }
    EXPECT_GT(clear, 0);
    EXPECT_GT(opaque, 0);
}

} // namespace TextureToolTestLocal
