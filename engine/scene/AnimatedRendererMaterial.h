#pragma once

#include "core/base/SmartPtr.h"
#include "core/text/AsciiString.h"
#include "scene/RendererMaterial.h"

#include <vector>

namespace Vantle
{

/// A material animation: one full material per animation frame for the material it names.
class AnimatedRendererMaterial
{
public:
    AnimatedRendererMaterial();
    virtual ~AnimatedRendererMaterial();

    /// A new copy (textures included) of the frame, clamped to the frames there are; null when
    /// there are no frames.
    SmartPtr<RendererMaterial> GetMaterial(int frame) const;
    /// frameA's material for t <= 0 or equal frames, frameB's for t >= 1, frameA's otherwise:
    /// values are not interpolated.
    SmartPtr<RendererMaterial> GetBlendedMaterial(int frameA, int frameB, float t) const;

    std::vector<RendererMaterial>& GetFrames() { return m_frames; }
    std::vector<RendererMaterial> const& GetFrames() const { return m_frames; }
    /// The name of the material it animates.
    AsciiString const& GetName() const { return m_name; }
    void SetName(AsciiString const& name) { m_name = name; }
    /// True when some frame differs from the frame before it.
    bool Animates() const { return m_animates; }
    void SetAnimates(bool animates) { m_animates = animates; }

private:
    std::vector<RendererMaterial> m_frames;
    AsciiString m_name;
    bool m_animates;
};

} // namespace Vantle
