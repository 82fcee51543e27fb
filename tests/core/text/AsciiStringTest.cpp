/*
 * Covers a string class that stores short text inside the object and longer text in a heap block
 * of its own. Several tests look at capacity and addresses, because the storage rules matter as
 * much as the text. The length is stored, so zero bytes can be part of the text, but hashing and
 * character search stop at the first one. The hash ignores letter case and is cached, so every
 * change to the text has to drop it. Comparison uses length first, then hash, then bytes, which
 * gives a stable order but not an alphabetical one.
 */
#include "core/text/AsciiString.h"

#include "core/text/StringHash.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <unordered_set>

using Vantle::AsciiString;

namespace AsciiStringTestLocal
{
std::string Repeat(char c, size_t count)
{
    return std::string(count, c);
}

AsciiString Make(std::string const& text)
{
    // Passing the length keeps zero bytes that a plain pointer would cut off.
    return AsciiString(text.data(), static_cast<unsigned int>(text.size()));
}

std::string Str(AsciiString const& text)
{
    return std::string(text._GetPtr(), text.GetLength());
}
} // namespace AsciiStringTestLocal

TEST(AsciiString, NullPointerGivesEmptyString)
{
    AsciiString const fromNull(static_cast<char const*>(nullptr));
    // The size counts the terminator, so an empty string has size 1 and length 0.
    EXPECT_EQ(1u, fromNull.GetSize());
    EXPECT_EQ(0u, fromNull.Hash());
    EXPECT_STREQ("", fromNull._GetPtr());
    // The length is ignored when the pointer is null; nothing may be read.
    AsciiString const fromNullWithLength(nullptr, 5);
    EXPECT_TRUE(fromNullWithLength.IsEmpty());
    EXPECT_EQ(1u, AsciiString::EmptyString.GetSize());
    EXPECT_TRUE(fromNull == AsciiString::EmptyString);
}

TEST(AsciiString, InlineUpTo23CharactersHeapFrom24)
{
    using AsciiStringTestLocal::Make;
    using AsciiStringTestLocal::Repeat;
    AsciiString s = Make(Repeat('a', 23));
    EXPECT_TRUE(s.IsInline());
    s = Make(Repeat('b', 24));
    EXPECT_FALSE(s.IsInline());
    // 24 characters and the terminator, with no spare room.
    EXPECT_EQ(25u, s.GetCapacity());
    // Going back under the limit moves the text from the heap into the object, and the terminator
    // has to be written at the new end.
    s.Resize(23);
    EXPECT_TRUE(s.IsInline());
    EXPECT_EQ(Repeat('b', 23), AsciiStringTestLocal::Str(s));
    EXPECT_EQ(0, s._GetPtr()[23]);
}

TEST(AsciiString, HeapBlocksAreSizedExactlyAndKeptWhenShrinkingByLessThanHalf)
{
    using AsciiStringTestLocal::Repeat;
    AsciiString s = AsciiStringTestLocal::Make(Repeat('x', 100));
    EXPECT_EQ(101u, s.GetCapacity());
    // Growth adds only what is needed, so appending one character to a full heap block means
    // another block each time.
    s.Append('y');
    EXPECT_EQ(102u, s.GetCapacity());
    s.Resize(100);
    EXPECT_EQ(102u, s.GetCapacity());
    AsciiString t = AsciiStringTestLocal::Make(Repeat('x', 100));
    // 61 of 101 bytes are still needed, more than half, so the block stays. The next step needs
    // only 41 and moves to a smaller block of exactly that size.
    t.Resize(60);
    EXPECT_EQ(101u, t.GetCapacity());
    EXPECT_EQ(Repeat('x', 60), AsciiStringTestLocal::Str(t));
    t.Resize(40);
    EXPECT_EQ(41u, t.GetCapacity());
    EXPECT_EQ(Repeat('x', 40), AsciiStringTestLocal::Str(t));
    EXPECT_EQ(0, t._GetPtr()[40]);
}

