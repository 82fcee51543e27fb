/*
 * Checks how a crowd sorts models into batches, steps their animation and hands the batches to a
 * scenegraph. An added surface goes to a batch of equal material and kind with room left, or to a
 * new one that the scene gives a crowd material; removal drops a batch that becomes empty. AddTime
 * moves skinned models on by at most one crowd frame per call and marks batches dirty. Tests that
 * check this mark first call Update on the batch, which clears it.
 */
#include "scene/crowd/CrowdTestSupport.h"

#include "scene/Scenegraph.h"
#include "scene/crowd/SkinModelCrowd.h"
#include "scene/skinned/AnimationLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using Vantle::BinModelFile;
using Vantle::GameBinModel;
using Vantle::GameSkinModel;
using Vantle::SkinModelBatchBase;
using Vantle::SkinModelCrowd;
using Vantle::SkinModelFile;
using Vantle::SmartPtr;

class SkinModelCrowdTest : public VantleCrowdTest::CrowdFilesTest
{
protected:
    SmartPtr<GameBinModel> AddStatic(SmartPtr<BinModelFile> const& file, int layer = 0)
    {
        SmartPtr<GameBinModel> model = file->CreateGameBinModel();
        model->m_layer = layer;
        m_crowd->AddGameBinModel(model, &m_scene, true);
        return model;
    }

    SmartPtr<SkinModelCrowd> m_crowd = new SkinModelCrowd;
    Vantle::Renderer::Scenegraph m_scenegraph;
};

// Three models with two meshes of different colour make six surfaces. They end up in two batches,
// and Render adds one draw per batch, not one per surface.
TEST_F(SkinModelCrowdTest, SurfacesOfEqualMaterialShareOneBatchAndOneDraw)
{
    SmartPtr<BinModelFile> file = MakeStaticFile({3, 6}, true);
    for (int i = 0; i < 3; ++i)
    {
        AddStatic(file);
    }
    // Two materials: one batch each, made (and given a material by the scene) once.
    ASSERT_EQ(2u, m_crowd->GetBatches().size());
    ASSERT_EQ(2u, m_scene.m_batches.size());
    EXPECT_EQ(m_crowd->GetBatches()[0].get(), m_scene.m_batches[0]);
    EXPECT_FALSE(m_scene.m_deferred[0]);
    for (std::size_t b = 0; b < 2; ++b)
    {
        SkinModelBatchBase const& batch = *m_crowd->GetBatches()[b];
        EXPECT_EQ(3u, batch.m_instanceCount);
        EXPECT_EQ(3u, batch.m_binSurfaces.size());
        EXPECT_TRUE(batch.m_material == file->GetMesh(u32(b))->m_material);
    }
    // Batch 0 holds the three-vertex mesh of all three models, 3 * 3 = 9. The index total is the
    // same because a static mesh is a plain run of triangles, counted at one index per vertex.
    EXPECT_EQ(9u, m_crowd->GetBatches()[0]->m_vertexTotal);
    EXPECT_EQ(9u, m_crowd->GetBatches()[0]->m_indexTotal);

    m_crowd->Render(&m_scenegraph, -1);
    EXPECT_EQ(2u, m_scenegraph.GetSolidList().GetCount());
}

// A model's surface has its own copy of the material: tinting one model leaves the file's material
// alone, so the model added last goes back to batch 0. That also shows that earlier batches are
// searched, not just the newest.
TEST_F(SkinModelCrowdTest, ADifferentMaterialStartsANewBatch)
{
    SmartPtr<BinModelFile> file = MakeStaticFile({3});
    AddStatic(file);
    SmartPtr<GameBinModel> tinted = file->CreateGameBinModel();
    tinted->m_drawSurfaces[0].material.SetAlpha(0.5f);
    m_crowd->AddGameBinModel(tinted, &m_scene, false);
    AddStatic(file);
    ASSERT_EQ(2u, m_crowd->GetBatches().size());
    EXPECT_EQ(2u, m_crowd->GetBatches()[0]->m_instanceCount);
    EXPECT_EQ(1u, m_crowd->GetBatches()[1]->m_instanceCount);
    EXPECT_EQ(&tinted->m_drawSurfaces[0], m_crowd->GetBatches()[1]->m_binSurfaces[0]);
}

