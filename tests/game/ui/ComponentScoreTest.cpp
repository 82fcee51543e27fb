// The score glyph component: glyph cells, advances and the centred layout, and the atlases that
// cannot be cut, which draw nothing.
#include "game/ui/ComponentScore.h"

#include "HudTestSupport.h"

#include "ui/components/NamedProperty.h"

#include <cmath>
#include <string>
#include <vector>

using HudTestSupport::HudFixture;

namespace ComponentScoreTestLocal
{

class ComponentScoreTest : public HudFixture
{
protected:
    ComponentScore* MakeScore(char const* text, char const* id = "score")
    {
        ComponentScore* score = Visual<ComponentScore>(m_screen, id, 100.0f, 20.0f);
        score->SetText(Vantle::AsciiString(text));
        return score;
    }

    /// The left edge of each quad, from its top-left corner.
    static std::vector<float> QuadLefts(ComponentScore::TriangleList const& triangles)
    {
        std::vector<float> lefts;
        for (size_t i = 0; i < triangles.size(); i += 2)
        {
            lefts.push_back(triangles[i].m_vertices[0].x);
        }
        return lefts;
    }
};

TEST_F(ComponentScoreTest, EachGlyphTakesItsAtlasCellAndOtherCharactersNone)
{
    ComponentScore* score = MakeScore("$12,345");
    ComponentScore::TriangleList triangles;
    score->AddTriangles(triangles);

    std::vector<int> const cells = {9, 0, 1, 11, 2, 3, 4};
    EXPECT_EQ(cells, score->GetGlyphIndices());
    ASSERT_EQ(14u, triangles.size());
    // Cell 10 (the zero) lies in column 1 of row 3 of the 4 by 3 atlas, inset at every side.
    EXPECT_EQ(10, score->GetGlyphCell('0'));
    score->SetText(Vantle::AsciiString("0"));
    triangles.clear();
    score->AddTriangles(triangles);
    ASSERT_EQ(2u, triangles.size());
    Vantle::VertBatchVertex const& topLeft = triangles[0].m_vertices[0];
    Vantle::VertBatchVertex const& bottomRight = triangles[1].m_vertices[1];
    EXPECT_FLOAT_EQ(1.0f / 3.0f + 1.0f / 96.0f, topLeft.u);
    EXPECT_FLOAT_EQ(3.0f / 4.0f + 1.0f / 128.0f, topLeft.v);
    EXPECT_FLOAT_EQ(topLeft.u + 1.0f / 3.0f - 1.0f / 48.0f, bottomRight.u);
    EXPECT_FLOAT_EQ(topLeft.v + 1.0f / 4.0f - 1.0f / 64.0f, bottomRight.v);

    for (char character : std::string("aZ .-\xC3"))
    {
        EXPECT_EQ(-1, score->GetGlyphCell(character)) << character;
    }
}

TEST_F(ComponentScoreTest, TheCommaAdvancesLessAndTheTextIsCentredOnTheBox)
{
    // Advances 8, -5, 8, 8, 8 (total 27) in a box 100 wide: the first quad starts at 50 - 13.5.
    ComponentScore* score = MakeScore("1,000");
    ComponentScore::TriangleList triangles;
    score->AddTriangles(triangles);

    std::vector<float> const lefts = QuadLefts(triangles);
    ASSERT_EQ(5u, lefts.size());
    EXPECT_FLOAT_EQ(36.5f, lefts[0]);
    EXPECT_FLOAT_EQ(lefts[0] + 1.5f, lefts[1]);
    EXPECT_FLOAT_EQ(lefts[1] + 1.5f, lefts[2]);
    EXPECT_FLOAT_EQ(lefts[2] + 8.0f, lefts[3]);
    // Every quad is a glyph tall, centred on the box's height.
    EXPECT_FLOAT_EQ(5.0f, triangles[0].m_vertices[0].y);
    EXPECT_FLOAT_EQ(15.0f, triangles[0].m_vertices[1].y);

    // A character without a cell keeps its advance: the gap stays.
    score->SetText(Vantle::AsciiString("1 0"));
    triangles.clear();
    score->AddTriangles(triangles);
    std::vector<float> const gapped = QuadLefts(triangles);
    ASSERT_EQ(2u, gapped.size());
    EXPECT_FLOAT_EQ(16.0f, gapped[1] - gapped[0]);
}

TEST_F(ComponentScoreTest, AnAtlasWithoutRowsOrColumnsOrAnEmptyTextDrawsNothing)
{
    struct Case
    {
        char const* text;
        int rows;
        int columns;
    };
    Case const cases[] = {{"123", 0, 3}, {"123", 4, 0}, {"123", 0, 0}, {"123", -1, 3}, {"", 4, 3}};
    int index = 0;
    for (Case const& c : cases)
    {
        ComponentScore* score = MakeScore(c.text, ("score" + std::to_string(index++)).c_str());
        Vantle::SetNamedProperty(score, "atlasRows", c.rows);
        Vantle::SetNamedProperty(score, "atlasColumns", c.columns);
        ComponentScore::TriangleList triangles;
        score->AddTriangles(triangles);
        EXPECT_TRUE(triangles.empty()) << c.text << " " << c.rows << "x" << c.columns;
        // The frame's own path builds, clips and queues without a fault.
        score->PrepareToDraw();
        score->UpdateClipping();
        score->Update(1.0f / 60.0f);
        EXPECT_TRUE(score->GetTriangles().empty());
        for (Vantle::ComponentTriangleList::Triangle const& triangle : score->GetClippedTriangles())
        {
            for (Vantle::VertBatchVertex const& vertex : triangle.m_vertices)
            {
                EXPECT_TRUE(std::isfinite(vertex.x) && std::isfinite(vertex.u));
            }
        }
    }
}

TEST_F(ComponentScoreTest, ATextChangeRebuildsTheQuadsAndAColourChangeDoesNot)
{
    ComponentScore* score = MakeScore("12");
    score->PrepareToDraw();
    EXPECT_FALSE(score->AreTrianglesDirty());

    Vantle::SetNamedProperty(score, "colour", Colour(0x80FF0000u));
    EXPECT_FALSE(score->AreTrianglesDirty());
    score->SetText(Vantle::AsciiString("123"));
    EXPECT_TRUE(score->AreTrianglesDirty());
    score->PrepareToDraw();
    EXPECT_EQ(6u, score->GetTriangles().size());
}

} // namespace ComponentScoreTestLocal