TEST(AsciiString, CopiesNeverShareStorage)
{
    AsciiString const original = AsciiStringTestLocal::Make(AsciiStringTestLocal::Repeat('q', 40));
    AsciiString copy(original);
    EXPECT_NE(original._GetPtr(), copy._GetPtr());
    // Writes through the pointer to show that the change does not reach the original.
    copy._GetPtr()[0] = 'z';
    EXPECT_EQ('q', original._GetPtr()[0]);
}

TEST(AsciiString, SetFromOwnTextAndAppendOfItselfAreSafe)
{
    AsciiString s = AsciiStringTestLocal::Make(AsciiStringTestLocal::Repeat('m', 30) + "tail");
    // The source is the string being grown, so its characters must survive the move to a larger
    // block. 34 characters become 68.
    s.Append(s);
    EXPECT_EQ(68u, s.GetLength());
    EXPECT_EQ(std::string("tail"), AsciiStringTestLocal::Str(s).substr(30, 4));
    // The source points into the string's own heap block, while the four-character result fits
    // inside the object. The text must be copied out before that block is released.
    s.Set(s._GetPtr() + 30, 4);
    EXPECT_STREQ("tail", s._GetPtr());
    s.Set(s);
    EXPECT_STREQ("tail", s._GetPtr());
}

TEST(AsciiString, SetWithLengthKeepsZeroBytesAndHashStopsAtTheFirst)
{
    AsciiString const s("ab\0cd", 5);
    EXPECT_EQ(5u, s.GetLength());
    EXPECT_EQ(StringHash("ab", 2), s.Hash());
    // Both strings have the same hash, so it is the length that tells them apart.
    EXPECT_FALSE(s.Equals(AsciiString("ab")));
}

TEST(AsciiString, AppendForms)
{
    struct Case
    {
        void (*append)(AsciiString&);
        char const* expected;
    };
    // The lambdas capture nothing, so they convert to plain function pointers, and each picks its
    // overload by argument type. Floats get six decimals. A null pointer adds nothing, with or
    // without a length, and text given with a length still stops at a zero byte.
    Case const cases[] = {
        {[](AsciiString& s) { s.Append(true); }, "v=true"},
        {[](AsciiString& s) { s.Append(false); }, "v=false"},
        {[](AsciiString& s) { s.Append(1.5f); }, "v=1.500000"},
        {[](AsciiString& s) { s.Append(-42); }, "v=-42"},
        {[](AsciiString& s) { s.Append(4000000000u); }, "v=4000000000"},
        {[](AsciiString& s) { s.Append('!'); }, "v=!"},
        {[](AsciiString& s) { s.Append("abc", 2); }, "v=ab"},
        {[](AsciiString& s) { s.Append(static_cast<char const*>(nullptr)); }, "v="},
        {[](AsciiString& s) { s.Append(nullptr, 3); }, "v="},
        {[](AsciiString& s) { s.Append("\0x", 2); }, "v="},
        {[](AsciiString& s) { s.Append(AsciiString("str")); }, "v=str"},
    };
    for (Case const& c : cases)
    {
        AsciiString s("v=");
        c.append(s);
        EXPECT_STREQ(c.expected, s._GetPtr());
        EXPECT_EQ(std::strlen(c.expected), s.GetLength());
    }
}

TEST(AsciiString, AppendOfHugeFloatIsWhole)
{
    AsciiString s;
    s.Append(3.0e38f);
    // The value has 39 digits before the point, then the point and six decimals. A small fixed
    // buffer would cut it.
    EXPECT_EQ(46u, s.GetLength());
    EXPECT_TRUE(s.EndsWith(".000000", 7));
}

TEST(AsciiString, AppendOfZeroCharacterCountsInLength)
{
    AsciiString s("a");
    s.Append('\0');
    // A single zero character is kept as text, unlike a zero byte inside appended text.
    EXPECT_EQ(2u, s.GetLength());
}

