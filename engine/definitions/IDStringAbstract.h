#pragma once

#include "core/base/Types.h"
#include "core/text/AsciiString.h"

namespace Vantle
{
namespace QuoinUI
{
namespace Internal
{

class IDStringTable;

/// A reference to an interned string; null stands for the empty string. Copying copies the
/// pointer; the id never owns the string (its table does, for the whole process).
class IDStringAbstract
{
public:
    IDStringAbstract() : m_value(nullptr) {}
    /// The id whose interned string is `interned`: a table's entry, or null for the empty id.
    explicit IDStringAbstract(AsciiString const* interned) : m_value(interned) {}
    IDStringAbstract(IDStringAbstract const& other) : m_value(other.m_value) {}
    IDStringAbstract& operator=(IDStringAbstract const& other)
    {
        m_value = other.m_value;
        return *this;
    }

    /// Takes the other's interned string.
    void SetValueInternal(IDStringAbstract const& other) { m_value = other.m_value; }
    /// Refers to the text's interned string in that table; an empty text makes the id empty. A
    /// text equal to the current one (byte for byte) changes nothing.
    void SetValueInternal(AsciiString const& text, IDStringTable& table);
    /// SetValueInternal for the `length` bytes at `text`, interned without copying them first.
    void SetValueInternal(char const* text, u32 length, IDStringTable& table);

    /// The interned string, or `AsciiString::EmptyString` for an empty id.
    AsciiString const& GetValue() const { return m_value != nullptr ? *m_value : AsciiString::EmptyString; }
    bool IsEmpty() const { return GetValue().IsEmpty(); }

    /// Identity: the same id or the same interned string.
    bool ReferenceEquals(IDStringAbstract const& other) const { return this == &other || m_value == other.m_value; }
    /// Identity: `text` is the very string this id refers to; no characters are compared.
    bool ReferenceEquals(AsciiString const& text) const { return &text == &GetValue(); }
    /// Identity: `text` is the character buffer of the interned string.
    bool ReferenceEquals(char const* text) const { return text == GetValue()._GetPtr(); }

    /// Identity, else the texts equal ignoring ASCII case.
    bool Equals(IDStringAbstract const& other) const;
    /// Identity, else exactly equal texts.
    bool Equals(AsciiString const& text) const;
    /// Identity, else the texts equal ignoring ASCII case.
    bool EqualsText(AsciiString const& text) const;
    bool EqualsI(char const* text) const;

private:
    /// Not owning: the table keeps the string until process exit.
    AsciiString const* m_value;
};

} // namespace Internal
} // namespace QuoinUI
} // namespace Vantle
