/*
 * Measures zero-terminated UTF-8 text and steps through it by code point. Assigning text keeps the
 * pointer and decodes up to the terminator to count. The iterator starts from the proxy's pointer
 * and holds two positions, so a step moves to the second and decodes from there.
 */
#include "core/text/Utf8StringProxy.h"

#include "core/text/Utf8.h"

#include <cstring>

namespace Vantle
{
Utf8StringProxy::Utf8StringProxy(char const* text) : m_text(nullptr), m_length(0), m_byteLength(0)
{
    *this = text;
}

Utf8StringProxy& Utf8StringProxy::operator=(char const* text)
{
    m_text = text;
    m_length = 0;
    m_byteLength = 0;
    if (text == nullptr)
        return *this;
    m_byteLength = static_cast<u32>(std::strlen(text));
    char const* cursor = text;
    while (utf8::decode_next_unicode_character(&cursor) != 0)
        ++m_length;
    return *this;
}

void Utf8StringIterator::_Init(Utf8StringProxy const& proxy)
{
    m_current = proxy.GetText();
    m_next = m_current;
    m_codePoint = 0;
    if (m_current != nullptr && *m_current != 0)
        Advance(1);
}

void Utf8StringIterator::Advance(int count)
{
    if (count <= 0 || m_current == nullptr)
        return;
    for (int i = 0; i < count; ++i)
    {
        // Checked before each step, since decoding again from the terminator could read past the
        // text.
        if (*m_current == 0)
            return;
        m_current = m_next;
        m_codePoint = utf8::decode_next_unicode_character(&m_next);
    }
}
} // namespace Vantle
