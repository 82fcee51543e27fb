#include "renderer/texturedata/TextureChannelKernel.h"

#include "renderer/texturedata/TextureConversionRecipe.h"
#include "renderer/texturedata/TextureGeneralConversion.h"
#include "renderer/texturedata/TexturePixelLoops.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VANTLE_LUMINANCE_SSSE3 1
#endif

namespace Vantle
{

namespace
{
namespace TextureChannelKernelLocal
{
typedef TextureConversionRecipe Recipe;

/// Pixels handled by one pass of the fixed-length inner loop, which the compiler turns into
/// vector code at -O2 (its cheapest cost model only vectorises loops of a known length).
const unsigned kBlockPixels = 16;
const unsigned kMaxKernelPixelBytes = 4;
/// Bytes of one step of the byte shuffle.
const unsigned kInPlaceStepBytes = 16;
/// Pixels an in-place conversion copies aside at a time for the loops that need two buffers.
const unsigned kInPlaceRunPixels = 256;

/// The pixel's stored bytes as a little-endian word.
template <unsigned Bytes>
inline u32 LoadPixel(u8 const* pixel)
{
    if constexpr ((Bytes == 2 || Bytes == 4) && std::endian::native == std::endian::little)
    {
        if constexpr (Bytes == 2)
        {
            u16 word;
            std::memcpy(&word, pixel, sizeof(word));
            return word;
        }
        else
        {
            u32 word;
            std::memcpy(&word, pixel, sizeof(word));
            return word;
        }
    }
    else
    {
        u32 word = 0;
        for (unsigned k = 0; k < Bytes; ++k)
        {
            word |= u32(pixel[k]) << (8 * k);
        }
        return word;
    }
}

template <unsigned Bytes>
inline void StorePixel(u8* pixel, u32 word)
{
    if constexpr ((Bytes == 2 || Bytes == 4) && std::endian::native == std::endian::little)
    {
        if constexpr (Bytes == 2)
        {
            u16 const narrow = static_cast<u16>(word);
            std::memcpy(pixel, &narrow, sizeof(narrow));
        }
        else
        {
            std::memcpy(pixel, &word, sizeof(word));
        }
    }
    else
    {
        for (unsigned k = 0; k < Bytes; ++k)
        {
            pixel[k] = static_cast<u8>(word >> (8 * k));
        }
    }
}

/// Four consecutive pixels as little-endian words; three-byte pixels are cut out of three
/// whole words (little-endian hosts only).
template <unsigned Bytes>
inline void LoadFour(u8 const* pixels, u32 (&words)[4])
{
    if constexpr (Bytes == 3)
    {
        u32 packed[3];
        std::memcpy(packed, pixels, sizeof(packed));
        words[0] = packed[0] & 0xFFFFFFu;
        words[1] = (packed[0] >> 24) | ((packed[1] & 0xFFFFu) << 8);
        words[2] = (packed[1] >> 16) | ((packed[2] & 0xFFu) << 16);
        words[3] = packed[2] >> 8;
    }
    else
    {
        for (unsigned k = 0; k < 4; ++k)
        {
            words[k] = LoadPixel<Bytes>(pixels + k * Bytes);
        }
    }
}

/// The inverse of LoadFour; three-byte pixels must have their top byte clear.
template <unsigned Bytes>
inline void StoreFour(u8* pixels, u32 const (&words)[4])
{
    if constexpr (Bytes == 3)
    {
        u32 const packed[3] = {words[0] | (words[1] << 24), (words[1] >> 8) | (words[2] << 16),
                               (words[2] >> 16) | (words[3] << 8)};
        std::memcpy(pixels, packed, sizeof(packed));
    }
    else
    {
        for (unsigned k = 0; k < 4; ++k)
        {
            StorePixel<Bytes>(pixels + k * Bytes, words[k]);
        }
    }
}

/// Where a channel's bits lie in the little-endian word of a stored pixel: its lowest bit, or
/// -1 when the byte order splits the channel or reverses its bits' order.
int FieldShift(TextureInfo::PixelFormat const& format, unsigned (&order)[16], unsigned offset, unsigned bits)
{
    unsigned const pixelBits = format.GetBitsPerPixel();
    auto wordBit = [&order](unsigned bit) { return 8 * order[bit / 8] + (7 - bit % 8); };
    unsigned const lowest = wordBit(offset + bits - 1);
    for (unsigned k = 0; k < bits; ++k)
    {
        if (offset + k >= pixelBits || wordBit(offset + k) != lowest + (bits - 1 - k))
        {
            return -1;
        }
    }
    return int(lowest);
}

u32 LowBits(unsigned count)
{
    return static_cast<u32>((u64(1) << count) - 1);
}

/// The byte shuffle that does the kernel's work, when every term moves whole bytes and the
/// constant lies in bytes no term writes; otherwise one that is not available.
TextureByteShuffle MakeShuffle(TextureChannelKernel::Term const (&terms)[TextureChannelKernel::kTermCount],
                               unsigned termCount, u32 constant, unsigned sourceBytes, unsigned targetBytes)
{
    int sources[TextureByteShuffle::kMaxPixelBytes];
    u8 constants[TextureByteShuffle::kMaxPixelBytes];
    for (unsigned j = 0; j < TextureByteShuffle::kMaxPixelBytes; ++j)
    {
        sources[j] = TextureByteShuffle::kConstantByte;
        constants[j] = u8(constant >> (8 * j));
    }
    for (unsigned t = 0; t < termCount; ++t)
    {
        TextureChannelKernel::Term const& term = terms[t];
        unsigned const width = unsigned(std::popcount(term.m_mask));
        if (term.m_widen != 0 || term.m_shiftIn % 8 != 0 || term.m_shiftOut % 8 != 0 || width % 8 != 0 ||
            term.m_mask != LowBits(width))
        {
            return TextureByteShuffle();
        }
        for (unsigned b = 0; b < width / 8; ++b)
        {
            unsigned const out = term.m_shiftOut / 8 + b;
            unsigned const in = term.m_shiftIn / 8 + b;
            if (out >= targetBytes || in >= sourceBytes || constants[out] != 0)
            {
                return TextureByteShuffle();
            }
            sources[out] = int(in);
        }
    }
    return TextureByteShuffle(sourceBytes, targetBytes, sources, constants);
}

/// The word unpack that does the kernel's work, when 16-bit pixels become 4-byte ones whose
/// every term fills a whole byte; otherwise one that is not available.
TextureWordUnpack MakeUnpack(TextureChannelKernel::Term const (&terms)[TextureChannelKernel::kTermCount],
                             unsigned termCount, u32 constant, unsigned sourceBytes, unsigned targetBytes)
{
    const unsigned kByteBits = 8;
    if (sourceBytes != 2 || targetBytes != TextureWordUnpack::kTargetBytes)
    {
        return TextureWordUnpack();
    }
    TextureWordUnpack::Field fields[TextureWordUnpack::kTargetBytes];
    for (unsigned t = 0; t < termCount; ++t)
    {
        TextureChannelKernel::Term const& term = terms[t];
        unsigned const width = unsigned(std::popcount(term.m_mask));
        unsigned const byte = term.m_shiftOut / kByteBits;
        if (term.m_shiftOut % kByteBits != 0 || byte >= targetBytes || fields[byte].m_bits != 0 ||
            term.m_mask != LowBits(width))
        {
            return TextureWordUnpack();
        }
        fields[byte].m_shiftIn = term.m_shiftIn;
        fields[byte].m_bits = width;
        fields[byte].m_widen = term.m_widen;
    }
    return TextureWordUnpack(fields, constant);
}
} // namespace TextureChannelKernelLocal
} // namespace

/// Terms is the number of terms the kernel uses: a widening term costs a handful of vector
/// operations per pixel, so a three-channel source does not pay for an empty fourth.
template <unsigned SourceBytes, unsigned TargetBytes, bool Widens, unsigned Terms>
struct TextureChannelKernelLoop
{
    VANTLE_PIXEL_LOOP_CLONES
    static void Run(TextureChannelKernel const& kernel, u8 const* __restrict source, unsigned pixelCount,
                    u8* __restrict target)
    {
        using namespace TextureChannelKernelLocal;
        TextureChannelKernel::Term const* terms = kernel.m_terms;
        // Each term as the bits it takes in place, and two shifts that move them to where the
        // target wants them (one of the two is zero): fewer vector operations than shifting,
        // masking and shifting again.
        struct Placement
        {
            u32 taken;
            u32 left;
            u32 right;
            u32 fill;
        };
        auto place = [](TextureChannelKernel::Term const& term) {
            u32 const at = term.m_shiftOut + term.m_widen;
            return Placement{term.m_mask << term.m_shiftIn, at > term.m_shiftIn ? at - term.m_shiftIn : 0,
                             term.m_shiftIn > at ? term.m_shiftIn - at : 0, LowBits(term.m_widen) << term.m_shiftOut};
        };
        Placement const p0 = place(terms[0]), p1 = place(terms[1]), p2 = place(terms[2]), p3 = place(terms[3]);
        u32 const constant = kernel.m_constant;
        auto field = [](u32 word, Placement const& p) {
            u32 const taken = word & p.taken;
            u32 value = (taken << p.left) >> p.right;
            if constexpr (Widens)
            {
                // A mask rather than a branch keeps the loop straight for the vectoriser.
                value |= p.fill & (0u - u32(taken != 0));
            }
            return value;
        };
        auto convert = [&](u32 word) {
            u32 value = constant | field(word, p0) | field(word, p1) | field(word, p2);
            if constexpr (Terms > 3)
            {
                value |= field(word, p3);
            }
            return value;
        };
        unsigned const blocks = pixelCount / kBlockPixels;
        for (unsigned block = 0; block < blocks; ++block)
        {
            u8 const* __restrict in = source + size_t(block) * kBlockPixels * SourceBytes;
            u8* __restrict out = target + size_t(block) * kBlockPixels * TargetBytes;
            if constexpr ((SourceBytes == 3 || TargetBytes == 3) && std::endian::native == std::endian::little)
            {
                // Three-byte pixels go four at a time through three whole words: byte loads
                // and stores at a stride of three would cost more than the conversion.
                for (unsigned k = 0; k < kBlockPixels; k += 4)
                {
                    u32 pixels[4];
                    LoadFour<SourceBytes>(in + k * SourceBytes, pixels);
                    for (u32& pixel : pixels)
                    {
                        pixel = convert(pixel);
                    }
                    StoreFour<TargetBytes>(out + k * TargetBytes, pixels);
                }
                continue;
            }
            for (unsigned k = 0; k < kBlockPixels; ++k)
            {
                StorePixel<TargetBytes>(out + k * TargetBytes, convert(LoadPixel<SourceBytes>(in + k * SourceBytes)));
            }
        }
        for (unsigned i = blocks * kBlockPixels; i < pixelCount; ++i)
        {
            StorePixel<TargetBytes>(target + size_t(i) * TargetBytes,
                                    convert(LoadPixel<SourceBytes>(source + size_t(i) * SourceBytes)));
        }
    }
};

namespace
{
namespace TextureChannelKernelLocal
{
/// The luminance the general path gives for three 8-bit colours. It adds a third of each colour
/// widened to a 64-bit fraction, each third rounded down, and keeps the top byte: the sum's
/// third, less one when the sum is a multiple of three that some colour alone is not (the
/// rounded-down thirds then fall just short of the whole number).
inline u8 LuminanceOfColours(u32 r, u32 g, u32 b)
{
    u32 const sum = r + g + b;
    u32 const short_ = u32(r % 3 != 0) | u32(g % 3 != 0) | u32(b % 3 != 0);
    return static_cast<u8>((sum - short_) / 3);
}

#if VANTLE_LUMINANCE_SSSE3
bool ProcessorShufflesBytes()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3");
}

/// Picks every third byte of a 16-byte load, from `first` on, into the output lanes from `lane`
/// on; the other lanes read zero.
__m128i ThirdsSelect(int first, int lane)
{
    const char kZero = char(0x80);
    char select[16];
    for (int k = 0; k < 16; ++k)
    {
        int const from = first + 3 * (k - lane);
        select[k] = k >= lane && from >= 0 && from < 16 ? char(from) : kZero;
    }
    return _mm_loadu_si128(reinterpret_cast<__m128i const*>(select));
}

/// Luminance of three-byte pixels sixteen at a time; returns the pixels done. Each colour v is
/// split into v / 3 and v % 3 (in 16-bit lanes, v / 3 as a multiply-high): the general path's
/// result is the sum of the thirds, plus one when the remainders add up to 4 or more.
__attribute__((target("ssse3"))) unsigned RunLuminance3Ssse3(u8 const* __restrict source, unsigned pixelCount,
                                                             u8* __restrict target)
{
    const unsigned kStepPixels = 16;
    // A third of a byte value, as (v * kThird) >> 16.
    __m128i const third = _mm_set1_epi16(21846);
    __m128i const three = _mm_set1_epi16(3);
    __m128i const zero = _mm_setzero_si128();
    // For each colour, its bytes in each of the step's three loads.
    __m128i const select[3][3] = {
        {ThirdsSelect(0, 0), ThirdsSelect(2, 6), ThirdsSelect(1, 11)},
        {ThirdsSelect(1, 0), ThirdsSelect(0, 5), ThirdsSelect(2, 11)},
        {ThirdsSelect(2, 0), ThirdsSelect(1, 5), ThirdsSelect(0, 10)},
    };
    unsigned const steps = pixelCount / kStepPixels;
    for (unsigned step = 0; step < steps; ++step)
    {
        u8 const* in = source + size_t(step) * kStepPixels * 3;
        __m128i const loads[3] = {_mm_loadu_si128(reinterpret_cast<__m128i const*>(in)),
                                  _mm_loadu_si128(reinterpret_cast<__m128i const*>(in + 16)),
                                  _mm_loadu_si128(reinterpret_cast<__m128i const*>(in + 32))};
        __m128i thirdsLow = zero, thirdsHigh = zero, sumLow = zero, sumHigh = zero;
        for (unsigned colour = 0; colour < 3; ++colour)
        {
            __m128i const values = _mm_or_si128(
                _mm_or_si128(_mm_shuffle_epi8(loads[0], select[colour][0]), _mm_shuffle_epi8(loads[1], select[colour][1])),
                _mm_shuffle_epi8(loads[2], select[colour][2]));
            __m128i const low = _mm_unpacklo_epi8(values, zero);
            __m128i const high = _mm_unpackhi_epi8(values, zero);
            thirdsLow = _mm_add_epi16(thirdsLow, _mm_mulhi_epu16(low, third));
            thirdsHigh = _mm_add_epi16(thirdsHigh, _mm_mulhi_epu16(high, third));
            sumLow = _mm_add_epi16(sumLow, low);
            sumHigh = _mm_add_epi16(sumHigh, high);
        }
        // The remainders' sum is the colours' sum less three times the thirds'. A comparison's
        // true lanes are -1: subtracting them adds the one.
        __m128i const restLow = _mm_sub_epi16(sumLow, _mm_mullo_epi16(thirdsLow, three));
        __m128i const restHigh = _mm_sub_epi16(sumHigh, _mm_mullo_epi16(thirdsHigh, three));
        thirdsLow = _mm_sub_epi16(thirdsLow, _mm_cmpgt_epi16(restLow, three));
        thirdsHigh = _mm_sub_epi16(thirdsHigh, _mm_cmpgt_epi16(restHigh, three));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target + size_t(step) * kStepPixels),
                         _mm_packus_epi16(thirdsLow, thirdsHigh));
    }
    return steps * kStepPixels;
}

