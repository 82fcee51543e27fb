#pragma once

#include "scene/skinned/SkinnedTestSupport.h"

#include "core/base/SmartPtr.h"
#include "scene/BinModelFile.h"
#include "scene/GameBinModel.h"
#include "scene/RendererMaterial.h"
#include "scene/crowd/GameScene_Hazeland_CoreMaterial_Crowd.h"
#include "scene/crowd/ISkinModelCrowdScene.h"
#include "scene/crowd/SkinModelBatchBase.h"
#include "scene/skinned/AnimationBinding.h"
#include "scene/skinned/GameSkinModel.h"
#include "scene/skinned/SkinModelFile.h"

#include <gtest/gtest.h>

#include <vector>

namespace VantleCrowdTest
{

/// A scene that records the batches it was asked to make materials for and gives each a crowd
/// material, not loaded: these tests draw nothing.
class RecordingScene : public Vantle::ISkinModelCrowdScene
{
public:
    void CreateAppropriateMaterial(Vantle::SkinModelBatchBase& batch, bool deferPrograms) override
    {
        m_batches.push_back(&batch);
        m_deferred.push_back(deferPrograms);
        batch.m_crowdMaterial = new Vantle::GameScene_Hazeland_CoreMaterial_Crowd(batch.m_material);
        batch.m_crowdMaterial->SetBatch(&batch);
    }

    std::vector<Vantle::SkinModelBatchBase*> m_batches;
    std::vector<bool> m_deferred;
};

/// Skinned arms prepared for crowds and static files built in memory.
class CrowdFilesTest : public VantleSkinnedTest::SkinnedFilesTest
{
protected:
    void SetUp() override
    {
        SkinnedFilesTest::SetUp();
        Vantle::SkinModelFile::SetMaximumPaletteSize(Vantle::SkinModelFile::kMinPaletteSize);
    }

    /// The arm with a three-frame wave baked for crowds.
    Vantle::SmartPtr<Vantle::SkinModelFile> LoadCrowdArm()
    {
        Vantle::SmartPtr<Vantle::SkinModelFile> model = LoadArm();
        Vantle::SmartPtr<Vantle::AnimDataFile> wave = LoadArmAnimation("anims/wave.anim", 3, 0.3f);
        EXPECT_TRUE(model && wave);
        if (!model || !wave)
        {
            return model;
        }
        EXPECT_NE(nullptr, model->AddAnimationFromAnimDataFile(wave.Get(), false));
        model->PrepareForCrowdRendering();
        return model;
    }

    /// A static file with one mesh per vertex count, each a run of triangles whose vertex k
    /// lies at (k, mesh index, 0); mesh i's material differs from the others when distinct.
    static Vantle::SmartPtr<Vantle::BinModelFile> MakeStaticFile(std::vector<u32> const& vertexCounts,
                                                                 bool distinctMaterials = false)
    {
        Vantle::SmartPtr<Vantle::BinModelFile> file = new Vantle::BinModelFile(Vantle::AsciiString("models/crowd.binmodel"));
        for (std::size_t m = 0; m < vertexCounts.size(); ++m)
        {
            Vantle::BinModelFile::BinModelFileMesh* mesh = file->AddMesh();
            mesh->m_vertices.resize(vertexCounts[m]);
            for (u32 k = 0; k < vertexCounts[m]; ++k)
            {
                Vantle::BinModelFile::BinModelFileMesh::Vertex& vertex = mesh->m_vertices[k];
                vertex = Vantle::BinModelFile::BinModelFileMesh::Vertex{};
                vertex.position = _Vector3<float>(float(k), float(m), 0.0f);
                vertex.normal = _Vector3<float>(0.0f, 0.0f, 1.0f);
                vertex.u = 0.25f;
                vertex.v = 0.75f;
                vertex.r = 10.0f;
                vertex.g = 20.0f;
                vertex.b = 30.0f;
                vertex.a = 255.0f;
            }
            if (distinctMaterials)
            {
                mesh->m_material.SetDiffuseColour(_Vector3<float>(float(m), 1.0f, 1.0f));
            }
        }
        return file;
    }

    RecordingScene m_scene;
};

} // namespace VantleCrowdTest
