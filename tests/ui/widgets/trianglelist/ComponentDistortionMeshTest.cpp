/*
 * Checks a grid of triangles that an expanding ring bends outwards. Some tests call AddTriangles
 * or ProcessDistortion directly, which gives the geometry without loading or running frames; the
 * ripple test loads the mesh and steps Update to move the ring through time. The grid properties
 * count points, not cells, which is behind the expected triangle numbers.
 */
#include "ui/widgets/trianglelist/ComponentDistortionMesh.h"

#include "ui/widgets/trianglelist/TriangleListTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ComponentDistortionMeshTestLocal
{

using namespace Vantle;
using namespace VisualTestSupport;

static const float kSixtieth = 1.0f / 60.0f;

class ComponentDistortionMeshTest : public VisualFixture
{
protected:
    ComponentDistortionMesh* MakeMesh() { return MakePlaced<ComponentDistortionMesh>(m_screen, "mesh", 0, 0, 400, 400); }
};

struct GridCase
{
    unsigned int columns;
    unsigned int rows;
    size_t triangles;
};

TEST_F(ComponentDistortionMeshTest, GridSizesAreClampedAndGiveTwoTrianglesPerCell)
{
    // Columns and rows are points, so 8 x 8 gives 7 * 7 cells and 98 triangles. Counts below 2 are
    // raised to 2, so 1 x 8 gives 1 * 7 * 2 = 14. The upper limit is 512: 1000 x 2 gives 511 * 2 =
    // 1022, while 511 x 2 stays as it is with 1020.
    GridCase const cases[] = {{8, 8, 98}, {1, 8, 14}, {0, 0, 2}, {2, 2, 2}, {3, 3, 8}, {1000, 2, 1022}, {511, 2, 1020}};
    for (GridCase const& c : cases)
    {
        ComponentDistortionMesh* mesh = MakeMesh();
        SetProperty(mesh, "gridColumns", c.columns);
        SetProperty(mesh, "gridRows", c.rows);
        ComponentTriangleList::TriangleList triangles;
        mesh->AddTriangles(triangles);
        EXPECT_EQ(c.triangles, triangles.size()) << c.columns << " x " << c.rows;
    }
}

struct RippleCase
{
    float distance;
    float moved;
};

TEST_F(ComponentDistortionMeshTest, TheRingPushesPointsOutwardsWithinItsWidth)
{
    ComponentDistortionMesh* mesh = MakeMesh();
    ComponentDistortionMesh::DistortionSource source;
    source.m_centre = _Vector2<float>(0.0f, 0.0f);
    source.m_radius = 100.0f;
    // With radius 100 the push is 7.5 at distance 100 and fades to 0 at 200; at 150 it is
    // sin(0.785) * 7.5, about 5.3. The rounded 3.14 matters: full pi would give about 0.002 more,
    // beyond the tolerance of 0.0001.
    RippleCase const cases[] = {{150, std::sin(0.25f * 3.14f) * 7.5f}, {201, 0}, {0, 0}, {200, 0}, {100, 7.5f}};
    for (RippleCase const& c : cases)
    {
        VertBatchVertex vertex = Corner(c.distance, 0);
        mesh->ProcessDistortion(source, vertex);
        EXPECT_NEAR(c.distance + c.moved, vertex.x, 0.0001f) << c.distance;
        EXPECT_FLOAT_EQ(0.0f, vertex.y);
    }
    source.m_radius = 0.0f;
    VertBatchVertex still = Corner(50, 0);
    mesh->ProcessDistortion(source, still);
    EXPECT_FLOAT_EQ(50.0f, still.x);
}

TEST_F(ComponentDistortionMeshTest, TheRippleRestartsAfterFiveSecondsAndTheLeftEdgeStaysStraight)
{
    ComponentDistortionMesh* mesh = MakeMesh();
    Load();
    int frames = 0;
    // The age is tested after an update, and its return to 0 marks the restart. The cap of 400
    // frames ends the loop if that never comes.
    do
    {
        mesh->Update(kSixtieth);
        ++frames;
        // The ring has crossed the left edge by now; the left grid points stay where they were.
        ComponentTriangleList::TriangleList triangles;
        mesh->AddTriangles(triangles);
        // A row of seven cells holds 14 triangles, so this step visits the first triangle of each
        // row, whose vertex 0 is the left grid point.
        for (size_t i = 0; i < triangles.size(); i += 14)
            EXPECT_FLOAT_EQ(0.0f, triangles[i].m_vertices[0].x);
    } while (mesh->GetDistortionSource().m_age != 0.0f && frames < 400);
    // Five seconds at 60 steps a second are 300 frames; summing a rounded float step can take one
    // more.
    EXPECT_GE(frames, 300);
    EXPECT_LE(frames, 301);
    EXPECT_FLOAT_EQ(0.0f, mesh->GetDistortionSource().m_radius);
    EXPECT_TRUE(mesh->AreTrianglesDirty());
}

TEST_F(ComponentDistortionMeshTest, AnUndistortedGridCoversTheRectangleWithTheTexture)
{
    ComponentDistortionMesh* mesh = MakeMesh();
    // Three by two points make two cells side by side, each 200 wide, so index 2 is the first
    // triangle of the second cell.
    SetProperty(mesh, "gridColumns", 3u);
    SetProperty(mesh, "gridRows", 2u);
    ComponentTriangleList::TriangleList triangles;
    mesh->AddTriangles(triangles);
    ASSERT_EQ(4u, triangles.size());
    // The second cell: (200, 0) to (400, 400), u from 0.5 to 1.
    VertBatchVertex const& topLeft = triangles[2].m_vertices[0];
    VertBatchVertex const& bottomRight = triangles[2].m_vertices[2];
    EXPECT_FLOAT_EQ(200.0f, topLeft.x);
    EXPECT_FLOAT_EQ(0.5f, topLeft.u);
    EXPECT_FLOAT_EQ(400.0f, bottomRight.x);
    EXPECT_FLOAT_EQ(400.0f, bottomRight.y);
    EXPECT_FLOAT_EQ(1.0f, bottomRight.u);
    EXPECT_FLOAT_EQ(1.0f, bottomRight.v);
}

} // namespace ComponentDistortionMeshTestLocal
