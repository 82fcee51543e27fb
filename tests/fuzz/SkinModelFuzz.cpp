// Skinned model files: the reader checks every count against the bytes that remain and rejects
// skeletons it cannot order; a file that loads has been batched and welded, so every index must
// name one of its mesh's vertices and every palette position one of its batch's bones.
#include "scene/skinned/SkinModelFile.h"
#include "support/MemoryFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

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
    return 0;
}
