#pragma once

namespace Vantle
{

/// Splits a text of comma-separated numbers into components the way the data files expect.
/// Outputs the text does not reach keep the values the caller gave them, except where noted.
class UIPropertySerializationUtil
{
public:
    /// No comma: only the first output, from the leading number. Otherwise "x,y[,z[,w]]" read in
    /// order until a component is missing.
    static void ParseComponentsf(char const* text, float& x, float& y);
    static void ParseComponentsf(char const* text, float& x, float& y, float& z);
    static void ParseComponentsf(char const* text, float& x, float& y, float& z, float& w);
    /// No comma: only the first output. Otherwise as many outputs as the commas allow (up to
    /// the output count) are set, a component missing from the text giving 0.
    static void ParseComponentsi(char const* text, int& x, int& y);
    static void ParseComponentsi(char const* text, int& x, int& y, int& z, int& w);

    /// Reads a number after white space at `cursor`, moving past it; false (cursor unchanged)
    /// when there is none. Out-of-range numbers saturate.
    static bool ReadLeadingFloat(char const*& cursor, float& value);
    static bool ReadLeadingInt(char const*& cursor, int& value);
};

} // namespace Vantle
