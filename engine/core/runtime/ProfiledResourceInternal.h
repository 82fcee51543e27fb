#pragma once

#include "core/text/AsciiString.h"

namespace Json
{
class StaticString;
class Value;
} // namespace Json

namespace Vantle
{
namespace Internal
{

/// What a resource would record for memory and load-time profiling; nothing records it here.
struct ProfiledResourceInternalData;

/// Virtual base of engine resources that take part in resource profiling. Every hook is empty:
/// no viewer of resource data exists, so resources carry no profiling data (always null).
class ProfiledResourceInternal
{
public:
    /// The kind name says which kind of resource this is (for example textures).
    explicit ProfiledResourceInternal(char const* resourceKindName);
    virtual ~ProfiledResourceInternal();

    static void AdjustMemoryPressure(ProfiledResourceInternalData* data, int memoryKind, int byteDelta);

    void Debug_FinishedConstructing(unsigned int flags);
    void Debug_SetDisplayName(char const* name);
    void Debug_SetDisplayName(AsciiString const& name);
    void Debug_SetExtraData(Json::StaticString const& key, Json::Value const& value);
    void Debug_SetLoadTime(float seconds);
    void Debug_SetActiveResource();

    /// Always null.
    ProfiledResourceInternalData* GetProfilingData() const { return m_data; }

private:
    ProfiledResourceInternalData* m_data;
};

/// Marks work done on behalf of a resource for the scope of the object (for example around a
/// delegate call); has no effect on the work.
class ProfiledResourceWatchStackItem
{
public:
    explicit ProfiledResourceWatchStackItem(ProfiledResourceInternalData* data);
    ~ProfiledResourceWatchStackItem();

    ProfiledResourceWatchStackItem(const ProfiledResourceWatchStackItem&) = delete;
    ProfiledResourceWatchStackItem& operator=(const ProfiledResourceWatchStackItem&) = delete;
};

} // namespace Internal
} // namespace Vantle
