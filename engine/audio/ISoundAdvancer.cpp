#include "audio/ISoundAdvancer.h"

#include <cmath>

namespace Vantle
{
namespace Audio
{

static const double kLargestFrameCount = 4294967295.0;
// The kernels mix pitches from here up to 1 frame for frame.
static const float kKernelUnityLow = 0.9999f;
static const float kKernelUnityHigh = 1.0001f;
static const float kKernelNoRamp = 0.0001f;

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
    // The count must cover every frame the kernels read. The end pitch bounds a rising ramp, but a
    // falling one reads more than its end pitch says: it is bounded by its start pitch instead.
    float endPitch = pitch + n * rampPerFrame;
    u32 needed = ToFrames((endPitch > pitch ? endPitch : pitch) * n + 1.0f);
    // Pitches a hair below 1 are mixed frame for frame, so they read n frames.
    if (pitch >= kKernelUnityLow && pitch < 1.0f && needed < outputFrames)
        needed = outputFrames;
    return needed;
}

u32 ISoundAdvancer::NumberOfOutputFramesNeeded(u32 inputFrames, u32 sampleRate, float pitch, float pitchRate)
{
    if (pitch == 1.0f && pitchRate == 0.0f)
        return inputFrames;
    // The kernels mix these frame for frame: more output frames than input would read past it.
    if (pitch >= kKernelUnityLow && pitch <= kKernelUnityHigh && pitchRate >= -kKernelNoRamp &&
        pitchRate <= kKernelNoRamp)
        return inputFrames;
    float m = static_cast<float>(inputFrames) - 1.0f;
    // A falling pitch reads no faster than its start pitch: counting at that pitch never runs past
    // the input, where the quadratic below would overshoot it.
    if (pitchRate <= 0.0f)
        return ToFrames(m / pitch);
    float r = static_cast<float>(sampleRate);
    float k = (std::sqrt(r * (r * pitch * pitch + 4.0f * pitchRate * m)) - r * pitch) / (2.0f * pitchRate);
    if (k < 0.0f)
        k = -k;
    return ToFrames(k + 1.0f);
}

} // namespace Audio
} // namespace Vantle