TEST(AsciiString, ChangingTheTextClearsTheCachedHash)
{
    AsciiString s("name");
    // Fills the cache first; otherwise there would be no stale value for the append to clear.
    u32 const before = s.Hash();
    s.Append('s');
    EXPECT_NE(before, s.Hash());
    EXPECT_EQ(StringHash("names", 5), s.Hash());
    AsciiString const copy(s);
    EXPECT_EQ(s.Hash(), copy.Hash());
}

TEST(AsciiString, CompareOrdersByLengthThenHashThenBytes)
{
    // Length decides before any character is looked at, so "zz" comes before "aaa".
    EXPECT_EQ(-1, AsciiString("zz").Compare(AsciiString("aaa")));
    EXPECT_EQ(1, AsciiString("aaa").Compare(AsciiString("zz")));
    AsciiString const a("abc");
    AsciiString const b("abd");
    // The expected sign is worked out from the hashes, because their order has nothing to do with
    // the alphabet.
    int const byHash = a.Hash() < b.Hash() ? -1 : 1;
    EXPECT_EQ(byHash, a.Compare(b));
    EXPECT_EQ(-byHash, b.Compare(a));
    EXPECT_EQ(0, a.Compare(AsciiString("abc")));
    // Same hash, different bytes: the byte step separates them.
    AsciiString const upper("ABC");
    EXPECT_NE(0, a.Compare(upper));
    // Swapping the sides must flip the sign, or ordered containers would break.
    EXPECT_EQ(-a.Compare(upper), upper.Compare(a));
}

TEST(AsciiString, OrderedMapIteratesByLengthNotAlphabetically)
{
    std::map<AsciiString, int> map;
    map[AsciiString("ccc")] = 3;
    map[AsciiString("a")] = 1;
    map[AsciiString("bb")] = 2;
    // Keys go in as 3, 1, 2 characters and must come out as 1, 2, 3.
    int expected = 1;
    for (auto const& entry : map)
        EXPECT_EQ(expected++, entry.second);
}

TEST(AsciiString, CaseOnlyDifferences)
{
    AsciiString const lower("button_ok");
    AsciiString const mixed("Button_OK");
    EXPECT_FALSE(lower.Equals(mixed));
    EXPECT_TRUE(lower.EqualsI(mixed));
    EXPECT_EQ(0, lower.CompareI(mixed));
    EXPECT_EQ(lower.Hash(), mixed.Hash());
    EXPECT_NE(0, lower.CompareI(AsciiString("button_om")));
}

TEST(AsciiString, HashCompareTreatsEqualHashesAsOneKey)
{
    std::map<AsciiString, int, AsciiString::HashCompare> map;
    map[AsciiString("Uniform")] = 1;
    map[AsciiString("UNIFORM")] = 2;
    // The second assignment finds the first key and changes its value to 2; the stored key remains
    // "Uniform". This comparison suits only keys whose case does not matter.
    EXPECT_EQ(1u, map.size());
    std::unordered_set<AsciiString> set{AsciiString("a"), AsciiString("A"), AsciiString("a")};
    // The default set compares the text as well, so "a" and "A" stay separate despite equal
    // hashes, and only the repeated "a" is dropped.
    EXPECT_EQ(2u, set.size());
}

