/*
 * Runs the atlas tool in-process on small pictures and reads the results back with the engine's
 * own atlas reader. Each test writes its input into a temporary folder, calls the tool with
 * command-line arguments and then checks the exit code, the files, the atlas records or the
 * captured text. The fixture supplies the steps for this: make a picture, run the tool, load the
 * atlas and pick out a texel. The cases cover separate and embedded pages, 16-bit texture pages,
 * the dump command and failing commands.
 */
#include "tools/atlastool/AtlasTool.h"
#include "tools/texturetool/TextureTool.h"

#include "core/io/File.h"
#include "core/io/FileSystem_Direct.h"
#include "renderer/atlas/TextureAtlas.h"
#include "renderer/atlas/TextureAtlasPage.h"
#include "renderer/texturedata/FreeImageLib.h"
#include "renderer/texturedata/TextureSource.h"
#include "renderer/texturedata/TextureFileFormat.h"
#include "support/FileFixture.h"
#include "support/TemporaryFolder.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace AtlasToolTestLocal
{
using Vantle::TextureAtlas;
using Vantle::TextureAtlasRec;

/// Pictures written as PNG files, packed by the tool and read back with the engine's atlas reader.
class AtlasToolTest : public ::testing::Test
{
protected:
    // Calls the tool as a shell would, with the program name as the first argument, and returns
    // its exit code. Messages are left in m_out and m_err for the test to read.
    int Run(std::vector<std::string> const& args)
    {
        std::vector<char const*> argv = {"atlastool"};
        for (std::string const& arg : args)
        {
            // These pointers borrow the strings in args, which stay alive until the tool returns.
            argv.push_back(arg.c_str());
        }
        // Cleared on each run, so a test that runs the tool twice sees only the latest output.
        m_out.str("");
        m_err.str("");
        return Vantle::AtlasTool::Run(int(argv.size()), argv.data(), m_out, m_err);
    }

    // A picture of one colour (red, green, blue, alpha).
    std::string MakePicture(std::string const& name, unsigned width, unsigned height, u8 r, u8 g, u8 b, u8 a)
    {
        // The library has to be initialised before the bitmap below is allocated.
        Vantle::TextureFileFormat::FreeImageLib::Initialise();
        FIBITMAP* bitmap = FreeImage_Allocate(int(width), int(height), 32);
        for (unsigned y = 0; y < height; ++y)
        {
            // FreeImage counts scan lines from the bottom, which makes no difference here because
            // the picture has a single colour.
            u8* line = FreeImage_GetScanLine(bitmap, int(y));
            for (unsigned x = 0; x < width; ++x)
            {
                // The bytes of a 32-bit pixel are stored in the order blue, green, red, alpha.
                line[4 * x] = b;
                line[4 * x + 1] = g;
                line[4 * x + 2] = r;
                line[4 * x + 3] = a;
            }
        }
        std::string const path = m_folder / name;
        EXPECT_TRUE(FreeImage_Save(FIF_PNG, bitmap, path.c_str(), 0));
        // The saved file is all that is needed from here on, so the bitmap is freed before its
        // path is returned.
        FreeImage_Unload(bitmap);
        return path;
    }

    // Loads with the engine's reader; `loadTextures` attaches the page pictures.
    Vantle::SmartPtr<TextureAtlas> Load(std::string const& path, bool loadTextures)
    {
        Vantle::SmartPtr<TextureAtlas> atlas(new TextureAtlas(1));
        Vantle::FileSystem_Direct fileSystem;
        fileSystem.Initialise(nullptr, false);
        Vantle::File file(path.c_str(), Vantle::FileOpenMode::FILEOPENMODE_READ);
        // A file that cannot be opened and an atlas that cannot be read both give a null pointer,
        // which the tests assert against before using it.
        if (!file.Open(&fileSystem) || !atlas->Load(file, loadTextures))
        {
            return Vantle::SmartPtr<TextureAtlas>();
        }
        return atlas;
    }

    // The page picture's texel at the image's top-left corner, as bytes blue, green, red (an
    // opaque page may be read back without its alpha byte's meaning, so alpha is left out).
    static std::vector<u8> FirstTexel(TextureAtlasRec const& node)
    {
        // Returns a copy of the bytes, so the result stays valid after the page is unlocked. It is
        // empty when the page has no data, which makes the comparison in the test fail instead of
        // reading through a null pointer.
        Vantle::SmartPtr<Vantle::MemoryBlockTextureSource> const& source = node.page->GetSource();
        Vantle::TextureSource::Data const* data = source->LockLayers();
        std::vector<u8> texel;
        unsigned size = 0;
        u8 const* bytes = data != nullptr ? data->GetLayer(0, 0, size) : nullptr;
        if (bytes != nullptr)
        {
            // A record's rectangle includes its padding, so the picture itself begins one padding
            // further in. With a rectangle at 0 and a padding of 2, the first texel is in column
            // 2.
            u32 const x = node.rect[0] + u32(node.pad.x);
            u32 const y = node.rect[1] + u32(node.pad.y);
            // Rows are as long as the page is wide, with four bytes per texel.
            u8 const* at = bytes + (std::size_t(y) * data->info.width + x) * 4;
            texel.assign(at, at + 3);
        }
        source->UnlockLayers(data);
        return texel;
    }

    VantleTestSupport::TemporaryFolder m_folder;
    std::ostringstream m_out;
    std::ostringstream m_err;
};

TEST_F(AtlasToolTest, PackedAtlasReadsBackWithEveryPictureInPlace)
{
    // All three pictures fit on one page of 64 by 64 even with 2 texels of padding, which is why a
    // single page is expected below.
    std::vector<std::string> args = {"pack", m_folder / "sprites.atlas", "--size", "64", "--padding", "2"};
    args.push_back(MakePicture("red.png", 20, 10, 255, 0, 0, 255));
    args.push_back(MakePicture("green.png", 30, 30, 0, 255, 0, 255));
    args.push_back(MakePicture("blue.png", 8, 8, 0, 0, 255, 128));
    ASSERT_EQ(Run(args), 0) << m_err.str();

    Vantle::SmartPtr<TextureAtlas> atlas = Load(m_folder / "sprites.atlas", false);
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->GetFileVersion(), 0xFE000003u);
    EXPECT_EQ(atlas->GetPageWidth(), 64u);
    EXPECT_EQ(atlas->GetPadding(), 2u);
    ASSERT_EQ(atlas->GetPages().size(), 1u);
    EXPECT_EQ(std::string(atlas->GetPages()[0]->GetFileName()._GetPtr()), m_folder / "sprites_0.png");
    struct Expected
    {
        char const* name;
        u32 width;
        u32 height;
    };
    // Records are found by file name without the folder, since no root is given. Width and height
    // are those of the picture, without padding.
    for (Expected const& e : {Expected{"red.png", 20, 10}, Expected{"green.png", 30, 30}, Expected{"blue.png", 8, 8}})
    {
        TextureAtlasRec const* node = atlas->FindItem(e.name);
        ASSERT_NE(node, nullptr) << e.name;
        EXPECT_EQ(node->width, e.width) << e.name;
        EXPECT_EQ(node->height, e.height) << e.name;
        EXPECT_FLOAT_EQ(node->pad.x, 2.0f);
        // Texture coordinates leave the padding out as well. A rectangle starting at 0 gives 2/64
        // = 0.03125, and the 30 texels of the green picture span 30/64 = 0.46875.
        EXPECT_FLOAT_EQ(node->uvMin.x, float(node->rect[0] + 2) / 64.0f) << e.name;
        EXPECT_FLOAT_EQ(node->uvMax.y - node->uvMin.y, float(e.height) / 64.0f) << e.name;
    }
}

