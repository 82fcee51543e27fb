/*
 * Collects the type names of a signature up to the first empty one, then derives from their number
 * the bounds that parameter counts are checked against.
 */
#include "ui/callbacks/UICallbackParamTypes.h"

namespace Vantle
{

UICallbackParamTypes::UICallbackParamTypes(u32 optional, AsciiString const& type1, AsciiString const& type2,
                                           AsciiString const& type3, AsciiString const& type4, AsciiString const& type5,
                                           AsciiString const& type6, AsciiString const& type7)
    : m_minimum(0), m_optional(optional)
{
    AsciiString const* const names[] = {&type1, &type2, &type3, &type4, &type5, &type6, &type7};
    for (AsciiString const* name : names)
    {
        if (!AddParamTypeNameIfNotEmpty(*name))
            break;
    }
    InitMinParamsCount();
}

bool UICallbackParamTypes::AddParamTypeNameIfNotEmpty(AsciiString const& name)
{
    if (name.IsEmpty())
        return false;
    m_names.push_back(name);
    return true;
}

void UICallbackParamTypes::InitMinParamsCount()
{
    u32 const count = Count();
    // Guards the unsigned subtraction below, which would wrap. Two names with three optional give
    // bounds of 0 and 3; three names with one optional give 2 and 3.
    if (m_optional > count)
    {
        m_names.clear();
        m_minimum = 0;
        return;
    }
    m_minimum = count - m_optional;
}

} // namespace Vantle
