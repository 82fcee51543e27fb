/*
 * Builds text components on a headless surface, runs their frames, and checks the result both as
 * layout state and as pixels read back after a draw. The fixture sets up the display, a temporary
 * font directory and the font system in that order, then makes the screen; teardown releases them
 * so that users go before what they use. Tests create texts with MakeText, change properties, call
 * Load, and run a frame before asking for the baked box, which does not exist earlier. The
 * asynchronous cases also need worker threads and UI manager updates, since a finished build is
 * handed over there. The font system and file manager are shared by the whole process, so each
 * test puts them back.
 */
#include "ui/widgets/text/ComponentText.h"

#include "core/io/FileManager.h"
#include "gamecore/EntityRegistry.h"
#include "core/io/FileSystem_Direct.h"
#include "renderer/2D/VertBatch_GLES2.h"
#include "renderer/DisplayManagerIphone.h"
#include "renderer/GLFormatFinder.h"
#include "core/runtime/Timing.h"
#include "core/threads/WorkGroup.h"
#include "renderer/MatrixManager.h"
#include "renderer/shaders/GLES2ShaderManager.h"
#include "renderer/shaders/ShaderTestSupport.h"
#include "support/BoundedWait.h"
#include "text/fonts/FontInterface.h"
#include "text/layout/BakedStringBox.h"
#include "ui/UserInterfaceManager.h"
#include "ui/widgets/WidgetGLTestSupport.h"
#include "ui/visual/VisualTestSupport.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace ComponentTextDrawTestLocal
{

using namespace Vantle;
using namespace VisualTestSupport;

// U+2588 FULL BLOCK: one glyph that fills its whole cell, so lit pixels are easy to find.
static char const* const kBlock = "\xE2\x96\x88";
// The name the components ask for, relative to the temporary root. SetUp copies a bundled font
// there under this name.
static char const* const kFontName = "fonts/uiblock.ttf";
static const unsigned int kFontSystemId = 0xF049;

// Text components laid out and drawn through the 2D batch into the headless surface, one surface
// pixel per UI unit, y growing downwards, with the UI's vertical sign in force as the UI manager
// sets it while it updates and draws.
class ComponentTextDrawTest : public WidgetGLTest
{
protected:
    void SetUp() override
    {
        ShaderGLTest::SetUp();
        // A skipped base setup leaves the screen and the font file system null, and TearDown tests
        // both before touching them.
        if (IsSkipped())
            return;
        StartDisplay();
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        m_root = std::filesystem::temp_directory_path() / ("vantle-uitext-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_root / "fonts");
        // The path is the same for every test of a process, so a copy left by an interrupted one
        // is overwritten instead of failing the setup.
        std::filesystem::copy_file(std::string(VANTLE_BUNDLE_FONTS_DIR) + "/arabic.ttf", m_root / kFontName,
                                   std::filesystem::copy_options::overwrite_existing);
        m_fonts = new FileSystem_Direct();
        m_fonts->Initialise((m_root.string() + "/").c_str(), true);
        // The file system has to be registered before a text loads its font, because the font is
        // found by name through the file manager.
        FileManager::GetInstance()->AddSystem(m_fonts, kFontSystemId, 0);
        // Drops whatever font state earlier tests left, so that the initialisation below starts
        // afresh.
        Fonts()->Shutdown();
        ASSERT_TRUE(Fonts()->Initialize(1.0f, 1.0f, ATLAS_TEXTURE_MODE_LA8));
        // Matches the surface, where y grows downwards. Layout and drawing both depend on this
        // sign, so it is set before a text exists.
        Fonts()->SetVerticalSign(-1.0f);
        StartScreen();
    }

    void TearDown() override
    {
        // The screen goes first, while the fonts its texts were laid out with still exist.
        if (m_screen != nullptr)
            DestroyScene();
        if (m_fonts != nullptr)
        {
            // The fonts shut down before their file system is removed and its directory deleted.
            Fonts()->Shutdown();
            Fonts()->SetVerticalSign(1.0f);
            FileManager::GetInstance()->RemoveSystem(m_fonts);
            std::filesystem::remove_all(m_root);
            // Clears the matrices the draws left behind and detaches the sink, so the next test
            // does not inherit them.
            MatrixManager::ResetAllStacks();
            MatrixManager::_UploadCurrentMatrices(false);
            MatrixManager::SetMatrixSink(MatrixManager::MatrixSink());
        }
        // The display is released before the base teardown.
        m_display.reset();
        iPhone::GLFormatFinder::SetInstance(nullptr);
        ShaderGLTest::TearDown();
    }

    static FontInterface* Fonts() { return FontInterface::GetInstance(); }

    /// Asynchronous builds lay text out on the engine's workers.
    static void StartWorkers()
    {
        // Worker threads outlast a test, so they are added just when fewer than two exist;
        // otherwise each asynchronous test would add more.
        if (WorkGroup::GetInstance()->GetNumberOfWorkerThreads() < 2)
        {
            WorkGroup::GetInstance()->AllocateThread(0);
            WorkGroup::GetInstance()->AllocateThread(1);
        }
    }

    /// Runs UI manager updates, which run the finished steps of asynchronous work, until the
    /// condition holds; the UI's vertical sign is back in force afterwards.
    template <typename Condition>
    bool UpdateUntil(Condition condition)
    {
        UserInterfaceManager* ui = UserInterfaceManager::GetInstance();
        ui->GetRootComponent();
        // The wait is bounded: a condition that does not come true makes this return false rather
        // than hang the test.
        bool const held = VantleTestSupport::WaitUntil([&]() {
            Timing::Update();
            ui->Update(0.0f);
            return condition();
        });
        // The manager's update changes the sign for its own work. It is restored whether or not
        // the condition held, or later layouts and draws in the test would come out upside down.
        Fonts()->SetVerticalSign(-1.0f);
        return held;
    }

    // Makes a text with plain settings and adds it to the screen, which takes it down with the
    // scene. Tests override properties afterwards, before Load, so that the first layout already
    // sees them.
    ComponentText* MakeText(char const* id, float x, float y, float width, float height, char const* text)
    {
        ComponentText* component = static_cast<ComponentText*>(ComponentText::GetTypeInfoStatic().CreateNew());
        component->SetId(AsciiString(id));
        SetProperty(component, "position", _Vector3<float>(x, y, 0.0f));
        SetProperty(component, "width", width);
        SetProperty(component, "height", height);
        SetProperty(component, "text", AsciiString(text));
        SetProperty(component, "fontName", AsciiString(kFontName));
        SetProperty(component, "fontSize", 16.0f);
        // Without stroke and shadow the lit pixels are the glyph's own ink, which the pixel tests
        // rely on.
        SetProperty(component, "strokeSize", 0.0f);
        SetProperty(component, "softShadowSize", 0.0f);
        SetProperty(component, "alignment", AsciiString("TopLeft"));
        m_screen->AddChild(component, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
        return component;
    }

    // Needs all three channels high, so it recognises white text; the tests with coloured text
    // compare the channels themselves.
    static bool Lit(Pixel const& pixel) { return pixel[0] > 200 && pixel[1] > 200 && pixel[2] > 200; }
    // Between this and Lit lies a wide gap: a half-covered pixel at a glyph's edge is neither, and
    // fails neither kind of check by chance.
    static bool Dark(Pixel const& pixel) { return pixel[0] < 30 && pixel[1] < 30 && pixel[2] < 30; }
    /// The pixel at the centre of the first glyph box of a text placed at (8, 8).
    Pixel GlyphCentre(ComponentText* text)
    {
        // The bounds are relative to the text box, which is itself placed relative to the
        // component; both offsets are added to the fixed corner at 8. The baked box must exist.
        VantleRectangleT<float> const local = text->GetBakedStringBox()->CalculateLocalBounds();
        _Vector3<float> const at = text->GetTextboxPosition();
        return At(int(8 + at.x + (local.left + local.right) / 2), int(8 + at.y + (local.top + local.bottom) / 2));
    }

    /// The centre of the lit pixels' extent; false when nothing is lit.
    bool LitCentre(float& x, float& y)
    {
        // Starts from an inside-out extent, so the first lit pixel sets all four limits. If none
        // is found, maxX stays below minX and the result is false, with x and y holding no useful
        // value.
        int minX = kSurfaceWidth, maxX = -1, minY = kSurfaceHeight, maxY = -1;
        for (int row = 0; row < kSurfaceHeight; ++row)
        {
            for (int column = 0; column < kSurfaceWidth; ++column)
            {
                if (!Lit(At(column, row)))
                    continue;
                minX = std::min(minX, column);
                maxX = std::max(maxX, column);
                minY = std::min(minY, row);
                maxY = std::max(maxY, row);
            }
        }
        // A pixel covers the span up to the next one, hence the extra 1: lit columns 28 to 35 have
        // their centre at (28 + 35 + 1) / 2 = 32.
        x = (minX + maxX + 1) / 2.0f;
        y = (minY + maxY + 1) / 2.0f;
        return maxX >= minX;
    }

    std::filesystem::path m_root;
    // Owned by the file manager while added.
    FileSystem_Direct* m_fonts = nullptr;
};

TEST_F(ComponentTextDrawTest, AGlyphLightsItsBoundingBoxAndLeavesTheBackground)
{
    ComponentText* text = MakeText("text", 8, 8, 40, 30, kBlock);
    Load();
    RunFrame();
    // One frame is enough for a build that is not asynchronous.
    ASSERT_EQ(ComponentText::BOXSTATE_READY, text->GetBoxState());
    BakedStringBox* box = text->GetBakedStringBox();
    ASSERT_NE(nullptr, box);
    VantleRectangleT<float> const local = box->CalculateLocalBounds();
    _Vector3<float> const at = text->GetTextboxPosition();
    ASSERT_TRUE(text->IsVisibleAfterClipping());
    Draw({text});
    // The glyph's box in screen space: the component's corner plus the text box's place.
    int const left = int(8 + at.x + local.left);
    int const top = int(8 + at.y + local.top);
    int const right = int(8 + at.x + local.right);
    int const bottom = int(8 + at.y + local.bottom);
    // Guards the checks below: with an empty or tiny box the scan of the surface would prove
    // little.
    ASSERT_GT(right - left, 4);
    ASSERT_GT(bottom - top, 4);
    EXPECT_TRUE(Lit(At((left + right) / 2, (top + bottom) / 2)));
    // Every lit pixel lies within the glyph's box, and the box is mostly lit; the rest of the
    // surface keeps its background.
    int litInside = 0;
    for (int y = 0; y < kSurfaceHeight; ++y)
    {
        for (int x = 0; x < kSurfaceWidth; ++x)
        {
            Pixel const pixel = At(x, y);
            // One pixel of slack on each side, for cutting the box to whole numbers and for soft
            // glyph edges.
            bool const inside = x >= left - 1 && x <= right + 1 && y >= top - 1 && y <= bottom + 1;
            if (!inside)
                EXPECT_TRUE(Dark(pixel)) << x << "," << y;
            else if (Lit(pixel))
                ++litInside;
        }
    }
    // More than half the box's area has to be lit. The block glyph fills its cell, so this still
    // leaves room for blurred edges.
    EXPECT_GT(litInside, (right - left) * (bottom - top) / 2);
}

TEST_F(ComponentTextDrawTest, TheComponentsColourTintsTheText)
{
    ComponentText* text = MakeText("text", 8, 8, 40, 30, kBlock);
    // The top byte is alpha and red follows it, so this is opaque red.
    SetProperty(text, "colour", Colour(0xFFFF0000u));
    Load();
    RunFrame();
    ASSERT_NE(nullptr, text->GetBakedStringBox());
    Draw({text});
    Pixel const centre = GlyphCentre(text);
    EXPECT_GT(centre[0], 200);
    EXPECT_LT(centre[1], 30);
    EXPECT_LT(centre[2], 30);
}

TEST_F(ComponentTextDrawTest, TheColourBoostAddsToTheGlyphsAndLeavesTheBackground)
{
    // The effects have to be loaded before a boost is set, since the component is expected to hold
    // an effect right after that.
    UserInterfaceManager::GetInstance()->LoadEffects();
    ComponentText* text = MakeText("text", 8, 8, 40, 30, kBlock);
    SetProperty(text, "colour", Colour(0xFF0000FFu));
    Load();
    // Green added to the blue text gives cyan, so green and blue end high and red stays low. A
    // boost that replaced the colour would lose the blue.
    SetProperty(text, "colourBoost", _Vector4<float>(0.0f, 1.0f, 0.0f, 0.0f));
    ASSERT_NE(nullptr, text->GetColourBoostEffect());
    RunFrame();
    ASSERT_NE(nullptr, text->GetBakedStringBox());
    Draw({text});
    Pixel const centre = GlyphCentre(text);
    EXPECT_LT(centre[0], 30);
    EXPECT_GT(centre[1], 200);
    EXPECT_GT(centre[2], 200);
    // Both points lie outside the component, which covers 8 to 48 across and 8 to 38 down.
    EXPECT_TRUE(Dark(At(2, 2)));
    EXPECT_TRUE(Dark(At(60, 44)));
    SetProperty(text, "colourBoost", _Vector4<float>(0.0f, 0.0f, 0.0f, 0.0f));
    // A boost of zero gives the effect up at once, without waiting for a frame.
    EXPECT_EQ(nullptr, text->GetColourBoostEffect());
}

TEST_F(ComponentTextDrawTest, LongTextIsClippedAtTheEdgeOfItsBox)
{
    // Fitting off: the line runs on past the box, which clips it.
    ComponentText* text = MakeText("text", 4, 8, 24, 30, "\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88");
    SetProperty(text, "confineToWidth", false);
    Load();
    RunFrame();
    BakedStringBox* box = text->GetBakedStringBox();
    ASSERT_NE(nullptr, box);
    // Makes sure there is something to clip: the line must reach beyond 40 units in a component 24
    // wide.
    ASSERT_GT(box->CalculateLocalBounds().right, 40.0f);
    Draw({text});
    // The row runs through the middle of the glyphs, so that a dark pixel there means clipped text
    // and not a gap above or below it.
    int const row = int(8 + text->GetTextboxPosition().y + (box->CalculateLocalBounds().top + box->CalculateLocalBounds().bottom) / 2);
    EXPECT_TRUE(Lit(At(10, row)));
    // The component spans 4 to 28. Column 26 is just inside the edge and 31 just outside; column
    // 40 would be lit if the line ran on, as the next test shows.
    EXPECT_TRUE(Lit(At(26, row)));
    EXPECT_TRUE(Dark(At(31, row)));
    EXPECT_TRUE(Dark(At(40, row)));
}

TEST_F(ComponentTextDrawTest, WithoutClippingLongTextRunsOn)
{
    ComponentText* text = MakeText("text", 4, 8, 24, 30, "\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88");
    SetProperty(text, "confineToWidth", false);
    // The switch for clipping children also governs the component's own text.
    SetProperty(text, "clipsChildren", false);
    Load();
    RunFrame();
    BakedStringBox* box = text->GetBakedStringBox();
    ASSERT_NE(nullptr, box);
    Draw({text});
    int const row = int(8 + text->GetTextboxPosition().y + (box->CalculateLocalBounds().top + box->CalculateLocalBounds().bottom) / 2);
    // The same column is dark in the clipped case above, where the text and its place are the
    // same.
    EXPECT_TRUE(Lit(At(40, row)));
}

// Leaves confineToWidth at its default, under which the font is made smaller until the line fits
// the 24 units.
TEST_F(ComponentTextDrawTest, FittingShrinksLongTextIntoItsWidth)
{
    ComponentText* text = MakeText("text", 4, 8, 24, 30, "\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88\xE2\x96\x88");
    Load();
    RunFrame();
    BakedStringBox* box = text->GetBakedStringBox();
    ASSERT_NE(nullptr, box);
    VantleRectangleT<int> const bounds = box->GetBounds();
    // Fitting goes by advances; a glyph's ink may reach a unit past its advance.
    EXPECT_LE(bounds.right - bounds.left, 26);
    // 16 is the size the component asked for; a smaller size in use shows that the text was scaled
    // and not cut.
    EXPECT_LT(box->GetSizeInUse(), 16.0f);
}

TEST_F(ComponentTextDrawTest, AutoSizingSettlesOnTheTextsSize)
{
    ComponentText* text = MakeText("text", 4, 4, 10, 10, kBlock);
    SetProperty(text, "autoSizeWidthToText", true);
    SetProperty(text, "autoSizeHeightToText", true);
    SetProperty(text, "marginsLeft", 2);
    SetProperty(text, "marginsRight", 3);
    Load();
    // The component takes its size from the laid-out text over these two frames; the third one
    // below must then change nothing.
    RunFrame();
    RunFrame();
    BakedStringBox* box = text->GetBakedStringBox();
    ASSERT_NE(nullptr, box);
    // Both switches lay the text out top-left in a 2048 x 2048 box.
    EXPECT_EQ(2048, box->GetWidth());
    EXPECT_EQ(2048, box->GetHeight());
    // Holds when the low two bits of the alignment equal 1, as 1 + 4 = 5.
    EXPECT_EQ(5, int(box->GetAlignment() & 0x3) + 4);
    VantleRectangleT<int> const bounds = box->GetBounds();
    float const width = GetProperty<float>(text, "width");
    float const height = GetProperty<float>(text, "height");
    // The width is that of the ink plus the left and right margins, 2 + 3 = 5.
    EXPECT_FLOAT_EQ(float(bounds.right - bounds.left + 5), width);
    // In these bounds top is the larger value, the reverse of the local bounds used for pixels, so
    // the height is top minus bottom.
    EXPECT_FLOAT_EQ(float(bounds.top - bounds.bottom), height);
    RunFrame();
    EXPECT_FLOAT_EQ(width, GetProperty<float>(text, "width"));
    EXPECT_FLOAT_EQ(height, GetProperty<float>(text, "height"));
    // The size the component gives itself must not ask for another layout, or it would rebuild
    // frame after frame.
    EXPECT_FALSE(text->IsRebuildPending());
}

TEST_F(ComponentTextDrawTest, AutoSizedWidthUsesTheLimitAndNeverDropsBelowOne)
{
    // With empty text there is nothing to measure, which brings out the lower limit of the width.
    ComponentText* text = MakeText("text", 4, 4, 10, 10, "");
    SetProperty(text, "autoSizeWidthToText", true);
    SetProperty(text, "maxAutoSizeWidth", 300);
    Load();
    RunFrame();
    BakedStringBox* box = text->GetBakedStringBox();
    ASSERT_NE(nullptr, box);
    // The limit of 300 takes the place of the 2048 used when none is set, as the test above shows.
    EXPECT_EQ(300, box->GetWidth());
    EXPECT_FLOAT_EQ(1.0f, GetProperty<float>(text, "width"));
}

TEST_F(ComponentTextDrawTest, ATransparentComponentDrawsNothing)
{
    ComponentText* text = MakeText("text", 8, 8, 40, 30, kBlock);
    // White with an alpha of zero.
    SetProperty(text, "colour", Colour(0x00FFFFFFu));
    Load();
    RunFrame();
    // Draws into a batch of its own so that the draw calls can be counted. Dark pixels alone would
    // not tell a skipped draw from an invisible one.
    VertBatch_GLES2 batch(64, 64, 1000, 1, 0);
    batch.SetNumLayers(1);
    text->Draw(batch.GetLayer(0));
    EXPECT_EQ(0u, batch.GetLayer(0)->GetDrawCallCount());
}

TEST_F(ComponentTextDrawTest, ATextChangeReachesTheBoxAtTheNextUpdate)
{
    ComponentText* text = MakeText("text", 8, 8, 40, 30, "A");
    Load();
    RunFrame();
    BakedStringBox* box = text->GetBakedStringBox();
    ASSERT_NE(nullptr, box);
    SetProperty(text, "text", AsciiString("BC"));
    // The setter just marks the text; the box keeps the old one until the frame runs.
    EXPECT_TRUE(text->IsTextDirty());
    RunFrame();
    EXPECT_FALSE(text->IsTextDirty());
    // The same box takes the new text: a text change is not a rebuild.
    EXPECT_EQ(box, text->GetBakedStringBox());
    EXPECT_EQ(std::string("BC"), box->GetText()._GetPtr());
}

TEST_F(ComponentTextDrawTest, AStringOverrideWinsOverTextAndTheSameSourceMarksNothing)
{
    ComponentText* text = MakeText("text", 8, 8, 40, 30, "KEY");
    SetProperty(text, "localiseText", true);
    Load();
    RunFrame();
    StringSourcePtr source = MakeStringSource("12 points");
    // With localisation on, "KEY" would be looked up as a key; the override goes ahead of that and
    // is used as it stands.
    text->SetStringOverride(source);
    EXPECT_EQ("12 points", text->GetString());
    RunFrame();
    ASSERT_NE(nullptr, text->GetBakedStringBox());
    EXPECT_EQ(std::string("12 points"), text->GetBakedStringBox()->GetText()._GetPtr());
    // Setting the source that is already in place is recognised and costs no new layout.
    text->SetStringOverride(source);
    EXPECT_FALSE(text->IsTextDirty());
    // Clearing the override counts as a change, because the component's own text has to come back.
    text->SetStringOverride(StringSourcePtr());
    EXPECT_TRUE(text->IsTextDirty());
}

TEST_F(ComponentTextDrawTest, ARadiusSetsTheTextOnAnArc)
{
    ComponentText* straight = MakeText("straight", 8, 8, 40, 30, "Arc");
    ComponentText* arc = MakeText("arc", 8, 8, 40, 30, "Arc");
    // The two radii lie on either side of the value below which a text counts as straight. The
    // component then holds either a plain box or an arc string, and the other stays null.
    SetProperty(straight, "radius", 0.00005f);
    SetProperty(arc, "radius", 0.001f);
    Load();
    RunFrame();
    EXPECT_NE(nullptr, straight->GetBakedStringBox());
    EXPECT_EQ(nullptr, straight->GetFancyBakedString());
    EXPECT_EQ(nullptr, arc->GetBakedStringBox());
    EXPECT_NE(nullptr, arc->GetFancyBakedString());
}

TEST_F(ComponentTextDrawTest, CentredTextSitsInTheMiddleOfItsBox)
{
    ComponentText* text = MakeText("text", 4, 4, 56, 40, kBlock);
    SetProperty(text, "alignment", AsciiString("CenterCenter"));
    Load();
    RunFrame();
    ASSERT_NE(nullptr, text->GetBakedStringBox());
    Draw({text});
    // The lit columns and rows are centred on the component's centre (32, 24) within a pixel or two.
    float x = 0.0f, y = 0.0f;
    ASSERT_TRUE(LitCentre(x, y));
    // The component starts at (4, 4) and is 56 by 40, so its centre is at 4 + 28 = 32 and 4 + 20 =
    // 24.
    EXPECT_NEAR(32.0f, x, 2.0f);
    EXPECT_NEAR(24.0f, y, 3.0f);
}

TEST_F(ComponentTextDrawTest, CentredTextStaysCentredWhenLaidOutAgainAfterAFontRefresh)
{
    // The game refreshes the fonts, keeping their scale, as it enters its main menu; a screen
    // loaded before then (the account dashboard) places its texts again when they move or their
    // clipping changes, and they must stay centred rather than start at the middle of the box.
    std::string const twoLines = std::string(kBlock) + "\n" + kBlock;
    // Both a single line and two lines are tried, since vertical centring depends on the height of
    // the whole block.
    for (char const* text : {kBlock, twoLines.c_str()})
    {
        ComponentText* component = MakeText("text", 2, 4, 56, 40, text);
        SetProperty(component, "alignment", AsciiString("CenterCenter"));
        Load();
        RunFrame();
        ASSERT_NE(nullptr, component->GetBakedStringBox());
        Fonts()->Refresh(FontInterface::kKeepAtlasSize, -1.0f);
        // The move is what makes the component place its text again after the refresh. It also
        // brings the centre to 4 + 28 = 32; at the first position it was 30.
        SetProperty(component, "position", _Vector3<float>(4.0f, 4.0f, 0.0f));
        RunFrame();
        // Removes the pixels of the previous round, which would otherwise widen the extent
        // LitCentre measures.
        glClear(GL_COLOR_BUFFER_BIT);
        Draw({component});
        float x = 0.0f, y = 0.0f;
        ASSERT_TRUE(LitCentre(x, y)) << text;
        EXPECT_NEAR(32.0f, x, 2.0f) << text;
        EXPECT_NEAR(24.0f, y, 3.0f) << text;
        GameCore::DestroyEntity(component);
        // Destroying queues the component; flushing deletes it now, before the next round makes
        // another with the same id.
        GameCore::Internal::FlushEntityDeleteQueue();
    }
}

TEST_F(ComponentTextDrawTest, TextBoxAlignmentAloneCentresTheBoxButWithTopItSitsAtTheTop)
{
    ComponentText* centred = MakeText("centred", 0, 0, 60, 40, "A");
    ComponentText* top = MakeText("top", 0, 0, 60, 40, "A");
    SetProperty(centred, "alignment", AsciiString("TextBox"));
    SetProperty(top, "alignment", AsciiString("TopTextBox"));
    Load();
    RunFrame();
    ASSERT_NE(nullptr, centred->GetBakedStringBox());
    ASSERT_EQ(0x20, int(centred->GetAlignmentFlags()));
    // Differs from the centred case by the bit 0x4, which the Top part of the name contributes.
    ASSERT_EQ(0x24, int(top->GetAlignmentFlags()));
    float const lineHeight = float(centred->GetBakedStringBox()->GetCurrentFirstLineVerticalSpacing());
    // The box is one line high and centred in the 40 units, so its top lies half a line above 20.
    EXPECT_FLOAT_EQ(20.0f - lineHeight / 2.0f, centred->GetTextboxPosition().y);
    EXPECT_FLOAT_EQ(0.0f, top->GetTextboxPosition().y);
}

TEST_F(ComponentTextDrawTest, AnAsynchronousBuildHandsItsBoxOverAtALaterUpdate)
{
    StartWorkers();
    ComponentText* text = MakeText("text", 8, 8, 40, 30, "A");
    SetProperty(text, "loadTextAsync", true);
    Load();
    RunFrame();
    // The frame starts the build, but the result waits for a manager update, so there is no box to
    // ask for yet.
    EXPECT_EQ(ComponentText::BOXSTATE_BUILDING, text->GetBoxState());
    EXPECT_EQ(nullptr, text->GetBakedStringBox());
    // Changes the text while the worker lays out "A". The running build is left alone and the
    // change is kept for afterwards.
    SetProperty(text, "text", AsciiString("B"));

    // The worker lays the box out; the UI manager's update hands it over on this thread.
    ASSERT_TRUE(UpdateUntil([&]() { return text->GetBoxState() == ComponentText::BOXSTATE_READY; }));
    ASSERT_EQ(ComponentText::BOXSTATE_READY, text->GetBoxState());
    ASSERT_NE(nullptr, text->GetBakedStringBox());
    // The box arrives with the text the build started with, not the newer one.
    EXPECT_EQ(std::string("A"), text->GetBakedStringBox()->GetText()._GetPtr());
    // The change made during the build shows after one more post-update.
    RunFrame();
    EXPECT_EQ(std::string("B"), text->GetBakedStringBox()->GetText()._GetPtr());
}

TEST_F(ComponentTextDrawTest, DestroyingAComponentWhileItBuildsLeavesTheBuildNothingToHandOver)
{
    StartWorkers();
    ComponentText* text = MakeText("text", 8, 8, 40, 30, "A");
    SetProperty(text, "loadTextAsync", true);
    Load();
    RunFrame();
    ASSERT_EQ(ComponentText::BOXSTATE_BUILDING, text->GetBoxState());
    // Deletes the component while its build is still under way; the flush makes this happen now
    // instead of at some later point.
    GameCore::DestroyEntity(text);
    GameCore::Internal::FlushEntityDeleteQueue();
    // The first build's completion finds its record detached and touches nothing; a later build
    // still completes.
    ComponentText* later = MakeText("later", 8, 8, 40, 30, "B");
    SetProperty(later, "loadTextAsync", true);
    // The screen finished loading before this component was added, so the component has to finish
    // its own.
    later->FinishLoading(true);
    RunFrame();
    // The updates run here also carry the first build's completion, so a completion that still
    // reached for the deleted component would show up in this wait.
    EXPECT_TRUE(UpdateUntil([&]() { return later->GetBoxState() == ComponentText::BOXSTATE_READY; }));
}

TEST_F(ComponentTextDrawTest, ArcTextIsDrawnAboutTheComponentsCentre)
{
    ComponentText* text = MakeText("text", 8, 8, 48, 32, kBlock);
    SetProperty(text, "radius", 6.0f);
    Load();
    RunFrame();
    ASSERT_NE(nullptr, text->GetFancyBakedString());
    // Arc text goes through a different baked object, so clipping is checked here again instead of
    // being taken from the straight text.
    Draw({text});
    int lit = 0;
    for (int y = 0; y < kSurfaceHeight; ++y)
    {
        for (int x = 0; x < kSurfaceWidth; ++x)
        {
            if (!Lit(At(x, y)))
                continue;
            ++lit;
            // Clipped to the component's area, which it clips its children to.
            EXPECT_TRUE(x >= 7 && x <= 57 && y >= 7 && y <= 41) << x << "," << y;
        }
    }
    // The bounds check above would pass on an empty surface, so a minimum of lit pixels is
    // required as well.
    EXPECT_GT(lit, 20);
}

} // namespace ComponentTextDrawTestLocal