TEST(AsciiString, PrefixAndSuffixTests)
{
    AsciiString const s("Textures/Button.PNG");
    EXPECT_TRUE(s.BeginsWith("Textures", 8));
    EXPECT_FALSE(s.BeginsWith("textures", 8));
    EXPECT_TRUE(s.BeginsWithI("TEXTURES/", 9));
    EXPECT_TRUE(s.EndsWith(".PNG", 4));
    EXPECT_FALSE(s.EndsWith(".png", 4));
    EXPECT_TRUE(s.EndsWithI(".png", 4));
    EXPECT_FALSE(s.EndsWithI("x.png", 5));
    // A prefix or suffix longer than the text fails before any comparison could run outside it.
    EXPECT_FALSE(AsciiString("ab").BeginsWith("abc", 3));
    EXPECT_FALSE(AsciiString("ab").EndsWithI("zab", 3));
    // An empty suffix matches even with a null pointer, whereas null with a length of 2 fails in
    // the last check.
    EXPECT_TRUE(s.EndsWithI(nullptr, 0));
    EXPECT_TRUE(s.EndsWithI(s._GetPtr() + 15, 4));
    // A zero in the prefix ends the comparison, which then fails unless both end.
    EXPECT_FALSE(s.BeginsWithI("Tex\0", 5));
    // Both sides reach a zero at the same place, so the differing 'c' and 'd' after it are not
    // compared.
    EXPECT_TRUE(AsciiString("ab\0c", 4).BeginsWithI("AB\0d", 4));
    EXPECT_FALSE(s.BeginsWith(nullptr, 2));
}

TEST(AsciiString, IndexOfAndLastIndexOf)
{
    AsciiString const path("a/b/c.txt");
    EXPECT_EQ(1, path.IndexOf('/'));
    EXPECT_EQ(3, path.LastIndexOf('/'));
    EXPECT_EQ(-1, path.IndexOf('#'));
    EXPECT_EQ(-1, path.LastIndexOf('#'));
    EXPECT_EQ(-1, AsciiString::EmptyString.IndexOf('a'));
    // The search stops at the first zero byte although the stored length is 5.
    EXPECT_EQ(-1, AsciiString("ab\0cd", 5).IndexOf('c'));
}

TEST(AsciiString, SubstringClipsTheEndIndex)
{
    struct Case
    {
        unsigned int start;
        unsigned int end;
        char const* expected;
    };
    // The end index is exclusive and is clipped to the length, so {1, 99} acts as {1, 3} and gives
    // "bc". The largest unsigned value therefore means up to the end. A start at or beyond the end
    // gives an empty string.
    Case const cases[] = {
        {2, 1, ""}, {5, 9, ""}, {1, 99, "bc"}, {0, 3, "abc"}, {1, 2, "b"}, {0, 0xFFFFFFFFu, "abc"}, {3, 3, ""},
    };
    AsciiString const abc("abc");
    for (Case const& c : cases)
        EXPECT_STREQ(c.expected, abc.Substring(c.start, c.end)._GetPtr()) << c.start << ".." << c.end;
}

TEST(AsciiString, CaseCopiesTouchAsciiLettersOnly)
{
    // The bytes from 0x80 up are parts of multi-byte characters and must pass through unchanged,
    // or the UTF-8 would break. The "t" between them still changes case.
    AsciiString const mixed("Red_\xC3\x89t\xC3\xA9 9z");
    EXPECT_STREQ("red_\xC3\x89t\xC3\xA9 9z", mixed.ToLowercase()._GetPtr());
    EXPECT_STREQ("RED_\xC3\x89T\xC3\xA9 9Z", mixed.ToUppercase()._GetPtr());
    EXPECT_STREQ("Red_\xC3\x89t\xC3\xA9 9z", mixed._GetPtr());
    EXPECT_EQ(StringHash("RED", 3), AsciiString("red").ToUppercase().Hash());
}

TEST(AsciiString, ReplaceAllRehashes)
{
    AsciiString const s("a\\b\\c");
    AsciiString const replaced = s.ReplaceAll('\\', '/');
    EXPECT_STREQ("a/b/c", replaced._GetPtr());
    // The result starts as different text, so it must not carry over the hash of the source.
    EXPECT_EQ(StringHash("a/b/c", 5), replaced.Hash());
}

