/*
 * These tests fix the edge behaviour of the C-style string helpers: path joining, comparison,
 * bounded printing, hex digits and a few small wrappers. Most of them run a table of cases through
 * one function and compare exact results. Null, empty and too-small inputs get as much attention
 * as ordinary ones, since callers see a defined result for them.
 */
#include "core/text/AsciiString.h"
#include "core/text/StringFunctions.h"

#include <gtest/gtest.h>

#include <string>

namespace StringFunctionsTestLocal
{
// The size passed on must not exceed the 256 bytes of the local buffer. It must not be zero
// either, because nothing would then be written and the returned string needs a terminator.
std::string Combine(char const* first, char const* second, unsigned long size = 256)
{
    char buffer[256];
    // With no zero byte in the buffer beforehand, the terminator has to come from the call under
    // test.
    std::fill(buffer, buffer + sizeof(buffer), '#');
    CombineFilePathsSized(first, second, buffer, size);
    return buffer;
}
} // namespace StringFunctionsTestLocal

TEST(CombineFilePathsSized, JoinsElementsWithSingleSlashes)
{
    using StringFunctionsTestLocal::Combine;
    struct Case
    {
        char const* first;
        char const* second;
        char const* expected;
    };
    // Backslashes become slashes, runs of separators shrink to one and a trailing one is dropped.
    // Dot and dot-dot elements are kept as they are, not resolved. Only a forward slash at the
    // start of the first path makes the result absolute: \win gives win/a, and a leading slash in
    // the second path is lost.
    Case const cases[] = {
        {"data", "", "data"},
        {"", "/file/", "file"},
        {"a\\\\b//", "\\c/d.txt", "a/b/c/d.txt"},
        {"a/./b", "../c", "a/./b/../c"},
        {"", "", ""},
        {nullptr, "x", "x"},
        {"x", nullptr, "x"},
        // An absolute root stays absolute.
        {"/home/user/save", "profile.dat", "/home/user/save/profile.dat"},
        {"//root", "", "/root"},
        {"/", "", "/"},
        {"/", "a", "/a"},
        {"\\win", "a", "win/a"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.expected, Combine(c.first, c.second))
            << (c.first ? c.first : "(null)") << " + " << (c.second ? c.second : "(null)");
}

TEST(CombineFilePathsSized, OverflowGivesTheEmptyString)
{
    using StringFunctionsTestLocal::Combine;
    // "ab/cd" needs 6 bytes; each element also needs room for a separator.
    EXPECT_EQ("ab/cd", Combine("ab", "cd", 6));
    // Five characters and the terminator need 6 bytes, and a result that does not fit is emptied,
    // not cut short.
    EXPECT_EQ("", Combine("ab", "cd", 5));
    // The text and its terminator would fit in 4 bytes, but the separator is counted as well: 3 +
    // 1 + 1 = 5.
    EXPECT_EQ("", Combine("abc", "", 4));
    EXPECT_EQ("abc", Combine("abc", "", 5));
    EXPECT_EQ("/ab", Combine("/ab", "", 5));
    // The root slash counts too, so this needs 1 + 2 + 1 + 1 = 5 bytes.
    EXPECT_EQ("", Combine("/ab", "", 4));
    // With size zero not even the terminator may be written.
    char untouched = 'u';
    CombineFilePathsSized("a", "b", &untouched, 0);
    EXPECT_EQ('u', untouched);
}

TEST(OS_strcmp, SignedBytesAndAsciiFolding)
{
    struct Case
    {
        char const* left;
        char const* right;
        int exact;
        int folded;
    };
    // Results are exactly -1, 0 or 1. Bytes compare as signed, so \xE9 is negative and sorts
    // before the terminator, which puts the longer text first. The bracket lies between the upper
    // and lower case letters: it is above A as it stands but below it once A is folded, which
    // shows that folding goes to lower case.
    Case const cases[] = {
        {"abc", "abc", 0, 0},    {"abc", "abd", -1, -1}, {"abd", "abc", 1, 1},  {"ab", "abc", -1, -1},
        {"abc", "ab", 1, 1},     {"ABC", "abc", -1, 0},  {"a\xE9", "a", -1, -1},  {"a\xE9", "az", -1, -1},
        {"[", "a", -1, -1},      {"[", "A", 1, -1},       {"", "", 0, 0},
    };
    for (Case const& c : cases)
    {
        EXPECT_EQ(c.exact, OS_strcmp(c.left, c.right)) << c.left << " / " << c.right;
        EXPECT_EQ(c.folded, OS_stricmp(c.left, c.right)) << c.left << " / " << c.right;
    }
    // Null compares like an empty text.
    EXPECT_EQ(0, OS_strcmp(nullptr, ""));
    EXPECT_EQ(-1, OS_stricmp(nullptr, "a"));
}

TEST(OS_SPrintf, BoundedAndTerminated)
{
    char buffer[6];
    // The return value is the full length, 11 for value-12345, even though only five characters
    // and a terminator fit.
    EXPECT_EQ(11, OS_SPrintf(buffer, sizeof(buffer), "%s-%d", "value", 12345));
    EXPECT_STREQ("value", buffer);
    // A null buffer only measures, whatever size is given.
    EXPECT_EQ(3, OS_SPrintf(nullptr, 10, "%d", 123));
    // With size zero the old content stays, as the next check shows.
    EXPECT_EQ(2, OS_SPrintf(buffer, 0, "%d", 12));
    EXPECT_STREQ("value", buffer);
}

TEST(StringFunctions, HexDigitValueReadsBothCasesAndRefusesTheNeighbours)
{
    struct Case
    {
        char c;
        int value;
    };
    // The characters either side of each digit range are the ones an off-by-one would let in.
    const Case cases[] = {{'0', 0}, {'9', 9}, {'a', 10}, {'f', 15}, {'A', 10}, {'F', 15}, {'/', -1},
                          {':', -1}, {'`', -1}, {'g', -1}, {'@', -1}, {'G', -1}, {'\0', -1}, {'\xff', -1}};
    for (const Case& c : cases)
    {
        // The cast makes \xff print as 255 in a failure message and not as a negative number.
        EXPECT_EQ(c.value, HexDigitValue(c.c)) << "character " << int(static_cast<unsigned char>(c.c));
    }
}

TEST(StringFunctions, SmallHelpers)
{
    EXPECT_TRUE(QMisDigit('0'));
    EXPECT_TRUE(QMisDigit('9'));
    EXPECT_FALSE(QMisDigit('a'));
    EXPECT_FALSE(QMisDigit('/'));
    EXPECT_EQ(5u, OS_strlen("hello"));
    EXPECT_EQ(0u, OS_strlen(nullptr));
    char copy[8];
    EXPECT_EQ(copy, OS_strcpy(copy, "abc"));
    EXPECT_STREQ("abc", copy);
    Vantle::AsciiString const text("engine");
    // This compares addresses: the helper hands out the string's own storage, not a copy.
    EXPECT_EQ(text._GetPtr(), Vantle::StringFunctions::GetCStr(text));
    EXPECT_EQ(6u, Vantle::StringFunctions::GetStrLen(text));
    // These two calls have no result to compare; they only have to return, also for null.
    OS_PutString("ignored");
    OS_PutString(nullptr);
}
