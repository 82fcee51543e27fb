/*
 * Compares define lists entry by entry and turns them into readable text. Lists with the same
 * entries in a different order are unequal.
 */
#include "renderer/shaders/DefineList.h"

namespace Vantle
{

bool DefineList::operator==(const DefineList& other) const
{
    if (m_defines.size() != other.m_defines.size())
    {
        return false;
    }
    for (size_t index = 0; index < m_defines.size(); ++index)
    {
        if (!(m_defines[index] == other.m_defines[index]))
        {
            return false;
        }
    }
    return true;
}

std::string DefineList::Describe() const
{
    if (m_defines.empty())
    {
        return "none";
    }
    std::string text;
    for (const AsciiString& define : m_defines)
    {
        // The separator goes in front of later entries, so none trails: "A" and "B 1" give "A, B
        // 1".
        if (!text.empty())
        {
            text += ", ";
        }
        text.append(define._GetPtr(), define.GetLength());
    }
    return text;
}

} // namespace Vantle