// The palette size set by the fixture is also the instance limit of a batch. The loop includes the
// limit itself and so adds limit + 1 models.
TEST_F(SkinModelCrowdTest, OneInstanceMoreThanTheBoneCountStartsANewBatch)
{
    SmartPtr<BinModelFile> file = MakeStaticFile({3});
    u32 const limit = SkinModelBatchBase::GetMaximumInstanceCount();
    ASSERT_EQ(u32(SkinModelFile::kMinPaletteSize), limit);
    for (u32 i = 0; i <= limit; ++i)
    {
        AddStatic(file);
    }
    ASSERT_EQ(2u, m_crowd->GetBatches().size());
    EXPECT_EQ(limit, m_crowd->GetBatches()[0]->m_instanceCount);
    EXPECT_EQ(1u, m_crowd->GetBatches()[1]->m_instanceCount);
}

// The materials are equal, so size alone splits the batch. With 5536 the third model would bring
// the total to 60000 + 5536 = 65536, so it opens a second batch.
TEST_F(SkinModelCrowdTest, ABatchStaysBelowSixteenBitIndices)
{
    struct Case
    {
        u32 second;
        std::size_t batches;
    };
    // 30000 + 30000 + 5535 = 65535 still fits; one vertex more reaches 65536 and does not.
    Case const cases[] = {{5535, 1}, {5536, 2}};
    for (Case const& c : cases)
    {
        SkinModelCrowd crowd;
        SmartPtr<BinModelFile> big = MakeStaticFile({30000});
        SmartPtr<BinModelFile> small = MakeStaticFile({c.second});
        crowd.AddGameBinModel(big->CreateGameBinModel(), &m_scene, false);
        crowd.AddGameBinModel(big->CreateGameBinModel(), &m_scene, false);
        crowd.AddGameBinModel(small->CreateGameBinModel(), &m_scene, false);
        EXPECT_EQ(c.batches, crowd.GetBatches().size()) << c.second;
        for (auto const& batch : crowd.GetBatches())
        {
            EXPECT_LT(batch->m_vertexTotal, SkinModelBatchBase::kIndexLimit);
        }
    }
}

// Copying the arm's material onto the static surface leaves the kind as the one difference.
// Sharing a batch would mix two vertex layouts.
TEST_F(SkinModelCrowdTest, SkinnedAndStaticSurfacesNeverShareABatch)
{
    SmartPtr<SkinModelFile> arm = LoadCrowdArm();
    ASSERT_TRUE(arm);
    SmartPtr<GameSkinModel> skinned = arm->CreateGameSkinModel();
    m_crowd->AddGameSkinModel(skinned, &m_scene, true);
    SmartPtr<BinModelFile> file = MakeStaticFile({3});
    SmartPtr<GameBinModel> model = file->CreateGameBinModel();
    // Equal materials, different kinds.
    skinned->GetDrawSurfaces()[0].m_material.MemberCopyTo(model->m_drawSurfaces[0].material, true);
    m_crowd->AddGameBinModel(model, &m_scene, true);
    ASSERT_EQ(2u, m_crowd->GetBatches().size());
    EXPECT_TRUE(m_crowd->GetBatches()[0]->IsSkinned());
    EXPECT_TRUE(m_crowd->GetBatches()[1]->IsStatic());
}

// The second add must be ignored, or the model would take two slots and be drawn twice in the same
// place.
TEST_F(SkinModelCrowdTest, AModelAddedTwiceIsBatchedOnce)
{
    SmartPtr<BinModelFile> file = MakeStaticFile({3});
    SmartPtr<GameBinModel> model = AddStatic(file);
    m_crowd->AddGameBinModel(model, &m_scene, true);
    EXPECT_EQ(1u, m_crowd->GetBinModels().size());
    EXPECT_EQ(1u, m_crowd->GetBatches()[0]->m_instanceCount);
}

