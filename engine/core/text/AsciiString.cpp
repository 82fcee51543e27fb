/*
 * Implements an owning byte string that keeps short text in the object and moves longer text to a
 * heap block. Changes of length go through Resize, which lets ApplySize choose the storage, writes
 * the terminator and drops the cached hash; callers then copy their bytes in. m_size counts the
 * terminator and alone decides which union member is live, so storage and size must change
 * together. Code that writes through _GetPtr without resizing has to clear m_hash itself, unless
 * it changes only ASCII case.
 */
#include "core/text/AsciiString.h"
#include "core/text/StringFunctions.h"

#include "core/text/StringHash.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
namespace AsciiStringLocal
{
// Large enough for any "%f" of a float (up to 39 integer digits).
const int kNumberBufferSize = 64;
const char kTrue[] = "true";
const char kFalse[] = "false";

inline char FoldLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

inline char FoldUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

inline bool IsTrimSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

inline int Sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// Byte compare after ASCII folding, clamped to -1, 0 or 1.
int CompareFolded(char const* left, char const* right, u32 length)
{
    for (u32 i = 0; i < length; ++i)
    {
        // Unsigned, so bytes from 0x80 up sort after ASCII whether or not char is signed.
        unsigned char const a = static_cast<unsigned char>(FoldLower(left[i]));
        unsigned char const b = static_cast<unsigned char>(FoldLower(right[i]));
        if (a != b)
            return a < b ? -1 : 1;
    }
    return 0;
}

// Byte compare, clamped to -1, 0 or 1.
int CompareExact(char const* left, char const* right, u32 length)
{
    return Sign(std::memcmp(left, right, length));
}

// Prefix compare with folding; a zero byte on either side ends it and it then
// succeeds only when both sides end there.
bool EqualFoldedUpTo(char const* left, char const* right, u32 count)
{
    for (u32 i = 0; i < count; ++i)
    {
        char const a = FoldLower(left[i]);
        char const b = FoldLower(right[i]);
        if (a == 0 || b == 0)
            return a == b;
        if (a != b)
            return false;
    }
    return true;
}
} // namespace AsciiStringLocal
} // namespace

