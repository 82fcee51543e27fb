#pragma once

#include "core/base/ReferenceCounter.h"
#include "core/text/AsciiString.h"

namespace Vantle
{
namespace Audio
{

class AudioMixerBase;
class ISoundAdvancer;

/// What a voice plays: static PCM or a sub-mixer. One source can play in many voices at once,
/// each through its own advancer.
class SoundSource : public virtual ReferenceCounter
{
public:
    static constexpr u32 kNoLoop = 0xFFFFFFFFu;

    ~SoundSource() override {}

    /// A new advancer owned by the caller, who returns it through DestroyAdvancer.
    virtual ISoundAdvancer* CreateAdvancer() = 0;
    /// Null is ignored.
    virtual void DestroyAdvancer(ISoundAdvancer* advancer) = 0;
    virtual bool IsMono() = 0;
    virtual bool IsMultiChannel() = 0;
    virtual u32 SampleRate() = 0;
    /// The frame playback jumps back to at the end, or kNoLoop.
    virtual u32 LoopToFrame() = 0;
    virtual bool IsStreamed() = 0;
    virtual AsciiString ToDebugString() = 0;
    /// The mixer behind a sub-mixer source, else null.
    virtual AudioMixerBase* AsMixer() = 0;
};

} // namespace Audio
} // namespace Vantle
