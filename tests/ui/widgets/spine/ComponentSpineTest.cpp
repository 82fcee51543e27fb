/*
 * Checks the skeleton widget both without a skeleton and with a tiny one drawn to pixels. The
 * first fixture needs no skeleton files: it covers a missing file and the property accessors. The
 * drawing fixture writes an atlas and a skeleton to a temporary folder, mounts that folder in the
 * file manager and registers a red texture as the atlas page, all before a widget names the
 * skeleton. The drawing test then loads, runs a frame, draws and reads single pixels back.
 */
#include "ui/widgets/spine/ComponentSpine.h"

#include "core/io/FileManager.h"
#include "core/io/FileSystem_Direct.h"
#include "renderer/TextureManager.h"
#include "support/TemporaryFolder.h"
#include "ui/visual/VisualTestSupport.h"
#include "ui/widgets/WidgetGLTestSupport.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ComponentSpineTestLocal
{

using namespace Vantle;
using namespace VisualTestSupport;

class ComponentSpineTest : public VisualFixture
{
};

// With no skeleton to play, setting play is refused and reads back false, no start event fires,
// the animation list reports failure, and the placed 40 by 30 size is kept.
TEST_F(ComponentSpineTest, WithoutASkeletonTheWidgetKeepsItsSizeAndFiresNothing)
{
    ComponentSpine* spine = MakePlaced<ComponentSpine>(m_screen, "spine", 10, 10, 40, 30);
    SetProperty(spine, "spineFile", AsciiString("skeletons/missing"));
    int started = 0;
    spine->GetOnAnimationStartedEvent().AddListener(
        ComponentSpine::AnimationEvent::Listener([&started](Component*, AsciiString const&) { ++started; }));
    Load();
    RunFrame();
    EXPECT_EQ(nullptr, spine->GetSprite());
    SetProperty(spine, "play", true);
    EXPECT_FALSE(GetProperty<bool>(spine, "play"));
    EXPECT_EQ(0, started);
    EXPECT_FLOAT_EQ(40.0f, GetProperty<float>(spine, "width"));
    EXPECT_FLOAT_EQ(30.0f, GetProperty<float>(spine, "height"));
    std::vector<AsciiString> names;
    EXPECT_FALSE(spine->GetDropDownSourceEntries(spine, AsciiString("componentSpineAnimations"), names));
    // The text form holds the id alone, although a file name and a size were set above.
    EXPECT_EQ("ComponentSpine\n{\n  id: \"spine\",\n}", std::string(spine->ToString()._GetPtr()));
}

// Load is not called, so the accessors must work on the properties alone, before any skeleton is
// read.
TEST_F(ComponentSpineTest, TheAccessorsReadAndWriteTheirProperties)
{
    ComponentSpine* spine = MakePlaced<ComponentSpine>(m_screen, "spine", 0, 0, 10, 10);
    EXPECT_TRUE(spine->GetKeepAspect());
    spine->SetKeepAspect(false);
    spine->SetFlipHorizontal(true);
    spine->SetManualPlayback(true);
    spine->SetAnimationFraction(0.5f);
    spine->SetAnimation(AsciiString("wave"));
    EXPECT_FALSE(GetProperty<bool>(spine, "keepAspect"));
    EXPECT_TRUE(GetProperty<bool>(spine, "flipHorizontal"));
    EXPECT_TRUE(GetProperty<bool>(spine, "manualPlayback"));
    EXPECT_FLOAT_EQ(0.5f, GetProperty<float>(spine, "animationFraction"));
    EXPECT_STREQ("wave", spine->GetAnimation()._GetPtr());
    EXPECT_FLOAT_EQ(0.0f, GetProperty<float>(spine, "timeScale"));
}

// ---------------------------------------------------------------------------------------------
// A skeleton drawn on the headless context.

const unsigned int kSkeletonSystemId = 0x5E2F;

// One red square, authored 4 units wide on a bone 6 right of and 2 above the origin; read at twice
// that, it spans x 8..16 and y 0..8, wholly to the right of the skeleton's origin.
char const kDotAtlas[] = "dot.png\nsize: 2,2\nformat: RGBA8888\ndot\n  xy: 0, 0\n  size: 2, 2\n";
// The names must agree: the slot hangs on bone "dot", the default skin looks up slot "dot" and
// then attachment "dot", and that name also picks the region in the atlas. Bone x 6 with a width
// of 4 gives 4..8, doubled to 8..16 on reading.
char const kDotSkeleton[] = R"({
  "bones": [ { "name": "root" }, { "name": "dot", "parent": "root", "x": 6, "y": 2 } ],
  "slots": [ { "name": "dot", "bone": "dot", "attachment": "dot" } ],
  "skins": { "default": { "dot": { "dot": { "width": 4, "height": 4 } } } }
})";

