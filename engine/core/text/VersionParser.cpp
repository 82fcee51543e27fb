/*
 * Turns version text into four numbers with a state machine that reads one character at a time.
 * Digits gather in a buffer, and a separator, an opening bracket or the terminator stores them as
 * the next part. The build number comes either as a fourth dotted part or in brackets after the
 * third. Parsing stops at the first character that does not fit, and the parts stored by then
 * still reach the caller.
 */
#include "core/text/VersionParser.h"
#include "core/text/StringFunctions.h"

#include "core/text/Version.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

namespace
{
namespace VersionParserLocal
{
const int kMaxCharacters = 512;
const int kPartCount = 4;
const int kPatchIndex = 2;
const int kBuildIndex = 3;

enum State
{
    STATE_EXPECTING_NUMBER,
    STATE_IN_NUMBER,
    STATE_AFTER_NUMBER,
    STATE_IN_BUILD,
};

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Digits to a number, saturating instead of overflowing.
int ToNumber(std::string const& digits)
{
    return Vantle::StringFunctions::ToIntSaturated(digits.c_str(), 10);
}

struct Parts
{
    int numbers[kPartCount] = {0, 0, 0, 0};
    int stored = 0;
    std::string digits;

    void Store(int index)
    {
        numbers[index] = ToNumber(digits);
        // Emptied so that the next number does not continue this one.
        digits.clear();
    }

    void StoreNext()
    {
        Store(stored);
        ++stored;
    }
};
} // namespace VersionParserLocal
} // namespace

namespace Vantle
{
bool VersionParser::TryParse(char const* text, Version& version)
{
    using VersionParserLocal::Parts;
    // Reset before the null check, so a caller's old value does not survive a failed parse.
    version = Version();
    if (text == nullptr)
        return false;
    Parts parts;
    VersionParserLocal::State state = VersionParserLocal::STATE_EXPECTING_NUMBER;
    bool valid = false;
    bool finished = false;
    for (int i = 0; !finished; ++i)
    {
        // Stopping here leaves valid false and drops a number still being read, so the terminator
        // must come within the first 512 characters.
        if (i >= VersionParserLocal::kMaxCharacters)
            break;
        char const c = text[i];
        bool const end = c == 0;
        switch (state)
        {
        case VersionParserLocal::STATE_EXPECTING_NUMBER:
            // Dots and blanks are skipped here, so 1..4 reads as 1.4, and a text that ends here is
            // valid even with no number.
            if (VersionParserLocal::IsDigit(c))
            {
                parts.digits.push_back(c);
                state = VersionParserLocal::STATE_IN_NUMBER;
            }
            else if (end)
            {
                valid = true;
                finished = true;
            }
            else if (c != '.' && !VersionParserLocal::IsBlank(c))
            {
                finished = true;
            }
            break;
        case VersionParserLocal::STATE_IN_NUMBER:
        case VersionParserLocal::STATE_AFTER_NUMBER:
            // A digit after a blank does not extend the number: 1 2 is rejected, and the 1 is lost
            // because it was not yet stored.
            if (VersionParserLocal::IsDigit(c) && state == VersionParserLocal::STATE_IN_NUMBER)
            {
                parts.digits.push_back(c);
            }
            else if (c == '.' || end)
            {
                parts.StoreNext();
                state = VersionParserLocal::STATE_EXPECTING_NUMBER;
                // Step back onto the terminator so the expecting state finishes.
                if (end)
                    --i;
            }
            else if (VersionParserLocal::IsBlank(c))
            {
                state = VersionParserLocal::STATE_AFTER_NUMBER;
            }
            else if (c == '(' && parts.stored == VersionParserLocal::kPatchIndex)
            {
                parts.StoreNext();
                state = VersionParserLocal::STATE_IN_BUILD;
            }
            else
            {
                finished = true;
            }
            break;
        case VersionParserLocal::STATE_IN_BUILD:
            if (VersionParserLocal::IsDigit(c))
            {
                parts.digits.push_back(c);
            }
            else
            {
                // Without the closing bracket the build stays 0 and the text is invalid, though
                // the first three parts are kept; text after the bracket is not read.
                if (c == ')')
                {
                    parts.Store(VersionParserLocal::kBuildIndex);
                    valid = true;
                }
                finished = true;
            }
            break;
        }
        if (!finished && parts.stored == VersionParserLocal::kPartCount)
        {
            valid = true;
            finished = true;
        }
    }
    version = Version(parts.numbers[0], parts.numbers[1], parts.numbers[2], parts.numbers[3]);
    return valid;
}

bool VersionParser::Parse(char const* text, Version& version)
{
    return TryParse(text, version);
}
} // namespace Vantle