TEST_F(SkinModelCrowdTest, RemovingTheLastModelOfABatchDeletesTheBatch)
{
    SmartPtr<BinModelFile> file = MakeStaticFile({3});
    SmartPtr<BinModelFile> other = MakeStaticFile({6}, true);
    other->GetMesh(0)->m_material.SetDiffuseColour(_Vector3<float>(5.0f, 0.0f, 0.0f));
    SmartPtr<GameBinModel> first = AddStatic(file);
    SmartPtr<GameBinModel> second = AddStatic(file);
    SmartPtr<GameBinModel> loner = AddStatic(other);
    ASSERT_EQ(2u, m_crowd->GetBatches().size());
    // This raw pointer stays usable through both removals because the batch survives them and
    // keeps its address when its neighbour is erased.
    SkinModelBatchBase* shared = m_crowd->GetBatches()[0].get();
    shared->Update();
    ASSERT_FALSE(shared->m_dirty);

    m_crowd->RemoveCrowdModel(first);
    ASSERT_EQ(2u, m_crowd->GetBatches().size());
    EXPECT_TRUE(shared->m_dirty);
    EXPECT_EQ(1u, shared->m_instanceCount);
    EXPECT_EQ(3u, shared->m_vertexTotal);
    // The remaining surfaces close up: the second model moves from slot 1 to slot 0, which is why
    // the vertices, with their instance numbers, must be written again.
    EXPECT_EQ(&second->m_drawSurfaces[0], shared->m_binSurfaces[0]);

    // A reference held elsewhere keeps the material, no longer tied to the deleted batch.
    SmartPtr<Vantle::GameScene_Hazeland_CoreMaterial_Crowd> kept = m_crowd->GetBatches()[1]->m_crowdMaterial;
    m_crowd->RemoveCrowdModel(loner);
    // The material's pointer must be cleared when its batch goes, or a holder could follow it into
    // a deleted object.
    EXPECT_EQ(nullptr, kept->GetBatch());
    ASSERT_EQ(1u, m_crowd->GetBatches().size());
    EXPECT_EQ(shared, m_crowd->GetBatches()[0].get());
    ASSERT_EQ(1u, m_crowd->GetBinModels().size());
    EXPECT_EQ(second.Get(), m_crowd->GetBinModels()[0].Get());
}

// The stray model shares file and material with the one in the crowd, so identity alone tells them
// apart. A null handle is accepted too and changes nothing.
TEST_F(SkinModelCrowdTest, RemovingAModelNotInTheCrowdChangesNothing)
{
    SmartPtr<BinModelFile> file = MakeStaticFile({3});
    AddStatic(file);
    SkinModelBatchBase* batch = m_crowd->GetBatches()[0].get();
    batch->Update();
    m_crowd->RemoveCrowdModel(file->CreateGameBinModel());
    m_crowd->RemoveCrowdModel(SmartPtr<GameBinModel>());
    ASSERT_EQ(1u, m_crowd->GetBatches().size());
    EXPECT_FALSE(batch->m_dirty);
    EXPECT_EQ(1u, batch->m_instanceCount);
    EXPECT_EQ(1u, m_crowd->GetBinModels().size());
}

// Both surfaces of the arm leave with the model, so no empty batch stays behind to be drawn.
TEST_F(SkinModelCrowdTest, RemovingTheLastSkinnedModelDropsItsBatches)
{
    SmartPtr<SkinModelFile> arm = LoadCrowdArm();
    ASSERT_TRUE(arm);
    SmartPtr<GameSkinModel> model = arm->CreateGameSkinModel();
    m_crowd->AddGameSkinModel(model, &m_scene, true);
    ASSERT_FALSE(m_crowd->GetBatches().empty());
    m_crowd->RemoveCrowdModel(model);
    EXPECT_TRUE(m_crowd->GetBatches().empty());
    EXPECT_FALSE(m_crowd->HasModels());
}