TEST_F(AtlasToolTest, EmbeddedPagesCarryThePictures)
{
    // The red picture is exactly as large as a page and is still accepted, but it leaves no room
    // for the blue one, which goes to a second page.
    std::vector<std::string> args = {"pack", m_folder / "embedded.atlas", "--size", "32", "--embed"};
    args.push_back(MakePicture("red.png", 32, 32, 255, 0, 0, 255));
    args.push_back(MakePicture("blue.png", 6, 4, 0, 0, 255, 255));
    ASSERT_EQ(Run(args), 0) << m_err.str();
    // With --embed the page pictures are stored in the atlas file and no PNG is written beside it.
    EXPECT_FALSE(VantleTestSupport::FileExists(m_folder / "embedded_0.png"));

    // The textures are loaded this time, because the texel checks need the page data.
    Vantle::SmartPtr<TextureAtlas> atlas = Load(m_folder / "embedded.atlas", true);
    ASSERT_TRUE(atlas);
    EXPECT_TRUE(atlas->IsTextureDataLoaded());
    ASSERT_EQ(atlas->GetPages().size(), 2u) << "a page-sized picture fills the first page";
    TextureAtlasRec const* red = atlas->FindItem("red.png");
    TextureAtlasRec const* blue = atlas->FindItem("blue.png");
    ASSERT_NE(red, nullptr);
    ASSERT_NE(blue, nullptr);
    // In the order blue, green, red, a red texel reads 0, 0, 255.
    EXPECT_EQ(FirstTexel(*red), (std::vector<u8>{0, 0, 255}));
    EXPECT_EQ(FirstTexel(*blue), (std::vector<u8>{255, 0, 0}));
}

