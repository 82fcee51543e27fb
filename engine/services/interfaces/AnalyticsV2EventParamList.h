#pragma once

#include "core/base/Types.h"

#include <string>

namespace Vantle
{

/// The parameters of one analytics event: up to 50 entries of a name and a typed value.
class AnalyticsV2EventParamList
{
public:
    static constexpr u32 kMaxParams = 50;

    enum ValueKind : i32
    {
        VALUEKIND_NONE = 0,
        VALUEKIND_TEXT = 1,
        VALUEKIND_INTEGER = 2,
        VALUEKIND_DOUBLE = 3,
    };

    struct Param
    {
        std::string m_name;
        ValueKind m_kind = VALUEKIND_NONE;
        /// Kind 1; a null text gives an entry without text.
        std::string m_text;
        bool m_hasText = false;
        i64 m_integer = 0;
        double m_double = 0.0;
    };

    AnalyticsV2EventParamList();

    /// Each adds one entry; beyond 50 entries the call is ignored. Names and texts are copied.
    void Add(const char* name, const char* text);
    void Add(const char* name, i64 value);
    void Add(const char* name, double value);

    u32 GetCount() const { return m_count; }
    /// The entry at the index; the index must be below GetCount.
    const Param& GetParam(u32 index) const { return m_params[index]; }

private:
    Param* NextSlot(const char* name);

    u32 m_count;
    Param m_params[kMaxParams];
};

} // namespace Vantle
