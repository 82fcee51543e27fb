// Skinned model files: the reader checks every count against the bytes that remain and rejects
// skeletons it cannot order; a file that loads has been batched and welded, so every index must
// name one of its mesh's vertices and every palette position one of its batch's bones. A model
// that loads is then posed and skinned on the CPU through a binding that drives no bone, which
// walks its skeleton order and every batch's palette.
#include "scene/skinned/AnimationBinding.h"
#include "scene/skinned/SkinModelFile.h"
#include "support/MemoryFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    FuzzSupport::MemoryFiles::GetInstance().Put("fuzz.skinmodel", data, size);
    Vantle::SmartPtr<Vantle::SkinModelFile> const model(
        Vantle::SkinModelFile::LoadSkinModelFile(Vantle::AsciiString("fuzz.skinmodel"), true));
    if (!model)
    {
        return 0;
    }
    for (u32 m = 0; m < model->GetMeshCount(); ++m)
    {
        Vantle::SkinModelFile::SkinModelFileMesh const* mesh = model->GetMesh(m);
        for (u16 index : mesh->m_indices)
        {
            if (index >= mesh->m_vertices.size())
            {
                std::abort();
            }
        }
    }
    if (model->GetBoneOrder().size() != model->GetBones().size())
    {
        std::abort();
    }
    Vantle::AnimationBinding binding;
    binding.m_model = model.Get();
    binding.m_boneMapping.assign(model->GetBones().size(), 0);
    binding.m_frameCount = 1;
    for (u32 m = 0; m < model->GetMeshCount(); ++m)
    {
        std::vector<float> vertices;
        _Vector2<float> offset;
        model->GetMesh(m)->ProduceTransformedVertices(vertices, offset, binding, 0);
        if (vertices.size() != model->GetMesh(m)->m_vertices.size() * 6)
        {
            std::abort();
        }
    }
    return 0;
}