TEST_F(AtlasToolTest, SixteenBitAtlasKeepsTexturesByTheirPathBelowTheRootInTexturePages)
{
    // Two sheets drawn by the texture tool into a bundle-like folder, as the build draws the
    // robot's bodies.
    std::filesystem::create_directories(m_folder / "bundle/sprites");
    std::string const plate = m_folder / "bundle/sprites/plate.tex";
    std::string const small = m_folder / "bundle/sprites/small.tex";
    std::ostringstream ignored;
    char const* const plateArgs[] = {"texturetool", "sheet", plate.c_str(), "body", "16", "16", "2", "2", "FFFF0000", "FF00FF00"};
    char const* const smallArgs[] = {"texturetool", "sheet", small.c_str(), "burst", "8", "8", "1", "1", "FF0000FF", "FF0000FF"};
    // The 10 is the number of entries in each argument array and must change along with them.
    ASSERT_EQ(Vantle::TextureTool::Run(10, plateArgs, ignored, ignored), 0);
    ASSERT_EQ(Vantle::TextureTool::Run(10, smallArgs, ignored, ignored), 0);
    // The --root folder is cut off the front of each picture's path, so the plate is recorded as
    // "sprites/plate.tex". That keeps files of the same name in different folders apart.
    ASSERT_EQ(Run({"pack", m_folder / "bundle/Snake.atlas", "--size", "64", "--format", "rgba4444", "--root",
                   m_folder / "bundle", plate, small}),
              0)
        << m_err.str();
    // With the 16-bit format the page is written as a .tex file in place of the PNG.
    EXPECT_TRUE(VantleTestSupport::FileExists(m_folder / "bundle/Snake_0.tex"));
    EXPECT_FALSE(VantleTestSupport::FileExists(m_folder / "bundle/Snake_0.png"));

    Vantle::SmartPtr<TextureAtlas> atlas = Load(m_folder / "bundle/Snake.atlas", false);
    ASSERT_TRUE(atlas);
    EXPECT_EQ(Vantle::ATLAS_TEXTURE_MODE_RGBA4, atlas->GetTextureMode());
    EXPECT_EQ(nullptr, atlas->FindItem("plate.tex")) << "named by the path below the root";
    TextureAtlasRec const* node = atlas->FindItem("sprites/plate.tex");
    ASSERT_NE(nullptr, node);
    // The arguments 16 16 2 2 gave a sheet of 32 by 16, and the atlas keeps the sheet as one
    // picture.
    EXPECT_EQ(32u, node->width);
    EXPECT_EQ(16u, node->height);
    ASSERT_NE(nullptr, atlas->FindItem("sprites/small.tex"));
    // The page texture holds 16-bit texels: the plate's middle is its red fill, opaque.
    std::string const page = VantleTestSupport::ReadFile(m_folder / "bundle/Snake_0.tex");
    // The unique_ptr owns the data returned by the reader and frees it at the end of the test.
    std::unique_ptr<Vantle::TextureSource::Data> data(Vantle::TextureFileFormat::Tex3Format::Read(page.data(), unsigned(page.size())));
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(0, Vantle::TextureInfo::PixelFormat::Compare(Vantle::GetAtlasPixelFormat(Vantle::ATLAS_TEXTURE_MODE_RGBA4),
                                                           data->info.pixelFormat));
    unsigned size = 0;
    u8 const* bytes = data->GetLayer(0, 0, size);
    // Two bytes per texel make 8192 bytes for the page.
    ASSERT_EQ(64u * 64u * 2u, size);
    // Eight texels past the padding lands inside the sheet's first 16 by 16 part, away from its
    // edges.
    u32 const x = node->rect[0] + u32(node->pad.x) + 8;
    u32 const y = node->rect[1] + u32(node->pad.y) + 8;
    // The low byte comes first. Red is in the top four bits and alpha in the lowest four, so bytes
    // 0F F0 would make F00F, a full red that is opaque.
    u16 const texel = u16(bytes[(y * 64 + x) * 2] | (bytes[(y * 64 + x) * 2 + 1] << 8));
    EXPECT_EQ(0xF, texel >> 12) << std::hex << texel;
    EXPECT_EQ(0xF, texel & 0xF) << std::hex << texel;
}

