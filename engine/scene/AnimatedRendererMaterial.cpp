/*
 * Hands out the stored frames of a material animation as freshly allocated copies, so a caller
 * gets its own RendererMaterial object rather than a reference into m_frames. Blending only picks
 * one of the two frames.
 */
#include "scene/AnimatedRendererMaterial.h"

namespace Vantle
{

AnimatedRendererMaterial::AnimatedRendererMaterial() : m_animates(false) {}

AnimatedRendererMaterial::~AnimatedRendererMaterial() = default;

SmartPtr<RendererMaterial> AnimatedRendererMaterial::GetMaterial(int frame) const
{
    if (m_frames.empty())
    {
        return SmartPtr<RendererMaterial>();
    }
    int const last = int(m_frames.size()) - 1;
    // With 10 frames, -3 gives index 0 and 12 gives index 9.
    int const index = frame < 0 ? 0 : frame > last ? last : frame;
    SmartPtr<RendererMaterial> copy(new RendererMaterial());
    m_frames[std::size_t(index)].MemberCopyTo(*copy, true);
    return copy;
}

SmartPtr<RendererMaterial> AnimatedRendererMaterial::GetBlendedMaterial(int frameA, int frameB, float t) const
{
    if (t <= 0.0f || frameA == frameB)
    {
        return GetMaterial(frameA);
    }
    if (t >= 1.0f)
    {
        return GetMaterial(frameB);
    }
    return GetMaterial(frameA);
}

} // namespace Vantle
