#pragma once

#include "uimath/UIManagerSelectedItemGeneric.h"

namespace Vantle
{
namespace QuoinUI
{

// The selection that holds nothing; every empty item equals every other.
class UIManagerSelectedItemEmpty : public UIManagerSelectedItemGeneric
{
public:
    static const UIManagerSelectedItemEmpty Instance;

    UIManagerSelectedItemEmpty();

    bool IsEmpty() const override;
    /// True exactly when the other item is of the empty type too.
    bool Equals(UIManagerSelectedItemGeneric const& other) const override;
    /// Null: there is nothing to copy.
    std::unique_ptr<UIManagerSelectedItemGeneric> Clone() const override;
    AsciiString ToString() const override;
};

} // namespace QuoinUI
} // namespace Vantle