TEST_F(AtlasToolTest, DumpListsTheAtlasNamePagesAndImages)
{
    // No padding is given, so the 2 that the dump reports is the tool's default.
    std::vector<std::string> args = {"pack", m_folder / "small.atlas", "--size", "16"};
    args.push_back(MakePicture("dot.png", 2, 2, 1, 2, 3, 4));
    ASSERT_EQ(Run(args), 0) << m_err.str();
    ASSERT_EQ(Run({"dump", m_folder / "small.atlas"}), 0) << m_err.str();
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the output begins with the text.
    EXPECT_EQ(m_out.str().rfind("atlas \"small\", version 0xfe000003", 0), 0u) << m_out.str();
    EXPECT_NE(m_out.str().find("pages 1 of 16x16, padding 2"), std::string::npos) << m_out.str();
    EXPECT_NE(m_out.str().find("picture \"small_0.png\""), std::string::npos) << m_out.str();
    EXPECT_NE(m_out.str().find("2x2 at"), std::string::npos) << m_out.str();
}

TEST_F(AtlasToolTest, BadCommandsFailWithAMessage)
{
    // At 40 texels wide the picture is too large only for the case with a page size of 32. The
    // other cases fail for the reason in their own message.
    std::string const picture = MakePicture("big.png", 40, 2, 1, 1, 1, 1);
    struct Case
    {
        std::vector<std::string> args;
        char const* message;
    };
    // Each message is only part of the expected text, so the wording around it may change. The
    // dump case passes a PNG, whose first bytes are not a known atlas version.
    Case const cases[] = {
        {{}, "usage"},
        {{"pack", m_folder / "x.atlas"}, "usage"},
        {{"pack", m_folder / "x.atlas", "--size", "-3", picture}, "--size takes a number"},
        {{"pack", m_folder / "x.atlas", "--size", "32", picture}, "larger than a page"},
        {{"pack", m_folder / "x.atlas", m_folder / "missing.png"}, "missing.png: no such file"},
        {{"dump", picture}, "unknown version"},
        {{"pack", m_folder / "x.atlas", "--format", "rgb565", picture}, "--format takes rgba8888 or rgba4444"},
        {{"pack", m_folder / "x.atlas", "--root", m_folder / "elsewhere", picture}, "not below the root"},
    };
    for (Case const& c : cases)
    {
        // Each failure must show in both places: an exit code other than 0 and a message on the
        // error stream.
        EXPECT_NE(Run(c.args), 0) << c.message;
        EXPECT_NE(m_err.str().find(c.message), std::string::npos) << m_err.str();
    }
    // Asking for help counts as success and prints the usage to the normal output, while an empty
    // command line reports it as an error.
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_NE(m_out.str().find("usage: atlastool"), std::string::npos);
}

} // namespace AtlasToolTestLocal
