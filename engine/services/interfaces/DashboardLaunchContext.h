#pragma once

#include "core/base/Types.h"
#include "services/interfaces/IDashboardLaunchContext.h"

#include <map>
#include <memory>
#include <string>

namespace Vantle
{

/// A screen name and two maps, one of tagged values and one of delegates, keyed by name.
class DashboardLaunchContext : public IDashboardLaunchContext
{
public:
    /// A tagged value; a string payload is an owned copy.
    class Value
    {
    public:
        enum Type : i32
        {
            TYPE_NONE = 0,
            TYPE_INT = 1,
            TYPE_UINT = 2,
            TYPE_FLOAT = 3,
            TYPE_DOUBLE = 4,
            TYPE_BOOL = 5,
            TYPE_STRING = 6,
        };

        Value();
        Value(const Value& other);
        Value& operator=(const Value& other);
        ~Value();

        Type m_type;
        union
        {
            i32 m_int;
            u32 m_uint;
            float m_float;
            double m_double;
            u8 m_bool;
        };
        std::unique_ptr<std::string> m_string;
    };

    /// A null name gives an empty screen name.
    explicit DashboardLaunchContext(const char* screenName);
    ~DashboardLaunchContext() override;

    const char* GetScreenName() const override;
    i32 GetIntValue(const char* name) override;
    u32 GetUIntValue(const char* name) override;
    float GetFloatValue(const char* name) override;
    double GetDoubleValue(const char* name) override;
    bool GetBoolValue(const char* name) override;
    const char* GetStringValue(const char* name) override;
    const ContextDelegate& GetDelegate(const char* name) const override;
    void SetValue(const char* name, i32 value) override;
    void SetValue(const char* name, u32 value) override;
    void SetValue(const char* name, float value) override;
    void SetValue(const char* name, double value) override;
    void SetValue(const char* name, bool value) override;
    void SetValue(const char* name, const char* value) override;
    void SetDelegate(const char* name, const ContextDelegate& delegate) override;

private:
    /// The entry of the name, added with type none when missing.
    Value& Lookup(const char* name);
    void Store(const char* name, const Value& value);

    std::string m_screenName;
    /// Keys ordered byte-wise.
    std::map<std::string, Value> m_values;
    std::map<std::string, ContextDelegate> m_delegates;
};

} // namespace Vantle
