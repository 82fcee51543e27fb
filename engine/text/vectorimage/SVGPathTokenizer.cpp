/*
 * Walks path text one token at a time by character class, using three 256-bit sets that the
 * constructor fills. set_path_str has to come before reading; without a text, next() returns
 * false. A call to next() takes a command letter and the number after it together, so "L10 20"
 * gives L with 10, then L again with 20.
 */
#include "text/vectorimage/SVGPathTokenizer.h"

#include <cstdlib>

namespace Vantle
{
namespace SVGParser
{
namespace
{
namespace SVGPathTokenizerLocal
{
// The signs sit among the commands only so that a sign is seen where a command could start.
char const* const kCommandCharacters = "+-MmZzLlHhVvCcSsQqTtAaFfPp";
char const* const kNumericCharacters = ".Ee0123456789";
char const* const kSeparatorCharacters = " ,\t\n\r";
const unsigned kMaxNumberCharacters = 255;

void Fill(std::bitset<256>& set, char const* characters)
{
    for (char const* c = characters; *c != '\0'; ++c)
    {
        // The cast keeps the index in 0..255 where plain char is signed.
        set.set(static_cast<u8>(*c));
    }
}
} // namespace SVGPathTokenizerLocal
} // namespace

using namespace SVGPathTokenizerLocal;

SVGPathTokenizer::SVGPathTokenizer()
{
    Fill(m_commands, kCommandCharacters);
    Fill(m_numeric, kNumericCharacters);
    Fill(m_separators, kSeparatorCharacters);
}

void SVGPathTokenizer::set_path_str(char const* text)
{
    m_position = text;
    m_lastNumber = 0;
    m_lastCommand = 0;
}

void SVGPathTokenizer::SkipSeparators()
{
    while (*m_position != '\0' && IsSeparator(*m_position))
    {
        ++m_position;
    }
}

bool SVGPathTokenizer::next()
{
    if (m_position == nullptr)
    {
        return false;
    }
    SkipSeparators();
    const char c = *m_position;
    if (c == '\0' || !(IsCommand(c) || IsNumeric(c)))
    {
        return false;
    }
    if (IsCommand(c) && c != '+' && c != '-')
    {
        m_lastCommand = c;
        ++m_position;
        SkipSeparators();
        if (*m_position == '\0')
        {
            // A letter that ends the text still counts as a token, and m_lastNumber keeps its
            // earlier value.
            return true;
        }
    }
    // In "zM5 5" nothing is consumed after z and the number is 0, so M comes next.
    m_lastNumber = parse_number();
    return true;
}

double SVGPathTokenizer::next(char command)
{
    if (!next() || m_lastCommand != command)
    {
        return 0;
    }
    return m_lastNumber;
}

double SVGPathTokenizer::parse_number()
{
    char buffer[kMaxNumberCharacters + 1];
    unsigned length = 0;
    // Signs are taken only at the front, so "10-5" splits into 10 and -5.
    while (length < kMaxNumberCharacters && (*m_position == '+' || *m_position == '-'))
    {
        buffer[length++] = *m_position++;
    }
    while (length < kMaxNumberCharacters && *m_position != '\0' && IsNumeric(*m_position))
    {
        buffer[length++] = *m_position++;
    }
    buffer[length] = '\0';
    return std::atof(buffer);
}

} // namespace SVGParser
} // namespace Vantle