// Even a step of zero seconds starts a crowd frame the first time, so the start of the animation
// does not depend on the length of the first step.
TEST_F(SkinModelCrowdTest, TheFirstStepAlwaysStartsAFrame)
{
    SmartPtr<SkinModelFile> arm = LoadCrowdArm();
    ASSERT_TRUE(arm);
    SmartPtr<GameSkinModel> model = arm->CreateGameSkinModel();
    m_crowd->AddGameSkinModel(model, &m_scene, true);
    // Adding cycles twice: the previous and current crowd frames are both the shown frame.
    EXPECT_EQ(model->m_currentCrowdAnimation, model->m_previousCrowdAnimation);
    EXPECT_EQ(arm->GetAnimation(0), model->m_currentCrowdAnimation);
    SkinModelBatchBase* batch = m_crowd->GetBatches()[0].get();
    batch->Update();

    m_crowd->AddTime(0.0f);
    EXPECT_TRUE(m_crowd->IsNewFrame());
    EXPECT_TRUE(batch->m_dirty);
    EXPECT_GE(m_crowd->GetFrameFraction(), 0.0f);
    EXPECT_LE(m_crowd->GetFrameFraction(), 1.0f);
}

// A step of 1/60 s is a sixth of the 0.1 s crowd frame. The fraction therefore rises by about 1/6
// on steps without a new frame and wraps on roughly every sixth step.
TEST_F(SkinModelCrowdTest, FramesStepTenTimesASecondAndTheFractionGrowsBetween)
{
    SmartPtr<SkinModelFile> arm = LoadCrowdArm();
    ASSERT_TRUE(arm);
    SmartPtr<GameSkinModel> model = arm->CreateGameSkinModel();
    m_crowd->AddGameSkinModel(model, &m_scene, true);
    SkinModelBatchBase* batch = m_crowd->GetBatches()[0].get();
    // Uses up the forced first frame, so that the loop sees regular ones.
    m_crowd->AddTime(0.0f);
    float const start = m_crowd->GetFrameFraction();

    int frames = 0;
    int previousCurrentFrame = model->m_currentCrowdFrame;
    // One second in sixtieths: ten crowd frames, each one shifting current into previous.
    for (int step = 0; step < 60; ++step)
    {
        batch->Update();
        float const before = m_crowd->GetFrameFraction();
        m_crowd->AddTime(1.0f / 60.0f);
        if (m_crowd->IsNewFrame())
        {
            ++frames;
            EXPECT_TRUE(batch->m_dirty);
            EXPECT_EQ(previousCurrentFrame, model->m_previousCrowdFrame);
            EXPECT_EQ(model->GetLayers()[0]->m_frameA, model->m_currentCrowdFrame);
        }
        else
        {
            EXPECT_FALSE(batch->m_dirty);
            EXPECT_GT(m_crowd->GetFrameFraction(), before);
        }
        // The batch is given the fraction on clean steps too, because the blend between the two
        // poses moves on between frames.
        EXPECT_EQ(m_crowd->GetFrameFraction(), batch->m_frameFraction);
        previousCurrentFrame = model->m_currentCrowdFrame;
    }
    // Rounding in the sixty additions may push a frame across the end of the second, hence the
    // tolerance of one.
    EXPECT_NEAR(10, frames, 1);
    EXPECT_NEAR(start, m_crowd->GetFrameFraction(), 0.02f);
}

