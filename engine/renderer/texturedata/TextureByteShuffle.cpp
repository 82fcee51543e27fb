#include "renderer/texturedata/TextureByteShuffle.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unistd.h>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VANTLE_BYTE_SHUFFLE_SSSE3 1
#endif

namespace Vantle
{

namespace
{
namespace TextureByteShuffleLocal
{
const unsigned kStepBytes = 16;
/// A select byte with its top bit set makes the shuffle write zero.
const u8 kSelectZero = 0x80;
/// Where the processor does not tell its last-level cache size: outputs from this size on
/// bypass the cache.
const size_t kStreamedBytesUnknownCache = 32 * 1024 * 1024;

/// From this many target bytes on, whole-step stores bypass the cache: three quarters of the
/// last-level cache, the size from which the C library's own copy stops filling the cache too.
/// A smaller picture stays in the cache, where its upload or the next step finds it, and its
/// stores cost what a copy's do; a larger one would only push everything else out.
size_t StreamedBytes()
{
    long const cacheBytes = sysconf(_SC_LEVEL3_CACHE_SIZE);
    return cacheBytes > 0 ? size_t(cacheBytes) / 4 * 3 : kStreamedBytesUnknownCache;
}

#if VANTLE_BYTE_SHUFFLE_SSSE3
bool ProcessorShuffles()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3");
}

/// Steps on while a whole sixteen-byte load and store still fit in their buffers; a step
/// stores sixteen bytes but moves on by the bytes of its whole pixels, so the surplus bytes
/// are written again by the next step (or by the caller's loop after the last one).
/// `Streams`: the steps' stores are whole, aligned and adjacent, and bypass the cache.
template <unsigned SourceBytes, unsigned TargetBytes, bool Streams>
__attribute__((target("ssse3"))) unsigned ShuffleSteps(u8 const* source, unsigned pixelCount, u8* target,
                                                       unsigned stepPixels, u8 const* select, u8 const* constant)
{
    __m128i const order = _mm_loadu_si128(reinterpret_cast<__m128i const*>(select));
    __m128i const fill = _mm_loadu_si128(reinterpret_cast<__m128i const*>(constant));
    size_t const sourceStep = size_t(stepPixels) * SourceBytes;
    size_t const targetStep = size_t(stepPixels) * TargetBytes;
    size_t const sourceSize = size_t(pixelCount) * SourceBytes;
    size_t const targetSize = size_t(pixelCount) * TargetBytes;
    if (sourceSize < kStepBytes || targetSize < kStepBytes)
    {
        return 0;
    }
    size_t const steps = std::min((sourceSize - kStepBytes) / sourceStep, (targetSize - kStepBytes) / targetStep) + 1;
    u8 const* in = source;
    u8* out = target;
    for (size_t step = 0; step < steps; ++step, in += sourceStep, out += targetStep)
    {
        __m128i const pixels = _mm_loadu_si128(reinterpret_cast<__m128i const*>(in));
        __m128i const result = _mm_or_si128(_mm_shuffle_epi8(pixels, order), fill);
        if constexpr (Streams)
        {
            _mm_stream_si128(reinterpret_cast<__m128i*>(out), result);
        }
        else
        {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), result);
        }
    }
    if constexpr (Streams)
    {
        // Streamed stores are weakly ordered: make them visible before anyone reads the picture.
        _mm_sfence();
    }
    return unsigned(steps * stepPixels);
}

typedef unsigned (*StepFunction)(u8 const*, unsigned, u8*, unsigned, u8 const*, u8 const*);

template <unsigned SourceBytes, unsigned TargetBytes>
StepFunction PickSteps(bool streams)
{
    return streams ? &ShuffleSteps<SourceBytes, TargetBytes, true> : &ShuffleSteps<SourceBytes, TargetBytes, false>;
}

template <unsigned SourceBytes>
StepFunction PickSteps(unsigned targetBytes, bool streams)
{
    switch (targetBytes)
    {
    case 1:
        return PickSteps<SourceBytes, 1>(streams);
    case 2:
        return PickSteps<SourceBytes, 2>(streams);
    case 3:
        return PickSteps<SourceBytes, 3>(streams);
    default:
        return PickSteps<SourceBytes, 4>(streams);
    }
}

StepFunction PickSteps(unsigned sourceBytes, unsigned targetBytes, bool streams)
{
    switch (sourceBytes)
    {
    case 1:
        return PickSteps<1>(targetBytes, streams);
    case 2:
        return PickSteps<2>(targetBytes, streams);
    case 3:
        return PickSteps<3>(targetBytes, streams);
    default:
        return PickSteps<4>(targetBytes, streams);
    }
}
#else
bool ProcessorShuffles()
{
    return false;
}
#endif
} // namespace TextureByteShuffleLocal
} // namespace

TextureByteShuffle::TextureByteShuffle(unsigned sourceBytes, unsigned targetBytes, int const* sources,
                                       u8 const* constants)
{
    using namespace TextureByteShuffleLocal;
    static bool const s_processorShuffles = ProcessorShuffles();
    if (!s_processorShuffles || sourceBytes == 0 || targetBytes == 0 || sourceBytes > kMaxPixelBytes ||
        targetBytes > kMaxPixelBytes)
    {
        return;
    }
    for (unsigned j = 0; j < targetBytes; ++j)
    {
        if (sources[j] != kConstantByte && (sources[j] < 0 || unsigned(sources[j]) >= sourceBytes))
        {
            return;
        }
    }
    unsigned const stepPixels = kStepBytes / (sourceBytes > targetBytes ? sourceBytes : targetBytes);
    for (unsigned byte = 0; byte < kStepBytes; ++byte)
    {
        unsigned const pixel = byte / targetBytes;
        unsigned const j = byte % targetBytes;
        bool const copies = pixel < stepPixels && sources[j] != kConstantByte;
        m_select[byte] = copies ? u8(pixel * sourceBytes + unsigned(sources[j])) : kSelectZero;
        m_constant[byte] = pixel < stepPixels && !copies ? constants[j] : 0;
    }
    m_sourceBytes = sourceBytes;
    m_targetBytes = targetBytes;
    m_stepPixels = stepPixels;
}

unsigned TextureByteShuffle::Run(u8 const* source, unsigned pixelCount, u8* target) const
{
#if VANTLE_BYTE_SHUFFLE_SSSE3
    if (m_stepPixels == 0)
    {
        return 0;
    }
    using namespace TextureByteShuffleLocal;
    static size_t const s_streamedBytes = StreamedBytes();
    // Streamed stores need whole, aligned sixteen-byte steps.
    bool const streams = m_stepPixels * m_targetBytes == kStepBytes &&
                         reinterpret_cast<uintptr_t>(target) % kStepBytes == 0 &&
                         size_t(pixelCount) * m_targetBytes >= s_streamedBytes;
    return PickSteps(m_sourceBytes, m_targetBytes, streams)(source, pixelCount, target, m_stepPixels, m_select,
                                                             m_constant);
#else
    (void)source;
    (void)pixelCount;
    (void)target;
    return 0;
#endif
}

} // namespace Vantle
