#pragma once

#include "core/base/Types.h"

namespace Vantle
{
// A view of zero-terminated UTF-8 text that it does not own, with the number
// of code points in it. Copies share the text.
class Utf8StringProxy
{
public:
    // Null gives an empty proxy.
    Utf8StringProxy(char const* text = nullptr);
    Utf8StringProxy(Utf8StringProxy const& other) = default;
    Utf8StringProxy& operator=(Utf8StringProxy const& other) = default;
    virtual ~Utf8StringProxy() = default;

    virtual char const* GetText() const { return m_text; }
    virtual Utf8StringProxy& operator=(char const* text);

    // Number of code points (a sequence cut short by the end is not counted).
    u32 GetLength() const { return m_length; }
    u32 GetByteLength() const { return m_byteLength; }

private:
    char const* m_text;
    u32 m_length;
    u32 m_byteLength;
};

// Walks a proxy's text code point by code point.
class Utf8StringIterator
{
public:
    Utf8StringIterator() = default;

    // Places the iterator on the first code point (0 for an empty text).
    void _Init(Utf8StringProxy const& proxy);
    // Moves count code points on; nothing for count <= 0. Stays at the end.
    void Advance(int count);

    // Start of the current code point (the terminator at the end).
    char const* GetPosition() const { return m_current; }
    // Just past the current code point: where it ends.
    char const* GetNextPosition() const { return m_next; }
    // The current code point; 0 at the end of the text.
    u32 GetCodePoint() const { return m_codePoint; }

private:
    char const* m_current = nullptr;
    char const* m_next = nullptr;
    u32 m_codePoint = 0;
};
} // namespace Vantle
