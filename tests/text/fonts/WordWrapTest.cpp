/*
 * Checks where a line of UTF-8 text may be broken and which code points may not start or end a
 * line. BreakAt turns a byte offset into an iterator position and asks WordWrap about it; the case
 * table and the option tests go through it. The rules also depend on the global g_uOption, so the
 * test that changes it puts the old value back for the tests that expect the defaults.
 */
#include "text/fonts/WordWrap.h"

#include "core/text/Utf8StringProxy.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

using namespace Vantle;

namespace WordWrapTestLocal
{

// Whether a line may begin at the byte offset of the UTF-8 text.
bool BreakAt(char const* text, size_t offset)
{
    Utf8StringProxy const proxy(text);
    Utf8StringIterator start;
    start._Init(proxy);
    Utf8StringIterator position = start;
    // Moves by whole code points and stops at the terminator, so an offset past the end of the
    // text cannot carry the iterator beyond it.
    while (position.GetPosition() < text + offset && position.GetCodePoint() != 0)
    {
        position.Advance(1);
    }
    return WordWrap::CanBreakLineAt(position, start);
}

struct BreakCase
{
    char const* name;
    char const* text;
    // In bytes, not characters: 3 is the second character of a text of ideographs.
    size_t offset;
    bool allowed;
};

// A break falls before a blank and not after it, so "ab cd" allows offset 2 and refuses 3.
const BreakCase kBreakCases[] = {
    {"start of text", "abc", 0, false},
    {"before a space", "ab cd", 2, true},
    {"after a space inside latin", "ab cd", 3, false},
    {"inside a word", "abcd", 2, false},
    {"after a hyphen", "ab-cd", 3, true},
    {"before a space followed by a closing bracket", "ab )", 2, false},
    {"after an opening quote", "a \"bc", 3, false},
    {"before a closing quote", "ab\" c", 2, false},
    // Ideographs (each three bytes).
    {"between two ideographs", "\xE6\x97\xA5\xE6\x9C\xAC", 3, true},
    {"before an ideographic full stop", "\xE6\x97\xA5\xE3\x80\x82", 3, false},
    {"after a left corner bracket", "\xE3\x80\x8C\xE6\x97\xA5", 3, false},
    // Hangul syllables break only at blanks with the default options.
    {"between hangul syllables", "\xED\x95\x9C\xEA\xB5\xAD", 3, false},
    {"before a space between hangul", "\xED\x95\x9C \xEA\xB5\xAD", 3, true},
};

class WordWrapBreakTest : public ::testing::TestWithParam<BreakCase>
{
};

TEST_P(WordWrapBreakTest, FollowsTheBreakRules)
{
    BreakCase const& c = GetParam();
    EXPECT_EQ(c.allowed, BreakAt(c.text, c.offset)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, WordWrapBreakTest, ::testing::ValuesIn(kBreakCases),
                         [](::testing::TestParamInfo<BreakCase> const& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                             {
                                 // GoogleTest accepts only letters, digits and underscores in
                                 // these names. The cast is needed because isalnum is undefined
                                 // for negative char values.
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

TEST(WordWrapTest, LineTableHoldsTheListedCharactersOnly)
{
    int cannotStart = 0;
    int cannotEnd = 0;
    // Counting over the whole 16-bit range also catches a character added by mistake, which spot
    // checks would miss.
    for (u32 code = 0; code < 0x10000; ++code)
    {
        cannotStart += WordWrap::CannotStartLine(code) ? 1 : 0;
        cannotEnd += WordWrap::CannotEndLine(code) ? 1 : 0;
    }
    EXPECT_EQ(114, cannotStart);
    EXPECT_EQ(36, cannotEnd);
    for (u32 both : {0x27u, 0x2Fu, 0xB7u, 0xFFE0u})
    {
        EXPECT_TRUE(WordWrap::CannotStartLine(both) && WordWrap::CannotEndLine(both)) << both;
    }
}

TEST(WordWrapTest, TableAppliesOnlyWithItsOptionBit)
{
    // The checks below are EXPECTs, which do not end the test when they fail, so the restoring
    // line is still reached.
    u32 const saved = WordWrap::g_uOption;
    WordWrap::g_uOption = 4;
    // Option 4 leaves bit 1 off, and the line table is then ignored: a line may even begin with
    // the ideographic full stop.
    EXPECT_FALSE(WordWrap::CannotStartLine(0x3002));
    EXPECT_TRUE(BreakAt("\xE6\x97\xA5\xE3\x80\x82", 3));
    WordWrap::g_uOption = 1;
    // Without bit 4 Hangul counts as ideographic and breaks anywhere.
    EXPECT_TRUE(BreakAt("\xED\x95\x9C\xEA\xB5\xAD", 3));
    WordWrap::g_uOption = saved;
}

TEST(WordWrapTest, IteratorsOnAnEmptyOrCutTextDoNotReadPastIt)
{
    EXPECT_FALSE(BreakAt("", 0));
    // A three-byte sequence cut short by the terminator.
    EXPECT_FALSE(BreakAt("a\xE6\x97", 1));
}

} // namespace WordWrapTestLocal
