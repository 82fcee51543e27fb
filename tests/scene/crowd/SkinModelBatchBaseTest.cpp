/*
 * Checks how a crowd batch turns its surfaces into drawable data. Models are added through a
 * SkinModelCrowd, and the batch it makes is then driven directly: Update writes vertices, indices
 * and one matrix per instance slot into public arrays that the tests read back. A surface keeps
 * its slot number while hidden, so instance numbers can skip values although the written vertices
 * lie packed together. Geometry is rewritten when the batch is dirty, and Update returns true for
 * that; the matrices are refreshed on a clean call too.
 */
#include "scene/crowd/CrowdTestSupport.h"

#include "scene/crowd/SkinModelCrowd.h"
#include "support/MatrixTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using Vantle::AnimationBinding;
using Vantle::BinModelFile;
using Vantle::GameBinModel;
using Vantle::GameSkinModel;
using Vantle::SkinModelBatchBase;
using Vantle::SkinModelCrowd;
using Vantle::SkinModelFile;
using Vantle::SmartPtr;
using Vantle::SkinnedCrowdVertex;
using Vantle::StaticCrowdVertex;
using VantleTestSupport::Translation;

class SkinModelBatchBaseTest : public VantleCrowdTest::CrowdFilesTest
{
protected:
    /// Arms whose two surfaces share one material, so each arm fills two instance slots of one batch.
    SmartPtr<GameSkinModel> AddArm(SmartPtr<SkinModelFile> const& file)
    {
        SmartPtr<GameSkinModel> model = file->CreateGameSkinModel();
        m_crowd.AddGameSkinModel(model, &m_scene, true);
        return model;
    }

    SkinModelCrowd m_crowd;
};

// Hiding the middle of three models leaves instances 0 and 2, which shows that a slot number is
// the place in the batch and not a running count of visible models.
TEST_F(SkinModelBatchBaseTest, StaticVerticesCarryTheirInstanceIndexAndTheMatricesFollowTheModels)
{
    SmartPtr<BinModelFile> file = MakeStaticFile({3});
    SmartPtr<GameBinModel> models[3];
    for (int i = 0; i < 3; ++i)
    {
        models[i] = file->CreateGameBinModel();
        models[i]->m_transform = Translation(float(i) * 10.0f, 0.0f, 0.0f);
        m_crowd.AddGameBinModel(models[i], &m_scene, true);
    }
    // The middle model is hidden: it keeps its instance slot but writes no vertices.
    models[1]->m_visible = false;
    SkinModelBatchBase& batch = *m_crowd.GetBatches()[0];
    ASSERT_TRUE(batch.Update());
    // Two visible models of three vertices give 6 written, while the storage stays sized for all
    // three models, 9.
    EXPECT_EQ(6u, batch.m_writtenVertexCount);
    EXPECT_EQ(9u, batch.m_staticVertices.size());
    float const expectedInstances[] = {0, 0, 0, 2, 2, 2};
    for (u32 v = 0; v < 6; ++v)
    {
        // MakeStaticFile sets x to the vertex number, so v = 4 must read 4 % 3 = 1. The model's
        // own offset of 20 is not added to it; that is left to the matrix the instance number
        // picks.
        StaticCrowdVertex const& vertex = batch.m_staticVertices[v];
        EXPECT_EQ(expectedInstances[v], vertex.instance) << v;
        EXPECT_EQ(float(v % 3), vertex.vertex.position.x) << v;
        EXPECT_EQ(0.75f, vertex.vertex.v);
        EXPECT_EQ(30.0f, vertex.vertex.b);
    }
    ASSERT_EQ(3u, batch.m_instanceMatrices.size());
    // Row 3 holds the translation, so model 2 shows its x offset 2 * 10 = 20 there.
    EXPECT_EQ(20.0f, batch.m_instanceMatrices[2].At(3, 0));

    // Not dirty: only the matrices follow a moved model.
    models[0]->m_transform = Translation(0.0f, 4.0f, 0.0f);
    EXPECT_FALSE(batch.Update());
    EXPECT_EQ(4.0f, batch.m_instanceMatrices[0].At(3, 1));
    EXPECT_EQ(6u, batch.m_writtenVertexCount);
}

// A disabled surface keeps its slot and matrix while its vertices are left out. Update still
// returns true, since the result tells whether the batch was rebuilt and not whether anything was
// written.
TEST_F(SkinModelBatchBaseTest, ADisabledStaticSurfaceWritesNothing)
{
    SmartPtr<BinModelFile> file = MakeStaticFile({3});
    SmartPtr<GameBinModel> model = file->CreateGameBinModel();
    model->m_drawSurfaces[0].enabled = false;
    m_crowd.AddGameBinModel(model, &m_scene, true);
    SkinModelBatchBase& batch = *m_crowd.GetBatches()[0];
    EXPECT_TRUE(batch.Update());
    EXPECT_EQ(0u, batch.m_writtenVertexCount);
    EXPECT_EQ(1u, batch.m_instanceMatrices.size());
}