/// RunLuminance3Ssse3 thirty-two pixels a step: each half of a vector takes sixteen pixels, so
/// the same selects and lane operations apply, and the final pack puts them in order.
__attribute__((target("avx2"))) unsigned RunLuminance3Avx2(u8 const* __restrict source, unsigned pixelCount,
                                                           u8* __restrict target)
{
    const unsigned kStepPixels = 32;
    const unsigned kHalfBytes = 48;
    __m256i const third = _mm256_set1_epi16(21846);
    __m256i const three = _mm256_set1_epi16(3);
    __m256i const zero = _mm256_setzero_si256();
    __m256i const select[3][3] = {
        {_mm256_broadcastsi128_si256(ThirdsSelect(0, 0)), _mm256_broadcastsi128_si256(ThirdsSelect(2, 6)),
         _mm256_broadcastsi128_si256(ThirdsSelect(1, 11))},
        {_mm256_broadcastsi128_si256(ThirdsSelect(1, 0)), _mm256_broadcastsi128_si256(ThirdsSelect(0, 5)),
         _mm256_broadcastsi128_si256(ThirdsSelect(2, 11))},
        {_mm256_broadcastsi128_si256(ThirdsSelect(2, 0)), _mm256_broadcastsi128_si256(ThirdsSelect(1, 5)),
         _mm256_broadcastsi128_si256(ThirdsSelect(0, 10))},
    };
    auto load = [](u8 const* bytes) { return _mm_loadu_si128(reinterpret_cast<__m128i const*>(bytes)); };
    unsigned const steps = pixelCount / kStepPixels;
    for (unsigned step = 0; step < steps; ++step)
    {
        u8 const* in = source + size_t(step) * kStepPixels * 3;
        __m256i loads[3];
        for (unsigned k = 0; k < 3; ++k)
        {
            loads[k] = _mm256_inserti128_si256(_mm256_castsi128_si256(load(in + 16 * k)), load(in + kHalfBytes + 16 * k), 1);
        }
        __m256i thirdsLow = zero, thirdsHigh = zero, sumLow = zero, sumHigh = zero;
        for (unsigned colour = 0; colour < 3; ++colour)
        {
            __m256i const values = _mm256_or_si256(_mm256_or_si256(_mm256_shuffle_epi8(loads[0], select[colour][0]),
                                                                   _mm256_shuffle_epi8(loads[1], select[colour][1])),
                                                   _mm256_shuffle_epi8(loads[2], select[colour][2]));
            __m256i const low = _mm256_unpacklo_epi8(values, zero);
            __m256i const high = _mm256_unpackhi_epi8(values, zero);
            thirdsLow = _mm256_add_epi16(thirdsLow, _mm256_mulhi_epu16(low, third));
            thirdsHigh = _mm256_add_epi16(thirdsHigh, _mm256_mulhi_epu16(high, third));
            sumLow = _mm256_add_epi16(sumLow, low);
            sumHigh = _mm256_add_epi16(sumHigh, high);
        }
        __m256i const restLow = _mm256_sub_epi16(sumLow, _mm256_mullo_epi16(thirdsLow, three));
        __m256i const restHigh = _mm256_sub_epi16(sumHigh, _mm256_mullo_epi16(thirdsHigh, three));
        thirdsLow = _mm256_sub_epi16(thirdsLow, _mm256_cmpgt_epi16(restLow, three));
        thirdsHigh = _mm256_sub_epi16(thirdsHigh, _mm256_cmpgt_epi16(restHigh, three));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + size_t(step) * kStepPixels),
                            _mm256_packus_epi16(thirdsLow, thirdsHigh));
    }
    return steps * kStepPixels;
}

