#pragma once

#include "core/text/AsciiString.h"
#include "definitions/IDStringAbstract.h"

namespace Vantle
{
namespace QuoinUI
{
namespace Internal
{

/// An interned-string reference whose texts are interned in `Table` (a class with a static
/// `GetInstance()`).
template <typename Table>
class IDString : public IDStringAbstract
{
public:
    IDString() {}
    IDString(char const* text) { SetValueInternal(AsciiString(text), Table::GetInstance()); }
    IDString(AsciiString const& text) { SetValueInternal(text, Table::GetInstance()); }

    IDString& operator=(char const* text)
    {
        SetValueInternal(AsciiString(text), Table::GetInstance());
        return *this;
    }
    IDString& operator=(AsciiString const& text)
    {
        SetValueInternal(text, Table::GetInstance());
        return *this;
    }
};

} // namespace Internal
} // namespace QuoinUI
} // namespace Vantle