// A long step is not caught up frame by frame: 0.35 s spans three and a half periods and still
// cycles the model once. With infinity, a loop taking off one period at a time would never end.
TEST_F(SkinModelCrowdTest, ALongStepAdvancesOneFrameAndEndsWithinOnePeriod)
{
    float const steps[] = {0.35f, 1000.0f, 1.0e30f, std::numeric_limits<float>::infinity()};
    for (float step : steps)
    {
        SmartPtr<SkinModelFile> arm = LoadCrowdArm();
        ASSERT_TRUE(arm);
        SmartPtr<GameSkinModel> model = arm->CreateGameSkinModel();
        SkinModelCrowd crowd;
        crowd.AddGameSkinModel(model, &m_scene, true);
        crowd.AddTime(0.0f);
        // -7 is no frame of the animation, so it would still be there if the step failed to cycle
        // the model.
        model->m_previousCrowdFrame = -7;
        int const current = model->m_currentCrowdFrame;
        crowd.AddTime(step);
        EXPECT_TRUE(crowd.IsNewFrame()) << step;
        // One cycle only: the frame before the step became the previous one.
        EXPECT_EQ(current, model->m_previousCrowdFrame) << step;
        // The two bounds also reject a NaN, which compares false with both and could come from
        // infinity taken modulo the period.
        EXPECT_GE(crowd.GetFrameFraction(), 0.0f) << step;
        EXPECT_LE(crowd.GetFrameFraction(), 1.0f) << step;
    }
}

TEST_F(SkinModelCrowdTest, RenderHandsOneIdentitySurfacePerBatchInItsLayer)
{
    SmartPtr<BinModelFile> file = MakeStaticFile({3, 3}, true);
    AddStatic(file, 2);
    // The second batch is made translucent through its crowd material, so one batch belongs in the
    // solid list and the other in the alpha list.
    Vantle::GameScene_Hazeland_CoreMaterial_Crowd* glass = m_crowd->GetBatches()[1]->m_crowdMaterial.Get();
    glass->SetUseMaterialAlpha(true);
    glass->SetAlpha(0.5f);
    EXPECT_EQ(2, m_crowd->GetDrawLayer());

    struct Case
    {
        int layer;
        u32 solid;
        u32 alpha;
    };
    // -1 draws the crowd whatever its layer; the other rows show that the argument must equal the
    // crowd's own layer, 2.
    Case const cases[] = {{-1, 1, 1}, {2, 1, 1}, {0, 0, 0}, {3, 0, 0}};
    for (Case const& c : cases)
    {
        m_scenegraph.ClearSurfaces();
        m_crowd->Render(&m_scenegraph, c.layer);
        EXPECT_EQ(c.solid, m_scenegraph.GetSolidList().GetCount()) << c.layer;
        EXPECT_EQ(c.alpha, m_scenegraph.GetAlphaList().GetCount()) << c.layer;
    }
    m_scenegraph.ClearSurfaces();
    m_crowd->Render(&m_scenegraph, -1);
    Vantle::Renderer::DrawSurface_Ref const& solid = m_scenegraph.GetSolidList().GetSurface(0);
    Vantle::GameScene_Hazeland_CoreMaterial_Crowd* material = m_crowd->GetBatches()[0]->m_crowdMaterial.Get();
    EXPECT_EQ(material, solid.material);
    // The surface's mirrored field carries the material's answer on depth writes.
    EXPECT_EQ(material->CanUseDepthWritesThisFrame(), solid.mirrored);
    EXPECT_FALSE(solid.isAlpha);
    // The batch's instance matrices already place the models, so a world matrix other than
    // identity would move them a second time.
    EXPECT_TRUE(solid.world == _Matrix44<float>::Identity);
}

// With no scene there is nothing to make a crowd material. The batch is still built, but Render
// passes over it.
TEST_F(SkinModelCrowdTest, ABatchWithoutAMaterialIsNotHandedOn)
{
    SmartPtr<BinModelFile> file = MakeStaticFile({3});
    m_crowd->AddGameBinModel(file->CreateGameBinModel(), nullptr, false);
    ASSERT_EQ(1u, m_crowd->GetBatches().size());
    EXPECT_FALSE(m_crowd->GetBatches()[0]->m_crowdMaterial);
    m_crowd->Render(&m_scenegraph, -1);
    EXPECT_EQ(0u, m_scenegraph.GetSolidList().GetCount());
}

} // namespace
