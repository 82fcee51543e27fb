/*
 * These tests pin down what the text formatter writes for each kind of argument and what it leaves
 * alone. Most checks go through the local Format helper, which formats into a fresh std::string
 * and compares the whole result. Later tests move to the other outputs, to a fixed-size buffer and
 * to the converter that turns printf conversions into numbered slots. Bad input is expected to
 * show up in the text and not to stop the call, so expectations often contain the placeholder
 * itself or an error text.
 */
#include "core/text/DebugPrint.h"
#include "core/text/StringFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

namespace StringFormatTestLocal
{
// Starts from an empty string, so the result is exactly what one StringFormat call appended.
template <typename... Args>
std::string Format(char const* format, Args const&... args)
{
    std::string out;
    Vantle::StringFormat(out, format, args...);
    return out;
}
} // namespace StringFormatTestLocal

TEST(StringFormat, PlaceholdersAndPlainText)
{
    using StringFormatTestLocal::Format;
    EXPECT_EQ("a=1 b=two c=1", Format("a={0} b={1} c={0}", 1, "two"));
    // Only slot 0 exists here, so a placeholder beyond the arguments stays in the text.
    EXPECT_EQ("{1}", Format("{1}", 5));
    // A slot without an argument is written back from its parsed number: 007 becomes 7 and the
    // spec abc is dropped.
    EXPECT_EQ("x{7}y", Format("x{007:abc}y", 5));
    EXPECT_EQ("{}", Format("{}", 5));
    // An empty index followed by a colon counts as slot 0, while the bare {} above is plain text.
    EXPECT_EQ("5", Format("{:}", 5));
    EXPECT_EQ("{abc}", Format("{abc}", 5));
    EXPECT_EQ("{0", Format("{0", 5));
    EXPECT_EQ("{0:x", Format("{0:x", 255));
    // Doubled braces are no escape. The first brace is copied, {0} becomes 5 and the last brace is
    // copied.
    EXPECT_EQ("{5}", Format("{{0}}", 5));
    EXPECT_EQ("", Format(""));
    EXPECT_EQ("no args {0}", Format("no args {0}"));
    // The index stops at the largest 32-bit value, 4294967295, so a huge number cannot wrap round
    // to an existing slot.
    EXPECT_EQ("{4294967295}", Format("{99999999999999999999}", 1));
}

TEST(StringFormat, NullFormatAppendsNothing)
{
    // The starting text shows that a null format neither clears nor extends the output.
    std::string out = "keep";
    Vantle::StringFormat(out, nullptr, 1);
    EXPECT_EQ("keep", out);
}