bool ProcessorHasAvx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
#endif

/// Luminance from pixels of SourceBytes bytes, three of them colours. The sum is symmetric in
/// the colours, so only the byte that is not a colour matters (Skipped; 3-byte pixels have none).
/// A class template's member: the compilers clone members of templates, not function templates.
template <unsigned SourceBytes, unsigned Skipped>
struct LuminanceLoop
{
    VANTLE_PIXEL_LOOP_CLONES
    static void Run(u8 const* __restrict source, unsigned pixelCount, u8* __restrict target)
    {
        constexpr unsigned first = Skipped == 0 ? 1 : 0;
        constexpr unsigned second = Skipped <= 1 ? 2 : 1;
        constexpr unsigned third = Skipped <= 2 && SourceBytes == 4 ? 3 : 2;
        for (unsigned i = 0; i < pixelCount; ++i)
        {
            u8 const* pixel = source + size_t(i) * SourceBytes;
            target[i] = LuminanceOfColours(pixel[first], pixel[second], pixel[third]);
        }
    }
};
} // namespace TextureChannelKernelLocal
} // namespace

/// Luminance kernels by the source's pixel size, picked by the byte that is not a colour.
template <unsigned SourceBytes>
struct TextureLuminanceLoop
{
    static void Run(TextureChannelKernel const& kernel, u8 const* source, unsigned pixelCount, u8* target)
    {
        using namespace TextureChannelKernelLocal;
        if constexpr (SourceBytes == 3)
        {
            unsigned done = 0;
#if VANTLE_LUMINANCE_SSSE3
            static bool const shuffles = ProcessorShufflesBytes();
            static bool const avx2 = ProcessorHasAvx2();
            if (avx2)
            {
                done = RunLuminance3Avx2(source, pixelCount, target);
            }
            if (shuffles)
            {
                done += RunLuminance3Ssse3(source + size_t(done) * 3, pixelCount - done, target + done);
            }
#endif
            LuminanceLoop<3, 3>::Run(source + size_t(done) * 3, pixelCount - done, target + done);
        }
        else
        {
            unsigned const skipped = 6 - kernel.m_colourBytes[0] - kernel.m_colourBytes[1] - kernel.m_colourBytes[2];
            switch (skipped)
            {
            case 0:
                LuminanceLoop<4, 0>::Run(source, pixelCount, target);
                break;
            case 1:
                LuminanceLoop<4, 1>::Run(source, pixelCount, target);
                break;
            case 2:
                LuminanceLoop<4, 2>::Run(source, pixelCount, target);
                break;
            default:
                LuminanceLoop<4, 3>::Run(source, pixelCount, target);
                break;
            }
        }
    }
};

