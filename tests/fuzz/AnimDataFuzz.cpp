// Animation data files: bones, their keys and material animations. A file that loads is sampled
// at every frame of every bone and every frame of every material animation.
#include "scene/AnimDataFile.h"
#include "support/MemoryFiles.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    FuzzSupport::MemoryFiles::GetInstance().Put("fuzz.animdata", data, size);
    Vantle::SmartPtr<Vantle::AnimDataFile> const file(
        Vantle::AnimDataFile::LoadAnimDataFile(Vantle::AsciiString("fuzz.animdata")));
    if (!file)
    {
        return 0;
    }
    for (auto const& bone : file->GetBoneDefinitions())
    {
        Vantle::AnimDataBone key;
        for (u32 frame = 0; frame <= bone.m_track.GetFrameCount(); ++frame)
        {
            bone.m_track.GetBoneAtFrame(frame, key);
        }
    }
    for (Vantle::AnimatedRendererMaterial const& material : file->GetMaterialAnimations())
    {
        int const frames = int(material.GetFrames().size());
        for (int frame = -1; frame <= frames; ++frame)
        {
            material.GetBlendedMaterial(frame, frame + 1, 0.5f);
        }
    }
    return 0;
}