TEST(AsciiString, TrimRemovesOnlySpaceTabLineFeedAndReturn)
{
    EXPECT_STREQ("", AsciiString(" \t\r\n  ").Trim()._GetPtr());
    EXPECT_TRUE(AsciiString(" \t\r\n  ").Trim().IsEmpty());
    // A vertical tab is not trimmed, so it also protects the space behind it.
    EXPECT_STREQ("\va b\v", AsciiString("\t \va b\v\n").Trim()._GetPtr());
    EXPECT_STREQ("x", AsciiString("x").Trim()._GetPtr());
    EXPECT_STREQ("", AsciiString::EmptyString.Trim()._GetPtr());
}

TEST(AsciiString, JustifyPadsOrCuts)
{
    struct Case
    {
        char const* text;
        unsigned int width;
        AsciiString::JustifyStyle style;
        char const* expected;
    };
    // Cutting keeps the end that the style aligns to: right keeps "def", left keeps "abc". The
    // value 7 is not a named style, and the result is padded as for left.
    Case const cases[] = {
        {"abcdef", 3, AsciiString::JUSTIFYSTYLE_RIGHT, "def"},
        {"abcdef", 3, AsciiString::JUSTIFYSTYLE_LEFT, "abc"},
        {"ab", 5, AsciiString::JUSTIFYSTYLE_LEFT, "ab   "},
        {"ab", 5, AsciiString::JUSTIFYSTYLE_RIGHT, "   ab"},
        {"ab", 0, AsciiString::JUSTIFYSTYLE_RIGHT, ""},
        {"abc", 3, AsciiString::JUSTIFYSTYLE_LEFT, "abc"},
        {"ab", 4, static_cast<AsciiString::JustifyStyle>(7), "ab  "},
    };
    for (Case const& c : cases)
        EXPECT_STREQ(c.expected, AsciiString(c.text).Justify(c.width, c.style)._GetPtr()) << c.text << " " << c.width;
}

TEST(AsciiString, IndentStyles)
{
    struct Case
    {
        Vantle::IndentStyle::Type style;
        char const* expected;
    };
    // The text ends in a line feed, which opens an empty last line. Styles that indent later lines
    // therefore leave a prefix at the very end.
    Case const cases[] = {
        {Vantle::IndentStyle::INDENTSTYLE_ALL_LINES, "> a\n> b\n> "},
        {Vantle::IndentStyle::INDENTSTYLE_FIRST_LINE, "> a\nb\n"},
        {Vantle::IndentStyle::INDENTSTYLE_ALL_BUT_FIRST, "a\n> b\n> "},
        {Vantle::IndentStyle::INDENTSTYLE_NONE, "a\nb\n"},
    };
    AsciiString const text("a\nb\n");
    for (Case const& c : cases)
        EXPECT_STREQ(c.expected, text.Indent(AsciiString("> "), c.style)._GetPtr()) << c.style;
}

TEST(AsciiString, IndentDoesNotSplitLongLines)
{
    std::string const longLine = AsciiStringTestLocal::Repeat('L', 3000);
    AsciiString const text = AsciiStringTestLocal::Make(longLine + "\nx");
    AsciiString const indented = text.Indent(AsciiString("--"), Vantle::IndentStyle::INDENTSTYLE_ALL_LINES);
    // Only the real line feed starts a new line, so 3000 characters in a row get a single prefix.
    EXPECT_EQ("--" + longLine + "\n--x", AsciiStringTestLocal::Str(indented));
}

TEST(AsciiString, ToNumberReadsDecimalHexAndOctal)
{
    struct Case
    {
        char const* text;
        int expected;
    };
    // The prefix chooses the base, so "010" is octal and gives 8. Reading stops at the first
    // character that is no digit, and values out of range are held at the int limits. The lowest
    // int is written as a subtraction because 2147483648 does not fit in an int.
    Case const cases[] = {
        {"42abc", 42}, {"-17", -17}, {"0x1F", 31}, {"010", 8}, {"abc", 0}, {"", 0}, {"  +5", 5},
        {"99999999999999999999", 2147483647}, {"-99999999999999999999", -2147483647 - 1},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.expected, AsciiString::ToNumber(AsciiString(c.text))) << c.text;
}
