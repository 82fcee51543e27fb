/*
 * Checks how a GameBinModel is made from a BinModelFile and what Render adds to a scenegraph's
 * solid and alpha lists. SetUp builds a model of three meshes in code, without loading a file;
 * CreateGameBinModel turns each mesh into a draw surface, and MakeInstance swaps the surfaces'
 * core materials for FixedMaterial, so that the test decides which list a surface goes to. Render
 * filters by visibility, layer and enabled flag and raises m_renderCount, which the tests compare
 * together with the list counts.
 */
#include "scene/BinModelFile.h"
#include "scene/GameBinModel.h"
#include "scene/Scenegraph.h"

#include <gtest/gtest.h>

namespace
{
using Vantle::BinModelFile;
using Vantle::GameBinModel;
using Vantle::SmartPtr;

/// A core material whose frame answers the test chooses.
class FixedMaterial : public Vantle::RendererMaterial
{
public:
    FixedMaterial(bool alpha, bool depthWrites) : m_alpha(alpha), m_depthWrites(depthWrites) {}
    // True sends the surface to the alpha list, false to the solid one.
    bool NeedsAlphaThisFrame() override { return m_alpha; }
    // The answer shows up as mirrored in the surface handed to the scenegraph.
    bool CanUseDepthWritesThisFrame() override { return m_depthWrites; }

private:
    bool m_alpha;
    bool m_depthWrites;
};

class GameBinModelTest : public ::testing::Test
{
protected:
    // A file of three named meshes; the second one's material is alpha, the others solid.
    void SetUp() override
    {
        m_file = new BinModelFile(Vantle::AsciiString("models/ThreeParts.binmodel"));
        char const* const names[] = {"Hull", "Glass", "Fin"};
        for (char const* name : names)
        {
            BinModelFile::BinModelFileMesh* mesh = m_file->AddMesh();
            mesh->m_name = Vantle::AsciiString(name);
            mesh->m_material.SetName(Vantle::AsciiString(name));
            mesh->m_localBounds.AddLocalPoint(_Vector3<float>(1.0f, 2.0f, 3.0f));
        }
        // Only the middle mesh is moved, so a surface that copied the wrong mesh's matrix shows
        // up.
        m_file->GetMesh(1)->m_sceneMatrix.At(3, 0) = 5.0f;
    }

    SmartPtr<GameBinModel> MakeInstance(int layer)
    {
        SmartPtr<GameBinModel> model = m_file->CreateGameBinModel();
        model->m_layer = layer;
        for (std::size_t i = 0; i < model->m_drawSurfaces.size(); ++i)
        {
            // Surfaces stand in mesh order, so index 1 is Glass: alpha and without depth writes.
            model->m_drawSurfaces[i].coreMaterial = new FixedMaterial(i == 1, i != 1);
        }
        return model;
    }

