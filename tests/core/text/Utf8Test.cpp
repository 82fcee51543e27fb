/*
 * These tests cover decoding and encoding single code points, simple case mapping, and the proxy
 * and iterator that walk UTF-8 text. Decoding moves a caller's cursor, so both the value and the
 * distance moved are checked. Zero stands for the end of the text and 0xFFFD for a malformed
 * sequence, and the proxy's count and the iterator's stop follow that same split. The old five-
 * and six-byte forms are accepted in both directions.
 */
#include "core/text/Utf8.h"
#include "core/text/Utf8StringProxy.h"

#include <gtest/gtest.h>

#include <string>

namespace Utf8TestLocal
{
// One input with the value it decodes to and the number of bytes the cursor must move.
struct DecodeCase
{
    char const* bytes;
    u32 expected;
    int consumed;
};
} // namespace Utf8TestLocal

TEST(Utf8Decode, SequencesAndCursorMoves)
{
    // For a two-byte form the low five and six bits are joined: C3 A9 gives 3 * 64 + 41 = 233, or
    // 0xE9. A byte that is no continuation is not consumed, so decoding can resume on it. An
    // overlong form is consumed whole and gives one replacement.
    Utf8TestLocal::DecodeCase const cases[] = {
        {"", 0, 0},
        {"A", 0x41, 1},
        {"\xC3\xA9", 0xE9, 2},
        {"\xC3" "A", 0xFFFD, 1},                 // bad continuation: cursor on the A
        {"\xC3", 0, 1},                          // cut short by the terminator: on the zero
        {"\xE2\x82", 0, 2},
        {"\xE0\x80\x80", 0xFFFD, 3},             // overlong three-byte form
        {"\xC0\x80", 0xFFFD, 2},                 // overlong two-byte zero
        {"\xED\xA0\x80", 0xFFFD, 3},             // surrogate
        {"\xEF\xBF\xBE", 0xFFFD, 3},             // U+FFFE
        {"\xEF\xBF\xBF", 0xFFFD, 3},             // U+FFFF
        {"\xE2\x82\xAC", 0x20AC, 3},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\xF0\x8F\xBF\xBF", 0xFFFD, 4},         // overlong four-byte form
        {"\xF4\x90\x80\x80", 0x110000, 4},       // above U+10FFFF, returned as it is
        {"\xF8\x88\x80\x80\x80", 0x200000, 5},
        {"\xF8\x87\xBF\xBF\xBF", 0xFFFD, 5},
        {"\xFC\x84\x80\x80\x80\x80", 0x4000000, 6},
        {"\xFC\x83\xBF\xBF\xBF\xBF", 0xFFFD, 6},
        {"\x80", 0xFFFD, 1},                     // lone continuation byte
        {"\xFE", 0xFFFD, 1},
        {"\xFF" "a", 0xFFFD, 1},
    };
    for (Utf8TestLocal::DecodeCase const& c : cases)
    {
        char const* cursor = c.bytes;
        EXPECT_EQ(c.expected, Vantle::utf8::decode_next_unicode_character(&cursor)) << std::string(c.bytes);
        EXPECT_EQ(c.consumed, cursor - c.bytes) << std::string(c.bytes);
    }
}

TEST(Utf8Decode, NullCursorGivesZero)
{
    // Both the cursor's address and the cursor itself may be null.
    EXPECT_EQ(0u, Vantle::utf8::decode_next_unicode_character(nullptr));
    char const* nothing = nullptr;
    EXPECT_EQ(0u, Vantle::utf8::decode_next_unicode_character(&nothing));
}

TEST(Utf8Encode, WritesOneToSixBytesAndRoundTrips)
{
    struct Case
    {
        u32 codePoint;
        char const* expected;
    };
    Case const cases[] = {
        {0x41, "A"},
        {0xE9, "\xC3\xA9"},
        {0x20AC, "\xE2\x82\xAC"},
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0x200000, "\xF8\x88\x80\x80\x80"},
        {0x7FFFFFFF, "\xFD\xBF\xBF\xBF\xBF\xBF"},
    };
    for (Case const& c : cases)
    {
        char buffer[16] = {};
        // Starting at 2 shows that the encoder writes at the given position and moves it on. For
        // 0x20AC it goes from 2 to 5.
        i32 position = 2;
        Vantle::utf8::encode_unicode_character(buffer, position, c.codePoint);
        std::string const written(buffer + 2, static_cast<size_t>(position - 2));
        EXPECT_EQ(std::string(c.expected), written) << c.codePoint;
        char const* cursor = buffer + 2;
        EXPECT_EQ(c.codePoint, Vantle::utf8::decode_next_unicode_character(&cursor));
    }
}

// The six-byte form holds 1 + 5 * 6 = 31 bits, so a value with bit 31 set has no encoding and
// leaves buffer and position alone.
TEST(Utf8Encode, BitThirtyOneWritesNothing)
{
    char buffer[8] = {'x'};
    i32 position = 0;
    Vantle::utf8::encode_unicode_character(buffer, position, 0x80000000u);
    EXPECT_EQ(0, position);
    EXPECT_EQ('x', buffer[0]);
}

