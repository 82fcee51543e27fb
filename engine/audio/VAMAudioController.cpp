/*
 * Builds a chain of decoder, normaliser and cache for one sound file. The checks on the decoder
 * run before the normaliser is built, and each failure returns null. The streamed flag picks the
 * sliding window over decoding everything at load.
 */
#include "audio/VAMAudioController.h"

#include "audio/AudioDecoderDataSource.h"
#include "audio/CachedSoundDataSource.h"
#include "audio/StreamedSoundDataSourceCache.h"
#include "audio/VAMNormalizedSoundDataSource.h"

namespace Vantle
{

// Samples a cached sound may decode to (256 MiB): a corrupt length claim must not allocate
// without bound. Longer sounds are streamed.
static const u64 kMaxCachedSamples = 128ull * 1024 * 1024;

SmartPtr<ISoundDataSourceCache> VAMAudioController::LoadSound(char const* path, bool streamed, bool mono,
                                                              u32 sampleRate)
{
    SmartPtr<AudioDecoderDataSource> decoded(new AudioDecoderDataSource());
    if (!decoded->Init(path))
        return nullptr;
    u32 channels = decoded->ChannelCount();
    // Tests the file's own channel count, so a three-channel file is refused even when mono is
    // asked for.
    if (channels == 0 || channels > kMaxChannels || decoded->SampleRate() == 0 || sampleRate == 0)
        return nullptr;
    SmartPtr<ISoundDataSource> normalized(
        new VAMNormalizedSoundDataSource(SmartPtr<ISoundDataSource>(decoded.Get()), mono, sampleRate));
    if (streamed)
        return SmartPtr<ISoundDataSourceCache>(new StreamedSoundDataSourceCache(normalized));
    // Multiplied in 64 bits to avoid overflow. In stereo at 48000 Hz the limit is about 23
    // minutes; beyond it the result is null.
    if (static_cast<u64>(normalized->LengthInFrames()) * normalized->ChannelCount() > kMaxCachedSamples)
        return nullptr;
    return SmartPtr<ISoundDataSourceCache>(new CachedSoundDataSource(*normalized));
}

SmartPtr<ISoundDataSourceCache> VAMAudioController::LoadSoundPCM(char const*)
{
    return nullptr;
}

} // namespace Vantle
