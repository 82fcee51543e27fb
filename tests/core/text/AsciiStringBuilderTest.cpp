/*
 * Checks how the string builder's buffer grows, and how appending treats null pointers and
 * lengths.
 */
#include "core/text/AsciiStringBuilder.h"

#include <gtest/gtest.h>

#include <string>

TEST(AsciiStringBuilder, GrowsGeometricallyFromTheInPlaceCapacity)
{
    Vantle::AsciiStringBuilder builder(0);
    EXPECT_EQ(22u, builder.GetCapacity());
    std::string const thirty(30, 'c');
    builder.Append(thirty.c_str());
    // Each step adds half the capacity plus one: 22 + 11 + 1 is 34, which is enough for 30
    // characters.
    EXPECT_EQ(34u, builder.GetCapacity());
    EXPECT_EQ(thirty, builder.c_str());
    builder.EnsureCapacity(100);
    // 34 -> 52 -> 79 -> 119
    EXPECT_EQ(119u, builder.GetCapacity());
    EXPECT_EQ(119u, Vantle::AsciiStringBuilder(100).GetCapacity());
}

TEST(AsciiStringBuilder, AppendsNullAsTextAndClearKeepsCapacity)
{
    Vantle::AsciiStringBuilder builder(40);
    builder.Append("a=");
    builder.Append(static_cast<char const*>(nullptr));
    builder.Append("xyz", 2);
    builder.Append(nullptr, 4);
    // A null pointer without a length adds the word NULL, while one with a length adds nothing.
    EXPECT_STREQ("a=NULLxy", builder.c_str());
    u32 const capacity = builder.GetCapacity();
    builder.Clear();
    EXPECT_EQ(0u, builder.GetLength());
    EXPECT_EQ(capacity, builder.GetCapacity());
}
