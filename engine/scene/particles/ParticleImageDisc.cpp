#include "scene/particles/ParticleImageDisc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
namespace ParticleImageDiscLocal
{
const std::size_t kBytesPerTexel = 4;
const int kLeastSize = 8;
/// Texels may differ from the falloff by this many levels of 255 (the tool rounds each).
const float kLevelsOff = 1.0f;
const float kFull = 255.0f;
} // namespace ParticleImageDiscLocal
} // namespace

namespace Vantle
{

ParticleImageDisc ParticleImageDisc::Find(u8 const* rgba, int atlasWidth, int atlasHeight, int x, int y, int width,
                                          int height)
{
    using namespace ParticleImageDiscLocal;
    ParticleImageDisc none;
    if (rgba == nullptr || width != height || width < kLeastSize || x < 0 || y < 0 || x + width > atlasWidth ||
        y + height > atlasHeight)
    {
        return none;
    }
    float const half = float(width) * 0.5f;
    for (int j = 0; j < height; ++j)
    {
        for (int i = 0; i < width; ++i)
        {
            u8 const* at = rgba + (std::size_t(y + j) * std::size_t(atlasWidth) + std::size_t(x + i)) * kBytesPerTexel;
            float const dx = (float(i) + 0.5f - half) / half;
            float const dy = (float(j) + 0.5f - half) / half;
            float const expected = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy)) * kFull;
            if (at[0] != 255 || at[1] != 255 || at[2] != 255 || std::fabs(expected - float(at[3])) > kLevelsOff)
            {
                return none;
            }
        }
    }
    ParticleImageDisc disc;
    // The four middle texels lie half a texel from the middle along both sides.
    disc.m_innerRadius = std::sqrt(2.0f) * 0.5f / half;
    disc.m_innerAlpha = 1.0f - disc.m_innerRadius;
    return disc;
}

} // namespace Vantle
