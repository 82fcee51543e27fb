/*
 * Checks a generated sphere mesh: its vertex and index counts, the position and normal of its
 * points, its texture coordinates and the refusal of too small counts. The mesh is a grid of rings
 * and segments written out as separate triangles, six vertices to a quad, so the tests can reach
 * any quad by arithmetic on its band and segment.
 */
#include "scene/SphereModelFile.h"

#include "core/base/SmartPtr.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Vantle::BinModelFile;
using Vantle::SmartPtr;
using SphereVertex = BinModelFile::BinModelFileMesh::Vertex;

// Half the length of the cross product of two edges, which is zero when corners coincide or lie on
// one line.
float TriangleArea(SphereVertex const& a, SphereVertex const& b, SphereVertex const& c)
{
    return (b.position - a.position).Cross(c.position - a.position).Length() * 0.5f;
}

TEST(SphereModelFileTest, DebugSphereHasSpecifiedGeometryCounts)
{
    SmartPtr<BinModelFile> sphere(Vantle::CreateSphereModelFile(1.0f, 8, 8));
    ASSERT_TRUE(sphere);
    EXPECT_STREQ("CodeGenSphere", sphere->GetName()._GetPtr());
    ASSERT_EQ(1u, sphere->GetMeshCount());
    BinModelFile::BinModelFileMesh const* mesh = sphere->GetMesh(0);
    // Eight rings enclose 7 bands of 8 quads, so 336 vertices. That makes 112 triangles, and every
    // octant list must index all of them, since sorting changes only their order.
    EXPECT_EQ(7u * 8u * 6u, mesh->m_vertices.size());
    for (int octant = 0; octant < BinModelFile::BinModelFileMesh::kOctantCount; ++octant)
    {
        EXPECT_EQ(112u * 3u, mesh->m_sortedFaces.m_octantLists[octant].size()) << octant;
    }
    SphereVertex const& first = mesh->m_vertices[0];
    EXPECT_NEAR(0.0f, first.position.x, 1e-6f);
    EXPECT_FLOAT_EQ(-1.0f, first.position.y);
    EXPECT_NEAR(0.0f, first.position.z, 1e-6f);
    EXPECT_EQ(0.0f, first.u);
    EXPECT_EQ(0.0f, first.v);
    EXPECT_EQ(255.0f, first.a);
}

TEST(SphereModelFileTest, PointsLieOnTheSphereAndTextureAlternates)
{
    // A radius other than 1 tells positions from normals, which must have unit length whatever the
    // radius.
    float const radius = 2.5f;
    SmartPtr<BinModelFile> sphere(Vantle::CreateSphereModelFile(radius, 5, 6));
    ASSERT_TRUE(sphere);
    for (SphereVertex const& vertex : sphere->GetMesh(0)->m_vertices)
    {
        EXPECT_NEAR(radius, vertex.position.Length(), 1e-5f);
        EXPECT_NEAR(1.0f, vertex.normal.Length(), 1e-5f);
        EXPECT_TRUE(vertex.u == 0.0f || vertex.u == 1.0f);
        EXPECT_TRUE(vertex.v == 0.0f || vertex.v == 1.0f);
    }
    // SphereVertex 1 of the first quad is grid vertex B + 1: ring 1, segment 1.
    SphereVertex const& second = sphere->GetMesh(0)->m_vertices[1];
    EXPECT_EQ(1.0f, second.u);
    EXPECT_EQ(1.0f, second.v);
}

TEST(SphereModelFileTest, ClosingQuadsHaveZeroArea)
{
    unsigned const rings = 8;
    unsigned const segments = 8;
    SmartPtr<BinModelFile> sphere(Vantle::CreateSphereModelFile(1.0f, rings, segments));
    ASSERT_TRUE(sphere);
    std::vector<SphereVertex> const& vertices = sphere->GetMesh(0)->m_vertices;
    for (unsigned band = 0; band + 1 < rings; ++band)
    {
        // The last quad of each band, at 6 vertices per quad: vertex 42 for band 0 and 90 for band
        // 1. These quads cover no area but are still written, so every band keeps the same vertex
        // count.
        std::size_t const closing = (std::size_t(band) * segments + segments - 1) * 6;
        EXPECT_NEAR(0.0f, TriangleArea(vertices[closing], vertices[closing + 1], vertices[closing + 2]), 1e-6f);
        EXPECT_NEAR(0.0f, TriangleArea(vertices[closing + 3], vertices[closing + 4], vertices[closing + 5]), 1e-6f);
    }
}

// One ring would leave no band to fill. Refusal is a null result, so callers must check the
// pointer.
TEST(SphereModelFileTest, CountsBelowTwoAreRefused)
{
    EXPECT_EQ(nullptr, Vantle::CreateSphereModelFile(1.0f, 1, 8));
    EXPECT_EQ(nullptr, Vantle::CreateSphereModelFile(1.0f, 8, 0));
}

} // namespace
