/*
 * Fills a fixed array of event parameters in call order: each Add claims the next free slot, then
 * sets its kind and the one value field that goes with it.
 */
#include "services/interfaces/AnalyticsV2EventParamList.h"

namespace Vantle
{

AnalyticsV2EventParamList::AnalyticsV2EventParamList() : m_count(0), m_params() {}

AnalyticsV2EventParamList::Param* AnalyticsV2EventParamList::NextSlot(const char* name)
{
    if (m_count >= kMaxParams)
    {
        return nullptr;
    }
    // The first entry gets index 0 and the fiftieth index 49; the count is then 50 and later calls
    // get null.
    Param* param = &m_params[m_count++];
    param->m_name = name != nullptr ? name : "";
    return param;
}

void AnalyticsV2EventParamList::Add(const char* name, const char* text)
{
    Param* param = NextSlot(name);
    if (param == nullptr)
    {
        return;
    }
    param->m_kind = VALUEKIND_TEXT;
    // A null and an empty text both store an empty string, so only this flag tells them apart.
    param->m_hasText = text != nullptr;
    param->m_text = text != nullptr ? text : "";
}

void AnalyticsV2EventParamList::Add(const char* name, i64 value)
{
    Param* param = NextSlot(name);
    if (param == nullptr)
    {
        return;
    }
    param->m_kind = VALUEKIND_INTEGER;
    param->m_integer = value;
}

void AnalyticsV2EventParamList::Add(const char* name, double value)
{
    Param* param = NextSlot(name);
    if (param == nullptr)
    {
        return;
    }
    param->m_kind = VALUEKIND_DOUBLE;
    param->m_double = value;
}

} // namespace Vantle