namespace
{
namespace TextureChannelKernelLocal
{
typedef void (*LoopFunction)(TextureChannelKernel const&, u8 const*, unsigned, u8*);

/// Only widening loops come in a three-term form: they are the ones the empty term slows down,
/// and every further form is another pair of compiled loops.
template <unsigned SourceBytes, unsigned TargetBytes>
LoopFunction PickLoop(bool widens, unsigned termCount)
{
    if (!widens)
    {
        return &TextureChannelKernelLoop<SourceBytes, TargetBytes, false, 4>::Run;
    }
    return termCount <= 3 ? &TextureChannelKernelLoop<SourceBytes, TargetBytes, true, 3>::Run
                          : &TextureChannelKernelLoop<SourceBytes, TargetBytes, true, 4>::Run;
}

template <unsigned SourceBytes>
LoopFunction PickLoop(unsigned targetBytes, bool widens, unsigned termCount)
{
    switch (targetBytes)
    {
    case 1:
        return PickLoop<SourceBytes, 1>(widens, termCount);
    case 2:
        return PickLoop<SourceBytes, 2>(widens, termCount);
    case 3:
        return PickLoop<SourceBytes, 3>(widens, termCount);
    default:
        return PickLoop<SourceBytes, 4>(widens, termCount);
    }
}

LoopFunction PickLoop(unsigned sourceBytes, unsigned targetBytes, bool widens, unsigned termCount)
{
    switch (sourceBytes)
    {
    case 1:
        return PickLoop<1>(targetBytes, widens, termCount);
    case 2:
        return PickLoop<2>(targetBytes, widens, termCount);
    case 3:
        return PickLoop<3>(targetBytes, widens, termCount);
    default:
        return PickLoop<4>(targetBytes, widens, termCount);
    }
}
} // namespace TextureChannelKernelLocal
} // namespace

