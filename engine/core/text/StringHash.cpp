#include "core/text/StringHash.h"

#include <cstring>

namespace
{
namespace StringHashLocal
{
// Golden-ratio seed of the lookup2 state and the engine's initial value. Stored
// files and registries hold hashes made with exactly these numbers.
const u32 kGoldenRatio = 0x9E3779B9u;
const u32 kInitialValue = 2053u;
const int kBlockSize = 12;

inline void Mix(u32& a, u32& b, u32& c)
{
    a -= b; a -= c; a ^= (c >> 13);
    b -= c; b -= a; b ^= (a << 8);
    c -= a; c -= b; c ^= (b >> 13);
    a -= b; a -= c; a ^= (c >> 12);
    b -= c; b -= a; b ^= (a << 16);
    c -= a; c -= b; c ^= (b >> 5);
    a -= b; a -= c; a ^= (c >> 3);
    b -= c; b -= a; b ^= (a << 10);
    c -= a; c -= b; c ^= (b >> 15);
}

inline unsigned char FoldName(unsigned char byte)
{
    return (byte >= 'A' && byte <= 'Z') ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}

inline unsigned char FoldPath(unsigned char byte)
{
    return byte == '\\' ? static_cast<unsigned char>('/') : FoldName(byte);
}

// Bytes enter their words sign-extended: bytes 0x80..0xFF add their negative
// value. Existing hashes were made that way, so it must stay.
template <unsigned char (*Fold)(unsigned char)>
inline u32 Byte(unsigned char const* k, int index, int shift)
{
    return static_cast<u32>(static_cast<i32>(static_cast<i8>(Fold(k[index])))) << shift;
}

template <unsigned char (*Fold)(unsigned char)>
inline u32 Word(unsigned char const* k, int first)
{
    return Byte<Fold>(k, first, 0) + Byte<Fold>(k, first + 1, 8) + Byte<Fold>(k, first + 2, 16) +
           Byte<Fold>(k, first + 3, 24);
}

// Bob Jenkins' lookup2 over folded bytes.
template <unsigned char (*Fold)(unsigned char)>
u32 Lookup2(char const* text, u32 length)
{
    unsigned char const* k = reinterpret_cast<unsigned char const*>(text);
    u32 a = kGoldenRatio;
    u32 b = kGoldenRatio;
    u32 c = kInitialValue;
    u32 remaining = length;
    while (remaining >= static_cast<u32>(kBlockSize))
    {
        a += Word<Fold>(k, 0);
        b += Word<Fold>(k, 4);
        c += Word<Fold>(k, 8);
        Mix(a, b, c);
        k += kBlockSize;
        remaining -= kBlockSize;
    }
    c += length;
    // The tail is added by position; the lowest byte of c holds the length.
    switch (remaining)
    {
    case 11: c += Byte<Fold>(k, 10, 24); [[fallthrough]];
    case 10: c += Byte<Fold>(k, 9, 16); [[fallthrough]];
    case 9: c += Byte<Fold>(k, 8, 8); [[fallthrough]];
    case 8: b += Byte<Fold>(k, 7, 24); [[fallthrough]];
    case 7: b += Byte<Fold>(k, 6, 16); [[fallthrough]];
    case 6: b += Byte<Fold>(k, 5, 8); [[fallthrough]];
    case 5: b += Byte<Fold>(k, 4, 0); [[fallthrough]];
    case 4: a += Byte<Fold>(k, 3, 24); [[fallthrough]];
    case 3: a += Byte<Fold>(k, 2, 16); [[fallthrough]];
    case 2: a += Byte<Fold>(k, 1, 8); [[fallthrough]];
    case 1: a += Byte<Fold>(k, 0, 0); [[fallthrough]];
    default: break;
    }
    Mix(a, b, c);
    return c;
}
} // namespace StringHashLocal
} // namespace

u32 StringHash(char const* text, int length)
{
    if (text == nullptr || text[0] == 0)
        return 0;
    u32 const count = length > 0 ? static_cast<u32>(length) : 0u;
    return StringHashLocal::Lookup2<StringHashLocal::FoldName>(text, count);
}

u32 FileStringHash(char const* path)
{
    if (path == nullptr)
        return 0;
    return StringHashLocal::Lookup2<StringHashLocal::FoldPath>(path, static_cast<u32>(std::strlen(path)));
}
