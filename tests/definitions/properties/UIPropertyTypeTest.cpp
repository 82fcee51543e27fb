/*
 * Checks the table of property types in each direction: from text to id, from id to exposed name,
 * and from C++ type to id and default value. The ids are spelled out as numbers, so renumbering a
 * type makes these tests fail.
 */
#include "definitions/properties/UIPropertyType.h"

#include <gtest/gtest.h>

namespace UIPropertyTypeTestLocal
{
using namespace Vantle;

TEST(UIPropertyTypeTest, ParseAcceptsBothNamesExactly)
{
    struct Case
    {
        char const* m_text;
        u32 m_id;
    };
    // Matching is exact, including case, and 255 is the result for text that matches nothing. Note
    // vector4: its long form is accepted with a capital V only, so UIPT_Vector4 gives 9 but
    // UIPT_vector4 gives 255.
    const Case cases[] = {
        {"bool", 1},          {"UIPT_bool", 1},     {"string", 2},       {"vector3", 3},   {"UIPT_vector3", 3},
        {"vector2", 4},       {"float", 5},         {"rotation", 6},     {"int", 7},       {"colour", 8},
        {"UIPT_colour", 8},   {"vector4", 9},       {"UIPT_Vector4", 9}, {"uint", 10},     {"UIPT_uint", 10},
        {"UIPT_vector4", 255}, {"Vector3", 255},    {"Invalid", 255},    {"UIPT_Invalid", 255}, {"", 255},
        {"Bool", 255},
    };
    for (Case const& entry : cases)
    {
        EXPECT_EQ(static_cast<u32>(UIPropertyType_Parse(entry.m_text)), entry.m_id) << entry.m_text;
    }
    // Kept out of the table because the loop streams each text into its failure message, which
    // needs a real string.
    EXPECT_EQ(UIPropertyType_Parse(nullptr), UIPropertyType::UIPT_Invalid);
}

TEST(UIPropertyTypeTest, ExposedNamesAreTheSerialisedOnes)
{
    EXPECT_STREQ(UIPropertyType_ToExposedName(8), "colour");
    EXPECT_STREQ(UIPropertyType::ToExposedName(9), "vector4");
    EXPECT_STREQ(UIPropertyType_ToExposedName(10), "uint");
    EXPECT_STREQ(UIPropertyType_ToExposedName(0), "Invalid");
    EXPECT_STREQ(UIPropertyType_ToExposedName(255), "Invalid");
    // Valid ids run from 1 to 10, so 0 and 11 test just outside each end.
    EXPECT_FALSE(UIPropertyType::IsValid(0));
    EXPECT_TRUE(UIPropertyType::IsValid(10));
    EXPECT_FALSE(UIPropertyType::IsValid(11));
}

TEST(UIPropertyTypeTest, TypeIdsAndDefaults)
{
    EXPECT_EQ(UIPropertyType::GetPropertyTypeId<unsigned int>(), 10u);
    EXPECT_EQ(UIPropertyType::GetPropertyTypeId<_Vector4<float>>(), 9u);
    EXPECT_EQ(UIPropertyType::GetPropertyTypeId<ComponentRotation>(), 6u);
    EXPECT_EQ(UIPropertyType_DefaultValue<Colour>(), Colour::White);
    EXPECT_FALSE(UIPropertyType_DefaultValue<bool>());
    EXPECT_TRUE(UIPropertyType_DefaultValue<AsciiString>().IsEmpty());
    EXPECT_EQ(UIPropertyType_DefaultValue<ComponentRotation>(), ComponentRotation(0, 0, 0));
}

} // namespace UIPropertyTypeTestLocal