TextureChannelKernel TextureChannelKernel::Select(TextureInfo::PixelFormat const& from,
                                                  TextureInfo::PixelFormat const& to)
{
    using namespace TextureChannelKernelLocal;
    TextureChannelKernel none;
    TextureChannelKernel kernel;
    unsigned const fromBits = from.GetBitsPerPixel();
    unsigned const toBits = to.GetBitsPerPixel();
    if (fromBits == 0 || toBits == 0 || fromBits % 8 != 0 || toBits % 8 != 0 || fromBits > 8 * kMaxKernelPixelBytes ||
        toBits > 8 * kMaxKernelPixelBytes)
    {
        return none;
    }
    unsigned sourceOrder[16];
    unsigned targetOrder[16];
    if (!TextureGeneralConversion::GetPixelByteOrder(from, sourceOrder) ||
        !TextureGeneralConversion::GetPixelByteOrder(to, targetOrder))
    {
        return none;
    }
    kernel.m_sourceBytes = fromBits / 8;
    kernel.m_targetBytes = toBits / 8;
    Recipe const recipe(from, to);
    if (kernel.SelectLuminance(from, to))
    {
        return kernel;
    }
    bool widens = false;
    bool copies = kernel.m_sourceBytes == kernel.m_targetBytes;
    u32 copied = 0;
    unsigned termCount = 0;
    for (unsigned c = 0; c < 4; ++c)
    {
        Recipe::ChannelPlan const& targetChannel = recipe.GetTarget(c);
        if (targetChannel.bits == 0)
        {
            continue;
        }
        int const shiftOut = FieldShift(to, targetOrder, targetChannel.offset, targetChannel.bits);
        if (shiftOut < 0)
        {
            return none;
        }
        Recipe::Recipe const& rule = recipe.GetRecipe(c);
        if (rule.kind == Recipe::RECIPE_LUMINANCE)
        {
            return none;
        }
        if (rule.kind == Recipe::RECIPE_OPAQUE)
        {
            kernel.m_constant |= static_cast<u32>(recipe.GetOpaque(c)) << shiftOut;
            copies = false;
            continue;
        }
        if (rule.kind != Recipe::RECIPE_CHANNEL || recipe.GetSource(rule.channel).bits == 0)
        {
            // A zero channel: nothing to set.
            continue;
        }
        Recipe::ChannelPlan const& sourceChannel = recipe.GetSource(rule.channel);
        int const shiftIn = FieldShift(from, sourceOrder, sourceChannel.offset, sourceChannel.bits);
        if (shiftIn < 0)
        {
            return none;
        }
        Term& term = kernel.m_terms[termCount++];
        term.m_shiftOut = u32(shiftOut);
        if (targetChannel.bits <= sourceChannel.bits)
        {
            term.m_shiftIn = u32(shiftIn) + (sourceChannel.bits - targetChannel.bits);
            term.m_mask = LowBits(targetChannel.bits);
        }
        else
        {
            term.m_shiftIn = u32(shiftIn);
            term.m_mask = LowBits(sourceChannel.bits);
            term.m_widen = targetChannel.bits - sourceChannel.bits;
            widens = true;
        }
        if (term.m_shiftIn == term.m_shiftOut && term.m_widen == 0)
        {
            copied |= term.m_mask << term.m_shiftOut;
        }
        else
        {
            copies = false;
        }
    }
    kernel.m_kind = copies && copied == LowBits(toBits) ? KERNEL_COPY : KERNEL_FIELDS;
    kernel.m_loop = PickLoop(kernel.m_sourceBytes, kernel.m_targetBytes, widens, termCount);
    if (kernel.m_kind == KERNEL_FIELDS)
    {
        kernel.m_shuffle =
            MakeShuffle(kernel.m_terms, termCount, kernel.m_constant, kernel.m_sourceBytes, kernel.m_targetBytes);
        kernel.m_unpack =
            MakeUnpack(kernel.m_terms, termCount, kernel.m_constant, kernel.m_sourceBytes, kernel.m_targetBytes);
    }
    return kernel;
}