// A skinned vertex carries two poses, the previous and the current one. The test compares both
// with the baked frames; the blend itself is not computed here.
TEST_F(SkinModelBatchBaseTest, SkinnedVerticesBlendTheBakedPreviousAndCurrentFrames)
{
    SmartPtr<SkinModelFile> file = LoadCrowdArm();
    ASSERT_TRUE(file);
    SmartPtr<GameSkinModel> first = AddArm(file);
    SmartPtr<GameSkinModel> second = AddArm(file);
    ASSERT_EQ(1u, m_crowd.GetBatches().size());
    SkinModelBatchBase& batch = *m_crowd.GetBatches()[0];
    ASSERT_EQ(4u, batch.m_instanceCount);
    // Frames chosen by hand: the crowd's own stepping is tested with the crowd.
    AnimationBinding* wave = file->GetAnimation(0);
    // The wave has three baked frames, so 1 and 2 are both in range. They are set before Update
    // because it copies the poses they select.
    second->m_previousCrowdFrame = 1;
    second->m_currentCrowdFrame = 2;
    ASSERT_TRUE(batch.Update());

    u32 const upperVertices = u32(file->GetMesh(0)->m_vertices.size());
    u32 const lowerVertices = u32(file->GetMesh(1)->m_vertices.size());
    u32 const upperIndices = u32(file->GetMesh(0)->m_indices.size());
    EXPECT_EQ(2 * (upperVertices + lowerVertices), batch.m_writtenVertexCount);
    EXPECT_EQ(batch.m_indices.size(), batch.m_writtenIndexCount);
    // The second surface's indices start past the first surface's vertices.
    EXPECT_EQ(u16(file->GetMesh(1)->m_indices[0] + upperVertices), batch.m_indices[upperIndices]);

    // Second arm, its lower mesh: instance 3, baked frames 1 and 2 of mesh 1.
    u32 const base = 2 * upperVertices + lowerVertices;
    std::vector<float> const& frame1 = wave->m_crowdFrames.at(1).vertices[1];
    std::vector<float> const& frame2 = wave->m_crowdFrames.at(1).vertices[2];
    for (u32 v = 0; v < lowerVertices; ++v)
    {
        SkinnedCrowdVertex const& vertex = batch.m_skinVertices[base + v];
        EXPECT_EQ(3.0f, vertex.instance);
        for (int axis = 0; axis < 3; ++axis)
        {
            // A baked vertex takes six floats, position then normal. For v = 2 and axis = 1 the
            // position is read at 2 * 6 + 1 = 13 and the normal at 16.
            EXPECT_EQ(frame1[v * 6 + u32(axis)], vertex.position0[axis]);
            EXPECT_EQ(frame2[v * 6 + u32(axis)], vertex.position1[axis]);
            EXPECT_EQ(frame1[v * 6 + 3 + u32(axis)], vertex.normal0[axis]);
            EXPECT_EQ(frame2[v * 6 + 3 + u32(axis)], vertex.normal1[axis]);
        }
        SkinModelFile::SkinModelFileMesh::SkinModelVertex const& rest = file->GetMesh(1)->m_vertices[v];
        EXPECT_EQ(rest.u, vertex.uv[0]);
        EXPECT_EQ(rest.a, vertex.colour[3]);
    }
    // The two frames differ: the arm moves one unit along x per frame.
    EXPECT_NE(batch.m_skinVertices[base].position0[0], batch.m_skinVertices[base].position1[0]);
}

// Slots 0 and 1 belong to the hidden arm and slot 2 to the surface of another detail level, which
// leaves slot 3 as the one written.
TEST_F(SkinModelBatchBaseTest, HiddenOrOtherDetailSkinnedSurfacesKeepTheirSlotButAddNoGeometry)
{
    SmartPtr<SkinModelFile> file = LoadCrowdArm();
    ASSERT_TRUE(file);
    SmartPtr<GameSkinModel> hidden = AddArm(file);
    SmartPtr<GameSkinModel> shown = AddArm(file);
    hidden->m_visible = false;
    shown->GetDrawSurfaces()[0].m_lod = 1;
    SkinModelBatchBase& batch = *m_crowd.GetBatches()[0];
    ASSERT_TRUE(batch.Update());
    u32 const lowerVertices = u32(file->GetMesh(1)->m_vertices.size());
    EXPECT_EQ(lowerVertices, batch.m_writtenVertexCount);
    EXPECT_EQ(u32(file->GetMesh(1)->m_indices.size()), batch.m_writtenIndexCount);
    EXPECT_EQ(4u, batch.m_instanceMatrices.size());
    // The only surface written is the shown arm's lower mesh, slot 3, from vertex 0.
    EXPECT_EQ(3.0f, batch.m_skinVertices[0].instance);
    // No vertices precede this mesh, so its indices are stored unshifted, unlike those of the
    // second surface in the blending test above.
    EXPECT_EQ(file->GetMesh(1)->m_indices[0], batch.m_indices[0]);
}

