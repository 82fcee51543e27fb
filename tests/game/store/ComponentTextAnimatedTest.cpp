/*
 * Checks the counter text at two levels: the static functions Format and Interpolate through
 * tables of values, then a live component that counts from one value to another. Format returns
 * how the text is to be shown and writes the text itself to its last argument. In the component
 * the "transition" property sets the progress between start and target, and Update brings the
 * shown text up to date.
 */
#include "game/store/ComponentTextAnimated.h"

#include "gamecore/EntityRegistry.h"
#include "ui/components/NamedProperty.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
namespace ComponentTextAnimatedTestLocal
{
// The game font's cash sign, U+E000 in UTF-8.
const std::string kCash = "\xEE\x80\x80";

TEST(ComponentTextAnimatedTest, ValuesShowByTheirFormatting)
{
    struct Case
    {
        unsigned long long value;
        char const* formatting;
        char const* prefix;
        ComponentTextAnimated::Shown shown;
        std::string text;
    };
    // Formatting names match in upper or lower case, and an empty one means plain digits. The
    // prefix appears only in plain text: the money and time rows that pass "x" drop it. For time,
    // 125 = 2 * 60 + 5 gives 2:05 with 00 behind it. An unknown name such as "dollars" shows
    // nothing.
    Case const cases[] = {
        {0, "", "", ComponentTextAnimated::SHOWN_TEXT, "0"},
        {1234567, "none", "x", ComponentTextAnimated::SHOWN_TEXT, "x1234567"},
        {1234567, "NONE", "", ComponentTextAnimated::SHOWN_TEXT, "1234567"},
        {0, "money", "x", ComponentTextAnimated::SHOWN_OVERRIDE, kCash + "0"},
        {999, "money", "", ComponentTextAnimated::SHOWN_OVERRIDE, kCash + "999"},
        {1000, "Money", "", ComponentTextAnimated::SHOWN_OVERRIDE, kCash + "1,000"},
        {1234567, "MONEY", "", ComponentTextAnimated::SHOWN_OVERRIDE, kCash + "1,234,567"},
        {5000000000ULL, "money", "", ComponentTextAnimated::SHOWN_OVERRIDE, kCash + "5,000,000,000"},
        {18446744073709551615ULL, "money", "", ComponentTextAnimated::SHOWN_OVERRIDE,
         kCash + "18,446,744,073,709,551,615"},
        {18446744073709551615ULL, "", "", ComponentTextAnimated::SHOWN_TEXT, "18446744073709551615"},
        {125, "time", "x", ComponentTextAnimated::SHOWN_TEXT, "2:05:00"},
        {0, "TIME", "", ComponentTextAnimated::SHOWN_TEXT, "0:00:00"},
        {42, "dollars", "", ComponentTextAnimated::SHOWN_NOTHING, ""},
    };
    for (Case const& c : cases)
    {
        // Filled beforehand so that the "dollars" row proves the string is cleared and not just
        // left alone.
        std::string text = "unchanged";
        EXPECT_EQ(c.shown, ComponentTextAnimated::Format(c.value, Vantle::AsciiString(c.formatting),
                                                         Vantle::AsciiString(c.prefix), text))
            << c.value << " " << c.formatting;
        EXPECT_EQ(c.text, text) << c.value << " " << c.formatting;
    }
}

TEST(ComponentTextAnimatedTest, CountingFollowsTheTransitionInSinglePrecision)
{
    struct Case
    {
        unsigned long long start;
        unsigned long long target;
        float transition;
        unsigned long long expected;
    };
    // The sums run in float. 123456789 lies where floats are 8 apart and lands on 123456792, while
    // 5000000000 is a multiple of the spacing of 512 there and stays exact. A transition of 2
    // overshoots: 5 to 0 would give -5 and stops at 0.
    Case const cases[] = {
        {100, 200, 0.5f, 150},
        {200, 100, 0.5f, 150},
        {100, 200, 0.0f, 100},
        {0, 123456789, 1.0f, 123456792},
        {5, 0, 2.0f, 0},
        {0, 5000000000ULL, 1.0f, 5000000000ULL},
        // Counters saturate at both ends and count the right way across more than half the range.
        {0, ~0ULL, 1.0f, ~0ULL},
        {0, ~0ULL, 0.5f, 1ULL << 63},
        {~0ULL, 0, 0.5f, 1ULL << 63},
        {~0ULL - 10, ~0ULL, 2.0f, ~0ULL},
    };
    for (Case const& c : cases)
    {
        EXPECT_EQ(c.expected, ComponentTextAnimated::Interpolate(c.start, c.target, c.transition))
            << c.start << " " << c.target << " " << c.transition;
    }
}

TEST(ComponentTextAnimatedTest, ANewTargetCountsFromTheValueShown)
{
    ComponentTextAnimated* text =
        Vantle::GameCore::Internal::CreateEntity<ComponentTextAnimated>(ComponentTextAnimated::GetTypeInfoStatic());
    ASSERT_NE(nullptr, text);
    Vantle::SetNamedProperty(text, "prefix", Vantle::AsciiString("$"));
    text->SetStartValue(100);
    text->SetTargetValue(100);
    EXPECT_EQ("$100", std::string(Vantle::GetNamedProperty<Vantle::AsciiString>(text, "text")._GetPtr()));
    // The value on show, 100, becomes the start, so the count goes on from there without a jump.
    text->SetTargetValueWithCurrentAsStartValue(300);
    EXPECT_EQ(100u, text->GetCurrentValue()) << "the old value until the screen animates";
    Vantle::SetNamedProperty(text, "transition", 0.5f);
    // No time passes in this update, so the change comes from the transition alone: 100 + 0.5 *
    // (300 - 100) = 200.
    text->Update(0.0f);
    EXPECT_EQ("$200", std::string(Vantle::GetNamedProperty<Vantle::AsciiString>(text, "text")._GetPtr()));
    Vantle::SetNamedProperty(text, "transition", 1.0f);
    text->Update(0.0f);
    EXPECT_EQ(300u, text->GetCurrentValue());
    EXPECT_EQ("$300", std::string(Vantle::GetNamedProperty<Vantle::AsciiString>(text, "text")._GetPtr()));
    Vantle::GameCore::DestroyEntity(text);
}

} // namespace ComponentTextAnimatedTestLocal
} // namespace
