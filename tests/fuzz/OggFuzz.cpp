// Sound files through the whole loading chain: Ogg Vorbis decoding, the loop comment, rate
// conversion to and from the mixer's rate, and both the cached and the streamed frame caches,
// whatever lengths, rates and channel counts the file claims.
#include "audio/ISoundDataSourceCache.h"
#include "audio/VAMAudioController.h"
#include "fuzz/support/MemoryFiles.h"

#include <cstddef>
#include <cstdint>

namespace
{
namespace OggFuzzLocal
{
const char kName[] = "fuzz.ogg";
// Frames looked at per sound: enough to cross several decoder pages and a rate-conversion part.
const u32 kLargestRead = 20000;
const u32 kWindow = 1500;

void Touch(Vantle::ISoundDataSourceCache& sound)
{
    u32 length = sound.LengthInFrames();
    u32 end = length < kLargestRead ? length : kLargestRead;
    // Forward windows that overlap, then one back at the start, then one at the very end.
    volatile int sum = 0;
    for (u32 from = 0; from < end; from += kWindow / 2)
    {
        i16 const* frames = sound.LockRange(from, from + kWindow);
        u32 to = from + kWindow < length ? from + kWindow : length;
        for (u32 i = 0; i < (to - from) * sound.ChannelCount(); ++i)
            sum = sum + frames[i];
        sound.UnlockRange(frames);
    }
    sound.UnlockRange(sound.LockRange(0, 10));
    if (length > 10)
        sound.UnlockRange(sound.LockRange(length - 10, length));
}
} // namespace OggFuzzLocal
} // namespace

// Debian's Tremor loses one 4-byte serial-number list in its header reader for some malformed
// streams, before any of our code holds the decoder; that leak is the library's, not ours.
extern "C" char const* __lsan_default_suppressions()
{
    return "leak:_fetch_headers\n";
}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    using namespace OggFuzzLocal;
    FuzzSupport::MemoryFiles::GetInstance().Put(kName, data, size);
    // Down from, equal to and up from the usual file rates; streamed reads stay bounded.
    const u32 kRates[] = {22050, 44100, 48000};
    for (u32 rate : kRates)
    {
        Vantle::SmartPtr<Vantle::ISoundDataSourceCache> streamed =
            Vantle::VAMAudioController::LoadSound(kName, true, rate == 44100, rate);
        if (!streamed)
            return 0;
        Touch(*streamed);
    }
    // Decoded whole only when the claimed length is modest: a forged length would only test memset.
    Vantle::SmartPtr<Vantle::ISoundDataSourceCache> probe = Vantle::VAMAudioController::LoadSound(kName, true, false, 44100);
    if (probe && probe->LengthInFrames() <= kLargestRead)
    {
        Vantle::SmartPtr<Vantle::ISoundDataSourceCache> cached =
            Vantle::VAMAudioController::LoadSound(kName, false, false, 44100);
        if (cached)
            Touch(*cached);
    }
    return 0;
}
