/*
 * Writes small skinned model files into memory chunk by chunk, loads them back and checks the
 * outcome: a skeleton with its root, palettes and batches, triangle lists, and the refusal of
 * malformed input. The write helpers fix the chunk layout that the loading tests depend on, and
 * the fixture's Load stores the bytes before reading them. The last four tests need no file; they
 * call influence reduction, batch splitting, welding and name translation directly.
 */
#include "scene/skinned/SkinModelFile.h"
#include "scene/SceneTestSupport.h"

#include "core/text/StringHash.h"

#include <utility>

namespace
{
using Vantle::AsciiString;
using Vantle::SkinModelFile;
using Vantle::SmartPtr;
using VantleSceneTest::VertexAt;
using SkinVertex = SkinModelFile::SkinModelFileMesh::SkinModelVertex;
using Influences = std::vector<std::pair<u32, float>>;

// One bone to write. The name and parent link the skeleton; translateX is the one matrix value the
// tests vary, so a bone can be recognised by it after loading.
struct BoneRecord
{
    std::string name;
    std::string parent;
    float translateX;
};

// Appends one BONES chunk: the count, then for each bone its name, its parent's name and two
// matrices. Calling it twice on a writer gives a file with two such chunks, which the
// repeated-bone test uses.
void WriteBones(Vantle::ModelFileWriter& writer, std::vector<BoneRecord> const& bones)
{
    writer.WriteKey("BONES");
    // The count goes out as a float, not an integer; the oversized-count case below forges it the
    // same way.
    writer.WriteFloat(float(bones.size()));
    for (BoneRecord const& bone : bones)
    {
        writer.WriteString(bone.name);
        writer.WriteString(bone.parent);
        for (int matrix = 0; matrix < 2; ++matrix)
        {
            // Four rows of three: an identity rotation, then the translation. translateX is value
            // 9, that is 3 * 3 + 0, so it is read back as At(3, 0). Both matrices get the same
            // values.
            float const rows[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, bone.translateX, 0, 0};
            for (float value : rows)
            {
                writer.WriteFloat(value);
            }
        }
    }
}

// Appends the skinning: the vertex count, then for each vertex its influence count and that many
// bone and weight pairs. Bone numbers count the root as 0, so the first written bone is 1.
void WriteSkin(Vantle::ModelFileWriter& writer, std::vector<Influences> const& vertices)
{
    writer.WriteKey("SKINMODIFIER");
    writer.WriteU32(u32(vertices.size()));
    for (Influences const& influences : vertices)
    {
        writer.WriteU32(u32(influences.size()));
        for (std::pair<u32, float> const& influence : influences)
        {
            writer.WriteU32(influence.first);
            writer.WriteFloat(influence.second);
        }
    }
}

Vantle::ModelFileWriter Header(float version = 2.0f)
{
    return VantleSceneTest::StaticModelHeader(version);
}

// Two triangles, the first bound to "Arm", the second to "Hand".
Vantle::ModelFileWriter TwoBoneMesh()
{
    Vantle::ModelFileWriter writer = Header();
    WriteBones(writer, {{"Arm", "-sceneroot-", 1.0f}, {"Hand", "Arm", 2.0f}});
    writer.WriteKey("Name");
    writer.WriteString("Body");
    VantleSceneTest::WriteVertices(writer, {VertexAt(0, 0, 0), VertexAt(1, 0, 0), VertexAt(0, 1, 0),
                                            VertexAt(1, 0, 0), VertexAt(1, 1, 0), VertexAt(0, 1, 0)});
    // Vertex 4 splits its weight between bone 2 and bone 9. With two written bones and the root,
    // the valid numbers are 0 to 2, so 9 makes the loader handle a bone that does not exist.
    WriteSkin(writer, {{{1, 1.0f}}, {{1, 1.0f}}, {{1, 1.0f}}, {{2, 1.0f}}, {{2, 0.5f}, {9, 0.5f}}, {{2, 1.0f}}});
    return writer;
}

class SkinModelFileTest : public VantleSceneTest::ModelFilesTest
{
protected:
    // Each call stores its bytes under the same name before loading it. The result is an empty
    // pointer when the loader refuses the file, which is what the malformed cases test for.
    SmartPtr<SkinModelFile> Load(Vantle::ModelFileWriter const& writer, bool optimise = true)
    {
        Put("test.skinmodel", writer.Bytes());
        return SmartPtr<SkinModelFile>(SkinModelFile::LoadSkinModelFile(AsciiString("test.skinmodel"), optimise));
    }
};

TEST_F(SkinModelFileTest, LoadsSkeletonBatchesAndWeldedTriangleList)
{
    SmartPtr<SkinModelFile> model = Load(TwoBoneMesh());
    ASSERT_TRUE(model);
    // Two bones were written; the third is the root, which takes index 0 and moves "Arm" to 1 and
    // "Hand" to 2.
    ASSERT_EQ(3u, model->GetBones().size());
    EXPECT_STREQ("-sceneroot-", model->GetBones()[0].name._GetPtr());
    EXPECT_EQ(0, model->GetBones()[1].parentIndex);
    EXPECT_EQ(1, model->GetBones()[2].parentIndex);
    EXPECT_EQ((std::vector<u32>{0, 1, 2}), model->GetBoneOrder());
    EXPECT_EQ(2, model->GetBoneIndexByNameHash(StringHash("Hand", 4)));
    EXPECT_EQ(-1, model->GetBoneIndexByNameHash(StringHash("Leg", 3)));
    // Vertex 4 is the one with two influences; the other five have one.
    EXPECT_EQ(2u, model->GetMaxBonesUsed());

    SkinModelFile::SkinModelFileMesh const* mesh = model->GetMesh(0);
    ASSERT_EQ(1u, mesh->m_batches.size());
    // Both triangles fit one batch, since together they name just three bones.
    EXPECT_EQ(6u, mesh->m_batches[0]->indexCount);
    EXPECT_EQ(0u, mesh->m_batches[0]->firstIndex);
    // The influence naming bone 9, past the skeleton, was pointed at the root.
    EXPECT_EQ((std::vector<u32>{1, 2, 0}), mesh->m_batches[0]->palette);
    ASSERT_EQ(6u, mesh->m_indices.size());
    // The shared corners (1, 0) and (0, 1) differ in their bones, so only equal vertices weld:
    // here none are equal, and every index stays within the welded vertices.
    for (u16 index : mesh->m_indices)
    {
        EXPECT_LT(index, mesh->m_vertices.size());
    }
    // v is flipped on reading.
    EXPECT_FLOAT_EQ(0.75f, mesh->m_vertices[0].v);
}

TEST_F(SkinModelFileTest, FastTriangleListKeepsVertices)
{
    SmartPtr<SkinModelFile> model = Load(TwoBoneMesh(), false);
    ASSERT_TRUE(model);
    // Without optimising, nothing is welded or reordered: index i is vertex i, as the vertices lie
    // in the file.
    EXPECT_EQ((std::vector<u16>{0, 1, 2, 3, 4, 5}), model->GetMesh(0)->m_indices);
    EXPECT_EQ(6u, model->GetMesh(0)->m_vertices.size());
}

// Each case holds a file the loader must refuse as a whole, with an empty pointer rather than a
// partly filled model.
TEST_F(SkinModelFileTest, MalformedFilesAreRejected)
{
    struct Case
    {
        char const* what;
        Vantle::ModelFileWriter writer;
    };
    std::vector<Case> cases;
    cases.push_back({"version 1.0", Header(1.0f)});
    {
        Vantle::ModelFileWriter writer = Header();
        // Both parents exist, yet following them goes from A to B and back to A and never reaches
        // the root.
        WriteBones(writer, {{"A", "B", 0}, {"B", "A", 0}});
        cases.push_back({"bone cycle", writer});
    }
    {
        Vantle::ModelFileWriter writer = Header();
        WriteBones(writer, {{"A", "-sceneroot-", 0}, {"B", "Missing", 0}});
        cases.push_back({"parent names no bone", writer});
    }
    {
        Vantle::ModelFileWriter writer = TwoBoneMesh();
        VantleSceneTest::WriteVertices(writer, {VertexAt(0, 0, 0), VertexAt(1, 0, 0), VertexAt(0, 1, 0)});
        cases.push_back({"second vertex chunk", writer});
    }
    {
        Vantle::ModelFileWriter writer = Header();
        writer.WriteKey("Name");
        writer.WriteString("Body");
        // Two skinned vertices against the three positions that follow. The skin chunk comes first
        // here, so the mismatch shows when the vertices are read.
        WriteSkin(writer, {{{1, 1.0f}}, {{1, 1.0f}}});
        VantleSceneTest::WriteVertices(writer, {VertexAt(0, 0, 0), VertexAt(1, 0, 0), VertexAt(0, 1, 0)});
        cases.push_back({"vertex count differs from the skinning's", writer});
    }
    {
        Vantle::ModelFileWriter writer = Header();
        writer.WriteKey("Name");
        writer.WriteString("Body");
        writer.WriteKey("SKINMODIFIER");
        writer.WriteU32(0x10000);
        cases.push_back({"more vertices than 16-bit indices reach", writer});
    }
    {
        Vantle::ModelFileWriter writer = Header();
        writer.WriteKey("Name");
        writer.WriteString("Body");
        writer.WriteKey("SKINMODIFIER");
        writer.WriteU32(1);
        // At 8 bytes an influence this count asks for 2^33 bytes, which wraps to 0 in 32 bits. A
        // length check done in 32-bit arithmetic would let it through, though one influence
        // follows.
        writer.WriteU32(0x40000000);
        writer.WriteU32(0);
        writer.WriteFloat(1.0f);
        cases.push_back({"influence count past the end", writer});
    }
    {
        Vantle::ModelFileWriter writer = Header();
        writer.WriteKey("BONES");
        // Claims 1,000,000,000 bones with no record behind the count, so the count has to be held
        // against the remaining bytes before it is used to size anything.
        writer.WriteFloat(1.0e9f);
        cases.push_back({"bone count past the end", writer});
    }
    {
        Vantle::ModelFileWriter writer = Header();
        writer.WriteKey("NotAKey");
        writer.WriteFloat(0.0f);
        cases.push_back({"unknown key", writer});
    }
    for (Case const& c : cases)
    {
        EXPECT_FALSE(Load(c.writer)) << c.what;
    }
}

// A mesh without skinning still has to go through the bone path, so the loader adds a bone named
// after the mesh under the root and binds each vertex to it with full weight.
TEST_F(SkinModelFileTest, UnskinnedMeshGetsBoneOfItsOwnName)
{
    Vantle::ModelFileWriter writer = Header();
    writer.WriteKey("Name");
    writer.WriteString("Turret");
    VantleSceneTest::WriteVertices(writer, {VertexAt(0, 0, 0), VertexAt(1, 0, 0), VertexAt(0, 1, 0)});
    SmartPtr<SkinModelFile> model = Load(writer);
    ASSERT_TRUE(model);
    ASSERT_EQ(2u, model->GetBones().size());
    EXPECT_STREQ("Turret", model->GetBones()[1].name._GetPtr());
    EXPECT_STREQ("-sceneroot-", model->GetBones()[1].parentName._GetPtr());
    SkinModelFile::SkinModelFileMesh const* mesh = model->GetMesh(0);
    EXPECT_EQ((std::vector<u32>{1}), mesh->m_batches[0]->palette);
    for (SkinVertex const& vertex : mesh->m_vertices)
    {
        ASSERT_EQ(1u, vertex.influences.size());
        EXPECT_EQ(1.0f, vertex.influences[0].weight);
        // This is a palette slot, not a bone index: slot 0 of the palette {1} leads to bone 1,
        // "Turret", and not to the root.
        EXPECT_EQ(0u, vertex.influences[0].bone);
    }
}

// A bone named again in a later chunk replaces the matrices of the first instead of adding a bone,
// so the count stays at the root and "Arm".
TEST_F(SkinModelFileTest, RepeatedBonesTakeTheLaterMatrices)
{
    Vantle::ModelFileWriter writer = Header();
    WriteBones(writer, {{"Arm", "-sceneroot-", 1.0f}});
    WriteBones(writer, {{"Arm", "-sceneroot-", 5.0f}});
    SmartPtr<SkinModelFile> model = Load(writer);
    ASSERT_TRUE(model);
    ASSERT_EQ(2u, model->GetBones().size());
    EXPECT_EQ(5.0f, model->GetBones()[1].firstMatrix.At(3, 0));
    EXPECT_EQ(5.0f, model->GetBones()[1].secondMatrix.At(3, 0));
}

TEST(SkinModelVertexTest, ReducingDropsLightestAndSpreadsItsWeight)
{
    struct Case
    {
        std::vector<float> weights;
        std::vector<float> expected;
        std::vector<u32> bones;
    };
    // In the first row 0.1 is dropped and each remaining weight gains 0.1 / 3, so the sum stays 1.
    // The second row shows that among equal weights the last one goes. The third is already within
    // the limit and keeps its order, unsorted.
    const Case cases[] = {
        {{0.4f, 0.3f, 0.2f, 0.1f}, {0.4f + 0.1f / 3, 0.3f + 0.1f / 3, 0.2f + 0.1f / 3}, {0, 1, 2}},
        {{0.25f, 0.25f, 0.25f, 0.25f}, {0.25f + 0.25f / 3, 0.25f + 0.25f / 3, 0.25f + 0.25f / 3}, {0, 1, 2}},
        {{0.1f, 0.6f, 0.3f}, {0.1f, 0.6f, 0.3f}, {0, 1, 2}},
    };
    for (Case const& c : cases)
    {
        SkinVertex vertex;
        for (std::size_t i = 0; i < c.weights.size(); ++i)
        {
            vertex.influences.push_back(Vantle::BoneInfluence{c.weights[i], u32(i)});
        }
        // The return value tells whether an influence was dropped: true for the four-weight rows,
        // false for the row of three.
        EXPECT_EQ(c.weights.size() > 3, vertex.ReduceBoneCountToMax(3));
        ASSERT_EQ(c.expected.size(), vertex.influences.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i)
        {
            EXPECT_NEAR(c.expected[i], vertex.influences[i].weight, 1e-6f);
            EXPECT_EQ(c.bones[i], vertex.influences[i].bone);
        }
    }
    // A vertex without influences reports no reduction but gains one of full weight, even with a
    // maximum of 0.
    SkinVertex bare;
    EXPECT_FALSE(bare.ReduceBoneCountToMax(0));
    ASSERT_EQ(1u, bare.influences.size());
    EXPECT_EQ(1.0f, bare.influences[0].weight);
}

TEST(SkinModelBatchTest, TwelveBonesSplitIntoBatchesGroupedByPalette)
{
    SkinModelFile model(AsciiString("batches"));
    SkinModelFile::SkinModelFileMesh* mesh = model.AddMesh();
    // Four triangles, each naming three bones of its own: 0-2, 3-5, 6-8, 9-11.
    for (u32 t = 0; t < 4; ++t)
    {
        for (u32 corner = 0; corner < 3; ++corner)
        {
            SkinVertex vertex;
            vertex.position[0] = float(t);
            vertex.influences.push_back(Vantle::BoneInfluence{1.0f, t * 3 + corner});
            mesh->m_vertices.push_back(vertex);
        }
    }
    // With nine bones to a palette, the first three triangles fill it with bones 0 to 8. The
    // fourth needs 9 to 11 and opens a second batch, whose indices start at 9.
    model.DecomposeMeshIntoBatches(9);
    ASSERT_EQ(2u, mesh->m_batches.size());
    EXPECT_EQ(9u, mesh->m_batches[0]->indexCount);
    EXPECT_EQ(0u, mesh->m_batches[0]->firstIndex);
    EXPECT_EQ(3u, mesh->m_batches[1]->indexCount);
    EXPECT_EQ(9u, mesh->m_batches[1]->firstIndex);
    EXPECT_EQ((std::vector<u32>{9, 10, 11}), mesh->m_batches[1]->palette);
    // Influences now name palette positions.
    EXPECT_EQ(2u, mesh->m_vertices[11].influences[0].bone);
    EXPECT_EQ(3.0f, mesh->m_vertices[11].position[0]);
}

// The same step of 0.0005 keeps two vertices apart in x but lets them weld in u, and a weight
// 0.0001 off is enough to stay apart. AddVertex returns the index of the vertex it welded to or
// added, hence 0, 1, 0, 2.
TEST(SkinModelWeldTest, OnlyNearlyEqualVerticesInOneBucketWeld)
{
    SkinModelFile::OptimizedVertList list;
    SkinVertex base;
    base.influences.push_back(Vantle::BoneInfluence{1.0f, 0});
    SkinVertex shiftedX = base;
    shiftedX.position[0] += 0.0005f;
    SkinVertex shiftedU = base;
    shiftedU.u += 0.0005f;
    SkinVertex otherWeight = base;
    otherWeight.influences[0].weight = 0.9999f;
    EXPECT_EQ(0u, list.AddVertex(base));
    EXPECT_EQ(1u, list.AddVertex(shiftedX));
    EXPECT_EQ(0u, list.AddVertex(shiftedU));
    EXPECT_EQ(2u, list.AddVertex(otherWeight));
    EXPECT_EQ(3u, list.m_vertices.size());
}

TEST(SkinModelFileNames, AnimationNameIsLowerCaseFileStem)
{
    // The folder ends at the last slash or backslash, and the extension starts at the last dot
    // after it. So the dot in "a.b/Walk" cuts nothing, and "Jump.Big.anim" keeps its inner dot.
    const std::pair<char const*, char const*> cases[] = {
        {"models/Hero/Run.anim", "run"}, {"a.b/Walk", "walk"}, {"Idle", "idle"}, {"x\\Jump.Big.anim", "jump.big"}};
    for (auto const& c : cases)
    {
        EXPECT_STREQ(c.second, SkinModelFile::TranslateFilenameToAnimName(AsciiString(c.first))._GetPtr()) << c.first;
    }
}

} // namespace
