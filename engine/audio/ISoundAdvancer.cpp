#include "audio/ISoundAdvancer.h"

#include <cmath>

namespace Vantle
{
namespace Audio
{

static const double kLargestFrameCount = 4294967295.0;

u32 ISoundAdvancer::ToFrames(double value)
{
    // A float outside the target range converts undefined: garbage pitches give 0 or the limit.
    if (!(value > 0.0))
        return 0;
    if (value >= kLargestFrameCount)
        return 0xFFFFFFFFu;
    return static_cast<u32>(value);
}

u32 ISoundAdvancer::NumberOfInputFramesNeeded(u32 outputFrames, u32 sampleRate, float pitch, float pitchRate)
{
    if (pitch == 1.0f && pitchRate == 0.0f)
        return outputFrames;
    float n = static_cast<float>(outputFrames);
    float rampPerFrame = sampleRate != 0 ? pitchRate / static_cast<float>(sampleRate) : 0.0f;
    return ToFrames((pitch + n * rampPerFrame) * n + 1.0f);
}

u32 ISoundAdvancer::NumberOfOutputFramesNeeded(u32 inputFrames, u32 sampleRate, float pitch, float pitchRate)
{
    if (pitch == 1.0f && pitchRate == 0.0f)
        return inputFrames;
    float m = static_cast<float>(inputFrames) - 1.0f;
    if (pitchRate == 0.0f)
        return ToFrames(m / pitch);
    float r = static_cast<float>(sampleRate);
    float k = (std::sqrt(r * (r * pitch * pitch + 4.0f * pitchRate * m)) - r * pitch) / (2.0f * pitchRate);
    if (k < 0.0f)
        k = -k;
    return ToFrames(k + 1.0f);
}

} // namespace Audio
} // namespace Vantle