bool TextureChannelKernel::SelectLuminance(TextureInfo::PixelFormat const& from, TextureInfo::PixelFormat const& to)
{
    using namespace TextureChannelKernelLocal;
    const unsigned kByteBits = 8;
    Recipe const recipe(from, to);
    if (m_targetBytes != 1 || (m_sourceBytes != 3 && m_sourceBytes != 4))
    {
        return false;
    }
    // The target: one channel, the 8-bit luminance made from the colours.
    unsigned targetChannels = 0;
    for (unsigned c = 0; c < 4; ++c)
    {
        if (recipe.GetTarget(c).bits == 0)
        {
            continue;
        }
        ++targetChannels;
        if (recipe.GetTarget(c).bits != kByteBits || recipe.GetRecipe(c).kind != Recipe::RECIPE_LUMINANCE)
        {
            return false;
        }
    }
    if (targetChannels != 1)
    {
        return false;
    }
    unsigned sourceOrder[16];
    if (!TextureGeneralConversion::GetPixelByteOrder(from, sourceOrder))
    {
        return false;
    }
    for (unsigned colour = 0; colour < 3; ++colour)
    {
        int const channel = recipe.GetLuminanceSource(colour);
        if (channel < 0 || recipe.GetSource(unsigned(channel)).bits != kByteBits)
        {
            return false;
        }
        int const shift = FieldShift(from, sourceOrder, recipe.GetSource(unsigned(channel)).offset, kByteBits);
        if (shift < 0 || shift % kByteBits != 0)
        {
            return false;
        }
        m_colourBytes[colour] = unsigned(shift) / kByteBits;
    }
    if (m_colourBytes[0] == m_colourBytes[1] || m_colourBytes[1] == m_colourBytes[2] ||
        m_colourBytes[0] == m_colourBytes[2])
    {
        return false;
    }
    m_kind = KERNEL_LUMINANCE;
    m_loop = m_sourceBytes == 3 ? &TextureLuminanceLoop<3>::Run : &TextureLuminanceLoop<4>::Run;
    return true;
}

