/*
 * Checks the path helpers with tables of inputs and expected results: normalising, taking the
 * parent, locating name and extension, splitting into tokens and joining tokens again. Each loop
 * prints the input on a mismatch, so the failing row can be told from the others. Both slash kinds
 * count as separators on input, while the joined results use the forward slash.
 */
#include "core/io/PathFunctions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace PathFunctionsTestLocal
{
// Builds a std::string so that results compare by content; this needs a valid, terminated pointer
// for empty text too.
std::string Text(Vantle::AsciiString const& text)
{
    return text._GetPtr();
}

struct PathCase
{
    char const* input;
    char const* expected;
};
}  // namespace PathFunctionsTestLocal

TEST(PathFunctions, NormalizeFoldsDotsAndSeparators)
{
    // A parent step removes the element before it, or is kept when none is left: in a/b/../../..
    // the first two cancel b and a, and the third remains. A leading separator is dropped.
    PathFunctionsTestLocal::PathCase const cases[] = {
        {"a/./b/../c", "a/c"},
        {"../../x", "../../x"},
        {"/a//b\\c", "a/b/c"},
        {"a/b/../../..", ".."},
        {"a\\..\\..\\b", "../b"},
        {".", ""},
        {"", ""},
    };
    for (auto const& testCase : cases)
        EXPECT_EQ(PathFunctionsTestLocal::Text(Vantle::PathNormalize(testCase.input)), testCase.expected)
            << testCase.input;
}

TEST(PathFunctions, ParentDropsTheLastElement)
{
    // A trailing separator adds no element, so dir/ has the single element dir and its parent is
    // empty.
    PathFunctionsTestLocal::PathCase const cases[] = {
        {"a/b/c", "a/b"},
        {"name", ""},
        {"/root\\dir/file.txt", "root/dir"},
        {"dir/", ""},
        {"", ""},
    };
    for (auto const& testCase : cases)
        EXPECT_EQ(PathFunctionsTestLocal::Text(Vantle::PathGetParent(testCase.input)), testCase.expected)
            << testCase.input;
}

TEST(PathFunctions, ElementsFindNameAndExtension)
{
    struct ElementsCase
    {
        char const* path;
        u32 nameStart;
        u32 extensionStart;
    };
    // The extension starts at the last dot of the name, index 12 in dir/name.tar.gz. Without one
    // it equals the path length, as in dir.d/name, where the folder's dot does not count.
    ElementsCase const cases[] = {
        {"dir/name.tar.gz", 4, 12},
        {"dir.d/name", 6, 10},
        {"a\\b\\c.png", 4, 5},
        {"plain", 0, 5},
        {"file.txt", 0, 4},
        {"dir/", 4, 4},
        {"", 0, 0},
    };
    for (auto const& testCase : cases)
    {
        Vantle::PathElements const elements = Vantle::PathGetElements(testCase.path);
        EXPECT_EQ(elements.m_fileNameStart, testCase.nameStart) << testCase.path;
        EXPECT_EQ(elements.m_extensionStart, testCase.extensionStart) << testCase.path;
        EXPECT_STREQ(elements.m_path._GetPtr(), testCase.path);
    }
}

TEST(PathFunctions, TokenizeDropsOrKeepsEmptyTokens)
{
    Vantle::AsciiString const separators[2] = {Vantle::AsciiString("\\"), Vantle::AsciiString("/")};
    struct TokenizeCase
    {
        char const* text;
        bool keepEmpty;
        char const* joined;  // tokens joined with '|'
        size_t count;
    };
    // The two rows with empty text join to the same string, so only the count tells one empty
    // token from none.
    TokenizeCase const cases[] = {
        {"a//b", false, "a|b", 2},
        {"a//b", true, "a||b", 3},
        {"a/b/", true, "a|b|", 3},
        {"a/b/", false, "a|b", 2},
        {"", true, "", 1},
        {"", false, "", 0},
        {"\\x/y", false, "x|y", 2},
    };
    for (auto const& testCase : cases)
    {
        auto const tokens = Vantle::Tokenize(testCase.text, separators, 2, testCase.keepEmpty);
        std::string joined;
        for (size_t i = 0; i < tokens.size(); ++i)
            joined += (i ? "|" : "") + PathFunctionsTestLocal::Text(tokens[i]);
        EXPECT_EQ(tokens.size(), testCase.count) << testCase.text;
        EXPECT_EQ(joined, testCase.joined) << testCase.text;
    }
}

TEST(PathFunctions, TokenizeTriesMultiCharacterDelimitersInOrder)
{
    // The empty delimiter must match nothing. With a single colon ahead of the double one, a::b:c
    // would yield an extra empty token after a.
    Vantle::AsciiString const delimiters[3] = {Vantle::AsciiString(""), Vantle::AsciiString("::"),
                                               Vantle::AsciiString(":")};
    auto const tokens = Vantle::Tokenize("a::b:c", delimiters, 3, true);
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(PathFunctionsTestLocal::Text(tokens[0]), "a");
    EXPECT_EQ(PathFunctionsTestLocal::Text(tokens[1]), "b");
    EXPECT_EQ(PathFunctionsTestLocal::Text(tokens[2]), "c");
}

TEST(PathFunctions, PathFromTokensClipsTheRange)
{
    std::vector<Vantle::AsciiString> const tokens = {"a", "b", "c"};
    // A range reaching past the third token stops there, and one starting past it gives empty
    // text.
    EXPECT_EQ(PathFunctionsTestLocal::Text(Vantle::PathFromTokens(tokens, 1, 5)), "b/c");
    EXPECT_EQ(PathFunctionsTestLocal::Text(Vantle::PathFromTokens(tokens, 0, 2)), "a/b");
    EXPECT_EQ(PathFunctionsTestLocal::Text(Vantle::PathFromTokens(tokens, 3, 1)), "");
    EXPECT_EQ(PathFunctionsTestLocal::Text(Vantle::PathFromTokens(tokens, 0, 0)), "");
}
