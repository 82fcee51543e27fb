/*
 * Guards calls by comparing a parameter count with the bounds of the declared types; a callback
 * declared without types accepts any count.
 */
#include "ui/callbacks/UICallbackGeneric.h"

namespace Vantle
{

bool UICallbackGeneric::CheckParameters(std::vector<Parameter> const& parameters) const
{
    u32 const count = static_cast<u32>(parameters.size());
    u32 const minimum = m_paramTypes.GetMinParamsCount();
    u32 const maximum = m_paramTypes.GetMaxParamsCount();
    if (minimum != 0 && count < minimum)
        return false;
    return maximum == 0 || count <= maximum;
}

} // namespace Vantle