void TextureChannelKernel::Run(u8 const* source, unsigned pixelCount, u8* target) const
{
    if (m_kind == KERNEL_COPY)
    {
        std::memcpy(target, source, size_t(pixelCount) * m_targetBytes);
        return;
    }
    if (m_loop == nullptr)
    {
        return;
    }
    if (m_kind == KERNEL_LUMINANCE)
    {
        m_loop(*this, source, pixelCount, target);
        return;
    }
    unsigned const shuffled =
        m_unpack.IsAvailable() ? m_unpack.Run(source, pixelCount, target) : m_shuffle.Run(source, pixelCount, target);
    if (shuffled < pixelCount)
    {
        m_loop(*this, source + size_t(shuffled) * m_sourceBytes, pixelCount - shuffled,
               target + size_t(shuffled) * m_targetBytes);
    }
}

void TextureChannelKernel::RunInPlace(u8* pixels, unsigned pixelCount) const
{
    using namespace TextureChannelKernelLocal;
    if (m_kind != KERNEL_FIELDS || m_loop == nullptr || m_sourceBytes != m_targetBytes)
    {
        return;
    }
    unsigned done = 0;
    // Whole steps of 1-, 2- or 4-byte pixels write exactly the bytes they read.
    if (kInPlaceStepBytes % m_sourceBytes == 0)
    {
        done = m_shuffle.Run(pixels, pixelCount, pixels);
    }
    // The loops take separate buffers: the rest goes through a copy, a small run at a time.
    u8 copy[kInPlaceRunPixels * kMaxKernelPixelBytes];
    while (done < pixelCount)
    {
        unsigned const run = std::min(pixelCount - done, kInPlaceRunPixels);
        u8* const at = pixels + size_t(done) * m_sourceBytes;
        std::memcpy(copy, at, size_t(run) * m_sourceBytes);
        m_loop(*this, copy, run, at);
        done += run;
    }
}

} // namespace Vantle
