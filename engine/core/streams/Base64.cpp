/*
 * Converts bytes to Base64 text and back, working in groups of three bytes and four characters.
 * Encode checks the output size before it writes, then pads the last group. Decode collects four
 * significant characters at a time, checks where the padding stands and writes up to three bytes
 * per group.
 */
#include "core/streams/Base64.h"

#include <cstring>

namespace Vantle
{

namespace
{
namespace Base64Local
{
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const char kPad = '=';
const unsigned long kGroupBytes = 3;
const unsigned long kGroupChars = 4;
// Padding appended behind the text so that an unpadded last group still completes.
const unsigned long kAppendedPadding = 4;
const int kNotInAlphabet = -1;

int SixBitValue(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return kNotInAlphabet;
}

// Padding counts as significant so that it takes a place in its group; other characters, such as
// line breaks, are skipped by Decode.
bool IsSignificant(char c)
{
    return c == kPad || SixBitValue(c) != kNotInAlphabet;
}
} // namespace Base64Local
} // namespace

unsigned long Base64::GetRequiredEncodeBufferSize(unsigned long length)
{
    // Rounds up to whole groups and adds the terminator: 4 bytes need two groups, so 6 / 3 * 4 + 1
    // = 9.
    return (length + 2) / 3 * 4 + 1;
}

bool Base64::Encode(unsigned char const* source, unsigned long sourceLength, char* output,
                    unsigned long capacity)
{
    using namespace Base64Local;
    if (capacity == 0 || output == nullptr)
        return false;
    // Compare without computing the size, which could wrap for huge lengths.
    const unsigned long groups = sourceLength / kGroupBytes + (sourceLength % kGroupBytes != 0 ? 1 : 0);
    // One character is set aside for the terminator. A capacity of 8 leaves 7, which holds one
    // whole group, so 4 source bytes are refused.
    if ((capacity - 1) / kGroupChars < groups)
        return false;

    char* out = output;
    unsigned long i = 0;
    for (; i + kGroupBytes <= sourceLength; i += kGroupBytes)
    {
        // Three bytes form a 24-bit value that is cut into four 6-bit indexes. The bytes of "Man"
        // give 19, 22, 5 and 46, written as "TWFu".
        const unsigned long value = (static_cast<unsigned long>(source[i]) << 16) |
                                    (static_cast<unsigned long>(source[i + 1]) << 8) | source[i + 2];
        *out++ = kAlphabet[(value >> 18) & 0x3F];
        *out++ = kAlphabet[(value >> 12) & 0x3F];
        *out++ = kAlphabet[(value >> 6) & 0x3F];
        *out++ = kAlphabet[value & 0x3F];
    }

    const unsigned long rest = sourceLength - i;
    if (rest != 0)
    {
        // One or two bytes are left, and the missing low bits count as zero. "M" becomes "TQ=="
        // and "Ma" becomes "TWE=".
        unsigned long value = static_cast<unsigned long>(source[i]) << 16;
        if (rest == 2)
            value |= static_cast<unsigned long>(source[i + 1]) << 8;
        *out++ = kAlphabet[(value >> 18) & 0x3F];
        *out++ = kAlphabet[(value >> 12) & 0x3F];
        *out++ = rest == 2 ? kAlphabet[(value >> 6) & 0x3F] : kPad;
        *out++ = kPad;
    }
    *out = '\0';
    return true;
}

unsigned long Base64::Decode(char const* text, unsigned char* output, unsigned long capacity)
{
    using namespace Base64Local;
    if (text == nullptr)
        return 0;

    // The text is read as if followed by kAppendedPadding '=' characters.
    const unsigned long textLength = std::strlen(text);
    // The added padding completes "TQ" to "TQ==". After a text of whole unpadded groups it forms a
    // group of four pads, which yields no bytes and ends the loop.
    const unsigned long readableLength = textLength + kAppendedPadding;
    unsigned long position = 0;
    unsigned long written = 0;

    for (;;)
    {
        char group[kGroupChars];
        unsigned long collected = 0;
        while (collected < kGroupChars && position < readableLength)
        {
            const char c = position < textLength ? text[position] : kPad;
            ++position;
            if (IsSignificant(c))
                group[collected++] = c;
        }
        if (collected < kGroupChars)
            return written;

        unsigned long trailingPads = 0;
        while (trailingPads < kGroupChars && group[kGroupChars - 1 - trailingPads] == kPad)
            ++trailingPads;
        // Padding may stand only at the end of a group, so "T=Fu" stops the decoding here.
        for (unsigned long k = 0; k < kGroupChars - trailingPads; ++k)
        {
            if (group[k] == kPad)
                return written;
        }

        // A single character carries just 6 bits, less than a byte, so three or four pads yield
        // nothing. Two pads yield one byte and one pad yields two.
        const unsigned long yield = trailingPads >= kGroupBytes ? 0 : kGroupBytes - trailingPads;
        if (yield == 0)
            return written;
        // written never exceeds capacity, so the subtraction cannot wrap. Groups decoded earlier
        // have already been stored in the output when this returns.
        if (yield > capacity - written)
            return kDecodeOutputTooSmall;

        unsigned long value = 0;
        for (unsigned long k = 0; k < kGroupChars; ++k)
        {
            const int sixBits = group[k] == kPad ? 0 : SixBitValue(group[k]);
            value = (value << 6) | static_cast<unsigned long>(sixBits);
        }
        for (unsigned long k = 0; k < yield; ++k)
            output[written++] = static_cast<unsigned char>((value >> (16 - 8 * k)) & 0xFF);

        // A padded group is the last one; text after it is ignored.
        if (yield < kGroupBytes)
            return written;
    }
}

} // namespace Vantle