TEST(StringFormat, IntegerBases)
{
    using StringFormatTestLocal::Format;
    struct Case
    {
        char const* format;
        long long value;
        char const* expected;
    };
    // Integers take only the base from the spec: 08x gives 1a without padding. A negative number
    // in hex is a minus sign and its magnitude, so -255 is -ff and not a two's complement pattern.
    // LLONG_MIN is the edge case, as its magnitude does not fit in a long long.
    Case const cases[] = {
        {"{0:x}", 255, "ff"}, {"{0:X}", 255, "FF"}, {"{0:x}", 0, "0"},     {"{0}", -42, "-42"},
        {"{0:08x}", 26, "1a"}, {"{0}", LLONG_MIN, "-9223372036854775808"}, {"{0:x}", -255, "-ff"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.expected, Format(c.format, c.value)) << c.format << " " << c.value;
    EXPECT_EQ("4294967295", Format("{0}", 4294967295u));
    EXPECT_EQ("DEADBEEF", Format("{0:X}", 0xDEADBEEFu));
}

TEST(StringFormat, FloatsFollowPrintf)
{
    using StringFormatTestLocal::Format;
    char expected[64];
    // The expected text comes from printf itself, so both sides share the same rounding and
    // locale.
    std::snprintf(expected, sizeof(expected), "%8.3f", 3.14159);
    EXPECT_EQ(expected, Format("{0:8.3}", 3.14159));
    EXPECT_EQ("   3.142", Format("{0:8.3}", 3.14159f));
    EXPECT_EQ("1.500000", Format("{0}", 1.5f));
    EXPECT_EQ("-0.25", Format("{0:.2}", -0.25));
    EXPECT_EQ("+1.0", Format("{0:+.1}", 1.0f));
}

// A float spec that is not a plain flags, width and precision form is replaced by a fixed error
// text. In the last check the spec has 14 characters, so the cut drops the final 1. The precision
// is then an empty one, which printf reads as zero, and 2.0 comes out eight wide as +0000002.
TEST(StringFormat, FloatSpecsThatPrintfMustNotSeeGiveTheErrorText)
{
    using StringFormatTestLocal::Format;
    for (char const* format : {"{0:s}", "{0:n}", "{0:%}", "{0:5.2.1}", "{0:*}", "{0:99999}", "{0:.5000}", "{0:x}"})
        EXPECT_EQ("<Error printing float>", Format(format, 2.0f)) << format;
    // Only 13 characters of the format spec reach printf.
    EXPECT_EQ("+0000002", Format("{0:+00000000008.1}", 2.0f));
}

TEST(StringFormat, TextsPointersAndBools)
{
    using StringFormatTestLocal::Format;
    char const* nullText = nullptr;
    EXPECT_EQ("<NULL>", Format("{0}", nullText));
    // A spec on a text argument has no effect.
    EXPECT_EQ("engine", Format("{0:x}", Vantle::AsciiString("engine")));
    EXPECT_EQ("std", Format("{0}", std::string("std")));
    EXPECT_EQ("c", Format("{0}", 'c'));
    EXPECT_EQ("1 0", Format("{0} {1}", true, false));
    int const* pointer = reinterpret_cast<int const*>(0x1234);
    EXPECT_EQ("0x1234", Format("{0}", pointer));
}

// Each output type keeps what it already holds, and the new text goes behind it.
TEST(StringFormat, OutputsAppend)
{
    Vantle::AsciiString engine("n=");
    Vantle::StringFormat(engine, "{0}/{1}", 3, 4);
    EXPECT_STREQ("n=3/4", engine._GetPtr());
    Vantle::AsciiStringBuilder builder;
    Vantle::StringFormat(builder, "{0:x}", 255u);
    EXPECT_STREQ("ff", builder.c_str());
    Vantle::AsciiString timer;
    Vantle::FormatString(timer, "Time: {0}", Vantle::AsciiString("1:05"));
    EXPECT_STREQ("Time: 1:05", timer._GetPtr());
    std::string indexed;
    // Four arguments fill slots 0 to 3, so {4} is left standing.
    Vantle::FormatIndexed(indexed, "{3}{2}{1}{0}{4}", "a", "b", "c", "d");
    EXPECT_EQ("dcba{4}", indexed);
}

TEST(FormatBuffer, StopsAtTheFreeCount)
{
    char buffer[8];
    // The text "Level 12" fills all eight bytes and the rest is dropped. The count leaves no room
    // for a terminator, so the string has to be built from the returned length.
    u32 const written = Vantle::FormatBuffer::FormatIndexed(buffer, 8, "Level {0} of {1}", 12);
    EXPECT_EQ(8u, written);
    EXPECT_EQ("Level 12", std::string(buffer, written));
    char small[16];
    u32 const shortWritten = Vantle::FormatBuffer::FormatIndexed(small, 16, "{0:X}!", 171);
    EXPECT_EQ("AB!", std::string(small, shortWritten));
    Vantle::FormatBuffer steps(small, 16);
    // A null text is written as the whole of <NULL>, six characters, although the given length is
    // 3.
    steps.Append(nullptr, 3);
    steps.AppendInt(-7);
    EXPECT_EQ("<NULL>-7", std::string(small, steps.GetWritten()));
}

TEST(ConvertFormatting, ReplacesConversionsBySlots)
{
    struct Case
    {
        char const* printf;
        char const* positional;
        int slots;
    };
    // A star for the width takes a slot of its own, so %*d prints slot 1 and uses two. A star for
    // the precision is not converted: %.*f is copied and uses no slot. Unknown or unfinished
    // conversions are copied too, and the next valid one still gets the next free number.
    Case const cases[] = {
        {"%s(%ib) - %i total (%i redundant)\n", "{0}({1}b) - {2} total ({3} redundant)\n", 4},
        {"100%% done", "100% done", 0},
        {"%*d", "{1}", 2},
        {"%-08.3lf|%llu|%hhx|%zd|%Lg|%p", "{0}|{1}|{2}|{3}|{4}|{5}", 6},
        {"%.*f and %d", "%.*f and {0}", 1},
        {"%y %d", "%y {0}", 1},
        {"%5k", "%5k", 0},
        {"end %", "end %", 0},
        {"%", "%", 0},
        {"%#+ 0x", "{0}", 1},
        {"%*d %s", "{1} {2}", 3},
    };
    for (Case const& c : cases)
    {
        // The leading character proves that the converter appends.
        std::string out = ">";
        EXPECT_EQ(c.slots, Vantle::ConvertFormatting(c.printf, out)) << c.printf;
        EXPECT_EQ(std::string(">") + c.positional, out) << c.printf;
    }
    std::string untouched;
    EXPECT_EQ(0, Vantle::ConvertFormatting(nullptr, untouched));
    EXPECT_TRUE(untouched.empty());
}

TEST(DebugPrint, TakesFormatsFromDataWithoutReadingMissingArguments)
{
    // A format with more conversions than arguments leaves placeholders.
    Vantle::DebugPrint("%s %s %n %d", "only one");
    Vantle::DebugPrint(nullptr);
    // Nothing checks the printed text; the test passes by getting here without a crash.
    SUCCEED();
}
