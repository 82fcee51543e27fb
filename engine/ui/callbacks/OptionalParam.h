#pragma once

namespace Vantle
{

/// A callback parameter the script may leave out; not present, it carries T's empty value.
template <typename T>
class OptionalParam
{
public:
    OptionalParam() : m_present(false), m_value() {}
    explicit OptionalParam(T const& value) : m_present(true), m_value(value) {}

    bool IsPresent() const { return m_present; }
    T const& GetValue() const { return m_value; }
    /// The value when present, else the callback's default.
    T const& ValueOr(T const& fallback) const { return m_present ? m_value : fallback; }

    bool m_present;
    T m_value;
};

} // namespace Vantle
