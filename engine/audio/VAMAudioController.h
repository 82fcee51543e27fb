#pragma once

#include "audio/ISoundDataSourceCache.h"
#include "core/base/SmartPtr.h"

namespace Vantle
{

/// Builds the chain from a sound file to the frames a static sound source plays.
class VAMAudioController
{
public:
    /// Channels the mixer's multi-channel path plays; files with more are not loaded.
    static constexpr u32 kMaxChannels = 2;

    /// The file decoded at the sample rate (as one channel when mono): all at once, or on demand
    /// when streamed. Null when the file is missing, not a sound we decode, or has no channels,
    /// more than two, or no sample rate.
    static SmartPtr<ISoundDataSourceCache> LoadSound(char const* path, bool streamed, bool mono, u32 sampleRate);
    /// Raw PCM files are not loaded: always null.
    static SmartPtr<ISoundDataSourceCache> LoadSoundPCM(char const* path);
};

} // namespace Vantle
