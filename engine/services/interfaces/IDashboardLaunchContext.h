#pragma once

#include "core/base/Delegate.h"
#include "core/base/Types.h"

namespace Vantle
{

/// What game code hands a dashboard service to open one of its screens: the screen name, named
/// typed values and named callbacks.
class IDashboardLaunchContext
{
public:
    typedef Delegate1<void, IDashboardLaunchContext*> ContextDelegate;

    virtual ~IDashboardLaunchContext() = default;

    virtual const char* GetScreenName() const = 0;
    /// Each getter answers the stored value when it has the getter's type, else 0 (or null).
    virtual i32 GetIntValue(const char* name) = 0;
    virtual u32 GetUIntValue(const char* name) = 0;
    virtual float GetFloatValue(const char* name) = 0;
    virtual double GetDoubleValue(const char* name) = 0;
    /// True only for a stored boolean true.
    virtual bool GetBoolValue(const char* name) = 0;
    virtual const char* GetStringValue(const char* name) = 0;
    /// The stored delegate of that name, or an empty one.
    virtual const ContextDelegate& GetDelegate(const char* name) const = 0;
    virtual void SetValue(const char* name, i32 value) = 0;
    virtual void SetValue(const char* name, u32 value) = 0;
    virtual void SetValue(const char* name, float value) = 0;
    virtual void SetValue(const char* name, double value) = 0;
    virtual void SetValue(const char* name, bool value) = 0;
    /// The text is copied; null stores an empty text.
    virtual void SetValue(const char* name, const char* value) = 0;
    virtual void SetDelegate(const char* name, const ContextDelegate& delegate) = 0;
};

} // namespace Vantle
