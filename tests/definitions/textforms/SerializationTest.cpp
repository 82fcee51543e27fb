/*
 * Pins the exact text Serialize writes for a value and the value Deserialize reads back, for
 * numbers, bools, vectors, colours and strings. Most tests walk a table of literals and print the
 * failing entry beside the mismatch. Text that cannot be read raises no error here: it gives a
 * fallback such as zero, white or an empty string, and the tables fix which one. The tests share
 * no state, so they can run in any order.
 */
#include "definitions/textforms/Serialization.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace SerializationTestLocal
{
using namespace Vantle;

TEST(SerializationTest, FloatsArePackedToFiveDecimals)
{
    struct Case
    {
        float m_value;
        char const* m_text;
    };
    // Trailing zeros go only after the decimal point, so 0.125 stays short while 100 keeps its
    // zeros. 1e-6 rounds to 0.00000 and shrinks to "0", but negative zero keeps its sign. The
    // float nearest 123456.789 is 123456.7890625, hence the digits 78906.
    const Case cases[] = {
        {1.5f, "1.5"},       {2.0f, "2"},        {0.125f, "0.125"},           {1.0f / 3.0f, "0.33333"},
        {-0.0f, "-0"},       {1e-6f, "0"},       {0.1f, "0.1"},               {100.0f, "100"},
        {123456.789f, "123456.78906"},           {-2.5f, "-2.5"},             {10.0f, "10"},
    };
    for (Case const& entry : cases)
    {
        EXPECT_STREQ(Serialize<float>(entry.m_value)._GetPtr(), entry.m_text) << entry.m_value;
    }
}

TEST(SerializationTest, FloatsReadTheLeadingNumber)
{
    struct Case
    {
        char const* m_text;
        float m_value;
    };
    // Unlike the integer reader, trailing junk is ignored here, and a number too large for a float
    // clamps to FLT_MAX instead of becoming infinity.
    const Case cases[] = {
        {"3.5abc", 3.5f}, {"abc", 0.0f}, {"  -2", -2.0f}, {"", 0.0f}, {"+1e2", 100.0f}, {"1e99", FLT_MAX}, {"-1e99", -FLT_MAX},
    };
    for (Case const& entry : cases)
    {
        EXPECT_EQ(Deserialize<float>(entry.m_text), entry.m_value) << entry.m_text;
    }
    EXPECT_EQ(Deserialize<float>(nullptr), 0.0f);
}

TEST(SerializationTest, IntegersTakeSignAndHexAndNothingElse)
{
    struct Case
    {
        char const* m_text;
        int m_int;
        unsigned int m_uint;
    };
    // The whole text must be one number, apart from surrounding blanks, and the hex prefix needs a
    // lowercase x. Decimal clamps to the target type, but hex is taken as a 32-bit pattern, so
    // 0xFFFFFFFF reads as -1 in an int. For unsigned, the sign is applied after the magnitude
    // saturates: -99999999999 becomes 4294967295, whose negation modulo 2^32 is 1.
    const Case cases[] = {
        {" 42 ", 42, 42u},
        {"-0x1F", -31, 4294967265u},
        {"+7", 7, 7u},
        {"12px", 0, 0u},
        {"1.5", 0, 0u},
        {"0X10", 0, 0u},
        {"0x", 0, 0u},
        {"0xg", 0, 0u},
        {"  -12\t", -12, 4294967284u},
        {"--1", 0, 0u},
        {"-1", -1, 4294967295u},
        {"0xFFFFFFFF", -1, 4294967295u},
        {"0x7fffffff", 2147483647, 2147483647u},
        {"", 0, 0u},
        {" \t ", 0, 0u},
        {"1 2", 0, 0u},
        // Past 32 bits the number saturates instead of wrapping around.
        {"99999999999", 2147483647, 4294967295u},
        {"-99999999999", -2147483647 - 1, 1u},
        {"3000000000", 2147483647, 3000000000u},
        {"0x123456789", -1, 4294967295u},
    };
    for (Case const& entry : cases)
    {
        EXPECT_EQ(Deserialize<int>(entry.m_text), entry.m_int) << entry.m_text;
        EXPECT_EQ(Deserialize<unsigned int>(entry.m_text), entry.m_uint) << entry.m_text;
    }
    EXPECT_EQ(Deserialize<int>(nullptr), 0);
    EXPECT_STREQ(Serialize<int>(-5)._GetPtr(), "-5");
    EXPECT_STREQ(Serialize<unsigned int>(4294967295u)._GetPtr(), "4294967295");
}

TEST(SerializationTest, BoolsAreFalseOnlyForAFalseToken)
{
    char const* const falseTexts[] = {"0",    "-0",   "+0",     "000",  "0.000", "0e10", "0E+5", "0d-3",  "false",
                                      "FALSE", "f",   "no",     "N",    " false ", "False ", "0.0", "n",    " \t\r\n", ""};
    for (char const* text : falseTexts)
    {
        EXPECT_FALSE(Deserialize<bool>(text)) << '"' << text << '"';
    }
    // Anything that is not a complete false token counts as true: "0x0" because hex is not read as
    // zero here, "0e" because its exponent has no digits, and "fa" because it is neither "f" nor
    // "false".
    char const* const trueTexts[] = {"1", "true", "yes", "0.5", "0x0", "fa", "nope", "0 0", "-", "0.01", "o", "True", "0e"};
    for (char const* text : trueTexts)
    {
        EXPECT_TRUE(Deserialize<bool>(text)) << '"' << text << '"';
    }
    EXPECT_FALSE(Deserialize<bool>(nullptr));
    EXPECT_STREQ(Serialize<bool>(true)._GetPtr(), "True");
    EXPECT_STREQ(Serialize<bool>(false)._GetPtr(), "False");
    EXPECT_TRUE(static_cast<bool>(Deserialize<Boolean>("yes")));
    EXPECT_FALSE(static_cast<bool>(Deserialize<Boolean>("no")));
}

TEST(SerializationTest, VectorsFillMissingComponentsWithZero)
{
    EXPECT_EQ(Deserialize<_Vector2<float>>("7"), _Vector2<float>(7, 0));
    EXPECT_EQ(Deserialize<_Vector2<float>>("1,2,3"), _Vector2<float>(1, 2));
    EXPECT_EQ(Deserialize<_Vector2<float>>(""), _Vector2<float>(0, 0));
    EXPECT_EQ(Deserialize<_Vector3<float>>("1,2"), _Vector3<float>(1, 2, 0));
    // Reading stops at the first component that fails, so the 3 after the gap is dropped rather
    // than moved up. A blank before a comma stops it too, while one after a comma does not.
    EXPECT_EQ(Deserialize<_Vector3<float>>("1,,3"), _Vector3<float>(1, 0, 0));
    EXPECT_EQ(Deserialize<_Vector3<float>>("1 ,2,3"), _Vector3<float>(1, 0, 0));
    EXPECT_EQ(Deserialize<_Vector3<float>>("1, 2,3"), _Vector3<float>(1, 2, 3));
    EXPECT_EQ(Deserialize<_Vector4<float>>("1,2"), _Vector4<float>(1, 2, 0, 0));
    EXPECT_EQ(Deserialize<_Vector4<float>>("x"), _Vector4<float>(0, 0, 0, 0));
    EXPECT_EQ(Deserialize<ComponentRotation>("0,0,90"), ComponentRotation(0, 0, 90));
    EXPECT_EQ(Deserialize<_Point2D<int>>("4,-5"), _Point2D<int>(4, -5));
    EXPECT_EQ(Deserialize<_Point2D<int>>("4"), _Point2D<int>(4, 0));

    EXPECT_STREQ(Serialize<_Vector2<float>>(_Vector2<float>(1.5f, 2.0f))._GetPtr(), "1.5,2");
    EXPECT_STREQ(Serialize<_Vector3<float>>(_Vector3<float>(0.1f, -1.0f, 3.0f))._GetPtr(), "0.1,-1,3");
    EXPECT_STREQ(Serialize<_Vector4<float>>(_Vector4<float>(1, 2, 3, 4))._GetPtr(), "1,2,3,4");
    EXPECT_STREQ(Serialize<ComponentRotation>(ComponentRotation(0, 0, 45.5f))._GetPtr(), "0,0,45.5");
}

TEST(SerializationTest, ColoursReadComponentsHexOrNames)
{
    struct Case
    {
        char const* m_text;
        u32 m_argb;
    };
    // Components come as red, green, blue, alpha, but the expected value packs alpha on top. Each
    // keeps its low byte: in "256,-1,0,255" red wraps to 0 and green to 255, giving 0xFF00FF00. A
    // missing fourth component leaves alpha 0, whereas six hex digits give an opaque colour.
    const Case cases[] = {
        {"0xFF00FF00", 0xFF00FF00u}, {"0x00FF00", 0xFF00FF00u}, {"0xF0F", 0xFF000000u}, {"255,0,0,255", 0xFFFF0000u},
        {"Red", 0xFFFF0000u},        {"RED", 0xFFFF0000u},      {"Nonsense", 0xFFFFFFFFu}, {"", 0xFFFFFFFFu},
        {"256,-1,0,255", 0xFF00FF00u}, {"0x80ff0000", 0x80FF0000u}, {"0xZZ00FF00", 0x0000FF00u},
        {"10,20,30", 0x000A141Eu},   {"0XFF0000", 0xFFFFFFFFu},
    };
    for (Case const& entry : cases)
    {
        EXPECT_EQ(Deserialize<Colour>(entry.m_text).GetARGB(), entry.m_argb) << entry.m_text;
    }
    EXPECT_EQ(Deserialize<Colour>(nullptr), Colour::White);
    EXPECT_STREQ(Serialize<Colour>(Colour::Red)._GetPtr(), "255,0,0,255");
}

TEST(SerializationTest, StringsPassThrough)
{
    // Percent signs and braces must survive untouched, which would fail if the text were ever used
    // as a format string.
    EXPECT_STREQ(Deserialize<AsciiString>("%s %n {0}")._GetPtr(), "%s %n {0}");
    EXPECT_TRUE(Deserialize<AsciiString>(nullptr).IsEmpty());
    EXPECT_STREQ(Serialize<AsciiString>(AsciiString("%d"))._GetPtr(), "%d");
}

} // namespace SerializationTestLocal
