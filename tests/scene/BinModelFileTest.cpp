/*
 * Writes model files chunk by chunk in memory, loads them through BinModelFile and checks the
 * meshes, materials and sorted triangle lists, or that a malformed file gives null. Most tests
 * begin with OneMesh, since vertex, material and matrix chunks need a mesh before them, and pass
 * the writer to Load. A vertex is twelve floats, 48 bytes: position, normal, u, v and colour with
 * alpha. Three vertices in a row form a triangle, and each octant list holds the triangles sorted
 * along its own direction. TranslateVertsBySceneMatrix runs after loading and changes the loaded
 * meshes in place.
 */
#include "SceneTestSupport.h"

#include "scene/BinModelFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace
{
using Vantle::AsciiString;
using Vantle::BinModelFile;
using Vantle::ModelFileWriter;
using Vantle::SmartPtr;
using VantleSceneTest::StaticModelHeader;
using VantleSceneTest::VertexAt;
using VantleSceneTest::WriteVertices;
typedef BinModelFile::BinModelFileMesh Mesh;

class BinModelFileTest : public VantleSceneTest::ModelFilesTest
{
protected:
    // A null result from the loader becomes an empty SmartPtr, which is how the tests see a
    // refused file.
    SmartPtr<BinModelFile> Load(ModelFileWriter const& writer)
    {
        Put("models/test.binmodel", writer.Bytes());
        return SmartPtr<BinModelFile>(BinModelFile::LoadBinModelFile(AsciiString("models/test.binmodel")));
    }

    // A header and one mesh named "mesh"; the caller adds its chunks.
    static ModelFileWriter OneMesh()
    {
        ModelFileWriter writer = StaticModelHeader();
        writer.WriteKey("MeshCount");
        writer.WriteFloat(1.0f);
        writer.WriteKey("Name");
        writer.WriteString("mesh");
        return writer;
    }

    // Two triangles: one around the origin, one around (10, 10, 10).
    static std::vector<std::vector<float>> TwoTriangles()
    {
        return {VertexAt(0, 0, 0), VertexAt(1, 0, 0), VertexAt(0, 1, 0),
                VertexAt(10, 10, 10), VertexAt(11, 10, 10), VertexAt(10, 11, 10)};
    }

    // Copies the indices at 3t to 3t + 2; t must be below list.size() / 3, or the iterators run
    // past the end.
    static std::vector<u16> Triangle(std::vector<u16> const& list, std::size_t t)
    {
        return std::vector<u16>(list.begin() + long(t * 3), list.begin() + long(t * 3 + 3));
    }
};

TEST_F(BinModelFileTest, MarkerAndVersionAloneLoadAsAModelWithoutMeshes)
{
    SmartPtr<BinModelFile> const model = Load(StaticModelHeader());
    ASSERT_TRUE(model);
    EXPECT_EQ(0u, model->GetMeshCount());
    EXPECT_STREQ("models/test.binmodel", model->GetName()._GetPtr());
    EXPECT_FALSE(model->IsTranslated());
}

TEST_F(BinModelFileTest, OtherVersionsAndMissingFilesGiveNothing)
{
    EXPECT_FALSE(Load(StaticModelHeader(2.0f)));
    EXPECT_FALSE(BinModelFile::LoadBinModelFile(AsciiString("models/missing.binmodel")));
}

TEST_F(BinModelFileTest, FilesOfFourBytesOrFewerHoldNoChunk)
{
    for (std::size_t size = 1; size <= 4; ++size)
    {
        ModelFileWriter writer;
        // The shift is 24 bits for one byte and 0 for four, so it never reaches 32, which would be
        // undefined. Bytes beyond size are cut off below.
        writer.WriteU32(0xFFFFFFFFu >> (8 * (4 - size)));
        std::vector<u8> bytes = writer.Bytes();
        bytes.resize(size);
        Put("models/tiny.binmodel", bytes);
        SmartPtr<BinModelFile> const model(BinModelFile::LoadBinModelFile(AsciiString("models/tiny.binmodel")));
        // Too short for a marker, yet loaded as an empty model instead of refused. A caller
        // therefore can't take a non-null result as proof that the file had a marker.
        ASSERT_TRUE(model) << size;
        EXPECT_EQ(0u, model->GetMeshCount());
    }
}

TEST_F(BinModelFileTest, TheLastFourBytesNeverStartAChunk)
{
    ModelFileWriter writer = StaticModelHeader();
    // After the header exactly four bytes remain, so they are left alone whatever they hold.
    writer.WriteU32(0xDEADBEEF);
    EXPECT_TRUE(Load(writer));
}

TEST_F(BinModelFileTest, UnknownKeysAndOverlongKeysRejectTheFile)
{
    ModelFileWriter unknown = StaticModelHeader();
    unknown.WriteKey("Bones");
    EXPECT_FALSE(Load(unknown));
    ModelFileWriter overlong = StaticModelHeader();
    overlong.WriteKey(std::string(101, 'x'));
    EXPECT_FALSE(Load(overlong));
}

TEST_F(BinModelFileTest, KeysMatchWhateverTheirLetterCase)
{
    ModelFileWriter writer = OneMesh();
    // Spelt out by hand to get capitals: a float count, a second float, then twelve floats per
    // vertex.
    writer.WriteKey("VERTS");
    writer.WriteFloat(3.0f);
    writer.WriteFloat(0.0f);
    for (int i = 0; i < 3; ++i)
    {
        for (float value : VertexAt(float(i), 0, 0))
        {
            writer.WriteFloat(value);
        }
    }
    SmartPtr<BinModelFile> const model = Load(writer);
    ASSERT_TRUE(model);
    EXPECT_EQ(3u, model->GetMesh(0)->m_vertices.size());
}

TEST_F(BinModelFileTest, VerticesKeepTheirValuesWithVFlipped)
{
    ModelFileWriter writer = OneMesh();
    WriteVertices(writer, {{1, 2, 3, 0, 1, 0, 0.25f, 0.25f, 0.5f, 0.6f, 0.7f, 1.0f}, VertexAt(4, 5, 6), VertexAt(-1, -2, -3)});
    SmartPtr<BinModelFile> const model = Load(writer);
    ASSERT_TRUE(model);
    ASSERT_EQ(1u, model->GetMeshCount());
    Mesh const& mesh = *model->GetMesh(0);
    EXPECT_STREQ("mesh", mesh.m_name._GetPtr());
    ASSERT_EQ(3u, mesh.m_vertices.size());
    Mesh::Vertex const& vertex = mesh.m_vertices[0];
    EXPECT_EQ(_Vector3<float>(1, 2, 3), vertex.position);
    EXPECT_EQ(_Vector3<float>(0, 1, 0), vertex.normal);
    EXPECT_EQ(0.25f, vertex.u);
    // v is stored as 1 - v: 0.25 in the file becomes 0.75, while u stays.
    EXPECT_EQ(0.75f, vertex.v);
    EXPECT_EQ(0.5f, vertex.r);
    EXPECT_EQ(0.7f, vertex.b);
    EXPECT_EQ(_Vector3<float>(-1, -2, -3), mesh.m_localBounds.m_localMin);
    EXPECT_EQ(_Vector3<float>(4, 5, 6), mesh.m_localBounds.m_localMax);
    EXPECT_EQ(_Vector3<float>(4, 5, 6), mesh.m_bounds.m_localMax);
    EXPECT_TRUE(mesh.m_sceneMatrix == _Matrix44<float>::Identity);
}

TEST_F(BinModelFileTest, FourVerticesMakeOneTriangleInEveryOctantList)
{
    ModelFileWriter writer = OneMesh();
    // 4 / 3 = 1 triangle; the fourth vertex is kept out of the lists and must not start a triangle
    // of its own.
    WriteVertices(writer, {VertexAt(0, 0, 0), VertexAt(1, 0, 0), VertexAt(0, 1, 0), VertexAt(5, 5, 5)});
    SmartPtr<BinModelFile> const model = Load(writer);
    ASSERT_TRUE(model);
    Mesh const& mesh = *model->GetMesh(0);
    EXPECT_EQ(1u, mesh.GetTriangleCount());
    for (std::vector<u16> const& list : mesh.m_sortedFaces.m_octantLists)
    {
        EXPECT_EQ((std::vector<u16>{0, 1, 2}), list);
    }
    ASSERT_EQ(1u, mesh.m_sortedFaces.m_faceCentres.size());
    // The centre is the mean of the corners: x = (0 + 1 + 0) / 3.
    EXPECT_FLOAT_EQ(1.0f / 3.0f, mesh.m_sortedFaces.m_faceCentres[0].x);
}

TEST_F(BinModelFileTest, OctantListsPutTheTrianglesFarthestAlongTheirDirectionFirst)
{
    ModelFileWriter writer = OneMesh();
    WriteVertices(writer, TwoTriangles());
    SmartPtr<BinModelFile> const model = Load(writer);
    ASSERT_TRUE(model);
    Mesh const& mesh = *model->GetMesh(0);
    std::vector<u16> const near = {0, 1, 2};
    std::vector<u16> const far = {3, 4, 5};
    // Octant 0 looks along (+1, +1, +1): the far triangle lies farther along it.
    EXPECT_EQ(far, Triangle(mesh.m_sortedFaces.m_octantLists[0], 0));
    // Octant 7 looks along (-1, -1, -1), so the order turns round.
    EXPECT_EQ(near, Triangle(mesh.m_sortedFaces.m_octantLists[7], 0));
    EXPECT_EQ(far, Triangle(mesh.m_sortedFaces.m_octantLists[7], 1));
    for (int octant = 0; octant < Mesh::kOctantCount; ++octant)
    {
        _Vector3<float> const direction = Mesh::GetOctantDirection(octant);
        // The octant number is three sign bits: 4 for negative x, 2 for negative y, 1 for negative
        // z. Octant 5 is therefore negative in x and z and positive in y. Code that picks a list
        // from a direction has to build the number in the same way.
        EXPECT_EQ(octant, (direction.x < 0 ? 4 : 0) + (direction.y < 0 ? 2 : 0) + (direction.z < 0 ? 1 : 0));
        std::vector<u16> const& list = mesh.m_sortedFaces.m_octantLists[octant];
        // Comparing as multisets ignores the order and shows that each index is there exactly
        // once.
        EXPECT_EQ(std::multiset<u16>({0, 1, 2, 3, 4, 5}), std::multiset<u16>(list.begin(), list.end()));
    }
}

TEST_F(BinModelFileTest, NonNumberPositionsStillSortEveryTriangle)
{
    float const nan = std::nanf("");
    ModelFileWriter writer = OneMesh();
    std::vector<std::vector<float>> vertices = TwoTriangles();
    // These three form one triangle with a NaN in a different axis of each corner, so its centre
    // is NaN in x, y and z. NaN compares false with everything, which breaks the strict ordering a
    // sort such as std::sort relies on and can make it lose elements or leave its range.
    vertices.push_back(VertexAt(nan, 0, 0));
    vertices.push_back(VertexAt(0, nan, 0));
    vertices.push_back(VertexAt(0, 0, nan));
    WriteVertices(writer, vertices);
    SmartPtr<BinModelFile> const model = Load(writer);
    ASSERT_TRUE(model);
    for (std::vector<u16> const& list : model->GetMesh(0)->m_sortedFaces.m_octantLists)
    {
        EXPECT_EQ(9u, list.size());
        EXPECT_EQ(std::set<u16>({0, 1, 2, 3, 4, 5, 6, 7, 8}), std::set<u16>(list.begin(), list.end()));
    }
}

TEST_F(BinModelFileTest, MaterialChunksSetTheMeshMaterial)
{
    ModelFileWriter writer = OneMesh();
    writer.WriteKey("Parent");
    writer.WriteString("root");
    writer.WriteKey("Matcount");
    writer.WriteFloat(1.0f);
    writer.WriteKey("matname");
    writer.WriteString("ignored");
    writer.WriteKey("diffusetex");
    writer.WriteString("textures/hull.tex");
    // The levels are percentages: 20 becomes 0.2, and a glosslevel of 1200 becomes a power of 12.
    writer.WriteKey("reflectlevel");
    writer.WriteFloat(20.0f);
    writer.WriteKey("ambientlevel");
    writer.WriteFloat(80.0f);
    writer.WriteKey("speclevel");
    writer.WriteFloat(50.0f);
    writer.WriteKey("glosslevel");
    writer.WriteFloat(1200.0f);
    writer.WriteKey("opacitylevel");
    writer.WriteFloat(50.0f);
    writer.WriteKey("selfilluminationlevel");
    writer.WriteFloat(100.0f);
    writer.WriteKey("twosided");
    writer.WriteFloat(1.0f);
    writer.WriteKey("specular");
    writer.WriteColour(255, 0, 0);
    writer.WriteKey("diffuse");
    writer.WriteColour(0, 255, 0);
    writer.WriteKey("ambient");
    writer.WriteColour(0, 0, 255);
    // A VantleMat block is a float, then tag and value pairs up to MatEnd. The u scroll changes
    // sign on loading: 0.5 reads back as -0.5.
    writer.WriteKey("VantleMat");
    writer.WriteFloat(0.0f);
    writer.WriteString("f_U_uvScrollMod");
    writer.WriteFloat(0.5f);
    writer.WriteString("MatEnd");
    writer.WriteKey("faces");
    // One face is four floats here. The reader has to step over all 16 bytes, or it won't find
    // matrix0 next.
    writer.WriteFloat(1.0f);
    for (float value : {0.0f, 1.0f, 2.0f, 0.0f})
    {
        writer.WriteFloat(value);
    }
    writer.WriteKey("matrix0");
    // Twelve floats make four rows of three; the loader supplies the last column as 0, 0, 0, 1.
    // The fourth row, 7, 8, 9, is the translation and lands in elements 12 to 14.
    for (float value : {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 7.0f, 8.0f, 9.0f})
    {
        writer.WriteFloat(value);
    }
    SmartPtr<BinModelFile> const model = Load(writer);
    ASSERT_TRUE(model);
    Vantle::RendererMaterial const& material = model->GetMesh(0)->m_material;
    EXPECT_STREQ("textures/hull.tex", material.GetDiffuseTextureName()._GetPtr());
    EXPECT_FLOAT_EQ(0.2f, material.GetReflectLevel());
    EXPECT_FLOAT_EQ(0.8f, material.GetAmbientScale());
    EXPECT_FLOAT_EQ(0.5f, material.GetSpecularScale());
    EXPECT_FLOAT_EQ(12.0f, material.GetSpecularPower());
    EXPECT_FLOAT_EQ(0.5f, material.GetAlpha());
    EXPECT_FLOAT_EQ(1.0f, material.GetSelfIllumination());
    EXPECT_TRUE(material.IsTwoSided());
    EXPECT_EQ(_Vector3<float>(1, 0, 0), material.GetSpecularColour());
    EXPECT_EQ(_Vector3<float>(0, 1, 0), material.GetDiffuseColour());
    EXPECT_EQ(_Vector3<float>(0, 0, 1), material.GetAmbientColour());
    EXPECT_EQ(-0.5f, material.GetUVScroll().x);
    _Matrix44<float> const& matrix = model->GetMesh(0)->m_sceneMatrix;
    EXPECT_EQ(7.0f, matrix[12]);
    EXPECT_EQ(9.0f, matrix[14]);
    EXPECT_EQ(1.0f, matrix[15]);
    EXPECT_EQ(0.0f, matrix[3]);
}

TEST_F(BinModelFileTest, DiffuseTextureNoneIsNoTextureButOtherSpellingsStay)
{
    // Only the exact lower-case word means no texture. Chunk names ignore case but this value
    // doesn't, so None is kept as a texture name.
    for (char const* name : {"none", "None"})
    {
        ModelFileWriter writer = OneMesh();
        writer.WriteKey("diffusetex");
        writer.WriteString(name);
        SmartPtr<BinModelFile> const model = Load(writer);
        ASSERT_TRUE(model);
        EXPECT_STREQ(std::string(name) == "none" ? "" : name,
                     model->GetMesh(0)->m_material.GetDiffuseTextureName()._GetPtr());
    }
}

TEST_F(BinModelFileTest, AlphaChunkTurnsTextureAlphaOnOnly)
{
    // With the flag already set by b_textureAlphaMod, a chunk value of 0 must not clear it.
    for (float value : {0.0f, 1.0f})
    {
        ModelFileWriter writer = OneMesh();
        writer.WriteKey("VantleMat");
        writer.WriteFloat(0.0f);
        writer.WriteString("b_textureAlphaMod");
        writer.WriteFloat(1.0f);
        writer.WriteString("MatEnd");
        writer.WriteKey("alpha");
        writer.WriteFloat(value);
        SmartPtr<BinModelFile> const model = Load(writer);
        ASSERT_TRUE(model);
        EXPECT_TRUE(model->GetMesh(0)->m_material.GetUseTextureAlpha());
    }
    // Without the VantleMat block, it is the chunk itself that has to set the flag.
    ModelFileWriter writer = OneMesh();
    writer.WriteKey("alpha");
    writer.WriteFloat(1.0f);
    EXPECT_TRUE(Load(writer)->GetMesh(0)->m_material.GetUseTextureAlpha());
}

TEST_F(BinModelFileTest, TranslucentVerticesTurnVertexAlphaOnWithoutASecondDiffuseTexture)
{
    // One vertex with alpha 0.5 is enough to set the flag, unless the material has a second
    // diffuse texture; then it stays off.
    for (bool secondTexture : {false, true})
    {
        ModelFileWriter writer = OneMesh();
        if (secondTexture)
        {
            writer.WriteKey("VantleMat");
            writer.WriteFloat(0.0f);
            writer.WriteString("s_SecondDiffuseTex");
            writer.WriteString("textures/decal.tex");
            writer.WriteString("MatEnd");
        }
        WriteVertices(writer, {VertexAt(0, 0, 0), VertexAt(1, 0, 0, 0.5f), VertexAt(0, 1, 0)});
        SmartPtr<BinModelFile> const model = Load(writer);
        ASSERT_TRUE(model);
        EXPECT_EQ(!secondTexture, model->GetMesh(0)->m_material.GetUseVertexAlpha());
    }
}

TEST_F(BinModelFileTest, TranslatingMovesVerticesOnceAndKeepsTheLocalBounds)
{
    ModelFileWriter writer = OneMesh();
    WriteVertices(writer, {{1, 0, 0, 0, 0, 2, 0, 0, 1, 1, 1, 1}, VertexAt(0, 1, 0), VertexAt(0, 0, 1)});
    writer.WriteKey("matrix0");
    // A quarter turn about z (x goes to y), scaled by 2, then moved by (10, 20, 30).
    for (float value : {0.0f, 2.0f, 0.0f, -2.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2.0f, 10.0f, 20.0f, 30.0f})
    {
        writer.WriteFloat(value);
    }
    SmartPtr<BinModelFile> const model = Load(writer);
    ASSERT_TRUE(model);
    // The second call must change nothing. Applying the matrix again would take vertex 0 from (10,
    // 22, 30) to (-34, 40, 90).
    model->TranslateVertsBySceneMatrix();
    model->TranslateVertsBySceneMatrix();
    EXPECT_TRUE(model->IsTranslated());
    Mesh const& mesh = *model->GetMesh(0);
    // Positions are row vectors: (1, 0, 0) picks the first row (0, 2, 0), and adding (10, 20, 30)
    // gives (10, 22, 30).
    EXPECT_EQ(_Vector3<float>(10, 22, 30), mesh.m_vertices[0].position);
    EXPECT_EQ(_Vector3<float>(8, 20, 30), mesh.m_vertices[1].position);
    EXPECT_EQ(_Vector3<float>(10, 20, 32), mesh.m_vertices[2].position);
    // The normal (0, 0, 2) is turned but not moved, and comes out with length 1 despite the scale
    // of 2.
    EXPECT_EQ(_Vector3<float>(0, 0, 1), mesh.m_vertices[0].normal);
    EXPECT_EQ(_Vector3<float>(8, 20, 30), mesh.m_bounds.m_localMin);
    EXPECT_EQ(_Vector3<float>(10, 22, 32), mesh.m_bounds.m_localMax);
    // The local bounds stay those of the file's own positions, while m_bounds follows the moved
    // vertices.
    EXPECT_EQ(_Vector3<float>(0, 0, 0), mesh.m_localBounds.m_localMin);
    EXPECT_EQ(_Vector3<float>(1, 1, 1), mesh.m_localBounds.m_localMax);
    // The centres have to be worked out afresh from the moved corners: (10 + 8 + 10) / 3.
    EXPECT_FLOAT_EQ(28.0f / 3.0f, mesh.m_sortedFaces.m_faceCentres[0].x);
}

TEST_F(BinModelFileTest, ZeroNormalsStayZeroWhenTranslated)
{
    ModelFileWriter writer = OneMesh();
    // The first normal has length 0, and dividing by that to normalise it would give NaN.
    WriteVertices(writer, {{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1}, VertexAt(1, 0, 0), VertexAt(0, 1, 0)});
    SmartPtr<BinModelFile> const model = Load(writer);
    ASSERT_TRUE(model);
    model->TranslateVertsBySceneMatrix();
    EXPECT_EQ(_Vector3<float>(0, 0, 0), model->GetMesh(0)->m_vertices[0].normal);
}

// What the reader refuses rather than read or write past a buffer: each is a whole file.
TEST_F(BinModelFileTest, MalformedFilesAreRejected)
{
    struct Case
    {
        char const* name;
        ModelFileWriter writer;
    };
    std::vector<Case> cases;

    // Each chunk is valid alone. What makes the file bad is that the mesh already has vertices, so
    // the reader must look at the mesh before filling it.
    ModelFileWriter second = OneMesh();
    WriteVertices(second, {VertexAt(0, 0, 0), VertexAt(1, 0, 0), VertexAt(0, 1, 0)});
    WriteVertices(second, {VertexAt(0, 0, 0), VertexAt(1, 0, 0), VertexAt(0, 1, 0), VertexAt(0, 0, 0), VertexAt(1, 0, 0),
                           VertexAt(0, 1, 0)});
    cases.push_back({"second vertex chunk for one mesh", second});

    ModelFileWriter moreVertices = OneMesh();
    moreVertices.WriteKey("verts");
    // 1000 vertices need 48000 bytes and only 48 follow.
    moreVertices.WriteFloat(1000.0f);
    moreVertices.WriteFloat(0.0f);
    for (float value : VertexAt(0, 0, 0))
    {
        moreVertices.WriteFloat(value);
    }
    cases.push_back({"more vertices than bytes", moreVertices});

    ModelFileWriter tooMany = OneMesh();
    tooMany.WriteKey("verts");
    tooMany.WriteFloat(65536.0f);
    tooMany.WriteFloat(0.0f);
    // The string supplies bytes enough for all 65536 vertices, so a check against the file size
    // alone would let this count through.
    tooMany.WriteString(std::string(65536 * 48, '\0'));
    cases.push_back({"more vertices than 16-bit indices name", tooMany});

    ModelFileWriter negative = OneMesh();
    negative.WriteKey("verts");
    // Converting a negative float such as this to an unsigned integer is undefined in C++, so the
    // sign has to be tested first.
    negative.WriteFloat(-3.0f);
    negative.WriteFloat(0.0f);
    cases.push_back({"negative vertex count", negative});

    ModelFileWriter faces = OneMesh();
    faces.WriteKey("faces");
    // 4e9 fits in a u32, but at 16 bytes a face the product doesn't and would wrap.
    faces.WriteFloat(4e9f);
    cases.push_back({"more faces than bytes", faces});

    ModelFileWriter orphan = StaticModelHeader();
    WriteVertices(orphan, {VertexAt(0, 0, 0), VertexAt(1, 0, 0), VertexAt(0, 1, 0)});
    cases.push_back({"vertices before any mesh", orphan});

    ModelFileWriter orphanMaterial = StaticModelHeader();
    orphanMaterial.WriteKey("diffusetex");
    orphanMaterial.WriteString("a.tex");
    cases.push_back({"material before any mesh", orphanMaterial});

    ModelFileWriter cutMatrix = OneMesh();
    cutMatrix.WriteKey("matrix0");
    // A colour is too short for the 48 bytes of a matrix.
    cutMatrix.WriteColour(1, 2, 3);
    cases.push_back({"matrix cut short", cutMatrix});

    ModelFileWriter longName = OneMesh();
    longName.WriteKey("Name");
    // Stands where the length of the name is read.
    longName.WriteU32(0x7FFFFFFF);
    longName.WriteString("short");
    cases.push_back({"string longer than the file", longName});

    for (Case const& item : cases)
    {
        SCOPED_TRACE(item.name);
        EXPECT_FALSE(Load(item.writer));
    }
}

TEST_F(BinModelFileTest, MeshesOfTheMostVerticesIndexedLoad)
{
    ModelFileWriter writer = OneMesh();
    writer.WriteKey("verts");
    // This is 65535, which divides evenly into 21845 triangles, so the highest index in use is
    // 65534.
    writer.WriteFloat(float(BinModelFile::kMaxMeshVertices));
    writer.WriteFloat(0.0f);
    for (u32 i = 0; i < BinModelFile::kMaxMeshVertices; ++i)
    {
        for (float value : VertexAt(float(i), 0, 0))
        {
            writer.WriteFloat(value);
        }
    }
    SmartPtr<BinModelFile> const model = Load(writer);
    ASSERT_TRUE(model);
    Mesh const& mesh = *model->GetMesh(0);
    EXPECT_EQ(BinModelFile::kMaxMeshVertices / 3, mesh.GetTriangleCount());
    std::vector<u16> const& list = mesh.m_sortedFaces.m_octantLists[0];
    // Along +x the last triangle comes first.
    EXPECT_EQ(65532u, list[0]);
    EXPECT_EQ(65534u, list[2]);
}

} // namespace
