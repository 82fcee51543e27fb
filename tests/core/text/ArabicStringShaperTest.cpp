/*
 * Checks the conversion of UTF-8 text from logical order to the visual, left-to-right order used
 * for drawing, with Arabic letters swapped for their presentation forms. Each test passes a char
 * pointer by address to the shared shaper, which frees the old buffer and stores a new one. The
 * result is decoded to code points, so positions can be compared without counting bytes.
 */
#include "core/text/ArabicStringShaper.h"

#include "core/text/Utf8.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace ArabicStringShaperTestLocal
{
// Arabic letters beh, alef, lam (logical order) and the Latin word "abc".
const char kBeh[] = "\xD8\xA8";
const char kAlef[] = "\xD8\xA7";
const char kLam[] = "\xD9\x84";

std::vector<u32> Decode(char const* text)
{
    std::vector<u32> codePoints;
    char const* cursor = text;
    // The terminator decodes to 0 and ends the loop; the decoder itself moves the cursor forward.
    while (u32 codePoint = Vantle::utf8::decode_next_unicode_character(&cursor))
        codePoints.push_back(codePoint);
    return codePoints;
}

bool IsArabic(u32 codePoint)
{
    // Accepts the basic letters as well as the presentation forms, so it shows where a letter
    // landed but not that it was shaped. The second range is coarse and also covers blocks lying
    // between the two groups of forms.
    return (codePoint >= 0x0600 && codePoint <= 0x06FF) || (codePoint >= 0xFB50 && codePoint <= 0xFEFF);
}

// Owns the shaper's output and releases it with free, since the buffer comes from malloc. A copy
// would free the same buffer twice.
struct Shaped
{
    char* text = nullptr;
    ~Shaped() { std::free(text); }
};
} // namespace ArabicStringShaperTestLocal

TEST(ArabicStringShaper, ReversesArabicButKeepsLatinWordOrder)
{
    using namespace ArabicStringShaperTestLocal;
    std::string const logical = std::string(kBeh) + kAlef + " abc " + kLam;
    Shaped shaped;
    Vantle::ArabicStringShaper::GetInstance().ShapeString(logical.c_str(), &shaped.text);
    ASSERT_NE(nullptr, shaped.text);
    std::vector<u32> const visual = Decode(shaped.text);
    // Three Arabic letters, three Latin letters and two spaces: every input character gives
    // exactly one output character here.
    ASSERT_EQ(8u, visual.size());
    // Visual order: lam, "abc", space, space, alef, beh.
    EXPECT_TRUE(IsArabic(visual[0]));
    EXPECT_EQ(u32('a'), visual[1]);
    EXPECT_EQ(u32('b'), visual[2]);
    EXPECT_EQ(u32('c'), visual[3]);
    EXPECT_EQ(u32(' '), visual[4]);
    EXPECT_EQ(u32(' '), visual[5]);
    EXPECT_TRUE(IsArabic(visual[6]));
    EXPECT_TRUE(IsArabic(visual[7]));
    // Letters are replaced by their presentation forms.
    EXPECT_GE(visual[7], 0xFE70u);
}

TEST(ArabicStringShaper, BracketAfterArabicLetterIsMirrored)
{
    using namespace ArabicStringShaperTestLocal;
    std::string const logical = std::string(kBeh) + "(";
    Shaped shaped;
    Vantle::ArabicStringShaper::GetInstance().ShapeString(logical.c_str(), &shaped.text);
    ASSERT_NE(nullptr, shaped.text);
    std::vector<u32> const visual = Decode(shaped.text);
    ASSERT_EQ(2u, visual.size());
    // The bracket follows the letter in logical order, so it lands on the left and must be flipped
    // to face the same way relative to the text.
    EXPECT_EQ(u32(')'), visual[0]);
    EXPECT_TRUE(IsArabic(visual[1]));
}

TEST(ArabicStringShaper, ReplacesAndFreesThePreviousOutput)
{
    ArabicStringShaperTestLocal::Shaped shaped;
    // Must come from malloc, because the shaper frees it. Four bytes hold "old" and its
    // terminator.
    shaped.text = static_cast<char*>(std::malloc(4));
    std::strcpy(shaped.text, "old");
    Vantle::ArabicStringShaper::GetInstance().ShapeString("x1", &shaped.text);
    EXPECT_STREQ("x1", shaped.text);
}

TEST(ArabicStringShaper, EmptyNullAndInvalidInputsAreSafe)
{
    using namespace ArabicStringShaperTestLocal;
    Shaped shaped;
    Vantle::ArabicStringShaper::GetInstance().ShapeString("", &shaped.text);
    EXPECT_EQ(nullptr, shaped.text);
    Vantle::ArabicStringShaper::GetInstance().ShapeString(nullptr, &shaped.text);
    EXPECT_EQ(nullptr, shaped.text);
    Vantle::ArabicStringShaper::GetInstance().ShapeString("a", nullptr);
    // Mixes a byte that is never valid, a lead byte followed by a plain bracket, and a three-byte
    // character cut off by the terminator. The length limit below would expose decoding that ran
    // on past the end.
    Vantle::ArabicStringShaper::GetInstance().ShapeString("\xFF\xC3(\xE2\x82", &shaped.text);
    ASSERT_NE(nullptr, shaped.text);
    EXPECT_LT(std::strlen(shaped.text), 64u);
}
