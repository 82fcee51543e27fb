#pragma once

#include "core/base/Types.h"

namespace Vantle
{

/// A way of paying: its kind and the texts that describe it.
class IPaymentMethod
{
public:
    /// The kind of a method paid with money through a store.
    static constexpr i32 kKindStore = 1;

    virtual ~IPaymentMethod() = default;

    virtual i32 GetKind() const = 0;
    /// The text at the index (0: the currency name); null past the last.
    virtual const char* GetText(i32 index) const = 0;
};

} // namespace Vantle
