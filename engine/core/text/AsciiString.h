#pragma once

#include "core/base/Types.h"

#include <cstddef>
#include <functional>

namespace Vantle
{
namespace IndentStyle
{
// Which lines of a text `AsciiString::Indent` prefixes.
enum Type : int
{
    INDENTSTYLE_ALL_LINES = 0,
    INDENTSTYLE_FIRST_LINE = 1,
    INDENTSTYLE_ALL_BUT_FIRST = 2,
    INDENTSTYLE_NONE = 3,
};
} // namespace IndentStyle

// The engine's 8-bit string. Short texts (up to 23 characters) live inside the
// object; longer ones in a heap block sized exactly. The case-insensitive
// StringHash of the text is cached, and comparisons look at length and hash
// before bytes, so strings are cheap map keys. Case rules are ASCII only.
// Not safe for concurrent use: Hash() writes its cache even on a const string.
class AsciiString
{
public:
    enum JustifyStyle : int
    {
        JUSTIFYSTYLE_LEFT = 0,
        JUSTIFYSTYLE_RIGHT = 1,
    };

    // Selects the number type of ToNumber.
    template <typename T>
    struct NumberTypeHelper
    {
    };

    // Orders by Hash() alone (unsigned): strings with equal hashes are one key.
    struct HashCompare
    {
        bool operator()(AsciiString const& left, AsciiString const& right) const { return left.Hash() < right.Hash(); }
    };

    // Sizes (text length plus terminator) up to this are stored inline.
    static const u32 kInlineSize = 24;

    // The shared empty string; constant-initialised, so usable at any time.
    static const AsciiString EmptyString;

    constexpr AsciiString() : m_size(1), m_storage{}, m_hash(0) {}
    // A null pointer gives the empty string.
    AsciiString(char const* text);
    // Copies length bytes as they are (zero bytes included).
    AsciiString(char const* text, unsigned int length);
    AsciiString(AsciiString const& other);
    ~AsciiString();

    AsciiString& operator=(AsciiString const& other);
    AsciiString& operator=(char const* text);

    // Null gives the empty string.
    void Set(char const* text);
    void Set(char const* text, unsigned int length);
    // Takes over the other's cached hash.
    void Set(AsciiString const& other);
    // Keeps the text up to the smaller length; new characters are unspecified.
    void Resize(unsigned int length);

    char* _GetPtr() { return IsInline() ? m_storage.m_inline : m_storage.m_heap.m_block; }
    char const* _GetPtr() const { return IsInline() ? m_storage.m_inline : m_storage.m_heap.m_block; }
    // Length of the text without its terminator.
    u32 GetLength() const { return m_size - 1; }
    // Length plus one: the stored size word.
    u32 GetSize() const { return m_size; }
    bool IsEmpty() const { return m_size <= 1; }
    // True while the text is stored inside the object.
    bool IsInline() const { return m_size <= kInlineSize; }
    // Bytes of the heap block, or kInlineSize while the text is inline.
    u32 GetCapacity() const { return IsInline() ? kInlineSize : m_storage.m_heap.m_capacity; }

    // Nothing is appended for a zero length, a null pointer or a text starting with 0.
    void Append(char const* text, unsigned int length);
    void Append(char const* text);
    void Append(AsciiString const& other);
    // One byte; a zero byte counts in the length.
    void Append(char character);
    void Append(int value);
    void Append(unsigned int value);
    // Six decimals, as printf "%f".
    void Append(float value);
    // "true" or "false".
    void Append(bool value);

    // Cached StringHash of the text up to its first zero byte; 0 for empty.
    u32 Hash() const;
    // Shorter first, then the smaller hash, then bytes: -1, 0 or 1. Not alphabetical.
    int Compare(AsciiString const& other) const;
    // As Compare, with the byte step ignoring ASCII case.
    int CompareI(AsciiString const& other) const;
    // Callers pass the other side's text, length and hash.
    bool Equals(char const* text, unsigned long length, unsigned int hash) const;
    bool EqualsI(char const* text, unsigned long length, unsigned int hash) const;
    bool Equals(AsciiString const& other) const;
    bool EqualsI(AsciiString const& other) const;

    // Compare the first (last) count characters; false when shorter than count.
    bool BeginsWith(char const* text, unsigned int count) const;
    bool EndsWith(char const* text, unsigned int count) const;
    bool BeginsWithI(char const* text, unsigned int count) const;
    bool EndsWithI(char const* text, unsigned int count) const;
    // -1 when absent.
    int IndexOf(char character) const;
    int LastIndexOf(char character) const;

    // Characters from start up to (not including) end; end is clipped to the length.
    AsciiString Substring(unsigned int start, unsigned int end) const;
    AsciiString ToLowercase() const;
    AsciiString ToUppercase() const;
    AsciiString ReplaceAll(char from, char to) const;
    // Without leading and trailing space, tab, line feed and carriage return.
    AsciiString Trim() const;
    // Exactly width characters: padded with spaces, or cut to the first (left)
    // or last (right) width characters.
    AsciiString Justify(unsigned int width, JustifyStyle style) const;
    // The indent inserted at the starts of the lines that style selects.
    AsciiString Indent(AsciiString const& indent, IndentStyle::Type style) const;

    // strtol with base 0 (decimal, 0x hexadecimal, leading-zero octal); 0 when
    // there is no number; clamped to the int range.
    static int ToNumber(AsciiString const& text, NumberTypeHelper<int> const& type = NumberTypeHelper<int>());

private:
    // Orders by size, then hash, and only then by the bytes with compareBytes.
    int CompareOrdered(AsciiString const& other, int (*compareBytes)(char const*, char const*, u32)) const;
    // Moves between inline and heap storage for a new size (see the .cpp).
    void ApplySize(u32 newSize, u32 slack);
    // Whether text points into this string's own storage.
    bool Overlaps(char const* text) const;
    void FreeHeap();

    struct HeapBlock
    {
        char* m_block;
        u32 m_capacity;
    };
    union Storage
    {
        char m_inline[kInlineSize];
        HeapBlock m_heap;
    };

    u32 m_size;
    Storage m_storage;
    mutable u32 m_hash;
};

inline bool operator==(AsciiString const& left, AsciiString const& right)
{
    return left.Equals(right);
}

inline bool operator!=(AsciiString const& left, AsciiString const& right)
{
    return !left.Equals(right);
}

// The default key order of ordered maps: length, hash, bytes.
inline bool operator<(AsciiString const& left, AsciiString const& right)
{
    return left.Compare(right) < 0;
}
} // namespace Vantle

template <>
struct std::hash<Vantle::AsciiString>
{
    std::size_t operator()(Vantle::AsciiString const& text) const { return text.Hash(); }
};
