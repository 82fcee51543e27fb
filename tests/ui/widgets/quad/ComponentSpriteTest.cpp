#include "ui/widgets/quad/ComponentSprite.h"

#include "ui/visual/VisualTestSupport.h"
#include "ui/widgets/WidgetGLTestSupport.h"

#include <GLES2/gl2.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace ComponentSpriteTestLocal
{

using namespace Vantle;
using namespace VisualTestSupport;

class ComponentSpriteTest : public VisualFixture
{
protected:
    ComponentSprite* MakeSprite(char const* id)
    {
        ComponentSprite* sprite = static_cast<ComponentSprite*>(ComponentSprite::GetTypeInfoStatic().CreateNew());
        sprite->SetId(AsciiString(id));
        SetProperty(sprite, "width", 32.0f);
        SetProperty(sprite, "height", 32.0f);
        m_screen->AddChild(sprite, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
        return sprite;
    }

    void Describe(ComponentSprite* sprite, int columns, int rows, int frameCount, int currentFrame)
    {
        SetProperty(sprite, "spriteSheetColumns", columns);
        SetProperty(sprite, "spriteSheetRows", rows);
        SetProperty(sprite, "spriteSheetFrameCount", frameCount);
        SetProperty(sprite, "spriteSheetCurrentFrame", currentFrame);
    }
};

struct CellCase
{
    int m_columns;
    int m_rows;
    int m_frameCount;
    int m_currentFrame;
    float m_left;
    float m_top;
    float m_width;
    float m_height;
};

// Cases print as their values, so test names stay the same from run to run.
void PrintTo(CellCase const& c, std::ostream* out)
{
    *out << c.m_columns << "x" << c.m_rows << " count " << c.m_frameCount << " frame " << c.m_currentFrame;
}

class SpriteCellTest : public ComponentSpriteTest, public ::testing::WithParamInterface<CellCase>
{
};

TEST_P(SpriteCellTest, TheCurrentFrameSelectsItsCell)
{
    CellCase const& c = GetParam();
    ComponentSprite* sprite = MakeSprite("sprite");
    Describe(sprite, c.m_columns, c.m_rows, c.m_frameCount, c.m_currentFrame);
    _Vector2<float> const position = sprite->GetUVCoordPos();
    _Vector2<float> const size = sprite->GetUVCoordSize();
    EXPECT_FLOAT_EQ(c.m_left, position.x);
    EXPECT_FLOAT_EQ(c.m_top, position.y);
    EXPECT_FLOAT_EQ(c.m_width, size.x);
    EXPECT_FLOAT_EQ(c.m_height, size.y);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpriteCellTest,
    ::testing::Values(CellCase{1, 1, 1, 0, 0.0f, 0.0f, 1.0f, 1.0f},
                      // Every cell of a 4 x 2 sheet: frame 5 is column 1 of row 1; frame 9 wraps to 1.
                      CellCase{4, 2, -1, 5, 0.25f, 0.5f, 0.25f, 0.5f},
                      CellCase{4, 2, -1, 9, 0.25f, 0.0f, 0.25f, 0.5f},
                      // Three frames used: frame 4 is frame 1; a count beyond the sheet uses all 8.
                      CellCase{4, 2, 3, 4, 0.25f, 0.0f, 0.25f, 0.5f},
                      CellCase{4, 2, 20, 12, 0.0f, 0.5f, 0.25f, 0.5f},
                      // A negative frame lies one cell to the left of the sheet's origin.
                      CellCase{2, 2, -1, -1, -0.5f, 0.0f, 0.5f, 0.5f},
                      // A negative frame wraps by the frame count, keeping its sign.
                      CellCase{4, 2, 3, -4, -0.25f, 0.0f, 0.25f, 0.5f},
                      CellCase{4, 2, -1, -9, -0.25f, 0.0f, 0.25f, 0.5f},
                      // A sheet whose cell count passes the int range still picks its cell.
                      CellCase{65536, 65536, -1, 65537, 1.0f / 65536.0f, 1.0f / 65536.0f, 1.0f / 65536.0f,
                               1.0f / 65536.0f},
                      // Invalid sheets show the whole texture.
                      CellCase{4, 0, -1, 5, 0.0f, 0.0f, 1.0f, 1.0f},
                      CellCase{-4, 2, -1, 5, 0.0f, 0.0f, 1.0f, 1.0f},
                      CellCase{4, 2, 0, 5, 0.0f, 0.0f, 1.0f, 1.0f},
                      CellCase{4, 2, -2, 5, 0.0f, 0.0f, 1.0f, 1.0f}));

TEST_F(ComponentSpriteTest, TheCellIsTakenFromTheTextureRegion)
{
    ComponentSprite* sprite = MakeSprite("sprite");
    SetProperty(sprite, "texCoordRange", _Vector2<float>(2.0f, 2.0f));
    SetProperty(sprite, "texCoordPos", _Vector2<float>(1.0f, 0.0f));
    SetProperty(sprite, "texCoordSize", _Vector2<float>(1.0f, 2.0f));
    Describe(sprite, 2, 4, -1, 3);
    // The region is the right half; its cells are a quarter wide and a quarter high.
    _Vector2<float> const position = sprite->GetUVCoordPos();
    EXPECT_FLOAT_EQ(0.75f, position.x);
    EXPECT_FLOAT_EQ(0.25f, position.y);
    EXPECT_FLOAT_EQ(0.25f, sprite->GetUVCoordSize().x);
    EXPECT_FLOAT_EQ(0.25f, sprite->GetUVCoordSize().y);
}

TEST_F(ComponentSpriteTest, ChangingTheFrameAfterLoadingRebuildsTheHullsCoordinates)
{
    ComponentSprite* sprite = MakeSprite("sprite");
    Describe(sprite, 2, 1, -1, 0);
    Load();
    RunFrame();
    ASSERT_EQ(4u, sprite->GetConvexHull().GetVertexCount());
    EXPECT_FLOAT_EQ(0.0f, sprite->GetConvexHull()[0].u);
    SetProperty(sprite, "spriteSheetCurrentFrame", 1);
    RunFrame();
    EXPECT_FLOAT_EQ(0.5f, sprite->GetConvexHull()[0].u);
    EXPECT_FLOAT_EQ(1.0f, sprite->GetConvexHull()[1].u);
}

TEST_F(ComponentSpriteTest, AZeroSizedCellOrSpriteDrawsNothingAndStaysFinite)
{
    ComponentSprite* flat = MakeSprite("flat");
    SetProperty(flat, "width", 0.0f);
    Describe(flat, 4, 2, -1, 5);
    // A texture region of no size gives cells of no size: positions stay numbers.
    ComponentSprite* empty = MakeSprite("empty");
    SetProperty(empty, "texCoordRange", _Vector2<float>(0.0f, 0.0f));
    Describe(empty, 4, 2, -1, 5);
    Load();
    RunFrame();
    EXPECT_EQ(0u, flat->GetConvexHull().GetVertexCount());
    flat->PrepareToDraw();
    EXPECT_EQ(0u, flat->GetVertexCount());
    _Vector2<float> const position = empty->GetUVCoordPos();
    EXPECT_FLOAT_EQ(0.0f, position.x);
    EXPECT_FLOAT_EQ(0.0f, position.y);
    EXPECT_FLOAT_EQ(0.0f, empty->GetUVCoordSize().x);
}

TEST_F(ComponentSpriteTest, TheDescriptionIsTheTypeAndTheId)
{
    ComponentSprite* sprite = MakeSprite("walker");
    AsciiString const text = sprite->ToString();
    EXPECT_EQ(std::string("ComponentSprite\n{\n  id: \"walker\",\n}"), std::string(text._GetPtr()));
}

// ---------------------------------------------------------------------------------------------
// The sprite drawn on the headless context.

class ComponentSpriteDrawTest : public WidgetGLTest
{
};

TEST_F(ComponentSpriteDrawTest, TheSpriteDrawsOnlyTheCurrentCellOfItsSheet)
{
    // A 2 x 1 sheet: red cell, green cell.
    SmartPtr<Texture2D> sheet = MakePixels(2, 1, {255, 0, 0, 255, 0, 255, 0, 255}, Texture::POW2_PAD);
    ComponentSprite* sprite = MakePlaced<ComponentSprite>(m_screen, "sprite", 8, 8, 32, 16);
    SetProperty(sprite, "spriteSheetColumns", 2);
    SetProperty(sprite, "spriteSheetFrameCount", -1);
    SetProperty(sprite, "spriteSheetCurrentFrame", 1);
    Load();
    sprite->SetTexturePtr(sheet);
    RunFrame();
    Draw({sprite});
    Pixel const green{0, 255, 0, 255};
    Pixel const red{255, 0, 0, 255};
    EXPECT_EQ(green, At(10, 16));
    EXPECT_EQ(green, At(38, 16));
    SetProperty(sprite, "spriteSheetCurrentFrame", 2);
    RunFrame();
    glClear(GL_COLOR_BUFFER_BIT);
    Draw({sprite});
    EXPECT_EQ(red, At(10, 16));
    EXPECT_EQ(red, At(38, 16));
}

} // namespace ComponentSpriteTestLocal
