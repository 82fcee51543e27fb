#pragma once

#include "core/base/Types.h"

#include <bitset>

namespace Vantle
{
namespace SVGParser
{

/// Splits SVG path data into command letters and numbers. A command stays in force for the
/// numbers after it, so extra coordinates repeat it.
class SVGPathTokenizer
{
public:
    SVGPathTokenizer();

    /// Starts on a text (which must stay alive while tokens are read): last number 0, no command.
    void set_path_str(char const* text);
    /// Reads the next token; false at the end of the text or at a character that belongs to no
    /// set, which ends the path.
    bool next();
    /// The next token's number when the command in force is `command`, else 0.
    double next(char command);
    /// Reads one number at the current position: signs, then numeric characters, at most 255
    /// characters in all (an empty run reads 0).
    double parse_number();

    double last_number() const { return m_lastNumber; }
    /// 0 before any command.
    char last_command() const { return m_lastCommand; }

private:
    bool IsCommand(char c) const { return m_commands[static_cast<u8>(c)]; }
    bool IsNumeric(char c) const { return m_numeric[static_cast<u8>(c)]; }
    bool IsSeparator(char c) const { return m_separators[static_cast<u8>(c)]; }
    void SkipSeparators();

    std::bitset<256> m_commands;
    std::bitset<256> m_numeric;
    std::bitset<256> m_separators;
    char const* m_position = nullptr;
    double m_lastNumber = 0;
    char m_lastCommand = 0;
};

} // namespace SVGParser
} // namespace Vantle
