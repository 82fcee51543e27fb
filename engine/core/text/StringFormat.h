#pragma once

#include "core/base/Types.h"
#include "core/text/AsciiString.h"
#include "core/text/AsciiStringBuilder.h"

#include <string>
#include <string_view>

namespace Vantle
{
// One argument of the positional formatter, captured by type. Texts are
// referenced, not copied: an argument lives only for the call it is passed to.
class FormatArgument
{
public:
    enum Kind
    {
        FORMATARGUMENT_TEXT,
        FORMATARGUMENT_CSTRING,
        FORMATARGUMENT_SIGNED,
        FORMATARGUMENT_UNSIGNED,
        FORMATARGUMENT_FLOAT,
        FORMATARGUMENT_BOOL,
        FORMATARGUMENT_POINTER,
    };

    FormatArgument(AsciiString const& text) : m_kind(FORMATARGUMENT_TEXT), m_text(text._GetPtr()), m_length(text.GetLength()) {}
    FormatArgument(std::string const& text) : m_kind(FORMATARGUMENT_TEXT), m_text(text.data()), m_length(text.size()) {}
    FormatArgument(std::string_view text) : m_kind(FORMATARGUMENT_TEXT), m_text(text.data()), m_length(text.size()) {}
    // Null is written as "<NULL>".
    FormatArgument(char const* text) : m_kind(FORMATARGUMENT_CSTRING), m_text(text) {}
    FormatArgument(char* text) : m_kind(FORMATARGUMENT_CSTRING), m_text(text) {}
    // A single character is written as itself.
    FormatArgument(char character) : m_kind(FORMATARGUMENT_TEXT), m_character(character), m_text(&m_character), m_length(1) {}
    FormatArgument(signed char value) : FormatArgument(static_cast<long long>(value)) {}
    FormatArgument(short value) : FormatArgument(static_cast<long long>(value)) {}
    FormatArgument(int value) : FormatArgument(static_cast<long long>(value)) {}
    FormatArgument(long value) : FormatArgument(static_cast<long long>(value)) {}
    FormatArgument(long long value) : m_kind(FORMATARGUMENT_SIGNED), m_signed(value) {}
    FormatArgument(unsigned char value) : FormatArgument(static_cast<unsigned long long>(value)) {}
    FormatArgument(unsigned short value) : FormatArgument(static_cast<unsigned long long>(value)) {}
    FormatArgument(unsigned int value) : FormatArgument(static_cast<unsigned long long>(value)) {}
    FormatArgument(unsigned long value) : FormatArgument(static_cast<unsigned long long>(value)) {}
    FormatArgument(unsigned long long value) : m_kind(FORMATARGUMENT_UNSIGNED), m_unsigned(value) {}
    FormatArgument(float value) : m_kind(FORMATARGUMENT_FLOAT), m_float(value) {}
    FormatArgument(double value) : m_kind(FORMATARGUMENT_FLOAT), m_float(value) {}
    // "1" or "0".
    FormatArgument(bool value) : m_kind(FORMATARGUMENT_BOOL), m_unsigned(value ? 1u : 0u) {}
    // "0x" and lower-case hexadecimal digits.
    template <typename T>
    FormatArgument(T const* pointer) : m_kind(FORMATARGUMENT_POINTER), m_pointer(pointer)
    {
    }

    FormatArgument(FormatArgument const&) = delete;
    FormatArgument& operator=(FormatArgument const&) = delete;

    // Appends the argument as the placeholder spec (the text after ':') asks.
    void AppendTo(std::string& out, char const* spec, size_t specLength) const;

private:
    Kind m_kind;
    char m_character = 0;
    char const* m_text = nullptr;
    size_t m_length = 0;
    long long m_signed = 0;
    unsigned long long m_unsigned = 0;
    double m_float = 0.0;
    void const* m_pointer = nullptr;
};

// Appends to out the positional format with each complete placeholder "{n}" or
// "{n:spec}" replaced by argument n; an index without an argument is written
// back as "{n}"; a "{" that starts no placeholder is copied. Null format: nothing.
void StringFormatArguments(std::string& out, char const* format, FormatArgument const* arguments, u32 count);

template <typename... Args>
void StringFormat(std::string& out, char const* format, Args const&... args)
{
    if constexpr (sizeof...(Args) == 0)
    {
        StringFormatArguments(out, format, nullptr, 0);
    }
    else
    {
        FormatArgument const captured[] = {FormatArgument(args)...};
        StringFormatArguments(out, format, captured, static_cast<u32>(sizeof...(Args)));
    }
}

template <typename... Args>
void StringFormat(AsciiString& out, char const* format, Args const&... args)
{
    std::string text;
    StringFormat(text, format, args...);
    out.Append(text.data(), static_cast<unsigned int>(text.size()));
}

template <typename... Args>
void StringFormat(AsciiStringBuilder& out, char const* format, Args const&... args)
{
    std::string text;
    StringFormat(text, format, args...);
    out.Append(text.data(), static_cast<unsigned int>(text.size()));
}

// The forms other subsystems name; all are StringFormat.
template <typename Out, typename... Args>
void FormatIndexed(Out& out, char const* pattern, Args const&... args)
{
    StringFormat(out, pattern, args...);
}

template <typename Out>
void FormatString(Out& out, char const* pattern, AsciiString const& argument)
{
    StringFormat(out, pattern, argument);
}

// Positional formatting into a fixed character buffer that it never overruns
// and never terminates: the caller ends the text with a zero.
class FormatBuffer
{
public:
    FormatBuffer(char* buffer, u32 freeCount) : m_buffer(buffer), m_free(freeCount) {}

    // Writes the pattern with value as argument 0; returns the characters written.
    static u32 FormatIndexed(char* buffer, u32 freeCount, char const* pattern, int value);

    // Writes as much of the text as fits; "<NULL>" for a null text.
    void Append(char const* text, u32 length);
    // Decimal, or hexadecimal when the format spec holds 'x' or 'X'.
    void AppendInt(int value, char const* spec = nullptr, u32 specLength = 0);
    u32 GetWritten() const { return m_written; }

private:
    char* m_buffer;
    u32 m_free;
    u32 m_written = 0;
};

// Appends to out the positional equivalent of a printf format and returns the
// number of argument slots it uses ("%*d" becomes "{1}" and uses two).
int ConvertFormatting(char const* format, std::string& out);
} // namespace Vantle