TEST(UnicodeCase, SimpleMappingsOnly)
{
    EXPECT_EQ(0x41u, utf::to_upper(0x61));
    // The sharp s has no single upper-case code point in the simple mapping and maps to itself. It
    // still counts as lower case below, so is_lower cannot be replaced by comparing a character
    // with its upper-case form.
    EXPECT_EQ(0xDFu, utf::to_upper(0xDF));
    EXPECT_EQ(0x1C4u, utf::to_upper(0x1C6));
    EXPECT_EQ(0x410u, utf::to_upper(0x430));
    EXPECT_EQ(0x31u, utf::to_upper(0x31));
    EXPECT_EQ(0x80000000u, utf::to_upper(0x80000000u));
    EXPECT_TRUE(utf::is_lower(0x61));
    EXPECT_TRUE(utf::is_lower(0xDF));
    EXPECT_FALSE(utf::is_lower(0x41));
    // 0x1C5 is the title-case form between 0x1C4 and 0x1C6, and so is not lower case.
    EXPECT_FALSE(utf::is_lower(0x1C5));
    EXPECT_FALSE(utf::is_lower(0x7FFFFFFF));
}

TEST(Utf8StringProxy, CountsCodePointsAndBytes)
{
    Vantle::Utf8StringProxy const proxy("a\xC3\xA9\xE2\x82\xAC!");
    // The characters take 1, 2, 3 and 1 bytes, which makes four code points in seven bytes.
    EXPECT_EQ(4u, proxy.GetLength());
    EXPECT_EQ(7u, proxy.GetByteLength());
    Vantle::Utf8StringProxy const empty(nullptr);
    EXPECT_EQ(0u, empty.GetLength());
    EXPECT_EQ(nullptr, empty.GetText());
    // Invalid bytes count as one replacement each; a cut-short tail is not counted.
    EXPECT_EQ(3u, Vantle::Utf8StringProxy("\xFF" "a\x80" "\xE2\x82").GetLength());
}

TEST(Utf8StringProxy, CopiesShareTheText)
{
    char const* text = "abc";
    Vantle::Utf8StringProxy proxy(text);
    Vantle::Utf8StringProxy copy(proxy);
    // The same address comes back, so a proxy does not own its text; the text must outlive every
    // proxy on it.
    EXPECT_EQ(text, copy.GetText());
    copy = "\xC3\xA9";
    EXPECT_EQ(1u, copy.GetLength());
    // Giving the copy a new text leaves the first proxy on the old one.
    EXPECT_EQ(3u, proxy.GetLength());
}

TEST(Utf8StringIterator, WalksCodePointsAndStopsAtTheEnd)
{
    char const* text = "a\xC3\xA9z";
    Vantle::Utf8StringProxy const proxy(text);
    Vantle::Utf8StringIterator it;
    it._Init(proxy);
    // After _Init the first character is already current, with no Advance needed.
    EXPECT_EQ(u32('a'), it.GetCodePoint());
    EXPECT_EQ(text, it.GetPosition());
    it.Advance(1);
    EXPECT_EQ(0xE9u, it.GetCodePoint());
    // The current character covers bytes 1 and 2, so the next one starts at byte 3.
    EXPECT_EQ(text + 3, it.GetNextPosition());
    // Zero and negative steps do nothing; the iterator only goes forward.
    it.Advance(0);
    it.Advance(-3);
    EXPECT_EQ(0xE9u, it.GetCodePoint());
    it.Advance(5);
    EXPECT_EQ(0u, it.GetCodePoint());
    // Five steps are more than are left, so the iterator stops on the terminator, and a further
    // step keeps it there.
    EXPECT_EQ(text + 4, it.GetPosition());
    it.Advance(1);
    EXPECT_EQ(text + 4, it.GetPosition());
}

TEST(Utf8StringIterator, EmptyAndTruncatedTextsNeverRunPastTheEnd)
{
    Vantle::Utf8StringIterator it;
    it._Init(Vantle::Utf8StringProxy(""));
    EXPECT_EQ(0u, it.GetCodePoint());
    it.Advance(3);
    EXPECT_EQ(0u, it.GetCodePoint());
    Vantle::Utf8StringIterator noText;
    noText._Init(Vantle::Utf8StringProxy(nullptr));
    noText.Advance(2);
    // With no text at all the position stays null and is not moved.
    EXPECT_EQ(nullptr, noText.GetPosition());
    char const* cut = "a\xE2\x82";
    Vantle::Utf8StringIterator truncated;
    truncated._Init(Vantle::Utf8StringProxy(cut));
    truncated.Advance(10);
    EXPECT_EQ(0u, truncated.GetCodePoint());
    // The cut-short sequence decodes to zero like the end of the text, and the position rests on
    // the terminator behind it.
    EXPECT_EQ(cut + 3, truncated.GetPosition());
}
