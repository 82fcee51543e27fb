/*
 * Checks the helpers that take shader source apart: one reads lines through a moving cursor, one
 * splits a line into words, one cuts the array part off a name.
 */
#include "renderer/shaders/ShaderSourceText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

TEST(ShaderSourceTextTest, GetNextLineStopsAtLineBreaksAndKeepsCarriageReturns)
{
    std::string text = "first\r\n\nlast";
    char* cursor = text.data();
    std::string line;
    EXPECT_TRUE(Vantle::GetNextLine(&cursor, line));
    EXPECT_EQ(line, "first\r");
    EXPECT_TRUE(Vantle::GetNextLine(&cursor, line));
    EXPECT_EQ(line, "");
    // The result tells whether a line break ended the line, not whether text was read: "last" ends
    // at the terminator, so the call returns false yet fills the line.
    EXPECT_FALSE(Vantle::GetNextLine(&cursor, line));
    EXPECT_EQ(line, "last");
    EXPECT_EQ(*cursor, '\0');
    EXPECT_FALSE(Vantle::GetNextLine(&cursor, line));
    EXPECT_EQ(line, "");
}

TEST(ShaderSourceTextTest, TokenizeSplitsAtBlankRunsAndOptionallyAtBrackets)
{
    struct Case
    {
        const char* text;
        bool keepBrackets;
        std::vector<std::string> tokens;
    };
    // Without keepBrackets, '[' separates words like a blank and is dropped, while ']' stays in
    // its word, as in "40];".
    const Case cases[] = {
        {"uniform  mediump\tvec4 bones[40];", true, {"uniform", "mediump", "vec4", "bones[40];"}},
        {"uniform  mediump\tvec4 bones[40];", false, {"uniform", "mediump", "vec4", "bones", "40];"}},
        {"  \t ", true, {}},
        {"[[a", false, {"a"}},
        {"", false, {}},
    };
    for (const Case& testCase : cases)
    {
        EXPECT_EQ(Vantle::Tokenize(testCase.text, testCase.keepBrackets), testCase.tokens) << testCase.text;
    }
}

TEST(ShaderSourceTextTest, TrimOffArrayCutsAtTheFirstBracket)
{
    std::string name = "bones[40][2]";
    Vantle::TrimOffArray(name);
    EXPECT_EQ(name, "bones");
    std::string plain = "tint";
    Vantle::TrimOffArray(plain);
    EXPECT_EQ(plain, "tint");
}

} // namespace
