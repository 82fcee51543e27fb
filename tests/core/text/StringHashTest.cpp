#include "core/text/StringHash.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

namespace StringHashTestLocal
{
// The published lookup2 hash, written out independently of the engine code,
// over unsigned bytes. For ASCII text the engine hash must equal it on the
// lower-cased text with initial value 2053.
#define STRINGHASHTEST_MIX(a, b, c) \
    { \
        a -= b; a -= c; a ^= (c >> 13); \
        b -= c; b -= a; b ^= (a << 8); \
        c -= a; c -= b; c ^= (b >> 13); \
        a -= b; a -= c; a ^= (c >> 12); \
        b -= c; b -= a; b ^= (a << 16); \
        c -= a; c -= b; c ^= (b >> 5); \
        a -= b; a -= c; a ^= (c >> 3); \
        b -= c; b -= a; b ^= (a << 10); \
        c -= a; c -= b; c ^= (b >> 15); \
    }

u32 ReferenceLookup2(unsigned char const* k, u32 length, u32 initval)
{
    u32 a = 0x9e3779b9u, b = 0x9e3779b9u, c = initval, len = length;
    while (len >= 12)
    {
        a += (k[0] + ((u32)k[1] << 8) + ((u32)k[2] << 16) + ((u32)k[3] << 24));
        b += (k[4] + ((u32)k[5] << 8) + ((u32)k[6] << 16) + ((u32)k[7] << 24));
        c += (k[8] + ((u32)k[9] << 8) + ((u32)k[10] << 16) + ((u32)k[11] << 24));
        STRINGHASHTEST_MIX(a, b, c);
        k += 12;
        len -= 12;
    }
    c += length;
    switch (len)
    {
    case 11: c += ((u32)k[10] << 24); [[fallthrough]];
    case 10: c += ((u32)k[9] << 16); [[fallthrough]];
    case 9: c += ((u32)k[8] << 8); [[fallthrough]];
    case 8: b += ((u32)k[7] << 24); [[fallthrough]];
    case 7: b += ((u32)k[6] << 16); [[fallthrough]];
    case 6: b += ((u32)k[5] << 8); [[fallthrough]];
    case 5: b += k[4]; [[fallthrough]];
    case 4: a += ((u32)k[3] << 24); [[fallthrough]];
    case 3: a += ((u32)k[2] << 16); [[fallthrough]];
    case 2: a += ((u32)k[1] << 8); [[fallthrough]];
    case 1: a += k[0]; [[fallthrough]];
    default: break;
    }
    STRINGHASHTEST_MIX(a, b, c);
    return c;
}

u32 ReferenceLowered(std::string text)
{
    for (char& ch : text)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return ReferenceLookup2(reinterpret_cast<unsigned char const*>(text.data()), static_cast<u32>(text.size()), 2053u);
}

int Len(char const* text)
{
    return static_cast<int>(std::strlen(text));
}
} // namespace StringHashTestLocal

TEST(StringHash, NullEmptyAndLeadingZeroGiveZero)
{
    EXPECT_EQ(0u, StringHash(nullptr, 0));
    EXPECT_EQ(0u, StringHash(nullptr, 5));
    EXPECT_EQ(0u, StringHash("", 0));
    EXPECT_EQ(0u, StringHash("\0abc", 4));
}

TEST(StringHash, MatchesPublishedLookup2OnLowerCasedAsciiForEveryTailLength)
{
    // Lengths 0..30 pass through every tail case, exact blocks and several blocks.
    std::string const source = "The Quick Brown Fox/Jumps\\Over_42";
    for (size_t length = 1; length <= 30; ++length)
    {
        std::string const text = source.substr(0, length);
        EXPECT_EQ(StringHashTestLocal::ReferenceLowered(text), StringHash(text.c_str(), static_cast<int>(length)))
            << "length " << length;
    }
}

TEST(StringHash, PinnedValuesOfStoredIds)
{
    // Ids of file systems and saved records depend on these exact values.
    struct Case
    {
        char const* text;
        u32 hash;
    };
    Case const cases[] = {
        {"save", 4222573603u},
        {"cache", 2711963871u},
        {"abcdefghijkl", 3698001204u},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.hash, StringHash(c.text, StringHashTestLocal::Len(c.text))) << c.text;
}

TEST(StringHash, IgnoresAsciiCaseButKeepsSeparatorsApart)
{
    using StringHashTestLocal::Len;
    EXPECT_EQ(StringHash("PlayerName", 10), StringHash("pLAYERnAME", 10));
    EXPECT_NE(StringHash("a/b", 3), StringHash("a\\b", 3));
    // Only A..Z fold: a non-ASCII byte keeps its case.
    EXPECT_NE(StringHash("\xC3\x89", 2), StringHash("\xC3\xA9", 2));
    EXPECT_NE(StringHash("abc", Len("abc")), StringHash("abd", Len("abd")));
}

TEST(StringHash, HighBytesEnterSignExtended)
{
    // A byte >= 0x80 in the first position of a word adds its negative value,
    // unlike the unsigned form of the published hash.
    unsigned char const raw[] = {0xE9, 'a'};
    u32 const unsignedForm = StringHashTestLocal::ReferenceLookup2(raw, 2, 2053u);
    EXPECT_NE(unsignedForm, StringHash(reinterpret_cast<char const*>(raw), 2));
}

TEST(StringHash, LengthLimitsTheBytesHashed)
{
    EXPECT_EQ(StringHash("abc", 3), StringHash("abcdef", 3));
    // A zero length over a non-empty text hashes nothing but the length.
    EXPECT_EQ(StringHashTestLocal::ReferenceLookup2(nullptr, 0, 2053u), StringHash("abc", 0));
}

TEST(FileStringHash, IgnoresCaseAndSeparatorStyle)
{
    EXPECT_EQ(FileStringHash("Textures/UI/Button.png"), FileStringHash("textures\\ui\\BUTTON.PNG"));
    EXPECT_NE(FileStringHash("textures/a.png"), FileStringHash("textures/b.png"));
    // Without backslashes it is the name hash of the whole path.
    EXPECT_EQ(StringHash("Data/File.xml", 13), FileStringHash("Data/File.xml"));
}

TEST(FileStringHash, EmptyPathIsHashedNotZero)
{
    EXPECT_EQ(StringHashTestLocal::ReferenceLookup2(nullptr, 0, 2053u), FileStringHash(""));
    EXPECT_NE(0u, FileStringHash(""));
}
