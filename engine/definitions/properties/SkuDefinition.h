#pragma once

#include "core/base/Types.h"
#include "core/text/AsciiString.h"

namespace Vantle
{

/// One SKU (layout variant) of the UI project. Values given per SKU are found for a SKU, then its
/// fallback, and so on down to the built-in default SKU "~default".
class SkuDefinition
{
public:
    static const char* const kDefaultSkuName;
    static const char* const kDefaultFallbackName;
    /// The built-in default SKU's fallback name: it falls back to nothing.
    static const char* const kNoFallbackName;

    SkuDefinition();
    SkuDefinition(AsciiString const& name, AsciiString const& fallbackName, i32 viewportWidth, i32 viewportHeight);

    AsciiString const& GetName() const { return m_name; }
    AsciiString const& GetFallbackName() const { return m_fallbackName; }
    i32 GetViewportWidth() const { return m_viewportWidth; }
    i32 GetViewportHeight() const { return m_viewportHeight; }
    /// Resolved from the fallback name by the UI manager; null as read.
    SkuDefinition* GetFallback() const { return m_fallback; }
    void SetFallback(SkuDefinition* fallback) { m_fallback = fallback; }
    /// -1 as read; the UI manager numbers the project's SKUs from 0.
    i32 GetIndex() const { return m_index; }
    void SetIndex(i32 index) { m_index = index; }
    /// The index as the unsigned sort key: the default SKU's -1 sorts last.
    u32 GetSortIndex() const { return static_cast<u32>(m_index); }

private:
    AsciiString m_name;
    AsciiString m_fallbackName;
    i32 m_viewportWidth;
    i32 m_viewportHeight;
    /// Not owned: the UI project owns every definition.
    SkuDefinition* m_fallback;
    i32 m_index;
};

} // namespace Vantle