// The first Update clears the dirty mark even though it writes nothing, so the second has no work.
// Otherwise an unseen batch would be rebuilt on every call.
TEST_F(SkinModelBatchBaseTest, ABatchWithNothingVisibleWritesNoIndices)
{
    SmartPtr<SkinModelFile> file = LoadCrowdArm();
    ASSERT_TRUE(file);
    AddArm(file)->m_visible = false;
    SkinModelBatchBase& batch = *m_crowd.GetBatches()[0];
    EXPECT_TRUE(batch.Update());
    EXPECT_EQ(0u, batch.m_writtenIndexCount);
    EXPECT_FALSE(batch.Update());
}

// Covers two ways a baked pose can be absent: no animation for the previous frame, and a current
// frame that was never baked. Both fall back to the rest vertex, so position0 and position1 agree.
TEST_F(SkinModelBatchBaseTest, AModelWithoutBakedFramesIsDrawnInItsRestPose)
{
    SmartPtr<SkinModelFile> file = LoadCrowdArm();
    ASSERT_TRUE(file);
    SmartPtr<GameSkinModel> model = AddArm(file);
    // A frame past the baked ones, and no animation at all for the previous frame.
    model->m_currentCrowdFrame = 99;
    model->m_previousCrowdAnimation = nullptr;
    SkinModelBatchBase& batch = *m_crowd.GetBatches()[0];
    ASSERT_TRUE(batch.Update());
    SkinModelFile::SkinModelFileMesh::SkinModelVertex const& rest = file->GetMesh(0)->m_vertices[0];
    EXPECT_EQ(rest.position[0], batch.m_skinVertices[0].position0[0]);
    EXPECT_EQ(rest.position[0], batch.m_skinVertices[0].position1[0]);
    EXPECT_EQ(rest.normal[2], batch.m_skinVertices[0].normal1[2]);
}

// A surface fits while the index total and the vertex total both stay below kIndexLimit with it
// added. The table probes either total just inside and on that edge, with the other at 0.
TEST_F(SkinModelBatchBaseTest, SkinnedSuitabilityStopsBelowSixteenBitIndices)
{
    SmartPtr<SkinModelFile> file = LoadCrowdArm();
    ASSERT_TRUE(file);
    SmartPtr<GameSkinModel> model = file->CreateGameSkinModel();
    Vantle::GameSkinModel_DrawSurf const& surface = model->GetDrawSurfaces()[0];
    u32 const indices = u32(file->GetMesh(0)->m_indices.size());
    u32 const vertices = u32(file->GetMesh(0)->m_vertices.size());
    struct Case
    {
        u32 indexTotal;
        u32 vertexTotal;
        bool suitable;
    };
    // In the last row, adding the surface's index count in 32 bits would wrap round to that count
    // minus 1 and look small enough.
    Case const cases[] = {
        {SkinModelBatchBase::kIndexLimit - indices - 1, 0, true},
        {SkinModelBatchBase::kIndexLimit - indices, 0, false},
        {0, SkinModelBatchBase::kIndexLimit - vertices - 1, true},
        {0, SkinModelBatchBase::kIndexLimit - vertices, false},
        // Totals this large are never reached; the test must not wrap.
        {0xFFFFFFFFu, 0, false},
    };
    for (Case const& c : cases)
    {
        SkinModelBatchBase batch;
        // Surface 1 makes this a skinned batch already in use. The case's totals are assigned
        // after it, so that adding the surface cannot alter them.
        batch.AddSurface(&model->GetDrawSurfaces()[1]);
        surface.m_material.MemberCopyTo(batch.m_material, true);
        batch.m_indexTotal = c.indexTotal;
        batch.m_vertexTotal = c.vertexTotal;
        EXPECT_EQ(c.suitable, batch.IsSuitableBatch(surface)) << c.indexTotal << " " << c.vertexTotal;
    }
}

} // namespace
