/*
 * Checks how a picture's name becomes a texture with UV bounds, and how the texture widget draws
 * it. The tests go from the handler alone, through the widget's properties and hull, to pixels
 * drawn on a headless GL context. The drawing tests share an order: write properties, Load(), hand
 * over a texture if the test makes its own, RunFrame(), Draw(), then read pixels with At(). The
 * last group covers textures that come from the UserInterfaceManager, which shares them between
 * widgets and marks their handlers dirty when a file changes.
 */
#include "ui/widgets/texture/ComponentTexture.h"
#include "ui/widgets/texture/ComponentTextureHandler.h"

#include "renderer/DisplayManagerIphone.h"
#include "renderer/GLFormatFinder.h"
#include "renderer/MatrixManager.h"
#include "renderer/Texture2DRenderTarget.h"
#include "renderer/shaders/GLES2ShaderManager.h"
#include "renderer/shaders/ShaderTestSupport.h"
#include "renderer/texturedata/MemoryBlockTextureSource.h"
#include "ui/UserInterfaceManager.h"
#include "ui/widgets/WidgetGLTestSupport.h"
#include "ui/visual/VisualTestSupport.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace ComponentTextureTestLocal
{

using namespace Vantle;
using namespace VisualTestSupport;

// The string's pointer can be null, and building a std::string from null is undefined, so null is
// read as empty.
static std::string Text(AsciiString const& text)
{
    return text._GetPtr() != nullptr ? text._GetPtr() : "";
}

// ---------------------------------------------------------------------------------------------
// The handler's names, flags and UV arithmetic, without textures.

TEST(ComponentTextureHandlerTest, AnAtlasNameBeforeTheHashSelectsAnEntry)
{
    ComponentTextureHandler handler;
    handler.SetTextureName(AsciiString("Atlas.xml#Button"));
    EXPECT_EQ("Atlas.xml", Text(handler.GetTextureAtlasName()));
    EXPECT_EQ("Button", Text(handler.GetTextureName()));
    EXPECT_TRUE(handler.IsTextureDirty());
    // The atlas cannot be found, so the load fails, yet it clears the dirty flag. A failed load is
    // therefore not tried again until something changes.
    EXPECT_FALSE(handler.LoadTexture());
    EXPECT_FALSE(handler.IsTextureDirty());
    // The same atlas and entry in other letter case count as the same name, so no reload is asked
    // for.
    handler.SetTextureName(AsciiString("atlas.XML#button"));
    EXPECT_FALSE(handler.IsTextureDirty());
}

struct NameCase
{
    char const* m_given;
    char const* m_stored;
    bool m_svg;
    bool m_renderTarget;
};

// Cases print as their values, so test names stay the same from run to run.
void PrintTo(NameCase const& c, std::ostream* out)
{
    *out << '"' << c.m_given << '"';
}

class HandlerNameTest : public ::testing::TestWithParam<NameCase>
{
};

// The "." is dropped and "a/.." cancels out, so "icons/./a/../b.tex" is stored as "icons/b.tex";
// backslashes become slashes and outer white space goes. The svg ending is matched with its case,
// so ".SVG" is not an SVG. A leading "@" marks a render target and stays in the stored name.
TEST_P(HandlerNameTest, NamesAreTrimmedNormalisedAndClassified)
{
    NameCase const& c = GetParam();
    ComponentTextureHandler handler;
    handler.SetTextureName(AsciiString(c.m_given));
    EXPECT_EQ(c.m_stored, Text(handler.GetTextureName()));
    EXPECT_EQ(c.m_svg, handler.IsSvg());
    EXPECT_EQ(c.m_renderTarget, handler.IsRenderTarget());
}

INSTANTIATE_TEST_SUITE_P(Table, HandlerNameTest,
                         ::testing::Values(NameCase{"icons/./a/../b.tex", "icons/b.tex", false, false},
                                           NameCase{"icons\\b.tex", "icons/b.tex", false, false},
                                           NameCase{" \t\r\nicons/b.tex \n", "icons/b.tex", false, false},
                                           NameCase{"art/map.svg", "art/map.svg", true, false},
                                           NameCase{"art/map.SVG", "art/map.SVG", false, false},
                                           NameCase{"@Overlay", "@Overlay", false, true}));

TEST(ComponentTextureHandlerTest, SettingTheSameLoadParametersAgainLeavesTheHandlerClean)
{
    ComponentTextureHandler handler;
    // Loading with no name clears the dirty flag, so the checks below see just the effect of the
    // setters.
    handler.LoadTexture();
    // These three values are the ones the handler already holds. A setter marks the handler dirty
    // when the value differs, as the later call with false shows.
    handler.SetPow2RescaleMethod(Texture::POW2_SCALE);
    handler.SetForceNoMipMaps(false);
    handler.SetWrappingEnabled(true);
    EXPECT_FALSE(handler.IsTextureDirty());
    handler.SetWrappingEnabled(false);
    EXPECT_TRUE(handler.IsTextureDirty());
}

TEST(ComponentTextureHandlerTest, AnUnknownLayerLoadsNothingAndARenderTargetIsStoredUpsideDown)
{
    ComponentTextureHandler handler;
    handler.SetTextureName(AsciiString("@NoSuchLayer"));
    EXPECT_FALSE(handler.LoadTexture());
    // The whole image is asked for, and top and bottom come back swapped: 1 at the top, 0 at the
    // bottom. The swap follows from the "@" name alone, since no target was loaded.
    VantleRectangleT<float> const uv =
        handler.GetCalculatedUVBounds(_Vector2<float>(0.0f, 0.0f), _Vector2<float>(1.0f, 1.0f));
    EXPECT_FLOAT_EQ(0.0f, uv.left);
    EXPECT_FLOAT_EQ(1.0f, uv.top);
    EXPECT_FLOAT_EQ(1.0f, uv.right);
    EXPECT_FLOAT_EQ(0.0f, uv.bottom);
}

TEST(ComponentTextureHandlerTest, AnEmptyNameUnloadsAndAMissingSvgLoadsNothingToDraw)
{
    ComponentTextureHandler handler;
    EXPECT_FALSE(handler.LoadTexture());
    handler.SetTextureName(AsciiString("missing/picture.svg"));
    // For an SVG the load returns true even though there is nothing to draw, so a caller has to
    // ask IsLoaded() and not rely on the result.
    EXPECT_TRUE(handler.LoadTexture());
    EXPECT_FALSE(handler.IsLoaded());
}

TEST(ComponentTextureHandlerTest, TheDebugTextNamesTheLoadState)
{
    ComponentTextureHandler handler;
    handler.SetTextureName(AsciiString("a.tex"));
    // The name has been set but not loaded, so textureName is filled while loadedTextureName is
    // empty. The text is compared exactly, including the comma after the last entry.
    EXPECT_EQ("ComponentTextureHandler\n{\n  textureName = \"a.tex\",\n  textureAtlasName = \"\",\n"
              "  loadedTextureName = \"\",\n  isLoaded = 0,\n  isSvg = 0,\n}",
              Text(handler.ToString()));
}

// ---------------------------------------------------------------------------------------------
// The widget, without GL.

class ComponentTextureTest : public VisualFixture
{
protected:
    // Makes a widget at the screen's origin with no picture. The properties are written before it
    // joins the screen, and loading is left to the test.
    ComponentTexture* MakeTexture(char const* id, float width, float height)
    {
        ComponentTexture* texture = static_cast<ComponentTexture*>(ComponentTexture::GetTypeInfoStatic().CreateNew());
        texture->SetId(AsciiString(id));
        SetProperty(texture, "position", _Vector3<float>(0.0f, 0.0f, 0.0f));
        SetProperty(texture, "width", width);
        SetProperty(texture, "height", height);
        m_screen->AddChild(texture, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
        return texture;
    }
};

TEST_F(ComponentTextureTest, TheRegionIsGivenInTheUnitsOfTheRange)
{
    ComponentTexture* texture = MakeTexture("texture", 64, 32);
    SetProperty(texture, "texCoordRange", _Vector2<float>(256.0f, 128.0f));
    SetProperty(texture, "texCoordPos", _Vector2<float>(64.0f, 32.0f));
    SetProperty(texture, "texCoordSize", _Vector2<float>(128.0f, 64.0f));
    // Position and size are divided by the range: 64 / 256 = 0.25 and 128 / 256 = 0.5, so the
    // right edge is 0.25 + 0.5 = 0.75. The vertical values work out the same with 128 as the
    // range.
    VantleRectangleT<float> const uv = texture->GetUVBounds();
    EXPECT_FLOAT_EQ(0.25f, uv.left);
    EXPECT_FLOAT_EQ(0.25f, uv.top);
    EXPECT_FLOAT_EQ(0.75f, uv.right);
    EXPECT_FLOAT_EQ(0.75f, uv.bottom);
    // A range of zero gives 0 on that axis instead of a division by zero. The other axis is worked
    // out as before.
    SetProperty(texture, "texCoordRange", _Vector2<float>(0.0f, 128.0f));
    EXPECT_FLOAT_EQ(0.0f, texture->GetUVCoordPos().x);
    EXPECT_FLOAT_EQ(0.0f, texture->GetUVCoordSize().x);
    EXPECT_FLOAT_EQ(0.25f, texture->GetUVCoordPos().y);
}

struct BlendCase
{
    char const* m_word;
    VertBatchBlendMode m_expected;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside BlendCase.
// Without it the case would print as raw bytes, pointer included, which can change between runs.
void PrintTo(BlendCase const& c, std::ostream* out)
{
    *out << '"' << c.m_word << '"';
}

// WithParamInterface is used because VisualFixture already brings the test base class;
// TestWithParam would add a second one.
class BlendWordTest : public VisualFixture, public ::testing::WithParamInterface<BlendCase>
{
};

TEST_P(BlendWordTest, BlendWordsIgnoreCaseAndUnknownWordsKeepTheMode)
{
    ComponentTexture* texture = static_cast<ComponentTexture*>(ComponentTexture::GetTypeInfoStatic().CreateNew());
    m_screen->AddChild(texture, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    // The mode is first moved to ADD, so the "sparkly" row can show that an unknown word leaves it
    // there.
    SetProperty(texture, "blendMode", AsciiString("add"));
    texture->ParseBlendMode();
    SetProperty(texture, "blendMode", AsciiString(GetParam().m_word));
    texture->ParseBlendMode();
    EXPECT_EQ(GetParam().m_expected, texture->GetTextureHandler().m_blendMode);
}

INSTANTIATE_TEST_SUITE_P(Table, BlendWordTest,
                         ::testing::Values(BlendCase{"ALPHA", VERTBATCHBLENDMODE_ALPHA}, BlendCase{"None", VERTBATCHBLENDMODE_NONE},
                                           BlendCase{"PreMultiplied", VERTBATCHBLENDMODE_PREMULTIPLIED},
                                           BlendCase{"usetextureblend", VERTBATCHBLENDMODE_USETEXTUREBLEND},
                                           BlendCase{"sparkly", VERTBATCHBLENDMODE_ADD}));

TEST_F(ComponentTextureTest, TheRescaleModeIsWrittenBackInItsCanonicalForm)
{
    ComponentTexture* texture = MakeTexture("texture", 64, 32);
    SetProperty(texture, "nonPow2RescaleMode", AsciiString("pAD"));
    EXPECT_EQ("Pad", Text(GetProperty<AsciiString>(texture, "nonPow2RescaleMode")));
    EXPECT_EQ(Texture::POW2_PAD, texture->GetTextureHandler().GetPow2RescaleMethod());
    // An unknown word falls back to "Scale" and does not keep the "Pad" set before. Blend words
    // behave differently: there an unknown word keeps the mode.
    SetProperty(texture, "nonPow2RescaleMode", AsciiString("stretch"));
    EXPECT_EQ("Scale", Text(GetProperty<AsciiString>(texture, "nonPow2RescaleMode")));
    EXPECT_EQ(Texture::POW2_SCALE, texture->GetTextureHandler().GetPow2RescaleMethod());
}

TEST_F(ComponentTextureTest, AWidgetWithoutWidthHasNoHull)
{
    ComponentTexture* texture = MakeTexture("texture", 0, 32);
    Load();
    RunFrame();
    // A width of 0 gives no area, so even after a full frame and an explicit prepare there is
    // neither hull nor vertex.
    texture->PrepareToDraw();
    EXPECT_TRUE(texture->GetConvexHull().IsEmpty());
    EXPECT_EQ(0u, texture->GetVertexCount());
}

TEST_F(ComponentTextureTest, TheHullCarriesTheCornerColoursInOrder)
{
    ComponentTexture* texture = MakeTexture("texture", 40, 20);
    SetProperty(texture, "colourTopLeft", Colour(0xFFFF0000u));
    SetProperty(texture, "colourTopRight", Colour(0xFF00FF00u));
    SetProperty(texture, "colourBottomRight", Colour(0xFF0000FFu));
    SetProperty(texture, "colourBottomLeft", Colour(0x80000000u));
    QuoinUI::Clipping::UIConvexHull hull;
    texture->GetLocalSpaceClippingBounds(hull);
    // The corners run clockwise from the top left: top right, bottom right, bottom left. Channels
    // are floats from 0 to 255, so the alpha byte 0x80 arrives as 128. The y axis points down,
    // which puts the bottom right corner at y 20.
    ASSERT_EQ(4u, hull.GetVertexCount());
    EXPECT_FLOAT_EQ(255.0f, hull[0].r);
    EXPECT_FLOAT_EQ(255.0f, hull[1].g);
    EXPECT_FLOAT_EQ(40.0f, hull[1].x);
    EXPECT_FLOAT_EQ(255.0f, hull[2].b);
    EXPECT_FLOAT_EQ(20.0f, hull[2].y);
    EXPECT_FLOAT_EQ(128.0f, hull[3].a);
}

// ---------------------------------------------------------------------------------------------
// The widget drawn on the headless context.

class ComponentTextureDrawTest : public WidgetGLTest
{
protected:
    /// Left column red, right column green, opaque.
    static SmartPtr<Texture2D> RedBesideGreen()
    {
        // The width of 2 and height of 1 are powers of two already, so the padding method adds no
        // texels.
        return MakePixels(2, 1, {255, 0, 0, 255, 0, 255, 0, 255}, Texture::POW2_PAD);
    }

    ComponentTexture* MakeTexture(char const* id, float x, float y, float width, float height)
    {
        return MakePlaced<ComponentTexture>(m_screen, id, x, y, width, height);
    }
};

// The background colour: what At() returns where nothing was drawn.
static const Pixel kBlack = {0, 0, 0, 255};
static const Pixel kRed = {255, 0, 0, 255};
static const Pixel kGreen = {0, 255, 0, 255};

TEST_F(ComponentTextureDrawTest, TheWholeImageStretchesOverTheWidget)
{
    ComponentTexture* texture = MakeTexture("texture", 8, 8, 32, 16);
    Load();
    texture->SetTexturePtr(RedBesideGreen());
    RunFrame();
    Draw({texture});
    // The widget covers x 8 to 40 and y 8 to 24, with the colours meeting at x 24. The points 12
    // and 36 lie in the two halves; x 44 is past the right edge and y 28 is below the bottom.
    EXPECT_EQ(kRed, At(12, 16));
    EXPECT_EQ(kGreen, At(36, 16));
    EXPECT_EQ(kBlack, At(44, 16));
    EXPECT_EQ(kBlack, At(20, 28));
}

// A target drawn by the game (the fight's last frame) and handed to the widget shows the right way
// up, as a layer's target does: GL keeps its bottom row first.
TEST_F(ComponentTextureDrawTest, ARenderTargetGivenToTheWidgetShowsTheRightWayUp)
{
    ComponentTexture* texture = MakeTexture("texture", 8, 8, 32, 16);
    Load();
    SmartPtr<Texture2DRenderTarget> target = Texture2DRenderTarget::CreateRenderTargetAbs(4, 4);
    ASSERT_TRUE(target->BeginRender(_Vector3<float>()));
    target->Clear(Colour::Red);
    // The picture's top half: GL's upper rows.
    glEnable(GL_SCISSOR_TEST);
    // GL counts scissor rows from the bottom, so a start of 2 and a height of 2 cover rows 2 and 3
    // of 4. The rest keeps the red of the first clear.
    glScissor(0, 2, 4, 2);
    target->Clear(Colour::Green);
    // The scissor test is state of the GL context. Left on, it would also cut the drawing of the
    // widget below.
    glDisable(GL_SCISSOR_TEST);
    target->EndRender();
    texture->SetTexturePtr(SmartPtr<Texture2D>(target.Get()));
    RunFrame();
    Draw({texture});
    // The widget spans y 8 to 24, so 10 is near its top and 22 near its bottom.
    EXPECT_EQ(kGreen, At(24, 10));
    EXPECT_EQ(kRed, At(24, 22));
}

TEST_F(ComponentTextureDrawTest, ARegionShowsOnlyItsPart)
{
    ComponentTexture* texture = MakeTexture("texture", 8, 8, 32, 16);
    // With a range of 2 by 1 one unit is one texel. Position 1 and size 1 then pick u from 0.5 to
    // 1, which is the green column alone.
    SetProperty(texture, "texCoordRange", _Vector2<float>(2.0f, 1.0f));
    SetProperty(texture, "texCoordPos", _Vector2<float>(1.0f, 0.0f));
    SetProperty(texture, "texCoordSize", _Vector2<float>(1.0f, 1.0f));
    Load();
    texture->SetTexturePtr(RedBesideGreen());
    RunFrame();
    Draw({texture});
    EXPECT_EQ(kGreen, At(12, 16));
    EXPECT_EQ(kGreen, At(36, 16));
}

TEST_F(ComponentTextureDrawTest, AutoTilingRepeatsTheImageByTheWidgetsSize)
{
    // 8 units wide over a 2-texel image: four repeats, each 2 units of red then 2 of green... the
    // image is padded to its power of two already, so one texel is one unit here.
    ComponentTexture* texture = MakeTexture("texture", 8, 8, 8, 4);
    SetProperty(texture, "autoTilingEnabled", true);
    Load();
    texture->SetTexturePtr(RedBesideGreen());
    SetProperty(texture, "width", 8.0f);
    RunFrame();
    _Vector2<float> const size = texture->GetUVCoordSize();
    // The size is the widget's size over the image's: 8 / 2 = 4 repeats across and 4 / 1 = 4 down.
    // Values above 1 rely on the texture wrapping.
    EXPECT_FLOAT_EQ(4.0f, size.x);
    EXPECT_FLOAT_EQ(4.0f, size.y);
    Draw({texture});
    // One texel covers one pixel, so the columns alternate from x 8: red at 8, green at 9, red at
    // 10, and green at 15, the widget's last column.
    EXPECT_EQ(kRed, At(8, 9));
    EXPECT_EQ(kGreen, At(9, 9));
    EXPECT_EQ(kRed, At(10, 9));
    EXPECT_EQ(kGreen, At(15, 9));
}

TEST_F(ComponentTextureDrawTest, APaddedImageShowsOnlyItsOwnTexels)
{
    // A 3 x 1 image padded into a 4 x 1 texture: red, red, green and a padding texel.
    SmartPtr<Texture2D> padded = MakePixels(3, 1, {255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255}, Texture::POW2_PAD);
    // Stops here if the image was not padded, because the bounds below depend on the width of 4.
    ASSERT_EQ(4u, padded->GetInfo().width);
    ComponentTexture* texture = MakeTexture("texture", 8, 8, 30, 10);
    SetProperty(texture, "nonPow2RescaleMode", AsciiString("Pad"));
    Load();
    texture->SetTexturePtr(padded);
    RunFrame();
    VantleRectangleT<float> const uv = texture->GetUVBounds();
    // 3 image texels of 4 in the texture give 0.75, which leaves out the padding texel.
    EXPECT_FLOAT_EQ(0.75f, uv.right);
    Draw({texture});
    // Each of the three texels is 30 / 3 = 10 units wide. The green one covers x 28 to 38, so 36
    // would miss it if the padding texel were drawn as a fourth column.
    EXPECT_EQ(kRed, At(10, 12));
    EXPECT_EQ(kGreen, At(36, 12));
}

TEST_F(ComponentTextureDrawTest, TheAbsoluteColourTintsAndZeroAlphaHidesTheWidget)
{
    ComponentTexture* texture = MakeTexture("texture", 8, 8, 32, 16);
    SetProperty(texture, "colour", Colour(0xFF00FF00u));
    Load();
    texture->SetTexturePtr(RedBesideGreen());
    RunFrame();
    Draw({texture});
    // The tint multiplies each channel: red times a tint without red gives black, while the green
    // half is unchanged.
    EXPECT_EQ(kBlack, At(12, 16));
    EXPECT_EQ(kGreen, At(36, 16));
    // Wipes the first picture. Without this the green pixel would still be there, and the check
    // for a hidden widget would fail.
    glClear(GL_COLOR_BUFFER_BIT);
    SetProperty(texture, "colour", Colour(0x00FFFFFFu));
    RunFrame();
    Draw({texture});
    EXPECT_EQ(kBlack, At(36, 16));
}

TEST_F(ComponentTextureDrawTest, ABundlePictureLoadsByName)
{
    ComponentTexture* texture = MakeTexture("texture", 0, 0, 64, 48);
    SetProperty(texture, "texture", AsciiString("Default.png"));
    Load();
    RunFrame();
    ASSERT_TRUE(texture->GetTexturePtr());
    // originalWidth is the width of the picture in the file, which need not be the width of the
    // texture after rescaling.
    EXPECT_EQ(320u, texture->GetTextureHandler().GetTexturePtr()->GetInfo().originalWidth);
    Draw({texture});
    // Samples a grid of 8 by 6 points and counts those clearly brighter than black, with a channel
    // sum above 30. One lit point is enough, so the test does not depend on what the picture
    // shows.
    int lit = 0;
    for (int y = 4; y < 48; y += 8)
    {
        for (int x = 4; x < 64; x += 8)
        {
            Pixel const pixel = At(x, y);
            lit += (pixel[0] + pixel[1] + pixel[2]) > 30 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 0);
}

TEST_F(ComponentTextureDrawTest, ClearingOnDisableUnloadsAndReEnablingReloads)
{
    ComponentTexture* texture = MakeTexture("texture", 0, 0, 64, 48);
    SetProperty(texture, "texture", AsciiString("Default.png"));
    SetProperty(texture, "clearTextureOnDisable", true);
    Load();
    RunFrame();
    ASSERT_TRUE(texture->GetTexturePtr());
    texture->SetIsEnabled(false);
    // The unload happens in SetIsEnabled itself, with no frame between. Coming back differs: the
    // texture is checked after a frame has run.
    EXPECT_FALSE(texture->GetTexturePtr());
    texture->SetIsEnabled(true);
    RunFrame();
    EXPECT_TRUE(texture->GetTexturePtr());
}

} // namespace ComponentTextureTestLocal

namespace ComponentTextureTestLocal
{

// ---------------------------------------------------------------------------------------------
// Pictures from the UI manager's caches.

TEST_F(ComponentTextureDrawTest, WidgetsNamingOneFileShareTheManagersTexture)
{
    ComponentTexture* first = MakeTexture("first", 0, 0, 32, 24);
    ComponentTexture* second = MakeTexture("second", 32, 0, 32, 24);
    SetProperty(first, "texture", AsciiString("Default.png"));
    // The same file with other case and outer white space. Names are trimmed and compared without
    // case, so both widgets must end up with one texture.
    SetProperty(second, "texture", AsciiString(" default.PNG\n"));
    Load();
    RunFrame();
    SmartPtr<Texture2D> const shown = first->GetTexturePtr();
    ASSERT_TRUE(shown);
    // The pointers are compared, since two equal copies of the picture would look alike but not be
    // shared.
    EXPECT_EQ(shown.Get(), second->GetTexturePtr().Get());
    // The lookup matches on the load settings as well as the path, so the key repeats what the
    // widgets use by default, such as scaling to a power of two and wrapping.
    QuoinUI::UITextureLoadParams key;
    key.m_path = AsciiString("Default.png");
    key.m_method = Texture::POW2_SCALE;
    key.m_first = false;
    key.m_wrap = true;
    EXPECT_EQ(shown.Get(), UserInterfaceManager::GetInstance()->GetLoadedTexture(key).Get());
}

TEST_F(ComponentTextureDrawTest, AChangedFileIsLoadedAgainAtTheNextUpdate)
{
    ComponentTexture* texture = MakeTexture("texture", 0, 0, 32, 24);
    SetProperty(texture, "texture", AsciiString("Default.png"));
    Load();
    RunFrame();
    // Holding this reference keeps the old texture alive through the reload. If it were freed, the
    // new one could get the same address and the comparison below would prove nothing.
    SmartPtr<Texture2D> const before = texture->GetTexturePtr();
    ASSERT_TRUE(before);
    UserInterfaceManager::GetInstance()->OnMessageAssetChanged(AsciiString("default.png"));
    // The message just marks the handler, matching the name without regard to case; the texture is
    // replaced in the next frame.
    EXPECT_TRUE(texture->GetTextureHandler().IsTextureDirty());
    RunFrame();
    ASSERT_TRUE(texture->GetTexturePtr());
    EXPECT_NE(before.Get(), texture->GetTexturePtr().Get());
    // A handler that shows an atlas entry does not take a texture file's change for its own.
    ComponentTextureHandler handler;
    handler.SetTextureName(AsciiString("ui.atlas#Default.png"));
    // Clears the dirty flag left by setting the name, so the check below sees the effect of the
    // event alone.
    handler.LoadTexture();
    UserInterfaceManager::GetInstance()->FireEventTextureAssetFileChanged(AsciiString("Default.png"));
    EXPECT_FALSE(handler.IsTextureDirty());
}

TEST_F(ComponentTextureDrawTest, ThePlaceholderIsTheManagersAndComesBeforeAnyAtlas)
{
    UserInterfaceManager* manager = UserInterfaceManager::GetInstance();
    // The manager's placeholders have to be loaded before a handler can ask for one.
    manager->LoadPlaceholderTextures();
    SmartPtr<Texture2D> const blank = manager->GetPlaceholderTexture(UIPLACEHOLDERTEXTURE_BLANK);
    ASSERT_TRUE(blank);
    ComponentTextureHandler handler;
    handler.SetPlaceholderTextureType(UIPLACEHOLDERTEXTURE_BLANK);
    // An atlas name is set on purpose: the word "placeholder" must win over it, so the handler
    // ends with the manager's texture and no atlas record.
    handler.SetTextureAtlasName(AsciiString("Atlas.xml"));
    handler.SetTextureName(AsciiString("placeholder"));
    EXPECT_TRUE(handler.LoadTexture());
    EXPECT_EQ(blank.Get(), handler.GetTexturePtr().Get());
    EXPECT_EQ(nullptr, handler.GetAtlasRec());
    ComponentTextureHandler capitalised;
    capitalised.SetPlaceholderTextureType(UIPLACEHOLDERTEXTURE_BLANK);
    // The special word is matched with its case. Capitalised, it is an ordinary file name, and no
    // such file is found.
    capitalised.SetTextureName(AsciiString("Placeholder"));
    EXPECT_FALSE(capitalised.LoadTexture());
    // The blank placeholder drawn through a widget is white.
    ComponentTexture* texture = MakeTexture("texture", 8, 8, 16, 16);
    SetProperty(texture, "texture", AsciiString("placeholder"));
    Load();
    // The type is set directly on the handler, and before the frame, so the picture drawn is the
    // blank one.
    texture->GetTextureHandler().SetPlaceholderTextureType(UIPLACEHOLDERTEXTURE_BLANK);
    RunFrame();
    Draw({texture});
    // The extra parentheses keep the macro from reading the commas inside the braces as separate
    // arguments.
    EXPECT_EQ((Pixel{255, 255, 255, 255}), At(16, 16));
}

} // namespace ComponentTextureTestLocal
