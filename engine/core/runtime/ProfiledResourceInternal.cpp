/*
 * Gives the resource profiling hooks empty bodies, so resources can call them at any point and in
 * any order without changing state.
 */
#include "core/runtime/ProfiledResourceInternal.h"

namespace Vantle
{
namespace Internal
{

// Null is the only value m_data is given, which is why GetProfilingData can promise null.
ProfiledResourceInternal::ProfiledResourceInternal(char const* /*resourceKindName*/) : m_data(nullptr)
{
}

ProfiledResourceInternal::~ProfiledResourceInternal()
{
}

// The data pointer is not read, so the null from GetProfilingData may be passed straight in.
void ProfiledResourceInternal::AdjustMemoryPressure(ProfiledResourceInternalData* /*data*/, int /*memoryKind*/,
                                                    int /*byteDelta*/)
{
}

void ProfiledResourceInternal::Debug_FinishedConstructing(unsigned int /*flags*/)
{
}

void ProfiledResourceInternal::Debug_SetDisplayName(char const* /*name*/)
{
}

void ProfiledResourceInternal::Debug_SetDisplayName(AsciiString const& /*name*/)
{
}

void ProfiledResourceInternal::Debug_SetExtraData(Json::StaticString const& /*key*/, Json::Value const& /*value*/)
{
}

void ProfiledResourceInternal::Debug_SetLoadTime(float /*seconds*/)
{
}

void ProfiledResourceInternal::Debug_SetActiveResource()
{
}

ProfiledResourceWatchStackItem::ProfiledResourceWatchStackItem(ProfiledResourceInternalData* /*data*/)
{
}

ProfiledResourceWatchStackItem::~ProfiledResourceWatchStackItem()
{
}

} // namespace Internal
} // namespace Vantle
