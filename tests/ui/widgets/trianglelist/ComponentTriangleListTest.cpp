/*
 * Drives the triangle list through a small scene to pin down when its triangles are rebuilt, how
 * they are clipped and what reaches the draw queue. A subclass supplies fixed triangles in
 * list-local coordinates. Regenerate then asks the list to rebuild if dirty and runs a frame,
 * after which the clipped triangles are in screen space. Tests that depend on textures or drawing
 * call Load first, because property writes before that point do not reach the texture handler.
 */
#include "ui/widgets/trianglelist/ComponentTriangleList.h"

#include "gamecore/EntityRegistry.h"
#include "ui/widgets/trianglelist/TriangleListTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace ComponentTriangleListTestLocal
{

using namespace Vantle;
using namespace VisualTestSupport;

/// A triangle list that hands out the triangles a test gives it and counts regenerations.
class FixedTriangles : public ComponentTriangleList
{
public:
    void AddTriangles(TriangleList& triangles) override
    {
        // Counts calls to this override, so a test can tell a real rebuild from a frame that
        // reused the existing triangles.
        ++m_regenerations;
        // Appends without clearing, as the signature implies; the last test relies on the caller
        // emptying the old triangles before a rebuild.
        triangles.insert(triangles.end(), m_source.begin(), m_source.end());
    }
    using ComponentTriangleList::AddTriangles;

    TriangleList m_source;
    int m_regenerations = 0;
};

static FixedTriangles* MakeFixed(Component* parent, float x, float y, float width, float height)
{
    FixedTriangles* list = new FixedTriangles();
    list->SetId(AsciiString("fixed"));
    SetProperty(list, "position", _Vector3<float>(x, y, 0.0f));
    SetProperty(list, "width", width);
    SetProperty(list, "height", height);
    // The parent takes the new list into its tree; the returned pointer is only for the test to
    // use, and nothing here deletes it.
    parent->AddChild(list, GameCore::HierarchyChangeReason::HIERARCHYCHANGEREASON_NONE);
    return list;
}

class ComponentTriangleListTest : public VisualFixture
{
};

TEST_F(ComponentTriangleListTest, TheBaseIsAConcreteTypeThatDrawsNothing)
{
    EXPECT_EQ(&ComponentVisual::GetTypeInfoStatic(), ComponentTriangleList::GetTypeInfoStatic().GetParent());
    ComponentTriangleList* list = MakePlaced<ComponentTriangleList>(m_screen, "list", 0, 0, 50, 50);
    Load();
    RunFrame();
    Regenerate(*this, list);
    EXPECT_TRUE(list->GetTriangles().empty());
    EXPECT_TRUE(list->GetClippedTriangles().empty());
    EXPECT_TRUE(list->GetDrawQueue().IsEmpty());
    for (char const* name : {"texture", "textureAtlas", "texCoordRange", "texCoordPos", "texCoordSize"})
        EXPECT_TRUE(list->IsPropertyIncludedInStyle(AsciiString(name))) << name;
}

TEST_F(ComponentTriangleListTest, TextureCoordinatesAreDividedByTheRangeAndAZeroRangeGivesZero)
{
    ComponentTriangleList* list = MakePlaced<ComponentTriangleList>(m_screen, "list", 0, 0, 50, 50);
    // The zero x range is the guarded division: 3/0 and 4/0 must both come out as 0. On y the
    // range is 5, so the position is 2/5 = 0.4 and the size 5/5 = 1.
    SetProperty(list, "texCoordRange", _Vector2<float>(0.0f, 5.0f));
    SetProperty(list, "texCoordPos", _Vector2<float>(3.0f, 2.0f));
    SetProperty(list, "texCoordSize", _Vector2<float>(4.0f, 5.0f));
    EXPECT_FLOAT_EQ(0.0f, list->GetUVCoordPos().x);
    EXPECT_FLOAT_EQ(0.4f, list->GetUVCoordPos().y);
    EXPECT_FLOAT_EQ(0.0f, list->GetUVCoordSize().x);
    EXPECT_FLOAT_EQ(1.0f, list->GetUVCoordSize().y);
}

TEST_F(ComponentTriangleListTest, TextureNamesReachTheHandlerOnlyOnceLoaded)
{
    ComponentTriangleList* list = MakePlaced<ComponentTriangleList>(m_screen, "list", 0, 0, 50, 50);
    SetProperty(list, "texture", AsciiString("early.png"));
    EXPECT_TRUE(list->GetTextureHandler().GetTextureName().IsEmpty());
    Load();
    EXPECT_STREQ("early.png", list->GetTextureHandler().GetTextureName()._GetPtr());
    // Once loaded, a write passes straight to the handler with no second load.
    SetProperty(list, "textureAtlas", AsciiString("atlas"));
    EXPECT_STREQ("atlas", list->GetTextureHandler().GetTextureAtlasName()._GetPtr());
}

TEST_F(ComponentTriangleListTest, TexCoordSizeDirtiesTheTrianglesButTheAtlasNameDoesNot)
{
    FixedTriangles* list = MakeFixed(m_screen, 0, 0, 50, 50);
    Load();
    RunFrame();
    // Brings the list to a known clean state; without it the two dirty checks below would prove
    // nothing.
    list->UpdateTriLists();
    ASSERT_FALSE(list->AreTrianglesDirty());
    SetProperty(list, "textureAtlas", AsciiString("atlas"));
    EXPECT_FALSE(list->AreTrianglesDirty());
    SetProperty(list, "texCoordSize", _Vector2<float>(2.0f, 2.0f));
    EXPECT_TRUE(list->AreTrianglesDirty());
}

TEST_F(ComponentTriangleListTest, AddQuadAppendsTwoTrianglesSharingTheFirstCorner)
{
    ComponentTriangleList::TriangleList triangles;
    VertBatchVertex const a = Corner(0, 0), b = Corner(1, 0), c = Corner(1, 1), d = Corner(0, 1);
    ComponentTriangleList::AddQuad(triangles, a, b, c, d);
    ASSERT_EQ(2u, triangles.size());
    // The quad a, b, c, d splits along the diagonal from a to c, giving a-b-c and a-c-d, both in
    // the same winding.
    float const expected[2][3][2] = {{{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 1}, {0, 1}}};
    for (int t = 0; t < 2; ++t)
    {
        for (int v = 0; v < 3; ++v)
        {
            EXPECT_EQ(expected[t][v][0], triangles[t].m_vertices[v].x) << t << " " << v;
            EXPECT_EQ(expected[t][v][1], triangles[t].m_vertices[v].y) << t << " " << v;
        }
    }
}

TEST_F(ComponentTriangleListTest, ClippingCutsATriangleIntoAFanAndKeepsAnInsideOneWhole)
{
    // The window covers 10 to 50 on both screen axes, so x = 40 in the list is the clip edge at
    // screen x = 50.
    ComponentVisual* window = Make("window", nullptr, 10, 10, 40, 40);
    SetProperty(window, "clipsChildren", true);
    FixedTriangles* list = MakeFixed(window, 0, 0, 40, 40);
    // Inside: stays one triangle, moved to screen space by the parent's position.
    list->m_source.push_back({{Corner(0, 0), Corner(10, 0), Corner(0, 10)}});
    // Its right corner pokes out past x = 40: the cut leaves a quadrilateral, two triangles.
    list->m_source.push_back({{Corner(20, 20), Corner(60, 20), Corner(20, 30)}});
    // Wholly outside: nothing.
    list->m_source.push_back({{Corner(100, 100), Corner(110, 100), Corner(100, 110)}});
    Load();
    RunFrame();
    Regenerate(*this, list);
    ComponentTriangleList::TriangleList const& clipped = list->GetClippedTriangles();
    // One whole triangle, two from the cut one and none from the outside one.
    ASSERT_EQ(3u, clipped.size());
    EXPECT_NEAR(50.0f, TriangleArea(clipped[0]), 0.01f);
    for (VertBatchVertex const& vertex : clipped[0].m_vertices)
    {
        EXPECT_GE(vertex.x, 10.0f);
        EXPECT_LE(vertex.x, 20.0f);
        EXPECT_GE(vertex.y, 10.0f);
        EXPECT_LE(vertex.y, 20.0f);
    }
    // The inside part of the cut triangle: the whole (200) minus the tip beyond x = 40 (50).
    EXPECT_NEAR(150.0f, TriangleArea(clipped[1]) + TriangleArea(clipped[2]), 0.01f);
    for (size_t i = 1; i < 3; ++i)
        for (VertBatchVertex const& vertex : clipped[i].m_vertices)
            EXPECT_LE(vertex.x, 50.001f);
    // One draw-queue entry for the whole list.
    EXPECT_EQ(1u, list->GetDrawQueue().GetRuns().size());
    // Three clipped triangles of three vertices each, drawn as a single run.
    EXPECT_EQ(9, list->GetDrawQueue().GetRuns()[0].m_vertexCount);
}

TEST_F(ComponentTriangleListTest, TrianglesAreRegeneratedOnlyWhenDirty)
{
    FixedTriangles* list = MakeFixed(m_screen, 0, 0, 40, 40);
    list->m_source.push_back({{Corner(0, 0), Corner(10, 0), Corner(0, 10)}});
    Load();
    RunFrame();
    Regenerate(*this, list);
    // Nothing was marked dirty in between, so this second pass must not call AddTriangles again.
    Regenerate(*this, list);
    EXPECT_EQ(1, list->m_regenerations);
    list->SetTrianglesDirty();
    Regenerate(*this, list);
    EXPECT_EQ(2, list->m_regenerations);
    // Two rebuilds still leave one triangle, which shows that a rebuild replaces the earlier
    // result.
    EXPECT_EQ(1u, list->GetClippedTriangles().size());
}

} // namespace ComponentTriangleListTestLocal