    SmartPtr<BinModelFile> m_file;
    Vantle::Renderer::Scenegraph m_scenegraph;
};

TEST_F(GameBinModelTest, SurfacesCopyTheirMeshesInOrder)
{
    SmartPtr<GameBinModel> model = m_file->CreateGameBinModel();
    ASSERT_EQ(3u, model->m_drawSurfaces.size());
    EXPECT_EQ(m_file.Get(), model->m_modelFile.Get());
    for (std::size_t i = 0; i < 3; ++i)
    {
        Vantle::GameBinModel_DrawSurf const& surface = model->m_drawSurfaces[i];
        BinModelFile::BinModelFileMesh const* mesh = m_file->GetMesh(u32(i));
        EXPECT_EQ(model.Get(), surface.owner);
        EXPECT_EQ(int(i), surface.meshIndex);
        EXPECT_STREQ(mesh->m_name._GetPtr(), surface.name._GetPtr());
        EXPECT_STREQ(mesh->m_name._GetPtr(), surface.material.GetName()._GetPtr());
        EXPECT_EQ(mesh->m_localBounds.m_localMax.x, surface.localBounds.m_localMax.x);
        EXPECT_EQ(mesh->m_sceneMatrix.At(3, 0), surface.sceneMatrix.At(3, 0));
        EXPECT_TRUE(surface.enabled);
        EXPECT_FALSE(surface.wireframe);
    }
}

TEST_F(GameBinModelTest, LayerFilterDrawsAndCountsOnlyMatchingInstances)
{
    SmartPtr<GameBinModel> layer0 = MakeInstance(0);
    SmartPtr<GameBinModel> layer2 = MakeInstance(2);
    struct Case
    {
        int layer;
        u32 count0;
        u32 count2;
        u32 surfaces;
    };
    // Layer -1 lets both instances through, 2 times 3 surfaces making 6; neither is on layer 5, so
    // nothing is drawn or counted.
    const Case cases[] = {{-1, 1, 1, 6}, {2, 0, 1, 3}, {5, 0, 0, 0}};
    for (Case const& c : cases)
    {
        // Render counts and surface lists build up from call to call, so each case starts them
        // afresh.
        layer0->m_renderCount = 0;
        layer2->m_renderCount = 0;
        m_scenegraph.ClearSurfaces();
        layer0->Render(&m_scenegraph, c.layer);
        layer2->Render(&m_scenegraph, c.layer);
        EXPECT_EQ(c.count0, layer0->m_renderCount) << c.layer;
        EXPECT_EQ(c.count2, layer2->m_renderCount) << c.layer;
        EXPECT_EQ(c.surfaces, m_scenegraph.GetSolidList().GetCount() + m_scenegraph.GetAlphaList().GetCount())
            << c.layer;
    }
}

TEST_F(GameBinModelTest, InvisibleInstanceIsNeitherDrawnNorCounted)
{
    SmartPtr<GameBinModel> model = MakeInstance(0);
    model->m_visible = false;
    // Layer -1 passes any layer, so it is m_visible that has to hold the instance back.
    model->Render(&m_scenegraph, -1);
    EXPECT_EQ(0u, model->m_renderCount);
    EXPECT_EQ(0u, m_scenegraph.GetSolidList().GetCount() + m_scenegraph.GetAlphaList().GetCount());
}

TEST_F(GameBinModelTest, DisabledSurfaceIsSkippedAndInstanceCountedOnce)
{
    SmartPtr<GameBinModel> model = MakeInstance(0);
    model->m_drawSurfaces[0].enabled = false;
    model->m_transform.At(3, 1) = 7.0f;
    model->Render(&m_scenegraph, -1);
    // One Render call counts once, although two surfaces were drawn.
    EXPECT_EQ(1u, model->m_renderCount);
    // Surface 1 is alpha, surface 2 solid and depth-writing (mirrored).
    ASSERT_EQ(1u, m_scenegraph.GetAlphaList().GetCount());
    ASSERT_EQ(1u, m_scenegraph.GetSolidList().GetCount());
    Vantle::Renderer::DrawSurface_Ref const& alpha = m_scenegraph.GetAlphaList().GetSurface(0);
    Vantle::Renderer::DrawSurface_Ref const& solid = m_scenegraph.GetSolidList().GetSurface(0);
    EXPECT_EQ(model->m_drawSurfaces[1].coreMaterial.Get(), alpha.material);
    EXPECT_FALSE(alpha.mirrored);
    EXPECT_EQ(model->m_drawSurfaces[2].coreMaterial.Get(), solid.material);
    EXPECT_TRUE(solid.mirrored);
    // No mesh is moved in y, so the 7 has to come from the instance's transform.
    EXPECT_EQ(7.0f, solid.world.At(3, 1));
}

TEST_F(GameBinModelTest, InstanceKeepsItsFileAlive)
{
    SmartPtr<GameBinModel> model = m_file->CreateGameBinModel();
    BinModelFile* file = m_file.Get();
    m_file = nullptr;
    // With the fixture's reference gone, the raw pointer is valid only because the instance holds
    // one of its own; without it these lines would read freed memory.
    EXPECT_EQ(3u, file->GetMeshCount());
    EXPECT_EQ(file, model->m_modelFile.Get());
}

TEST_F(GameBinModelTest, FileWithoutMeshesGivesInstanceThatOnlyCounts)
{
    SmartPtr<BinModelFile> empty(new BinModelFile(Vantle::AsciiString("empty")));
    SmartPtr<GameBinModel> model = empty->CreateGameBinModel();
    model->Render(&m_scenegraph, -1);
    EXPECT_TRUE(model->m_drawSurfaces.empty());
    // The count belongs to the instance, so it goes up even with no surface to add.
    EXPECT_EQ(1u, model->m_renderCount);
}

} // namespace