class ComponentSpineDrawTest : public WidgetGLTest
{
protected:
    void SetUp() override
    {
        WidgetGLTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be tested here
        // too. m_files then stays null, which TearDown allows for.
        if (IsSkipped())
            return;
        std::filesystem::create_directories(m_folder.Path() + "/skeletons");
        // The temporary stream is destroyed at the end of the statement, so the file is flushed
        // and closed before anything reads it.
        std::ofstream(m_folder.Path() + "/skeletons/dot.atlas", std::ios::binary) << kDotAtlas;
        std::ofstream(m_folder.Path() + "/skeletons/dot.json", std::ios::binary) << kDotSkeleton;
        m_files = new FileSystem_Direct();
        m_files->Initialise(m_folder.Path().c_str(), true);
        FileManager::GetInstance()->AddSystem(m_files, kSkeletonSystemId, 0);
        // The page is found by its name in the texture manager, as a converted picture would be.
        for (int i = 0; i < 4; ++i)
        {
            // Four pixels of four bytes each: setting the first and last byte of each makes opaque
            // red, the rest being zero already.
            m_pagePixels[i * 4] = 255;
            m_pagePixels[i * 4 + 3] = 255;
        }
        m_page = MakePixels(2, 2, m_pagePixels, Texture::POW2_PAD);
        // The atlas names dot.png, but no such file is written; the page is found under this id,
        // beside the atlas and with the .tex ending.
        TextureManager::GetInstance()->Add(TextureManager::GetTextureId(AsciiString("skeletons/dot.tex")), m_page);
    }

    void TearDown() override
    {
        // The folder object outlives this call, so the file system is removed while its files
        // still exist.
        if (m_files)
            FileManager::GetInstance()->RemoveSystem(m_files);
        WidgetGLTest::TearDown();
    }

    // A widget over the screen rectangle (24, 24) to (32, 32), the skeleton's own size.
    ComponentSpine* DrawDot()
    {
        ComponentSpine* spine = MakePlaced<ComponentSpine>(m_screen, "spine", 24, 24, 8, 8);
        // Given without an ending, since the one name stands for both dot.atlas and dot.json.
        SetProperty(spine, "spineFile", AsciiString("skeletons/dot"));
        Load();
        RunFrame();
        Draw({spine});
        return spine;
    }

    VantleTestSupport::TemporaryFolder m_folder;
    FileSystem_Direct* m_files = nullptr;
    std::vector<u8> m_pagePixels = std::vector<u8>(16, 0);
    SmartPtr<Texture2D> m_page;
};

const Pixel kBlack = {0, 0, 0, 255};
const Pixel kRed = {255, 0, 0, 255};

TEST_F(ComponentSpineDrawTest, TheAttachmentFillsTheWidgetAndTheFlipMirrorsItAboutTheSkeletonsOrigin)
{
    ComponentSpine* spine = DrawDot();
    ASSERT_NE(nullptr, spine->GetSprite());
    EXPECT_FLOAT_EQ(8.0f, GetProperty<float>(spine, "width"));
    EXPECT_FLOAT_EQ(8.0f, GetProperty<float>(spine, "height"));
    // The skeleton's origin sits 8 left of the widget's left edge, level with its bottom.
    EXPECT_EQ(_Vector3<float>(-8.0f, 8.0f, 0.0f), GetProperty<_Vector3<float>>(spine, "origin"));
    // The samples lie inside the 24..32 square, away from its edges, so edge rounding cannot
    // change them.
    EXPECT_EQ(kRed, At(25, 25));
    EXPECT_EQ(kRed, At(30, 30));
    // Four samples surround the square. The last two lie to its left, and (4, 28) is where the
    // flipped square will land, so it must be black beforehand.
    for (Pixel const outside : {At(21, 28), At(35, 28), At(28, 21), At(28, 35), At(12, 28), At(4, 28)})
        EXPECT_EQ(kBlack, outside);

    // Mirrored about the origin (screen x 16), the square spans screen x 0..8 instead.
    glClear(GL_COLOR_BUFFER_BIT);
    // The origin is at screen x 24 - 8 = 16, so the skeleton's 8..16 becomes -16..-8 and lands on
    // 0..8. The clear above is needed because the unflipped square would otherwise still show.
    SetProperty(spine, "flipHorizontal", true);
    RunFrame();
    Draw({spine});
    EXPECT_EQ(kRed, At(1, 28));
    EXPECT_EQ(kRed, At(6, 25));
    // (28, 28) is the middle of the widget's own rectangle, which the mirrored square leaves
    // empty.
    for (Pixel const outside : {At(28, 28), At(12, 28), At(4, 21), At(4, 35), At(36, 28)})
        EXPECT_EQ(kBlack, outside);
}

} // namespace ComponentSpineTestLocal
