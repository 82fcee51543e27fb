#pragma once

#include "core/text/AsciiString.h"
#include "uimath/UIManagerSelectedItemType.h"

#include <memory>

namespace Vantle
{
namespace QuoinUI
{

// The base of the items the UI manager can hold as selected.
class UIManagerSelectedItemGeneric
{
public:
    explicit UIManagerSelectedItemGeneric(UIManagerSelectedItemType::Type type);
    virtual ~UIManagerSelectedItemGeneric();

    /// True for the empty item.
    virtual bool IsEmpty() const = 0;
    virtual bool Equals(UIManagerSelectedItemGeneric const& other) const = 0;
    /// A copy owned by the caller; null when the item has nothing to copy.
    virtual std::unique_ptr<UIManagerSelectedItemGeneric> Clone() const = 0;
    virtual AsciiString ToString() const;

    UIManagerSelectedItemType::Type GetType() const { return m_type; }

private:
    UIManagerSelectedItemType::Type m_type;
};

} // namespace QuoinUI
} // namespace Vantle
