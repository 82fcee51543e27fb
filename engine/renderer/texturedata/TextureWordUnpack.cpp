#include "renderer/texturedata/TextureWordUnpack.h"


#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VANTLE_WORD_UNPACK_X86 1
#endif

namespace Vantle
{

namespace
{
namespace TextureWordUnpackLocal
{
const unsigned kByteBits = 8;
const unsigned kWordBits = 16;

#if VANTLE_WORD_UNPACK_X86
/// One target byte of each pixel, in its 16-bit lane: the field moved into place and masked,
/// and the fill where the field is not zero.
struct LaneConstants
{
    __m128i m_left;
    __m128i m_right;
    __m128i m_mask;
    __m128i m_fill;
};

LaneConstants MakeLaneConstants(TextureWordUnpack::Lane const& lane)
{
    return LaneConstants{_mm_cvtsi32_si128(lane.m_left), _mm_cvtsi32_si128(lane.m_right),
                         _mm_set1_epi16(short(lane.m_mask)), _mm_set1_epi16(short(lane.m_fill))};
}

/// One target byte of eight pixels, in their 16-bit lanes.
inline __m128i LaneBytes(__m128i words, LaneConstants const& lane)
{
    __m128i const value = _mm_and_si128(_mm_srl_epi16(_mm_sll_epi16(words, lane.m_left), lane.m_right), lane.m_mask);
    // A compare's true lanes are all ones: the fill goes only where the field is not zero.
    return _mm_or_si128(value, _mm_andnot_si128(_mm_cmpeq_epi16(value, _mm_setzero_si128()), lane.m_fill));
}

/// LaneBytes for sixteen pixels.
__attribute__((target("avx2"))) inline __m256i LaneBytes(__m256i words, LaneConstants const& lane, __m256i mask,
                                                         __m256i fill)
{
    __m256i const value = _mm256_and_si256(_mm256_srl_epi16(_mm256_sll_epi16(words, lane.m_left), lane.m_right), mask);
    return _mm256_or_si256(value, _mm256_andnot_si256(_mm256_cmpeq_epi16(value, _mm256_setzero_si256()), fill));
}

/// Eight pixels a step in the baseline instruction set. Each target byte is worked out for all
/// eight words at once; two packs and three interleaves put the bytes of each pixel together.
unsigned UnpackStepsSse2(TextureWordUnpack::Lane const* lanes, u32 constant, u8 const* source, unsigned pixelCount,
                         u8* target)
{
    const unsigned kStepPixels = 8;
    LaneConstants const l[4] = {MakeLaneConstants(lanes[0]), MakeLaneConstants(lanes[1]), MakeLaneConstants(lanes[2]),
                                MakeLaneConstants(lanes[3])};
    __m128i const fixed = _mm_set1_epi32(int(constant));
    unsigned const steps = pixelCount / kStepPixels;
    for (unsigned step = 0; step < steps; ++step)
    {
        __m128i const words = _mm_loadu_si128(reinterpret_cast<__m128i const*>(source + size_t(step) * 16));
        __m128i const evenBytes = _mm_packus_epi16(LaneBytes(words, l[0]), LaneBytes(words, l[2]));
        __m128i const oddBytes = _mm_packus_epi16(LaneBytes(words, l[1]), LaneBytes(words, l[3]));
        __m128i const lowPairs = _mm_unpacklo_epi8(evenBytes, oddBytes);
        __m128i const highPairs = _mm_unpackhi_epi8(evenBytes, oddBytes);
        __m128i* out = reinterpret_cast<__m128i*>(target + size_t(step) * 32);
        _mm_storeu_si128(out, _mm_or_si128(_mm_unpacklo_epi16(lowPairs, highPairs), fixed));
        _mm_storeu_si128(out + 1, _mm_or_si128(_mm_unpackhi_epi16(lowPairs, highPairs), fixed));
    }
    return steps * kStepPixels;
}

/// UnpackStepsSse2 sixteen pixels a step; the packs and interleaves work within each half of
/// the vector, so two cross-half moves put the pixels back in order.
__attribute__((target("avx2"))) unsigned UnpackStepsAvx2(TextureWordUnpack::Lane const* lanes, u32 constant,
                                                         u8 const* source, unsigned pixelCount, u8* target)
{
    const unsigned kStepPixels = 16;
    LaneConstants const l[4] = {MakeLaneConstants(lanes[0]), MakeLaneConstants(lanes[1]), MakeLaneConstants(lanes[2]),
                                MakeLaneConstants(lanes[3])};
    __m256i const masks[4] = {_mm256_broadcastsi128_si256(l[0].m_mask), _mm256_broadcastsi128_si256(l[1].m_mask),
                              _mm256_broadcastsi128_si256(l[2].m_mask), _mm256_broadcastsi128_si256(l[3].m_mask)};
    __m256i const fills[4] = {_mm256_broadcastsi128_si256(l[0].m_fill), _mm256_broadcastsi128_si256(l[1].m_fill),
                              _mm256_broadcastsi128_si256(l[2].m_fill), _mm256_broadcastsi128_si256(l[3].m_fill)};
    __m256i const fixed = _mm256_set1_epi32(int(constant));
    unsigned const steps = pixelCount / kStepPixels;
    for (unsigned step = 0; step < steps; ++step)
    {
        __m256i const words = _mm256_loadu_si256(reinterpret_cast<__m256i const*>(source + size_t(step) * 32));
        __m256i const evenBytes = _mm256_packus_epi16(LaneBytes(words, l[0], masks[0], fills[0]),
                                                      LaneBytes(words, l[2], masks[2], fills[2]));
        __m256i const oddBytes = _mm256_packus_epi16(LaneBytes(words, l[1], masks[1], fills[1]),
                                                     LaneBytes(words, l[3], masks[3], fills[3]));
        __m256i const lowPairs = _mm256_unpacklo_epi8(evenBytes, oddBytes);
        __m256i const highPairs = _mm256_unpackhi_epi8(evenBytes, oddBytes);
        __m256i const firstHalves = _mm256_unpacklo_epi16(lowPairs, highPairs);
        __m256i const secondHalves = _mm256_unpackhi_epi16(lowPairs, highPairs);
        __m256i* out = reinterpret_cast<__m256i*>(target + size_t(step) * 64);
        _mm256_storeu_si256(out, _mm256_or_si256(_mm256_permute2x128_si256(firstHalves, secondHalves, 0x20), fixed));
        _mm256_storeu_si256(out + 1,
                            _mm256_or_si256(_mm256_permute2x128_si256(firstHalves, secondHalves, 0x31), fixed));
    }
    return steps * kStepPixels;
}

bool ProcessorHasAvx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
#endif
} // namespace TextureWordUnpackLocal
} // namespace

TextureWordUnpack::TextureWordUnpack(Field const (&fields)[kTargetBytes], u32 constant)
{
    using namespace TextureWordUnpackLocal;
    for (unsigned j = 0; j < kTargetBytes; ++j)
    {
        Field const& field = fields[j];
        u32 const constantByte = (constant >> (kByteBits * j)) & 0xFFu;
        if (field.m_bits == 0)
        {
            continue;
        }
        if (field.m_bits + field.m_widen != kByteBits || field.m_shiftIn + field.m_bits > kWordBits || constantByte != 0)
        {
            return;
        }
        // The field moves from its place in the word to just above its widened bits.
        Lane& lane = m_lanes[j];
        lane.m_left = u16(field.m_shiftIn < field.m_widen ? field.m_widen - field.m_shiftIn : 0);
        lane.m_right = u16(field.m_shiftIn > field.m_widen ? field.m_shiftIn - field.m_widen : 0);
        lane.m_mask = u16(((1u << field.m_bits) - 1) << field.m_widen);
        lane.m_fill = u16((1u << field.m_widen) - 1);
    }
    m_constant = constant;
#if VANTLE_WORD_UNPACK_X86
    m_available = true;
#endif
}

unsigned TextureWordUnpack::Run(u8 const* source, unsigned pixelCount, u8* target) const
{
#if VANTLE_WORD_UNPACK_X86
    using namespace TextureWordUnpackLocal;
    static bool const s_avx2 = ProcessorHasAvx2();
    if (!m_available)
    {
        return 0;
    }
    return s_avx2 ? UnpackStepsAvx2(m_lanes, m_constant, source, pixelCount, target)
                  : UnpackStepsSse2(m_lanes, m_constant, source, pixelCount, target);
#else
    (void)source;
    (void)pixelCount;
    (void)target;
    return 0;
#endif
}

} // namespace Vantle