namespace Vantle
{
constinit const AsciiString AsciiString::EmptyString;

// m_size starts at 0, below the 1 of an empty string, so the resize in Set sees a change of size
// and finds no earlier text to keep.
AsciiString::AsciiString(char const* text) : m_size(0), m_storage{}, m_hash(0)
{
    Set(text);
}

AsciiString::AsciiString(char const* text, unsigned int length) : m_size(0), m_storage{}, m_hash(0)
{
    Set(text, length);
}

AsciiString::AsciiString(AsciiString const& other) : m_size(0), m_storage{}, m_hash(0)
{
    Set(other);
}

AsciiString::~AsciiString()
{
    FreeHeap();
}

AsciiString& AsciiString::operator=(AsciiString const& other)
{
    Set(other);
    return *this;
}

AsciiString& AsciiString::operator=(char const* text)
{
    Set(text);
    return *this;
}

void AsciiString::FreeHeap()
{
    if (m_size > kInlineSize)
        delete[] m_storage.m_heap.m_block;
}

// The terminator counts as part of the storage. std::less and std::less_equal give a total order
// even for pointers into unrelated memory, where the built-in operators promise no usable result.
bool AsciiString::Overlaps(char const* text) const
{
    char const* begin = _GetPtr();
    std::less_equal<char const*> const lessEqual;
    return m_size > 0 && lessEqual(begin, text) && std::less<char const*>()(text, begin + m_size);
}

void AsciiString::Set(char const* text)
{
    m_hash = 0;
    if (text == nullptr)
    {
        Resize(0);
        return;
    }
    Set(text, static_cast<unsigned int>(std::strlen(text)));
}

void AsciiString::Set(char const* text, unsigned int length)
{
    m_hash = 0;
    if (text == nullptr || length == 0)
    {
        Resize(0);
        return;
    }
    // Even an inline resize harms an overlapping source, since it writes the terminator: setting
    // "abcdef" to its own last four characters would zero the 'e' at index 4 before the copy. The
    // temporary starts with m_size 0, so its own Set finds no overlap and does not recurse.
    if (Overlaps(text))
    {
        // A resize may free the bytes we are about to copy.
        AsciiString const copy(text, length);
        Set(copy);
        return;
    }
    Resize(length);
    std::memcpy(_GetPtr(), text, length);
}

void AsciiString::Set(AsciiString const& other)
{
    if (&other == this)
        return;
    u32 const length = other.GetLength();
    Resize(length);
    if (length > 0)
        std::memcpy(_GetPtr(), other._GetPtr(), length);
    // This comes last because Resize clears the hash. If the other string has not worked its hash
    // out yet, the 0 copied here means the same for this one.
    m_hash = other.m_hash;
}

void AsciiString::Resize(unsigned int length)
{
    // Passing the length as slack keeps a heap block until it is larger than about twice the text:
    // with 100 bytes allocated, length 59 keeps the block (100 <= 60 + 59), while length 39 moves
    // to a 40-byte one (100 > 40 + 39).
    ApplySize(length + 1, length);
    _GetPtr()[length] = 0;
    m_hash = 0;
}

// No geometric growth: a heap block is sized exactly and replaced when it is
// outgrown, or when it is more than `slack` bytes larger than needed.
void AsciiString::ApplySize(u32 newSize, u32 slack)
{
    u32 const oldSize = m_size;
    if (newSize == oldSize)
        return;
    u32 const kept = std::min(oldSize, newSize);
    bool const wasInline = oldSize <= kInlineSize;
    bool const staysInline = newSize <= kInlineSize;
    if (wasInline && staysInline)
    {
        m_size = newSize;
        return;
    }
    if (!wasInline && staysInline)
    {
        // The pointer shares the union with the inline bytes, so it is saved before the copy
        // overwrites it.
        char* const block = m_storage.m_heap.m_block;
        std::memcpy(m_storage.m_inline, block, kept);
        delete[] block;
        m_size = newSize;
        return;
    }
    if (wasInline)
    {
        // The inline bytes go to the new block first, because storing m_block overwrites them in
        // the union.
        char* const block = new char[newSize];
        std::memcpy(block, m_storage.m_inline, kept);
        m_storage.m_heap.m_block = block;
        m_storage.m_heap.m_capacity = newSize;
        m_size = newSize;
        return;
    }
    u32 const capacity = m_storage.m_heap.m_capacity;
    if (newSize >= capacity || capacity > newSize + slack)
    {
        char* const block = new char[newSize];
        std::memcpy(block, m_storage.m_heap.m_block, kept);
        delete[] m_storage.m_heap.m_block;
        m_storage.m_heap.m_block = block;
        m_storage.m_heap.m_capacity = newSize;
    }
    m_size = newSize;
}

void AsciiString::Append(char const* text, unsigned int length)
{
    if (length == 0 || text == nullptr || text[0] == 0)
        return;
    // When a string is appended to itself, Resize may move the text to another block while the
    // argument still points into the old one.
    if (Overlaps(text))
    {
        AsciiString const copy(text, length);
        Append(copy._GetPtr(), length);
        return;
    }
    u32 const oldLength = GetLength();
    // Resize keeps the old text and terminates the new length, so only the gap between them is
    // left to fill. With no spare room planned, a series of appends to a heap string can copy the
    // whole text each time.
    Resize(oldLength + length);
    std::memcpy(_GetPtr() + oldLength, text, length);
}

void AsciiString::Append(char const* text)
{
    if (text == nullptr)
        return;
    Append(text, static_cast<unsigned int>(std::strlen(text)));
}

void AsciiString::Append(AsciiString const& other)
{
    Append(other._GetPtr(), other.GetLength());
}

void AsciiString::Append(char character)
{
    u32 const oldLength = GetLength();
    Resize(oldLength + 1);
    _GetPtr()[oldLength] = character;
}

void AsciiString::Append(int value)
{
    char buffer[AsciiStringLocal::kNumberBufferSize];
    int const written = std::snprintf(buffer, sizeof(buffer), "%d", value);
    if (written > 0)
        Append(buffer, static_cast<unsigned int>(written));
}

void AsciiString::Append(unsigned int value)
{
    char buffer[AsciiStringLocal::kNumberBufferSize];
    int const written = std::snprintf(buffer, sizeof(buffer), "%u", value);
    if (written > 0)
        Append(buffer, static_cast<unsigned int>(written));
}

void AsciiString::Append(float value)
{
    char buffer[AsciiStringLocal::kNumberBufferSize];
    // The longest finite float gives a sign, 39 digits, a point and six decimals, 47 characters,
    // so it fits with its terminator.
    int const written = std::snprintf(buffer, sizeof(buffer), "%f", static_cast<double>(value));
    if (written > 0 && written < AsciiStringLocal::kNumberBufferSize)
        Append(buffer, static_cast<unsigned int>(written));
}

void AsciiString::Append(bool value)
{
    Append(value ? AsciiStringLocal::kTrue : AsciiStringLocal::kFalse);
}

u32 AsciiString::Hash() const
{
    // 0 doubles as the mark for a hash not worked out yet, so a text whose hash really is 0 is
    // hashed again on each call.
    if (m_hash != 0 || IsEmpty())
        return m_hash;
    // Only the text up to its first zero byte is hashed.
    char const* text = _GetPtr();
    size_t const length = strnlen(text, GetLength());
    m_hash = StringHash(text, static_cast<int>(length));
    return m_hash;
}

int AsciiString::Compare(AsciiString const& other) const
{
    return CompareOrdered(other, &AsciiStringLocal::CompareExact);
}

int AsciiString::CompareI(AsciiString const& other) const
{
    return CompareOrdered(other, &AsciiStringLocal::CompareFolded);
}

int AsciiString::CompareOrdered(AsciiString const& other, int (*compareBytes)(char const*, char const*, u32)) const
{
    if (m_size != other.m_size)
        return m_size < other.m_size ? -1 : 1;
    u32 const hash = Hash();
    u32 const otherHash = other.Hash();
    // This step suits CompareI too: texts that differ only in ASCII case share a hash and so reach
    // compareBytes, where "ABC" and "abc" give 0.
    if (hash != otherHash)
        return hash < otherHash ? -1 : 1;
    return compareBytes(_GetPtr(), other._GetPtr(), GetLength());
}

// The hash must be made the way Hash() makes it, or equal bytes are reported as different. A null
// text can match only with length 0 and hash 0, the values of an empty string.
bool AsciiString::Equals(char const* text, unsigned long length, unsigned int hash) const
{
    if (length != GetLength() || hash != Hash())
        return false;
    return length == 0 || (text != nullptr && std::memcmp(_GetPtr(), text, length) == 0);
}

bool AsciiString::EqualsI(char const* text, unsigned long length, unsigned int hash) const
{
    if (length != GetLength() || hash != Hash())
        return false;
    return length == 0 ||
           (text != nullptr && AsciiStringLocal::CompareFolded(_GetPtr(), text, static_cast<u32>(length)) == 0);
}

// Lengths first: texts of different lengths never need the other's hash worked out.
bool AsciiString::Equals(AsciiString const& other) const
{
    return other.GetLength() == GetLength() && Equals(other._GetPtr(), other.GetLength(), other.Hash());
}

bool AsciiString::EqualsI(AsciiString const& other) const
{
    return other.GetLength() == GetLength() && EqualsI(other._GetPtr(), other.GetLength(), other.Hash());
}

bool AsciiString::BeginsWith(char const* text, unsigned int count) const
{
    if (GetLength() < count)
        return false;
    if (count == 0)
        return true;
    // strncmp stops at a zero byte found on both sides, so bytes after it are not compared.
    return text != nullptr && std::strncmp(_GetPtr(), text, count) == 0;
}

bool AsciiString::EndsWith(char const* text, unsigned int count) const
{
    if (GetLength() < count)
        return false;
    if (count == 0)
        return true;
    return text != nullptr && std::strncmp(_GetPtr() + GetLength() - count, text, count) == 0;
}

bool AsciiString::BeginsWithI(char const* text, unsigned int count) const
{
    if (GetLength() < count)
        return false;
    if (count == 0)
        return true;
    return text != nullptr && AsciiStringLocal::EqualFoldedUpTo(_GetPtr(), text, count);
}

bool AsciiString::EndsWithI(char const* text, unsigned int count) const
{
    if (count == 0)
        return true;
    if (GetLength() < count)
        return false;
    char const* tail = _GetPtr() + GetLength() - count;
    if (text == tail)
        return true;
    return text != nullptr && AsciiStringLocal::EqualFoldedUpTo(tail, text, count);
}

int AsciiString::IndexOf(char character) const
{
    char const* text = _GetPtr();
    for (u32 i = 0; i < GetLength(); ++i)
    {
        // The match is tested before the stop, so a search for 0 finds the first embedded zero.
        // The terminator lies outside the loop's range and is not found.
        if (text[i] == character)
            return static_cast<int>(i);
        if (text[i] == 0)
            break;
    }
    return -1;
}

int AsciiString::LastIndexOf(char character) const
{
    char const* text = _GetPtr();
    // Unlike IndexOf, this search goes past embedded zeros. The counter runs one above the index
    // it looks at, because an unsigned value cannot drop below 0 to end the loop.
    for (u32 i = GetLength(); i > 0; --i)
    {
        if (text[i - 1] == character)
            return static_cast<int>(i - 1);
    }
    return -1;
}

AsciiString AsciiString::Substring(unsigned int start, unsigned int end) const
{
    // Clipping first lets the next test also catch a start beyond the text: on five characters,
    // (2, 100) gives indices 2 to 4 and (7, 100) gives the empty string.
    end = std::min(end, GetLength());
    if (end <= start)
        return EmptyString;
    return AsciiString(_GetPtr() + start, end - start);
}

AsciiString AsciiString::ToLowercase() const
{
    AsciiString result(*this);
    char* text = result._GetPtr();
    for (u32 i = 0; i < result.GetLength(); ++i)
        text[i] = AsciiStringLocal::FoldLower(text[i]);
    return result;
}

AsciiString AsciiString::ToUppercase() const
{
    AsciiString result(*this);
    char* text = result._GetPtr();
    for (u32 i = 0; i < result.GetLength(); ++i)
        text[i] = AsciiStringLocal::FoldUpper(text[i]);
    // The cached hash stays valid: it ignores ASCII case.
    return result;
}

AsciiString AsciiString::ReplaceAll(char from, char to) const
{
    AsciiString result(*this);
    char* text = result._GetPtr();
    for (u32 i = 0; i < result.GetLength(); ++i)
    {
        if (text[i] == from)
            text[i] = to;
    }
    // The copy brought over the cached hash of the old text, and writing through the pointer does
    // not drop it.
    result.m_hash = 0;
    return result;
}

AsciiString AsciiString::Trim() const
{
    char const* text = _GetPtr();
    u32 begin = 0;
    u32 end = GetLength();
    while (begin < end && AsciiStringLocal::IsTrimSpace(text[begin]))
        ++begin;
    while (end > begin && AsciiStringLocal::IsTrimSpace(text[end - 1]))
        --end;
    if (begin == end)
        return EmptyString;
    return AsciiString(text + begin, end - begin);
}

AsciiString AsciiString::Justify(unsigned int width, JustifyStyle style) const
{
    if (width == 0)
        return EmptyString;
    u32 const length = GetLength();
    char const* text = _GetPtr();
    AsciiString result;
    result.Resize(width);
    char* out = result._GetPtr();
    if (style == JUSTIFYSTYLE_RIGHT)
    {
        // The end of the text is what stays: "abcde" at width 3 gives "cde", and "ab" at width 4
        // gives two spaces and then "ab".
        if (length >= width)
        {
            std::memcpy(out, text + (length - width), width);
            return result;
        }
        std::memset(out, ' ', width - length);
        std::memcpy(out + (width - length), text, length);
        return result;
    }
    u32 const copied = std::min(length, width);
    std::memcpy(out, text, copied);
    std::memset(out + copied, ' ', width - copied);
    return result;
}

AsciiString AsciiString::Indent(AsciiString const& indent, IndentStyle::Type style) const
{
    bool const indentFirst = style == IndentStyle::INDENTSTYLE_ALL_LINES || style == IndentStyle::INDENTSTYLE_FIRST_LINE;
    bool const indentOthers =
        style == IndentStyle::INDENTSTYLE_ALL_LINES || style == IndentStyle::INDENTSTYLE_ALL_BUT_FIRST;
    // The text is gathered in a std::string, because appending to an AsciiString would resize it
    // for every character.
    std::string out;
    out.reserve(GetLength() + indent.GetLength());
    if (indentFirst)
        out.append(indent._GetPtr(), indent.GetLength());
    char const* text = _GetPtr();
    for (u32 i = 0; i < GetLength(); ++i)
    {
        out.push_back(text[i]);
        // The indent follows each line feed, even one that ends the text: "a\n" with the indent ">
        // " on all lines gives "> a\n> ".
        if (text[i] == '\n' && indentOthers)
            out.append(indent._GetPtr(), indent.GetLength());
    }
    return AsciiString(out.data(), static_cast<unsigned int>(out.size()));
}

int AsciiString::ToNumber(AsciiString const& text, NumberTypeHelper<int> const&)
{
    return StringFunctions::ToIntSaturated(text._GetPtr(), 0);
}
} // namespace Vantle
