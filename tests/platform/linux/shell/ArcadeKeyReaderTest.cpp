/*
 * Checks that the key reader keeps twelve controls as bits of one state, each set by one letter
 * and cleared by another.
 */
#include "platform/linux/shell/ArcadeKeyReader.h"

#include <gtest/gtest.h>

TEST(ArcadeKeyReaderTest, EachControlHasAHeldAndAReleasedLetter)
{
    // Position is bit number: 'y' at index 4 sets 16 and 't' clears it. The two strings use 24
    // letters, leaving out 'b' and 's'.
    const char kHeld[] = "wdxayhujikol";
    const char kReleased[] = "eczqtrfnmpgv";
    for (int bit = 0; bit < 12; ++bit)
    {
        Vantle::ArcadeKeyReader reader;
        EXPECT_TRUE(reader.HandleKey(kHeld[bit]));
        EXPECT_EQ(1u << bit, reader.GetState()) << kHeld[bit];
        EXPECT_TRUE(reader.HandleKey(kReleased[bit]));
        EXPECT_EQ(0u, reader.GetState()) << kReleased[bit];
    }
}

TEST(ArcadeKeyReaderTest, ControlsCombineAndOtherLettersAreIgnored)
{
    Vantle::ArcadeKeyReader reader;
    reader.HandleKey('w');
    reader.HandleKey('y');
    EXPECT_FALSE(reader.HandleKey('b'));
    EXPECT_FALSE(reader.HandleKey('s'));
    EXPECT_EQ((1u << 0) | (1u << 4), reader.GetState());
    reader.HandleKey('e');
    EXPECT_EQ(1u << 4, reader.GetState());
}
